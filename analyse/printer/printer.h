// Printer support of analyse: the model table and the current model
// (printer_types.h), the channel, print jobs and PRINTER.OPT (channel.h).
//
// What the program shell calls:
//   start-up       ResetPrinterSettings(), later LoadPrinterSettings(kPrinterSettingsFile)
//   kPrinterType   ChoosePrinterType()
//   kPortLpt1–kPortCom2  SelectPrinterPort(command)   (LPT1, LPT2, COM1, COM2)
//   kPortFile      AskPrinterFile()
//   kPortSystemPrinter  ChooseSystemPrinter()   (a CUPS queue)
//   kPrinterSettings  ShowPrinterSettings()
//   end (kExit)    SavePrinterSettings(kPrinterSettingsFile)
// (the command codes of analyse/common/menu_numbers.h)
// Printouts use OpenPrinter, PrintRaw/PrintLine and ClosePrinter with the
// sequences of PrinterType.
#pragma once

#include "analyse/printer/channel.h"
#include "analyse/printer/cups_printers.h"
#include "analyse/printer/printer_types.h"
