#include "analyse/statistics/show_statistics.h"

#include "platform/cp437.h"
#include "ui/message.h"

namespace zor::statistics {

using namespace zor::literals;

// Until the chart is there the command says so instead of doing nothing.
void ShowStatistics() { ui::MessageOk("Diese Funktion steht noch nicht zur Verfügung."_cp, "", ""); }

}  // namespace zor::statistics
