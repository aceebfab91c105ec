/*
 * Lets the person pick an earlier question and prepares the run state so that it is asked again.
 * The position in the question file is saved first, because the search moves the file. On success
 * the old points are taken back and the answer is marked as not given; on cancel the answers and
 * scores stay as they were. The asking itself does not happen here, only its preparation through
 * run.current, readNext and pendingChange.
 */
#include "analyse/testrun/change_answer.h"

#include <charconv>
#include <string>

#include "analyse/common/help_contexts.h"
#include "analyse/common/log.h"
#include "analyse/testrun/question_screen.h"
#include "platform/cp437.h"
#include "ui/frames.h"
#include "ui/help.h"
#include "ui/input_line.h"
#include "ui/key_queue.h"
#include "ui/message.h"
#include "ui/screen.h"

namespace zor::testrun {

using namespace zor::literals;

namespace {

// The number typed, or 0 when it is out of 1..last; −1 when a character is not a digit.
int ParseQuestionNumber(const std::string& text, int last) {
  // Digits are checked first so that the caller can tell a wrong character from a wrong number.
  // With last = 11, "1a" gives −1, while "12", "0" and an empty text give 0, and "007" gives 7.
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
  }
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return 0;
  if (value < 1 || value > last) return 0;
  return value;
}

// Puts the question with this number into the record buffer, the file standing on it.
bool FindQuestion(RunState& run, int number) {
  // The wanted question lies before the current one, so the search has to start at the beginning
  // of the file.
  if (!run.file.Seek(0)) QuestionFileError(run);
  QuestionRecord rec;
  while (run.file.ReadNext(rec)) {
    // Records that are not questions are passed over even if their number field happens to match.
    if (rec.IsQuestion() && rec.number == number) {
      // ReadNext has already moved past the match; one record back makes the file stand on it.
      if (!run.file.Seek(run.file.Position() - 1)) QuestionFileError(run);
      run.current = rec;
      return true;
    }
  }
  return false;
}

}  // namespace

void ChangeEarlierAnswer(RunState& run) {
  common::LogEvent("Calling answer improvement", 1);
  const int q = run.current.number;
  // Must be taken before FindQuestion, which moves the file; the failed search below returns to
  // it.
  run.returnPosition = run.file.Position();
  ui::OpenWindow(5, 10, 5, 70, 20, ui::kFrameDouble);
  ui::SetWindowColors();
  ui::WriteCentered(7, "Antwort auf bereits vergangene Frage ändern"_cp);
  ui::PushHelpContext(common::help::kChangeAnswer);
  if (q > 1) {
    if (ui::AskYesNo("Sie beantworten gerade die Frage Nummer " + std::to_string(q) + ".",
                     "Möchten Sie die Antwort auf eine vorher"_cp, "gestellte Frage ändern?"_cp)) {
      // Only questions before the current one qualify: at question 12 the range is 1 to 11.
      const int m = q - 1;
      ui::SetWindowColors();
      ui::WriteAt(13, 9, "Geändert werden können die Antworten auf die Fragen"_cp);
      ui::WriteAt(13, 10, "1 bis " + std::to_string(m) + ".");
      ui::WriteAt(13, 12, "Geben Sie die Nummer der Frage ein, deren Antwort Sie"_cp);
      ui::WriteAt(13, 13, "korrigieren möchten und drücken Sie dann <ENTER>."_cp);
      ui::WriteAt(13, 14, "Oder drücken Sie <ESC>, um die Funktion abzubrechen."_cp);
      ui::WriteAt(13, 16, "Bitte Fragenummer eingeben (1 bis " + std::to_string(m) + "):");
      bool ok = false;
      bool escaped = false;
      int number = 0;
      // Repeats after a wrong entry only; a valid number leaves with ok set, Esc with ok cleared,
      // so nothing is changed below.
      do {
        std::string text;
        ok = true;
        if (ui::EditLine(text, 3, 4, 53, 16, "", false)) {
          number = ParseQuestionNumber(text, m);
          if (number == 0) {
            ui::MessageOk("FEHLER! Die eingegebene Fragenummer muß im ange-"_cp, "",
                          "gebenen Bereich liegen. Bitte Eingabe wiederholen.");
            ok = false;
          } else if (number < 0) {
            ui::MessageOk("FEHLER! Die eingegebene Fragennummer darf nur"_cp, "",
                          "aus Ziffern bestehen. Bitte Eingabe wiederholen.");
            ok = false;
          }
        } else {
          escaped = true;
          ok = false;
          ui::MessageOk("Abbruch auf Ihren Wunsch. Es wird keine", "", "vorherige Antwort geändert."_cp);
        }
      } while (!escaped && !ok);
      if (ok) {
        if (FindQuestion(run, number)) {
          persons::ResultRecord& rec = *run.rec;
          // Question numbers start at 1 and Answers at 0. The old byte is read here because it is
          // overwritten further down.
          const auto old = static_cast<std::uint8_t>(rec.Answers[static_cast<std::size_t>(number - 1)]);
          // FindQuestion has already put the question into run.current.
          run.readNext = false;
          // The stored byte is the answer's number plus kAnswerBase; the signed type lets a byte
          // below the base come out negative.
          run.previous = static_cast<std::int16_t>(old - persons::kAnswerBase);
          // A question that had no answer has no points to take back and sets no pendingChange.
          if (persons::IsAnswered(old)) {
            run.pendingChange = number;
            // The new answer replaces this one in the points as well.
            if (run.previous >= 0) TakeBackAnswer(run.current, run.previous, rec.Score, rec.MaxScore);
          }
          // Comes last, after the old answer has been used for the points.
          rec.Answers[static_cast<std::size_t>(number - 1)] = static_cast<char>(persons::kNotAnswered);
        } else {
          // The search ran to the end of the file; back to the current
          // question, or the run would count as completed without it.
          if (!run.file.Seek(run.returnPosition)) QuestionFileError(run);
          ui::MessageOk("Die angegebene Frage wurde nicht gefunden.", "", "");
        }
      }
    }
  } else {
    ui::WriteAt(13, 9, "Die aktuelle Frage ist die erste Frage des Tests. Ein");
    ui::WriteAt(13, 10, "zurückschalten zu vorherigen Fragen ist nicht möglich,"_cp);
    ui::WriteAt(13, 11, "da in diesem Test vor dieser Frage noch keine anderen");
    ui::WriteAt(13, 12, "Fragen beantwortet wurden.");
    // Keys typed ahead are dropped so that they cannot dismiss the notice unread.
    ui::ClearKeys();
    ui::WaitOkay(60, 16);
  }
  // Every path ends here, which keeps the window and the help context paired with their opening
  // above.
  ui::CloseWindow(5);
  ui::PopHelpContext();
}

}  // namespace zor::testrun
