/*
 * Checks the key stream against a second implementation of its generator, and DescrambleText
 * against the stream. KeyStream is shared state filled by MakeKeyStream, so the text tests call
 * that first.
 */
#include "analyse/testrun/key_stream.h"

#include <gtest/gtest.h>

#include <string>

namespace zor::testrun {
namespace {

// The generator written out once more, independently, by its recurrence.
std::uint8_t NthByte(std::uint32_t seed, int n) {
  std::uint32_t state = seed;
  // Byte n is taken after n + 1 steps, so the seed itself never appears in the stream.
  for (int i = 0; i <= n; ++i) state = state * 134775813u + 1u;
  return static_cast<std::uint8_t>(state >> 24);
}

TEST(KeyStream, FollowsTheWrittenDownGenerator) {
  const auto stream = KeyStreamForSeed(1);
  EXPECT_EQ(stream[0], 8);  // 1 × 134775813 + 1 = 134775814, top byte 8
  for (int i : {1, 2, 100, 510, 512}) EXPECT_EQ(stream[static_cast<std::size_t>(i)], NthByte(1, i)) << i;
}

TEST(KeyStream, MadeFromTheBuildSeed) {
  MakeKeyStream();
  EXPECT_EQ(KeyStream, KeyStreamForSeed(ScrambleSeed()));
  EXPECT_NE(KeyStreamForSeed(ScrambleSeed()), KeyStreamForSeed(ScrambleSeed() + 1));
}

// A text of length n is combined by XOR with the stream from index n + 1: length 1 uses index 2,
// length 255 uses 256 to 510. Zero bytes make the stream itself visible.
TEST(DescrambleText, UsesTheStreamFromLengthPlusOne) {
  MakeKeyStream();
  std::string empty;
  DescrambleText(empty);
  EXPECT_TRUE(empty.empty());

  std::string one = "A";
  DescrambleText(one);
  EXPECT_EQ(static_cast<std::uint8_t>(one[0]), 'A' ^ KeyStream[2]);

  std::string full(255, '\0');
  DescrambleText(full);
  for (std::size_t i = 0; i < 255; ++i) ASSERT_EQ(static_cast<std::uint8_t>(full[i]), KeyStream[256 + i]) << i;
}

TEST(DescrambleText, TwiceGivesTheTextBack) {
  MakeKeyStream();
  for (std::size_t length : {0u, 1u, 2u, 76u, 150u, 255u}) {
    std::string text;
    for (std::size_t i = 0; i < length; ++i) text.push_back(static_cast<char>(32 + (i * 7) % 200));
    std::string s = text;
    DescrambleText(s);
    // A single key byte may be zero and leave the text unchanged, so length 1 is left out.
    if (length > 1) {
      EXPECT_NE(s, text) << length;
    }
    DescrambleText(s);
    EXPECT_EQ(s, text) << length;
  }
}

}  // namespace
}  // namespace zor::testrun
