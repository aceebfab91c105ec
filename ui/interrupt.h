// Ctrl+C wherever the program waits for a key: the question "Programm
// beenden?" over what is shown (over the chart's picture too). Ja ends the
// program as the caller ends it; Nein goes on where it was, cursor and
// waiting keys as they were.
#pragma once

namespace zor::ui {

#ifndef ZOR_UI_KATALOG
// endProgram does not return; nullptr makes Ctrl+C an ordinary key again.
void AskToEndOnCtrlC(void (*endProgram)());
#endif

}  // namespace zor::ui
