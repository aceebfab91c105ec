// Command kPortSystemPrinter: the printers of the system (the queues of
// CUPS, asked for when the list opens, the default one first) in a list
// box; the one chosen becomes the printer port "CUPS:<name>".
#pragma once

namespace zor::printer {

void ChooseSystemPrinter();

}  // namespace zor::printer
