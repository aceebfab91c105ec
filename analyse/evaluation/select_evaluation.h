// The command Test / Auswerten: the choice of a completed run and its report.
#pragma once

namespace zor::evaluation {

void SelectEvaluation();

}  // namespace zor::evaluation
