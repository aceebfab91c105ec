#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/tone/tone_output.h"

namespace {

using zor::platform::tone::FillSquareWave;
using zor::platform::tone::kSquareAmplitude;
using zor::platform::tone::SquareWave;

int SignChanges(const std::vector<std::int16_t>& s) {
  int changes = 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    if ((s[i - 1] < 0) != (s[i] < 0)) ++changes;
  }
  return changes;
}

struct Case {
  unsigned hz;
  unsigned rate;
};

class SquareWaveFrequency : public ::testing::TestWithParam<Case> {};

// Over one second a wave of f Hz has 2f half periods, so 2f − 1 sign changes
// inside the second; over three seconds 6f − 1.
TEST_P(SquareWaveFrequency, ZeroCrossingsGiveTheFrequency) {
  const auto [hz, rate] = GetParam();
  EXPECT_EQ(SignChanges(SquareWave(hz, rate, rate)), static_cast<int>(2 * hz - 1));
  EXPECT_EQ(SignChanges(SquareWave(hz, rate, 3 * rate)), static_cast<int>(6 * hz - 1));
}

// Every half period is as long as it should be, to within one sample, and the
// wave takes only the two levels.
TEST_P(SquareWaveFrequency, HalfPeriodsAreEven) {
  const auto [hz, rate] = GetParam();
  const auto s = SquareWave(hz, rate, rate);
  const double half = static_cast<double>(rate) / (2.0 * hz);
  std::size_t runStart = 0;
  for (std::size_t i = 1; i <= s.size(); ++i) {
    if (i == s.size() || (s[i - 1] < 0) != (s[i] < 0)) {
      const double run = static_cast<double>(i - runStart);
      EXPECT_LT(std::abs(run - half), 1.0) << "half period at sample " << runStart;
      runStart = i;
    }
  }
  for (auto v : s) ASSERT_TRUE(v == kSquareAmplitude || v == -kSquareAmplitude) << v;
  EXPECT_EQ(s.front(), kSquareAmplitude);
}

INSTANTIATE_TEST_SUITE_P(Tones, SquareWaveFrequency,
                         ::testing::Values(Case{1000, 48000}, Case{2000, 48000}, Case{200, 48000},
                                           Case{440, 44100}, Case{997, 8000}, Case{4000, 8000},
                                           Case{37, 22050}),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::to_string(info.param.hz) + "Hz_at_" + std::to_string(info.param.rate);
                         });

// A wave written in chunks, as the player writes it, is the same as one
// written at once: no jump in phase at the chunk borders.
TEST(SquareWave, ChunksContinueThePhase) {
  const auto whole = SquareWave(1000, 48000, 48000 * 2 + 123);
  std::vector<std::int16_t> chunked(whole.size());
  for (std::size_t at = 0; at < chunked.size(); at += 240) {
    const std::size_t n = std::min<std::size_t>(240, chunked.size() - at);
    FillSquareWave(1000, 48000, at, std::span(chunked).subspan(at, n));
  }
  EXPECT_EQ(chunked, whole);
}

TEST(SquareWave, NoToneIsSilence) {
  for (unsigned hz : {0u, 24001u, 100000u}) {
    for (auto v : SquareWave(hz, 48000, 1000)) ASSERT_EQ(v, 0) << hz;
  }
}

TEST(SquareWave, AmplitudeIsTheGivenOne) {
  const auto s = SquareWave(500, 8000, 16, 1000);
  EXPECT_EQ(s, (std::vector<std::int16_t>{1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000,
                                          -1000, -1000, -1000, -1000, -1000, -1000, -1000, -1000}));
}

}  // namespace
