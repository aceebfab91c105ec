#include "analyse/testrun/question_screen.h"

#include <string>

#include "analyse/common/log.h"
#include "analyse/common/settings.h"
#include "analyse/testrun/answer_sets.h"
#include "analyse/testrun/condition_scale.h"
#include "analyse/testrun/key_stream.h"
#include "analyse/testrun/run_guard.h"
#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "platform/sound.h"
#include "ui/frames.h"
#include "ui/key_queue.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace zor::testrun {

using namespace zor::literals;

namespace {

using platform::Attr;
constexpr std::uint8_t kFrameAttr = Attr(7, 0);
constexpr std::uint8_t kQuestionAttr = Attr(14, 1);
constexpr std::uint8_t kAnswerTextAttr = Attr(14, 0);
constexpr std::uint8_t kDigitBoxAttr = Attr(15, 4);
// 0x80 is the blink bit of a text attribute; the colours are those of the plain digit box.
constexpr std::uint8_t kDigitBoxBlinkAttr = Attr(15, 4) | 0x80;
constexpr std::uint8_t kButtonAttr = Attr(1, 4);
constexpr std::uint8_t kHotkeyAttr = Attr(15, 4);
constexpr std::uint8_t kLockedAttr = Attr(7, 0) | 0x80;

constexpr int kButtonRow = 24;
// Answers stand on every second row: answer 1 on row 10, answer 7 on row 22, just above the double
// rule in row 23.
constexpr int AnswerRow(int i) { return 2 * i + 8; }

void WriteAtAttr(int col, int row, std::string_view text, std::uint8_t attr) {
  platform::SetTextAttr(attr);
  platform::GotoXY(col, row);
  platform::WriteText(text);
}

std::string FrameRow(std::uint8_t left, std::uint8_t fill, std::uint8_t right) {
  std::string row(80, static_cast<char>(fill));
  row.front() = static_cast<char>(left);
  row.back() = static_cast<char>(right);
  return row;
}

// The rows are written one after the other without moving the cursor: each is exactly 80
// characters, so the next one starts at column 1. This needs the 80-column window that AskQuestion
// sets beforehand.
void DrawFrame() {
  using namespace ui::glyphs;
  platform::GotoXY(1, 1);
  platform::SetTextAttr(kFrameAttr);
  for (int row = 1; row <= 25; ++row) {
    if (row == 1) platform::WriteText(FrameRow(kLightDownRight, kLightHorizontal, kLightDownLeft));
    else if (row == 7) platform::WriteText(FrameRow(kLightVerticalRight, kLightHorizontal, kLightVerticalLeft));
    else if (row == 23) platform::WriteText(FrameRow(kLightVerticalDoubleRight, kDoubleHorizontal, kLightVerticalDoubleLeft));
    else if (row == 25) platform::WriteText(FrameRow(kLightUpRight, kLightHorizontal, kLightUpLeft));
    else platform::WriteText(FrameRow(kLightVertical, ' ', kLightVertical));
  }
}

void DrawButtons(bool changeMode) {
  if (changeMode) {
    WriteAtAttr(13, kButtonRow, "Alte Frage bearbeiten - Sonderfunktionen sind gesperrt", kLockedAttr);
    return;
  }
  WriteAtAttr(5, kButtonRow, "   STATISTIK   ", kButtonAttr);
  WriteAtAttr(24, kButtonRow, " ANTWRT ÄNDERN "_cp, kButtonAttr);
  WriteAtAttr(43, kButtonRow, " UNTERBRECHUNG ", kButtonAttr);
  WriteAtAttr(62, kButtonRow, "  <F1>  HILFE  ", kButtonAttr);
  WriteAtAttr(8, kButtonRow, "S", kHotkeyAttr);
  WriteAtAttr(25, kButtonRow, "A", kHotkeyAttr);
  WriteAtAttr(44, kButtonRow, "U", kHotkeyAttr);
  WriteAtAttr(64, kButtonRow, "<F1>  H", kHotkeyAttr);
}

void DrawQuestionText(const std::string& text) {
  WrappedText wrapped = WrapText(text);
  auto& lines = wrapped.lines;
  // A text that fits on one line moves to the middle one of the three rows.
  if (lines[1].empty() && lines[2].empty()) {
    lines[1] = lines[0];
    lines[0].clear();
  }
  // Rows 4 to 6, columns 2 to 79. Short and empty lines are padded with blanks, so the question
  // colour fills the whole band.
  for (int i = 0; i < 3; ++i) {
    std::string row = " " + lines[static_cast<std::size_t>(i)];
    row.resize(78, ' ');  // a too long last line never reaches the frame
    WriteAtAttr(2, 4 + i, row, kQuestionAttr);
  }
}

// The key loop: the action chosen (−i for answer i), 0 while nothing is.
int PollAction(bool changeMode, int count, const AnswerSetRecord& set) {
  int action = 0;
  if (platform::KeyPressed()) {
    std::uint8_t ch = platform::ReadKey();
    std::uint8_t scan = 0;
    // A zero byte announces an extended key, whose scan code follows as a second byte; it has to
    // be fetched here or it would be taken for a key of its own in the next poll.
    if (ch == 0) scan = platform::ReadKey();
    if (ch >= 'a' && ch <= 'z') ch = static_cast<std::uint8_t>(ch - 'a' + 'A');
    if (!changeMode) {
      if (ch == 'S') action = kAskStatistics;
      else if (ch == 'A') action = kAskChangeAnswer;
      else if (ch == 'U') action = kAskInterrupt;
      else if (ch == 'H') action = kAskHelp;
      else if (ch == 0 && scan == ui::keys::kF1) action = kAskHelp;
    }
    // Digits work in both modes. A digit above the number of answers is ignored: with 3 answers, 4
    // leaves action at 0.
    if (ch >= '1' && ch <= '7' && ch - '0' <= count) action = -(ch - '0');
  }
  int x = 0;
  int y = 0;
  int buttons = 0;
  // The mouse is read after the keyboard, so a click on a field in the same pass replaces the
  // key's action.
  ui::MouseGetState(x, y, buttons);
  if (buttons != 0) {
    const int row = ui::MouseRow(y);
    const int col = ui::MouseColumn(x);
    if (!changeMode && row == kButtonRow) {
      if (col >= 5 && col <= 19) action = kAskStatistics;
      else if (col >= 24 && col <= 38) action = kAskChangeAnswer;
      else if (col >= 43 && col <= 57) action = kAskInterrupt;
      else if (col >= 62 && col <= 76) action = kAskHelp;
    }
    for (int i = 1; i <= count; ++i) {
      const auto length = static_cast<int>(set.text[static_cast<std::size_t>(i - 1)].size());
      // The digit box starts at column 3 and the text at column 9, so the last character stands at
      // length + 8: a text of 20 characters reacts from column 3 to 28.
      if (row == AnswerRow(i) && col >= 3 && col <= length + 8) action = -i;
    }
  }
  return action;
}

// Adds (sign +1) or takes out (−1) an answer's points on every scale the
// question counts on: the set's maximum, and the value or, on a negative
// weight, the maximum less the value.
void CountAnswer(const QuestionRecord& rec, std::int16_t maximum, std::int16_t v, int sign, ScaleArray& scores,
                 ScaleArray& maxima) {
  for (int letter = 0; letter < kScales; ++letter) {
    const std::int8_t weight = rec.Weight[static_cast<std::size_t>(letter)];
    if (weight == 0) continue;
    auto& max = maxima[static_cast<std::size_t>(letter)];
    auto& score = scores[static_cast<std::size_t>(letter)];
    max = static_cast<std::int16_t>(max + sign * maximum);
    // Just the sign of the weight counts, not its size. With maximum 4 and value 1, a weight of 2
    // adds 1 to the score and a weight of -2 adds 3; the scale's maximum grows by 4 both times.
    // With sign -1 the same amounts are subtracted.
    score = static_cast<std::int16_t>(score + sign * (weight > 0 ? v : maximum - v));
  }
}

}  // namespace

void FlashArea(int row, int first, int last) {
  // The pointer is hidden while cells are read and rewritten, so that it does not get mixed into
  // them.
  ui::MouseHide();
  for (int col = first; col <= last; ++col) {
    const platform::Cell cell = platform::ReadCell(col, row);
    // 127 flips the seven colour bits and leaves the blink bit alone: 0x07 becomes 0x78. The cells
    // stay inverted, since nothing here turns them back.
    platform::WriteCellAttr(col, row, static_cast<std::uint8_t>(cell.attr ^ 127));
  }
  for (unsigned hz : {440u, 880u, 1760u}) {
    if (common::SoundOn) platform::Sound(hz);
    platform::Delay(50);
  }
  platform::NoSound();
  platform::Delay(100);
  // PollAction looks at the button state, not at click events; a button still held down would at
  // once choose something on the next question.
  ui::MouseWaitRelease();
  ui::MouseShow();
}

int AskQuestion(const QuestionRecord& rec, bool male, ScaleArray& scores, ScaleArray& maxima,
                std::int16_t& answerValue, std::int16_t previous) {
  answerValue = 0;
  if (!rec.IsQuestion()) return 0;
  // A damaged file may name a set that was never loaded: such a question cannot be shown.
  const AnswerSetRecord* loaded = FindAnswerSet(rec.AnswerSetId);
  if (loaded == nullptr) return 0;

  if (!DrawConditionScale(rec, scores)) return 0;

  const bool changeMode = previous >= 0;
  ui::MouseHide();
  AnswerSetRecord set = *loaded;
  const int count = set.count < 1 ? 0 : (set.count > kMaxAnswers ? kMaxAnswers : set.count);
  std::string text = male ? rec.textMale : rec.textFemale;
  if (text.size() > kQuestionTextCapacity) text.resize(kQuestionTextCapacity);
  DescrambleText(text);
  for (int i = 0; i < count; ++i) DescrambleText(set.text[static_cast<std::size_t>(i)]);

  platform::ResetTextWindow();
  platform::SetTextAttr(kFrameAttr);
  platform::ClearScreen();
  // 26 rows, so that the last cell of row 25 moves the cursor off the screen
  // instead of scrolling it.
  platform::SetTextWindow(1, 1, 80, 26);
  DrawFrame();
  WriteAtAttr(2, 2, "Frage/Aussage Nummer " + std::to_string(rec.number) + ":", kFrameAttr);
  DrawButtons(changeMode);
  DrawQuestionText(text);

  DescrambleText(set.caption);
  if (!set.caption.empty()) {
    WriteAtAttr(2, 8, " Antwort: ", kFrameAttr);
    WriteAtAttr(12, 8, set.caption, kAnswerTextAttr);
  } else {
    WriteAtAttr(2, 8, " Mögliche Antworten:"_cp, kFrameAttr);
  }

  int oldAnswer = 0;
  for (int i = 1; i <= count; ++i) {
    const auto k = static_cast<std::size_t>(i - 1);
    const bool wasGiven = set.value[k] == previous;
    WriteAtAttr(3, AnswerRow(i), "  " + std::to_string(i) + "  ", wasGiven ? kDigitBoxBlinkAttr : kDigitBoxAttr);
    WriteAtAttr(9, AnswerRow(i), set.text[k], kAnswerTextAttr);
    if (wasGiven) {
      WriteAtAttr(30, 2, "Zuerst gegebene Antwort: Nummer " + std::to_string(i), kAnswerTextAttr);
      oldAnswer = i;
      common::LogEvent("Answer to question " + std::to_string(rec.number) + " changed", 0);
    }
  }

  platform::GotoXY(1, 26);
  ui::ClearKeys();
  ui::MouseShow();
  int action = 0;
  while (action == 0) {
    action = PollAction(changeMode, count, set);
    if (action == 0) platform::WaitForInput();
  }
  // From the choice until the run has stored it, a hang-up must not cut in.
  HoldRunSignals();

  if (changeMode) {
    common::LogEvent("from " + (oldAnswer > 0 ? std::to_string(oldAnswer) : std::string()) + " to " +
                         (action < 0 ? std::to_string(-action) : std::string()),
                     0);
  }
  ui::MouseHide();
  if (action < 0) FlashArea(AnswerRow(-action), 2, 79);
  else if (action == kAskStatistics) FlashArea(kButtonRow, 5, 19);
  else if (action == kAskInterrupt) FlashArea(kButtonRow, 43, 57);
  else if (action == kAskHelp) FlashArea(kButtonRow, 62, 76);
  platform::ResetTextWindow();

  if (action < 0) {
    const auto k = static_cast<std::size_t>(-action - 1);
    const std::int16_t v = set.value[k];
    answerValue = v;
    CountAnswer(rec, set.maximum, v, +1, scores, maxima);
  }
  return action;
}

void TakeBackAnswer(const QuestionRecord& rec, std::int16_t value, ScaleArray& scores, ScaleArray& maxima) {
  if (!rec.IsQuestion() || HasConditionScale(rec)) return;
  const AnswerSetRecord* set = FindAnswerSet(rec.AnswerSetId);
  if (set == nullptr) return;
  // The same maximum and weights as in AskQuestion go in, so the subtraction cancels the earlier
  // addition exactly: value 1 of maximum 4 on a negative weight added 3 and now removes 3.
  CountAnswer(rec, set->maximum, value, -1, scores, maxima);
}

}  // namespace zor::testrun
