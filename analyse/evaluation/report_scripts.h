// The scripts of the five reports, each in its own file, for the entry points
// and for the lists of what a script can write and read.
#pragma once

#include "analyse/evaluation/report_skeleton.h"

namespace zor::evaluation::script {

extern const StandardReport kExtInt;
extern const StandardReport kPolitik;
extern const StandardReport kAusgegl;
extern const StandardReport kFeingef;
// The Sexualität report has a frame of its own.
Survey SurveySex();

}  // namespace zor::evaluation::script
