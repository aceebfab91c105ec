// Printer support of analyse: the model table and the current model
// (printer_types.h), the channel, print jobs and PRINTER.OPT (channel.h).
//
// What the program shell calls:
//   start-up       ResetPrinterSettings(), later LoadPrinterSettings(kPrinterSettingsFile)
//   5001           ChoosePrinterType()
//   5011–5014      SelectPrinterPort(command)   (LPT1, LPT2, COM1, COM2)
//   5015           AskPrinterFile()
//   5020           ShowPrinterSettings()
//   end (1003)     SavePrinterSettings(kPrinterSettingsFile)
// Printouts use OpenPrinter, PrintRaw/PrintLine and ClosePrinter with the
// sequences of PrinterType.
#pragma once

#include "analyse/printer/channel.h"
#include "analyse/printer/printer_types.h"
