// The command Test / Durchführen: who takes the test, resuming an interrupted
// run or starting a new one, the run through the question file, and storing
// the run in RESULTS.DAT.
#pragma once

#include "analyse/persons/records.h"

namespace zor::testrun {

// The whole command (the command code kStartTest).
void StartTest();

// A fresh record: no person, no password, nothing scored, every answer "X".
void InitResult(persons::ResultRecord& rec);

// Asks every question of the run's test not answered yet, in file order,
// until the person interrupts or the file ends (then the run is completed).
// The run is stored after every answer (see run_store.h).
void RunTest(const persons::PersonRecord& person, persons::ResultRecord& rec);

// The progress figures: round(part × 100 / whole), an exact half to the even
// neighbour; 0 for a whole of 0 or less.
int RoundedPercent(int part, int whole);

}  // namespace zor::testrun
