/*
 * Parsers get fixed text in the kernel's format, so results do not depend on the machine, and a
 * figure that is absent, signed or too large must come back as kUnknownFigure, not as a wrapped
 * number.
 */
#include "platform/memory_figures.h"

#include <gtest/gtest.h>

#include <string>

namespace zor::platform {
namespace {

TEST(MemoryFigures, FiguresAsTheKernelWritesThemAndNothingElse) {
  EXPECT_EQ(MemAvailableFigure("MemTotal:  8000 kB\nMemFree:  10 kB\nMemAvailable:     2048 kB\n"), 2048u * 1024);
  // The fourth text is 2^64 - 1, which still fits 64 bits and overflows only when multiplied by
  // 1024; the fifth does not fit even before scaling.
  struct Case {
    const char* text;
    const char* why;
  } unknown[] = {
      {"MemTotal: 8000 kB\n", "no MemAvailable line"},
      {"MemAvailable: kB\n", "no number"},
      {"MemAvailable: -5 kB\n", "a sign is no figure"},
      {"MemAvailable: 18446744073709551615 kB\n", "too large for bytes"},
      {"MemAvailable: 99999999999999999999999 kB\n", "too large at all"},
  };
  for (const Case& c : unknown) EXPECT_EQ(MemAvailableFigure(c.text), kUnknownFigure) << c.why;

  EXPECT_EQ(NumberFigure("536870912\n"), 536870912u);
  EXPECT_EQ(NumberFigure("max\n"), kUnknownFigure);
  EXPECT_EQ(NumberFigure("junk"), kUnknownFigure);
  EXPECT_EQ(NumberFigure("-1"), kUnknownFigure);
}

TEST(MemoryFigures, StatmFieldsOneAndSix) {
  std::size_t size = 0, data = 0;
  ASSERT_TRUE(StatmFigures("1000 200 100 10 0 300 0\n", 4096, size, data));
  EXPECT_EQ(size, 1000u * 4096);
  EXPECT_EQ(data, 300u * 4096);
  // Three fields leave no sixth to read, so the call fails and also clears the 4096000 left in
  // size by the call before.
  EXPECT_FALSE(StatmFigures("1000 200 100", 4096, size, data));
  EXPECT_EQ(size, 0u);
  ASSERT_TRUE(StatmFigures("18446744073709551614 1 1 1 1 1 1", 4096, size, data));
  EXPECT_EQ(size, kUnknownFigure) << "pages beyond the address space";
}

TEST(MemoryFigures, TheCgroupOfTheProcess) {
  // Both hierarchies are listed here, and the memory controller's line wins over the 0:: line.
  const CgroupPlace v1 = CgroupPlaceOf("12:cpu,cpuacct:/a\n4:memory:/user.slice/x\n0::/unified\n");
  EXPECT_TRUE(v1.v1);
  EXPECT_EQ(v1.path, "/user.slice/x");
  const CgroupPlace v2 = CgroupPlaceOf("0::/user.slice/app.scope\n");
  EXPECT_FALSE(v2.v1);
  EXPECT_TRUE(v2.v2);
  EXPECT_EQ(v2.path, "/user.slice/app.scope");
  const CgroupPlace none = CgroupPlaceOf("garbage\n::\n");
  EXPECT_FALSE(none.v1 || none.v2);
}

}  // namespace
}  // namespace zor::platform
