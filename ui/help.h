// Context-sensitive help: a stack of help context numbers and the full-screen
// viewer of the topics in <HelpFileBase>.HIX (86-byte index records) and
// <HelpFileBase>.HLP (77-byte line records), with up to nine cross-references.
#pragma once

#include <string>

namespace zor::ui {

// Base name of the help files (CP437, at most 79 characters are used).
inline std::string HelpFileBase = "HELP";

#ifndef ZOR_UI_KATALOG
// ShowHelp with one topic pushed on the context stack for the time it is shown.
void ShowHelpTopic(int context);
// Callers push a context before a screen or dialogue and pop it afterwards.
void PushHelpContext(int n);
void PopHelpContext();
#endif
// The context on top of the stack, 0 if it is empty (always 0 in katalog).
int CurrentHelpContext();

// Runs the help viewer for the current context; does nothing inside itself.
void ShowHelp();

}  // namespace zor::ui
