/*
 * Checks the text screen model by writing at the cursor and reading cells back. Positions count
 * from 1, column before row. The screen is state shared by the whole process, so the fixture
 * resets it before each test; the window, attribute and cursor set in one step stay in force for
 * the next.
 */
#include "platform/screen.h"

#include <gtest/gtest.h>

#include <utility>

namespace zor::platform {
namespace {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetScreen(); }
};

TEST_F(ScreenTest, CursorOutputWrapsAfterColumn80) {
  SetTextAttr(0x1F);
  GotoXY(79, 3);
  // a and b fill columns 79 and 80, c wraps to column 1 of row 4, and the cursor ends behind it in
  // column 2.
  WriteText("abc");
  EXPECT_EQ(ReadCell(79, 3), (Cell{'a', 0x1F}));
  EXPECT_EQ(ReadCell(80, 3), (Cell{'b', 0x1F}));
  EXPECT_EQ(ReadCell(1, 4), (Cell{'c', 0x1F}));
  EXPECT_EQ(WhereX(), 2);
  EXPECT_EQ(WhereY(), 4);
}

TEST_F(ScreenTest, LastCellOfRow25ScrollsUnlessWindowReachesRow26) {
  WriteCell(1, 1, Cell{'T', 7});
  GotoXY(80, 25);
  WriteChar('x');
  EXPECT_EQ(ReadCell(80, 24).ch, 'x') << "scrolled by one row";
  EXPECT_EQ(ReadCell(1, 1).ch, ' ');

  ResetScreen();
  WriteCell(1, 1, Cell{'T', 7});
  // With row 26 inside the window the cursor has somewhere to go after column 80 of row 25, so
  // nothing scrolls and the T stays.
  SetTextWindow(1, 1, 80, 26);
  GotoXY(80, 25);
  WriteChar('x');
  EXPECT_EQ(ReadCell(80, 25).ch, 'x');
  EXPECT_EQ(ReadCell(1, 1).ch, 'T');
  EXPECT_EQ(WhereY(), 26);
}

TEST_F(ScreenTest, ControlCharacters) {
  GotoXY(10, 5);
  // The carriage return leads to column 1, where c overwrites a blank. The line feed keeps column
  // 2, so d lands in row 6, and the backspace lets X replace it.
  WriteText("ab\rc\nd\bX");
  EXPECT_EQ(ReadCell(1, 5).ch, 'c');
  EXPECT_EQ(ReadCell(11, 5).ch, 'b');
  EXPECT_EQ(ReadCell(2, 6).ch, 'X');
}

TEST_F(ScreenTest, ClearUsesCurrentAttributeAndOffScreenIsIgnored) {
  SetTextAttr(0x4E);
  ClearScreen();
  EXPECT_EQ(ReadCell(80, 25), (Cell{' ', 0x4E}));
  WriteCell(81, 25, Cell{'x', 1});
  WriteCell(0, 1, Cell{'x', 1});
  // Reading off the screen yields a blank with attribute 7, not the 0x4E of the last clear.
  EXPECT_EQ(ReadCell(81, 25), (Cell{' ', 7}));
  SetTextWindow(1, 1, 81, 25);
  GotoXY(81, 25);
  EXPECT_EQ(WhereX(), 81);
}

// Output in a small window wraps, scrolls and clears inside it only.
TEST_F(ScreenTest, TextWindowKeepsOutputInside) {
  SetTextAttr(0x07);
  for (int row = 1; row <= kRows; ++row)
    for (int col = 1; col <= kColumns; ++col) WriteCell(col, row, Cell{'.', 0x07});
  SetTextWindow(10, 5, 13, 6);
  SetTextAttr(0x1E);
  ClearScreen();
  EXPECT_EQ(WhereX(), 10);
  EXPECT_EQ(WhereY(), 5);
  WriteText("abcdefghij");  // 4 + 4 + 2: the first row scrolls out
  EXPECT_EQ(ReadCell(10, 5), (Cell{'e', 0x1E}));
  EXPECT_EQ(ReadCell(13, 5).ch, 'h');
  EXPECT_EQ(ReadCell(10, 6).ch, 'i');
  EXPECT_EQ(ReadCell(12, 6), (Cell{' ', 0x1E})) << "the new row is blank in the current attribute";
  EXPECT_EQ(WhereX(), 12);
  EXPECT_EQ(WhereY(), 6);
  // Nothing outside the window changed.
  for (const auto& [col, row] : {std::pair{9, 5}, {14, 5}, {10, 4}, {10, 7}, {1, 1}, {80, 25}})
    EXPECT_EQ(ReadCell(col, row), (Cell{'.', 0x07})) << col << "," << row;
  // A position outside the window is ignored.
  GotoXY(20, 5);
  EXPECT_EQ(WhereX(), 12);
  GotoXY(11, 5);
  EXPECT_EQ(WhereX(), 11);
  WriteText("\r");
  // A carriage return goes to the left edge of the window, here column 10, not to column 1 of the
  // screen.
  EXPECT_EQ(WhereX(), 10);
}

TEST_F(ScreenTest, CursorShapeAndVisibility) {
  SetCursorShape(6, 7);
  EXPECT_TRUE(CursorVisible());
  EXPECT_EQ(CursorShapeStart(), 6);
  EXPECT_EQ(CursorShapeEnd(), 7);
  SetCursorShape(0x20, 0);  // start bit 5: the BIOS way of hiding it
  EXPECT_FALSE(CursorVisible());
  SetCursorVisible(true);
  EXPECT_TRUE(CursorVisible());
  const auto before = ScreenGeneration();
  SetCursorVisible(false);
  EXPECT_GT(ScreenGeneration(), before) << "a backend must learn of the change";
}

}  // namespace
}  // namespace zor::platform
