#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "analyse/persons/person_list.h"
#include "analyse/persons/register_person.h"
#include "analyse/persons/results_file.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "tests/persons/fixtures.h"
#include "tests/support/session.h"
#include "tests/support/temp_dir.h"
#include "ui/help.h"
#include "ui/screen.h"

namespace zor::persons {
namespace {

using namespace zor::literals;
using platform::headless::HeadlessBackend;
using testing::Person;
using zor::testing::TempDir;

// Second half of a two-part key, sent with Extended(). The list starts on its first line, so one
// press followed by Enter takes the second record.
constexpr std::uint8_t kDown = 80;

// Runs body on a freshly started UI library inside the session.
int RunDialog(HeadlessBackend& session, const std::function<void()>& body) {
  // The resets belong inside the session and before the body: several tests run one session after
  // another in the same process, and each has to begin with a fresh screen and an empty key queue.
  return zor::testing::RunSession(session, [&] {
    platform::ResetScreen();
    platform::FlushKeys();
    ui::InitScreen();
    body();
    return 0;
  });
}

// The order of the arguments is the order of the records and so of the list lines; several tests
// rely on that position rather than on the identifier.
std::string Register(std::initializer_list<PersonRecord> persons) { return testing::PersonFile(persons); }

// The value column of the form's fields (label at 9, 14 characters, marker).
constexpr int kValueColumn = 24;
// Fields count from 1 and stand on every second row: field 1 (Name) gives 8 + 2 = 10, field 6
// (Geschlecht) gives 8 + 12 = 20.
int FieldRow(int field) { return 8 + 2 * field; }

// Keys that fill the six fields from the first one and end the form; the
// last Tab wraps round to the first field, where Esc keeps its value.
std::string FormKeys(const std::string& name, const std::string& vorname, const std::string& day,
                     const std::string& month, const std::string& year, const std::string& sex) {
  // An empty argument still sends its Tab, so the field stays blank and the later values do not
  // shift: an empty first name gives "Roth", Tab, Tab, "1". The result has to be typed from the
  // first field.
  return name + "\t" + vorname + "\t" + day + "\t" + month + "\t" + year + "\t" + sex + "\t\x1b";
}

// --- the new-person form --------------------------------------------------------

TEST(RegisterPerson, ShowsTheFormAndTakesAConfirmedEntry) {
  HeadlessBackend s;
  // Starts at a value other than the expected 900, so a step that was not reached fails the check.
  // The script writes it through a reference while the form is open, hence the declaration before
  // the session runs.
  int contextInForm = -1;
  s.ExpectAt(4, 4, "Bitte geben Sie Ihren Namen, Ihr Geschlecht und Ihr Geburtsdatum ein.")
      .ExpectAt(4, 6, "Drücken Sie die Taste <ESC>, wenn alle Felder der Maske korrekt ausgefüllt")
      .ExpectAt(4, 7, "sind.")
      .ExpectAt(9, 10, "        Name: ")
      .ExpectAt(9, 12, "     Vorname: ")
      .ExpectAt(9, 14, "  Geburtstag: ")
      .ExpectAt(9, 16, "Geburtsmonat: ")
      .ExpectAt(9, 18, " Geburtsjahr: ")
      .ExpectAt(9, 20, "  Geschlecht: ")
      .ExpectAt(31, 14, "(1 bis 31)")
      .ExpectAt(31, 16, "(1 bis 12)")
      .ExpectAt(31, 18, "(1900 bis 2020)")
      .ExpectAt(31, 20, "(M = männlich, W oder F = weiblich)")
      .Do([&] { contextInForm = ui::CurrentHelpContext(); })
      .Type(FormKeys("Müller", "Jürgen", "7", "5", "1960", "m"))
      .ExpectAt(10, 4, "Sie sind Herr Jürgen Müller.")
      .ExpectAt(10, 6, "Sie sind am 7. Mai 1960 geboren.")
      .ExpectAt(10, 8, "Ihr Geschlecht ist MÄNNLICH.")
      .ExpectText("Angezeigte Daten okay?")
      .Expect([] { return ui::CurrentHelpContext() == 901; }, "help context 901 at the confirmation")
      .Type("j");
  PersonRecord p;
  p.PersonId = 0;
  RunDialog(s, [&] { RegisterPerson(p); });
  EXPECT_EQ(contextInForm, 900);
  EXPECT_EQ(p.Name, "Müller"_cp);  // CP437, as typed
  // States the stored byte outright, so the check does not depend on the _cp conversion used in
  // the line above.
  EXPECT_EQ(p.Name, std::string("M\x81ller"));
  EXPECT_EQ(p.Vorname, "Jürgen"_cp);
  EXPECT_EQ(p.BirthDay, 7);
  EXPECT_EQ(p.BirthMonth, 5);
  EXPECT_EQ(p.BirthYear, 1960);
  EXPECT_TRUE(p.Male);
  EXPECT_FALSE(TempDir::Exists("PROBAND.DAT"));  // the form stores nothing
}

// One faulty form entry and the message it must raise. An empty line2 means that the middle line
// of the message is blank and is not looked for.
struct GapCase {
  const char* what;
  std::string keys;
  std::string line1, line2, line3;
};

// Each case spoils exactly one field and leaves the other five valid, so the message can come from
// that field's check alone.
TEST(RegisterPerson, EachCheckShowsItsMessageAndKeepsTheValues) {
  const std::string incomplete = "Maskendaten unvollständig.";
  const std::string year = "(der Wert muß zwischen 1900 und 2020 liegen.)";
  const GapCase cases[] = {
      {"no name", FormKeys("", "Eva", "1", "1", "1950", "w"), incomplete, "", "Bitte füllen Sie das Feld \"Name\" aus."},
      {"no first name", FormKeys("Roth", "", "1", "1", "1950", "w"), incomplete, "",
       "Bitte füllen Sie das Feld \"Vorname\" aus."},
      {"day 0", FormKeys("Roth", "Eva", "0", "1", "1950", "w"), incomplete, "", "Bitte füllen Sie das Feld \"Geburtstag\" aus."},
      {"day 32", FormKeys("Roth", "Eva", "32", "1", "1950", "w"), incomplete, "", "Bitte füllen Sie das Feld \"Geburtstag\" aus."},
      {"day not a number", FormKeys("Roth", "Eva", "ab", "1", "1950", "w"), incomplete, "",
       "Bitte füllen Sie das Feld \"Geburtstag\" aus."},
      {"month 13", FormKeys("Roth", "Eva", "1", "13", "1950", "w"), incomplete, "",
       "Bitte füllen Sie das Feld \"Geburtsmonat\" aus."},
      {"month 0", FormKeys("Roth", "Eva", "1", "0", "1950", "w"), incomplete, "",
       "Bitte füllen Sie das Feld \"Geburtsmonat\" aus."},
      {"month empty", FormKeys("Roth", "Eva", "1", "", "1950", "w"), incomplete, "",
       "Bitte füllen Sie das Feld \"Geburtsmonat\" aus."},
      {"year 1899", FormKeys("Roth", "Eva", "1", "1", "1899", "w"), incomplete, "", year},
      {"year 2021", FormKeys("Roth", "Eva", "1", "1", "2021", "w"), incomplete, "", year},
      {"sex x", FormKeys("Roth", "Eva", "1", "1", "1950", "x"), "Maskendaten unvollständig. Bitte füllen Sie das",
       "Feld \"Geschlecht\" aus. Schreiben Sie ein \"M\" für", "\"männlich\" bzw. ein \"W\" oder \"F\" für \"weiblich\"."},
      {"sex empty", FormKeys("Roth", "Eva", "1", "1", "1950", ""), "Maskendaten unvollständig. Bitte füllen Sie das",
       "Feld \"Geschlecht\" aus. Schreiben Sie ein \"M\" für", "\"männlich\" bzw. ein \"W\" oder \"F\" für \"weiblich\"."},
  };
  // The message texts differ in their third line, which therefore serves to tell that the right
  // check fired and, after Enter, that the message is gone.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    HeadlessBackend s;
    s.ExpectText("Geburtsmonat: ").Type(c.keys).ExpectText(c.line1).ExpectText(c.line3);
    if (!c.line2.empty()) s.ExpectText(c.line2);
    // The expected values are worked out from the typed keys. Without "Eva" between two Tabs the
    // first name was left empty, so blanks must stand in field 2; a refused year such as 1899 must
    // still be there, since a failed check does not clear the form. Stop() then ends the script
    // with the form still open, because no case reaches a confirmation.
    s.Enter()
        .ExpectNoText(c.line3)
        // The form is back with everything typed.
        .ExpectAt(kValueColumn, FieldRow(2), c.keys.find("\tEva\t") != std::string::npos ? "Eva" : "   ")
        .ExpectAt(kValueColumn, FieldRow(5), c.keys.find("1899") != std::string::npos   ? "1899"
                                             : c.keys.find("2021") != std::string::npos ? "2021"
                                                                                        : "1950")
        .Stop();
    PersonRecord p;
    RunDialog(s, [&] { RegisterPerson(p); });
  }
}

TEST(RegisterPerson, ChecksComeInTheirOrderAndNeinKeepsTheValues) {
  HeadlessBackend s;
  const auto message = [&](const char* third) { s.ExpectText(third).Enter().ExpectNoText(third); };
  // A name typed and Esc at once: the form keeps nothing of it, but it
  // is a started entry.
  s.ExpectText("Geburtsmonat: ").Type("K\x1b");
  message("Feld \"Name\" aus.");
  s.Type("Krüger\t\x1b");
  message("Feld \"Vorname\" aus.");
  s.ExpectAt(kValueColumn, FieldRow(1), "Krüger").Type("\tAnna\t\x1b");
  message("Feld \"Geburtstag\" aus.");
  s.Type("\t\t32\t\x1b");  // taken by Tab without a check, caught afterwards
  message("Feld \"Geburtstag\" aus.");
  s.ExpectAt(kValueColumn, FieldRow(3), "32").Type("\t\t\b\b7\t13\t\x1b");
  message("Feld \"Geburtsmonat\" aus.");
  s.Type("\t\t\t\b\b12\t1899\t\x1b");
  message("(der Wert muß zwischen 1900 und 2020 liegen.)");
  s.Type("\t\t\t\t\b\b\b\b1960\tq\t\x1b");
  message("\"männlich\" bzw. ein \"W\" oder \"F\" für \"weiblich\".");
  s.Type("\t\t\t\t\t\bf\t\x1b")
      .ExpectAt(10, 4, "Sie sind Frau Anna Krüger.")
      .ExpectAt(10, 6, "Sie sind am 7. Dezember 1960 geboren.")
      .ExpectAt(10, 8, "Ihr Geschlecht ist WEIBLICH.")
      .Type("n")
      .ExpectNoText("Angezeigte Daten okay?")
      .ExpectAt(kValueColumn, FieldRow(1), "Krüger")
      .ExpectAt(kValueColumn, FieldRow(2), "Anna")
      .ExpectAt(kValueColumn, FieldRow(3), "7 ")
      .ExpectAt(kValueColumn, FieldRow(4), "12")
      .ExpectAt(kValueColumn, FieldRow(5), "1960")
      .ExpectAt(kValueColumn, FieldRow(6), "f")
      .Esc()
      .ExpectText("Sie sind Frau Anna Krüger.")
      .Type("j");
  PersonRecord p;
  bool registered = false;
  RunDialog(s, [&] { registered = RegisterPerson(p); });
  EXPECT_TRUE(registered);
  EXPECT_EQ(p.Name, "Krüger"_cp);
  EXPECT_EQ(p.Vorname, "Anna");
  EXPECT_EQ(p.BirthDay, 7);
  EXPECT_EQ(p.BirthMonth, 12);
  EXPECT_EQ(p.BirthYear, 1960);
  EXPECT_FALSE(p.Male);
}

// Esc while every field is empty (never filled, or emptied again) leaves the
// form as Esc leaves the person list: nothing is entered, no message.
TEST(RegisterPerson, EscOnTheUntouchedFormLeavesWithoutAnEntry) {
  for (const bool typedAndDeleted : {false, true}) {
    HeadlessBackend s;
    s.ExpectText("Geburtsmonat: ");
    if (typedAndDeleted) s.Type("K\b\tW\b\t");
    s.Esc().ExpectNoText("Geburtsmonat: ");
    PersonRecord p;
    p.Name = "unverändert"_cp;
    bool registered = true;
    RunDialog(s, [&] { registered = RegisterPerson(p); });
    EXPECT_FALSE(registered);
    EXPECT_EQ(p.Name, "unverändert"_cp);
    EXPECT_EQ(s.ScreenText().find("Maskendaten"), std::string::npos);
  }
}

// The first and last value of each range is taken, each confirmed with Enter
// in its field (the values past them are refused above).
TEST(RegisterPerson, TakesTheEdgesOfEachRange) {
  const struct {
    const char *day, *month, *year, *born;
  } cases[] = {
      {"31", "12", "1900", "Sie sind am 31. Dezember 1900 geboren."},
      {"1", "1", "2020", "Sie sind am 1. Januar 2020 geboren."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.born);
    TempDir dir;
    HeadlessBackend s;
    // Enter takes a field and moves on as Tab does; the last one leaves the sex field, and Esc
    // then ends the form.
    const std::string keys = std::string("Roth\rEva\r") + c.day + "\r" + c.month + "\r" + c.year + "\rw\r\x1b";
    s.ExpectText("Geburtsmonat: ").Type(keys).ExpectAt(10, 6, c.born).Type("j");
    PersonRecord p;
    RunDialog(s, [&] { RegisterPerson(p); });
    EXPECT_EQ(p.BirthDay, std::stoi(c.day));
    EXPECT_EQ(p.BirthMonth, std::stoi(c.month));
    EXPECT_EQ(p.BirthYear, std::stoi(c.year));
  }
}

TEST(RegisterPerson, SexLettersInEitherCase) {
  const struct {
    const char* letter;
    bool male;
  } cases[] = {{"m", true}, {"M", true}, {"w", false}, {"W", false}, {"f", false}, {"F", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letter);
    TempDir dir;
    HeadlessBackend s;
    // 2020 is a leap year, so 29 February is a real date, and the year is at the same time the
    // upper limit of its range.
    s.ExpectText("Geburtsmonat: ")
        .Type(FormKeys("Weiß", "Kim", "29", "2", "2020", c.letter))
        .ExpectAt(10, 4, c.male ? "Sie sind Herr Kim Weiß." : "Sie sind Frau Kim Weiß.")
        .ExpectAt(10, 6, "Sie sind am 29. Februar 2020 geboren.")
        .ExpectAt(10, 8, c.male ? "Ihr Geschlecht ist MÄNNLICH." : "Ihr Geschlecht ist WEIBLICH.")
        .Type("j");
    PersonRecord p;
    RunDialog(s, [&] { RegisterPerson(p); });
    EXPECT_EQ(p.Male, c.male);
    EXPECT_EQ(p.Name, "Weiß"_cp);
  }
}

// --- the person lists -------------------------------------------------------------

class PersonLists : public ::testing::Test {
 protected:
  void SetUp() override {
    // Identifiers equal positions here (1 and 2), so a test can tell from PersonId which line was
    // taken.
    TempDir::WriteFile("PROBAND.DAT", Register({Person("Alt", "Anna", 1, false), Person("Bär"_cp, "Bernd", 2)}));
  }
  // As a member it is constructed before SetUp runs and destroyed after the test body, so the
  // register written in SetUp lies in this directory for the whole test.
  TempDir dir;
};

TEST_F(PersonLists, SelectShowsTheLinesAndTakesTheChosenPerson) {
  HeadlessBackend s;
  // Lines of up to 42 characters: the box spans columns 18–61, lines from row 11.
  s.ExpectAt(3, 3, "Wählen Sie mit den Cursortasten Ihren Namen aus der Liste und drücken Sie")
      .ExpectAt(3, 4, "dann die Eingabetaste.")
      .ExpectAt(3, 6, "Wählen Sie die letzte Zeile, wenn Sie nicht in der Liste enthalten sind.")
      .ExpectText("Verzeichnete Testpersonen")
      .ExpectAt(19, 11, " Alt Anna ")
      .ExpectAt(19, 12, " Bär Bernd ")
      .ExpectAt(19, 13, "*** Ich bin noch nicht in dieser Liste ***")
      .Expect([] { return ui::CurrentHelpContext() == 902; }, "help context 902 in the list")
      .Extended(kDown)
      .Enter();
  PersonRecord p;
  // Both flags start at the opposite of the expected result, so a call that leaves one untouched
  // is noticed. The other list tests mostly do the same.
  bool cancelled = true;
  bool chosen = false;
  RunDialog(s, [&] {
    chosen = SelectPerson(p, cancelled);
    // Asked while the session is still running: the context 902 of the list must be gone as soon
    // as SelectPerson returns.
    EXPECT_EQ(ui::CurrentHelpContext(), 0);
  });
  EXPECT_TRUE(chosen);
  EXPECT_FALSE(cancelled);
  EXPECT_EQ(p.Name, "Bär"_cp);
  EXPECT_EQ(p.PersonId, 2);
}

TEST_F(PersonLists, SelectLastLineOrClickBelowOpensTheForm) {
  // Both ways mean "not in the list" and must end in the same form, with chosen and cancelled both
  // false; that pair tells a new person from a cancelled choice.
  for (const bool click : {false, true}) {
    SCOPED_TRACE(click ? "click below the last line" : "last line");
    HeadlessBackend s;
    s.ExpectText("*** Ich bin noch nicht in dieser Liste ***");
    if (click) {
      // Two persons and the closing line fill rows 11 to 13, so row 16 lies below the last line.
      s.Click(40, 16);
    } else {
      s.Extended(kDown).Extended(kDown).Enter();
    }
    s.ExpectText("Bitte geben Sie Ihren Namen")
        .Type(FormKeys("Neu", "Nina", "1", "2", "2000", "w"))
        .ExpectText("Angezeigte Daten okay?")
        .Type("j");
    PersonRecord p;
    bool cancelled = true;
    bool chosen = true;
    RunDialog(s, [&] { chosen = SelectPerson(p, cancelled); });
    EXPECT_FALSE(chosen);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(p.Name, "Neu");
    // The form hands out no identifier; it stays 0 until AppendPerson stores the person.
    EXPECT_EQ(p.PersonId, 0);
  }
  std::vector<PersonRecord> persons;
  ReadPersons(persons);
  EXPECT_EQ(persons.size(), 2u);  // the caller stores the new person
}

TEST_F(PersonLists, EscInSelectCancelsWithoutTheForm) {
  HeadlessBackend s;
  s.ExpectText("Verzeichnete Testpersonen").Esc();
  PersonRecord p;
  bool cancelled = false;
  bool chosen = true;
  // A form would wait for keys the script does not have.
  RunDialog(s, [&] { chosen = SelectPerson(p, cancelled); });
  EXPECT_FALSE(chosen);
  EXPECT_TRUE(cancelled);
}

TEST(SelectPerson, EmptyOrMissingRegisterGoesStraightToTheForm) {
  for (const char* state : {"missing", "zero length", "partial record only"}) {
    SCOPED_TRACE(state);
    TempDir dir;
    if (std::string(state) == "zero length") TempDir::WriteFile("PROBAND.DAT", "");
    // 40 bytes are less than one record of 61, so the file holds no person and counts as empty.
    if (std::string(state) == "partial record only") TempDir::WriteFile("PROBAND.DAT", std::string(40, 'a'));
    HeadlessBackend s;
    s.ExpectText("Bitte geben Sie Ihren Namen")
        .ExpectNoText("Verzeichnete Testpersonen")
        .Type(FormKeys("Erst", "Emil", "9", "9", "1999", "M"))
        .ExpectText("Sie sind Herr Emil Erst.")
        .Type("j");
    PersonRecord p;
    bool cancelled = true;
    bool chosen = true;
    RunDialog(s, [&] { chosen = SelectPerson(p, cancelled); });
    EXPECT_FALSE(chosen);
    EXPECT_FALSE(cancelled);
    EXPECT_EQ(p.Vorname, "Emil");
  }
}

TEST_F(PersonLists, ChosenRecordThatCannotBeReadStops) {
  HeadlessBackend s;
  s.ExpectText(" Bär Bernd ")
      .Do([] { TempDir::WriteFile("PROBAND.DAT", Register({Person("Alt", "Anna", 1, false)})); })
      .Extended(kDown)
      .Enter();
  PersonRecord p;
  bool cancelled = false;
  const int code = RunDialog(s, [&] { SelectPerson(p, cancelled); });
  EXPECT_EQ(code, 1);
  EXPECT_NE(s.LastWords().find("Fehler beim Lesen der Datei PROBAND.DAT"), std::string::npos);
}

TEST_F(PersonLists, PickShowsThePlainListWithoutHelpContext) {
  HeadlessBackend s;
  // Lines " Alt Anna " and " Bär Bernd ": the title sets the width, 39 columns
  // from column 21.
  s.ExpectAt(3, 3, "Wählen Sie mit den Cursortasten Ihren Namen aus der Liste und drücken Sie")
      .ExpectAt(3, 4, "dann die Eingabetaste. Mit <ESC> können Sie abbrechen.")
      .ExpectAt(22, 11, " Alt Anna ")
      .ExpectAt(22, 12, " Bär Bernd ")
      .ExpectNoText("Ich bin noch nicht")
      .Expect([] { return ui::CurrentHelpContext() == 0; }, "no help context pushed")
      .Extended(kDown)
      .Enter();
  PersonRecord p;
  bool chosen = false;
  RunDialog(s, [&] { chosen = PickPerson(p); });
  EXPECT_TRUE(chosen);
  EXPECT_EQ(p.PersonId, 2);
}

TEST_F(PersonLists, PickChoosesNobodyOnEscOrAClickBelowTheList) {
  for (const bool click : {false, true}) {
    SCOPED_TRACE(click ? "click below" : "Esc");
    HeadlessBackend s;
    s.ExpectText(" Bär Bernd ");
    if (click) {
      // This list has no closing line: two persons take rows 11 and 12, and a click on row 15
      // chooses nobody instead of opening a form.
      s.Click(40, 15);
    } else {
      s.Esc();
    }
    s.ExpectNoText(" Bär Bernd ");
    PersonRecord p = Person("Vorher", "v", 42);
    bool chosen = true;
    RunDialog(s, [&] { chosen = PickPerson(p); });
    EXPECT_FALSE(chosen);
    EXPECT_EQ(p.Name, "Vorher");  // nothing read into it
  }
}

TEST(PickPerson, EmptyRegisterShowsTheNotice) {
  for (const bool present : {false, true}) {
    TempDir dir;
    if (present) TempDir::WriteFile("PROBAND.DAT", "");
    HeadlessBackend s;
    s.ExpectText("Es ist noch keine Testperson verzeichnet.").Enter();
    PersonRecord p;
    bool chosen = true;
    RunDialog(s, [&] { chosen = PickPerson(p); });
    EXPECT_FALSE(chosen);
    // A missing register must stay missing and an empty one must stay: showing the notice neither
    // creates nor removes the file.
    EXPECT_EQ(TempDir::Exists("PROBAND.DAT"), present);
  }
}

TEST(LoadPersonList, RunsFromTheLastRecordToTheFirst) {
  TempDir dir;
  // The two bytes after the third record are too few for another one and must not show up as a
  // person.
  TempDir::WriteFile("PROBAND.DAT", Register({Person("A", "a", 1), Person("B", "b", 2), Person("C", "c", 3)}) + "xy");
  std::forward_list<PersonRecord> list;
  LoadPersonList(list);
  std::string order;
  for (const auto& p : list) order += p.Name;
  EXPECT_EQ(order, "CBA");
  std::filesystem::remove("PROBAND.DAT");
  // The list still holds three persons from the first call; with the file gone it must come back
  // empty, not keep the old entries.
  LoadPersonList(list);
  EXPECT_TRUE(list.empty());
}

TEST(PersonListLine, OneBlankBeforeBetweenAndAfter) {
  EXPECT_EQ(PersonListLine(Person("Groß"_cp, "Ute", 1)), " Groß Ute "_cp);
  // The three blanks stay even when both names are empty, so such a record still has a line of its
  // own and later lines keep their positions.
  EXPECT_EQ(PersonListLine(Person("", "", 1)), "   ");
}

// --- damaged registers in the lists -----------------------------------------------

TEST(DamagedRegister, ListsWhatCanBeReadAndWritesNothing) {
  // Two whole records of 61 bytes and 5 bytes over, so two lines are expected. The fixed seed
  // makes the bytes the same on each run.
  const std::string noise = testing::RandomBytes(61 * 2 + 5, 1234);
  std::string oversized = Register({Person("Lang", "Vor", 1)});
  // The first byte of a record is the length of the name; 200 is far more than the record can
  // hold.
  oversized[0] = static_cast<char>(200);  // the name field is cut, the first name is still there
  const struct {
    const char* what;
    std::string bytes;
    int lines;
    const char* shows;
  } cases[] = {
      {"partial last record", Register({Person("Ganz", "Gabi", 1)}) + std::string(30, 'p'), 1, " Ganz Gabi "},
      {"random bytes", noise, 2, "*** Ich bin noch nicht in dieser Liste ***"},
      {"oversized length byte", oversized, 1, "Vor "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    TempDir::WriteFile("PROBAND.DAT", c.bytes);
    HeadlessBackend s;
    // Records start at row 11, so the closing line must stand at 11 plus their number, for two
    // records at row 13. That proves the count even where the names themselves are unreadable.
    s.ExpectText(c.shows)
        .ExpectRow(11 + c.lines, "*** Ich bin noch nicht in dieser Liste ***")
        .Esc();
    PersonRecord p;
    bool cancelled = false;
    RunDialog(s, [&] { SelectPerson(p, cancelled); });
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(TempDir::ReadFile("PROBAND.DAT"), c.bytes);
    EXPECT_FALSE(TempDir::Exists("IDNUMBER.CNT"));
    EXPECT_FALSE(TempDir::Exists("RESULTS.DAT"));
  }
}

TEST(DamagedRegister, LineIsTheRecordByPositionWhateverItsIdentifier) {
  // Identifiers twice, negative, or of nobody in RESULTS.DAT: the n-th line
  // is still the n-th record.
  TempDir dir;
  TempDir::WriteFile("PROBAND.DAT", Register({Person("Erst", "e", 7), Person("Zweit", "z", 7), Person("Dritt", "d", -3)}));
  // The one stored run is open but belongs to person 99, so a search for 7 or -3 must report a new
  // run and not pick up this one.
  TempDir::WriteFile("RESULTS.DAT", WriteResultRecord(testing::MakeRun(99, 1, false)));
  const std::string results = TempDir::ReadFile("RESULTS.DAT");
  for (const int line : {2, 3}) {
    SCOPED_TRACE(line);
    HeadlessBackend s;
    s.ExpectAt(19, 13, " Dritt d ");
    for (int i = 1; i < line; ++i) s.Extended(kDown);
    s.Enter();
    PersonRecord p;
    bool cancelled = false;
    bool chosen = false;
    RunDialog(s, [&] { chosen = SelectPerson(p, cancelled); });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(p.Name, line == 2 ? "Zweit" : "Dritt");
    EXPECT_EQ(p.PersonId, line == 2 ? 7 : -3);
    ResultRecord open;
    EXPECT_EQ(FindOpenRun(p.PersonId, open), kNewRun);
  }
  EXPECT_EQ(TempDir::ReadFile("RESULTS.DAT"), results);
  EXPECT_FALSE(TempDir::Exists("IDNUMBER.CNT"));
}

TEST(UmlautName, TypedIsStoredAsCp437AndListedTheSame) {
  TempDir dir;
  HeadlessBackend s;
  s.ExpectText("Bitte geben Sie Ihren Namen")
      .Type(FormKeys("Größer", "Jürgen", "3", "3", "1983", "m"))
      .ExpectText("Sie sind Herr Jürgen Größer.")
      .Type("j")
      .ExpectAt(19, 11, " Größer Jürgen ")
      .Enter();
  PersonRecord chosen;
  // Both calls share one session and one script. The register does not exist yet, so the first
  // SelectPerson goes to the form; AppendPerson has to come before the second call, which would
  // otherwise find no list and open the form again.
  RunDialog(s, [&] {
    PersonRecord p;
    bool cancelled = false;
    SelectPerson(p, cancelled);
    AppendPerson(p);
    SelectPerson(chosen, cancelled);
  });
  // The literal is split because "e" is a hexadecimal digit and would be read as part of the
  // escape \xE1.
  EXPECT_EQ(chosen.Name, std::string("Gr\x94\xE1") + "er");
  // Seven bytes: the length 6, then the six letters at one byte each. In UTF-8 the two special
  // letters would take two bytes each and the length would be 8.
  EXPECT_EQ(TempDir::ReadFile("PROBAND.DAT").substr(0, 7), std::string("\x06Gr\x94\xE1") + "er");
  EXPECT_EQ(chosen.PersonId, 1);
}

}  // namespace
}  // namespace zor::persons
