#include "analyse/statistics/scale_menus.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string_view>

namespace zor::statistics {
namespace {

using ui::MenuItemDef;

TEST(ScaleMenus, ItemsInTheStatisticsOrder) {
  // item numbers pick the letter of the test's scale string
  const std::string_view letters[] = {"ASRIUXV", "ABEFGHIKLMNOPRSTUZ", "GARSLEP", "ADLMS", "ASNEGHZ"};
  const std::size_t counts[] = {7, 14, 7, 5, 7};
  for (int test = 1; test <= 5; ++test) {
    const auto items = ScaleMenuItems(test);
    ASSERT_EQ(items.size(), counts[test - 1]) << test;
    for (const MenuItemDef& item : items) {
      ASSERT_GE(item.number, 1);
      ASSERT_LE(static_cast<std::size_t>(item.number), letters[test - 1].size());
      // a hotkey on the last character would be no hotkey at all
      EXPECT_LT(item.hotkeyPos, static_cast<int>(item.text.size())) << item.text;
    }
  }
  // the hotkey of each item is the letter of its scale
  for (int test = 1; test <= 5; ++test)
    for (const MenuItemDef& item : ScaleMenuItems(test)) {
      ASSERT_GE(item.hotkeyPos, 1) << item.text;
      const char hotkey = static_cast<char>(std::toupper(static_cast<unsigned char>(item.text[item.hotkeyPos - 1])));
      EXPECT_EQ(hotkey, letters[test - 1][item.number - 1]) << test << item.text;
    }
  EXPECT_EQ(ScaleMenuItems(3)[1].text, " Religionismus ");
  EXPECT_EQ(ScaleMenuItems(3)[1].number, 3);
  EXPECT_EQ(ScaleMenuItems(2)[9].text, " sexuelle Erregung");  // the one without a trailing blank
  EXPECT_EQ(ScaleMenuItems(5)[2].hotkeyPos, 3);             // A_n_gst
  EXPECT_TRUE(ScaleMenuItems(0).empty());
  EXPECT_TRUE(ScaleMenuItems(6).empty());
}

}  // namespace
}  // namespace zor::statistics
