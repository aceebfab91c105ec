#include "analyse/evaluation/select_evaluation.h"

#include "platform/cp437.h"
#include "ui/message.h"

namespace zor::evaluation {

using namespace zor::literals;

// Until the reports are there the command says so instead of doing nothing.
void SelectEvaluation() { ui::MessageOk("Diese Funktion steht noch nicht zur Verfügung."_cp, "", ""); }

}  // namespace zor::evaluation
