#include "platform/screen.h"

#include <gtest/gtest.h>

namespace zor::platform {
namespace {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetScreen(); }
};

TEST_F(ScreenTest, CursorOutputWrapsAfterColumn80) {
  SetTextAttr(0x1F);
  GotoXY(79, 3);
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
  SetTextWindow(1, 1, 80, 26);
  GotoXY(80, 25);
  WriteChar('x');
  EXPECT_EQ(ReadCell(80, 25).ch, 'x');
  EXPECT_EQ(ReadCell(1, 1).ch, 'T');
  EXPECT_EQ(WhereY(), 26);
}

TEST_F(ScreenTest, ControlCharacters) {
  GotoXY(10, 5);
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
  EXPECT_EQ(ReadCell(81, 25), (Cell{' ', 7}));
  SetTextWindow(1, 1, 81, 25);
  GotoXY(81, 25);
  EXPECT_EQ(WhereX(), 81);
}

}  // namespace
}  // namespace zor::platform
