#include "ui/interrupt.h"

#ifndef ZOR_UI_KATALOG

#include "platform/graphics.h"
#include "platform/keyboard.h"
#include "ui/internal.h"
#include "ui/message.h"

namespace zor::ui {
namespace {

void (*endProgram)() = nullptr;
bool answeredYes = false;

void AskQuestion() { answeredYes = AskYesNo("Programm beenden?", "", ""); }

void OnCtrlC() {
  const bool picture = platform::SuspendGraphics();
  answeredYes = false;
  detail::WithOwnKeyQueue([] { detail::KeepingCursor(&AskQuestion); });
  if (answeredYes && endProgram != nullptr) endProgram();
  if (picture) platform::ResumeGraphics();
}

}  // namespace

void AskToEndOnCtrlC(void (*end)()) {
  endProgram = end;
  platform::SetInterruptHandler(end != nullptr ? &OnCtrlC : nullptr);
}

}  // namespace zor::ui

#endif
