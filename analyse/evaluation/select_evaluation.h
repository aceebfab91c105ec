// The command Test / Auswerten: the choice of a completed run and its report.
#pragma once

#include "analyse/persons/records.h"

namespace zor::evaluation {

// The whole command: the completed runs of registered persons to choose from.
void SelectEvaluation();

// One run: password, ERGEBNIS.TXT with cover page and report, view, printout
// on request and the closing notice.
void ShowEvaluation(const persons::ResultRecord& result, const persons::PersonRecord& person);

// ERGEBNIS.TXT of one run, from its creation to its close: the report title,
// the cover page, the log entries and the report. False (after the message)
// when the file could not be created or stored.
bool WriteEvaluation(const persons::ResultRecord& result, const persons::PersonRecord& person);

}  // namespace zor::evaluation
