/*
 * Scripts keys into a HeadlessBackend, runs the form editor against them and then reads the field
 * values back. The script has to be complete before RunUi starts, because EditForm is fed from it.
 * InField ties the keys after it to a cursor row, so a move to the wrong field shows up at that
 * step and not just in the final values. Esc at the end of a script leaves EditForm.
 */
#include <gtest/gtest.h>

#include "tests/ui/ui_test_util.h"
#include "ui/form.h"
#include "ui/help.h"

namespace zor::ui {
namespace {

using namespace testing;

// Day (whole number 1–31), value (number 0–10), name (text), all at column 9.
FieldList Sample() {
  // Labels are 8 characters long from column 9, so inputs begin at column 17 and their text at 18.
  // Ids 1 to 3 sit on rows 10, 12 and 14.
  FieldList f;
  AddField(f, 1, kFieldInteger, "", 9, 10, 1, 31, 3, 4, 901, "", "   Tag: ");
  AddField(f, 2, kFieldNumber, "", 9, 12, 0, 10, 5, 6, 902, "", "  Wert: ");
  AddField(f, 3, kFieldText, "ab", 9, 14, 0, 0, 20, 20, 903, "", "  Name: ");
  return f;
}

// The field being edited is where the text cursor shows.
HeadlessBackend& InField(HeadlessBackend& s, int row) {
  // row is captured by value because the check runs later, during RunUi, when this call has
  // returned.
  return s.Expect([row] { return platform::CursorVisible() && platform::WhereY() == row; },
                  "editing the field on row " + std::to_string(row));
}

TEST(Form, DrawsLabelsAndValuesAndTheInputStartsBehindTheLabel) {
  HeadlessBackend s;
  RunUi(s, [] {
    FieldList f = Sample();
    DrawFields(f);
    EXPECT_EQ(TextAt(9, 10, 8), "   Tag: ");
    EXPECT_EQ(TextAt(17, 14, 4), " ab ");
    EXPECT_EQ(AttrAt(17, 14), A(2, 1));
  });
}

// The limits are 1 to 31. A refused Enter keeps the cursor on row 10; after 32 and 3.5 the input
// is also checked to be blank again.
TEST(Form, WholeNumberFieldRejectsOutOfRangeFractionsAndLetters) {
  HeadlessBackend s;
  InField(s, 10).Type("32\r");
  InField(s, 10).ExpectAt(18, 10, "    ").Type("3.5\r");
  InField(s, 10).ExpectAt(18, 10, "    ").Type("a\r");
  InField(s, 10).Type("7\r");
  InField(s, 12).Esc();
  FieldList f = Sample();
  RunUi(s, [&] { EditForm(f); });
  EXPECT_EQ(GetFieldValue(f, 1), "7");
  EXPECT_EQ(GetFieldValue(f, 2), "");
}

TEST(Form, NumberFieldTakesADecimalComma) {
  HeadlessBackend s;
  s.Key(9);
  InField(s, 12).Type("2,5\r");
  InField(s, 14).Esc();
  FieldList f = Sample();
  RunUi(s, [&] { EditForm(f); });
  EXPECT_EQ(GetFieldValue(f, 2), "2.5");
}

// The cursor row after Enter is the verdict: 14 when accepted, 12 when refused. With limits 0 to
// 10, 10.5 fails; a leading blank passes but a trailing one does not.
TEST(Form, NumberValidation) {
  const struct {
    const char* typed;
    bool valid;
  } cases[] = {{"0", true}, {"10", true}, {"10.5", false}, {"-1", false}, {" 3", true}, {"3 ", false},
               {"", false}, {".5", true}, {"1e1", true}, {"x", false}, {"3,25", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    HeadlessBackend s;
    s.Key(9);
    InField(s, 12).Type(std::string(c.typed) + "\r");
    InField(s, c.valid ? 14 : 12).Esc();
    FieldList f = Sample();
    RunUi(s, [&] { EditForm(f); });
  }
}

// 99 exceeds the limit of 31, yet Tab stores it. The c joins ab to give abc, and the three
// Shift-Tabs go from row 14 to 12, 10 and round to 14.
TEST(Form, TabTakesTheValueUncheckedAndTheNextFieldStartsBehindItsText) {
  HeadlessBackend s;
  s.Type("99\t");
  InField(s, 12).Key(9);
  InField(s, 14).Type("c").Extended(15);
  InField(s, 12).Extended(15);
  InField(s, 10).Extended(15);
  InField(s, 14).Esc();
  FieldList f = Sample();
  RunUi(s, [&] { EditForm(f); });
  EXPECT_EQ(GetFieldValue(f, 1), "99");
  EXPECT_EQ(GetFieldValue(f, 3), "abc");
}

TEST(Form, EnterOnTheLastFieldGoesToTheFirst) {
  HeadlessBackend s;
  s.Type("5\r");
  InField(s, 12).Type("1\r");
  InField(s, 14).Enter();
  InField(s, 10).Esc();
  FieldList f = Sample();
  RunUi(s, [&] { EditForm(f); });
  EXPECT_EQ(GetFieldValue(f, 1), "5");
}

// Field 1 was confirmed with Enter, so Esc in field 2 drops the typed 4,5 and leaves the 7 alone.
TEST(Form, EscKeepsTheValueFromBeforeThisEdit) {
  HeadlessBackend s;
  s.Type("7\r");
  InField(s, 12).Type("4,5").Esc();
  FieldList f = Sample();
  RunUi(s, [&] {
    EditForm(f);
    EXPECT_EQ(TextAt(17, 12, 3), "   ");  // drawn again with the old value
  });
  EXPECT_EQ(GetFieldValue(f, 1), "7");
  EXPECT_EQ(GetFieldValue(f, 2), "");
}

TEST(Form, EachFieldShowsItsOwnHelpContext) {
  HeadlessBackend s;
  std::vector<int> seen;
  InField(s, 10).Do([&] { seen.push_back(CurrentHelpContext()); }).Key(9);
  InField(s, 12).Do([&] { seen.push_back(CurrentHelpContext()); }).Esc();
  FieldList f = Sample();
  RunUi(s, [&] {
    PushHelpContext(900);
    EditForm(f);
    EXPECT_EQ(CurrentHelpContext(), 900);
  });
  EXPECT_EQ(seen, (std::vector<int>{901, 902}));
}

TEST(Form, ValuesAndLabelsAreCutAndMissingIdsGiveEmptyText) {
  FieldList f;
  AddField(f, 4, kFieldText, std::string(100, 'v'), 1, 1, 0, 0, 90, 10, 0, "", std::string(100, 'l'));
  EXPECT_EQ(f[0].value.size(), 80u);
  EXPECT_EQ(f[0].label.size(), 80u);
  EXPECT_EQ(GetFieldValue(f, 5), "");
  std::string t = "1,2,3";
  CommaToPoint(t);
  EXPECT_EQ(t, "1.2.3");
  FreeFields(f);
  EXPECT_TRUE(f.empty());
  EditForm(f);  // nothing for an empty list
}

}  // namespace
}  // namespace zor::ui
