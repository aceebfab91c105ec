#include <gtest/gtest.h>
#include <linux/input.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include "platform/tone/tone_output.h"
#include "tests/support/temp_dir.h"

namespace {

namespace tone = zor::platform::tone;
using tone::ToneDevice;

// Waits for the player thread; the bound only keeps a broken player from
// hanging the test run.
bool Eventually(const std::function<bool()>& condition) {
  // 500 rounds of 10 ms give the player about five seconds; a condition that holds sooner ends the
  // wait at once.
  for (int i = 0; i < 500; ++i) {
    if (condition()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return condition();
}

std::vector<input_event> ReadEvents(const std::string& path) {
  const std::string bytes = zor::testing::TempDir::ReadFile(path);
  // The division drops an incomplete event at the end, and the copy below takes just the whole
  // ones.
  std::vector<input_event> events(bytes.size() / sizeof(input_event));
  std::memcpy(events.data(), bytes.data(), events.size() * sizeof(input_event));
  return events;
}

class ToneOutput : public ::testing::Test {
 protected:
  void TearDown() override { tone::testing::UseDevices("", "null"); }
  zor::testing::TempDir dir;
};

// ALSA is opened only for the first tone; an installation without it would
// be silent, so the tests insist on it.
TEST(ToneLibrary, AlsaAndEveryFunctionThePlayerUsesLoad) { EXPECT_TRUE(tone::testing::AlsaLibraryLoads()); }

TEST_F(ToneOutput, SpeakerDeviceGetsToneEvents) {
  zor::testing::TempDir::WriteFile("spkr", "");
  // The file is written and read as plain "spkr" but opened by its full path, so the test needs
  // the temporary directory to be the working directory.
  tone::testing::UseDevices((dir.Path() / "spkr").string(), "null");
  tone::ToneStart(1000);
  tone::ToneStart(2000);
  tone::ToneStop();
  tone::ToneStart(200);
  tone::ToneStopFromSignal();
  EXPECT_EQ(tone::testing::CurrentDevice(), ToneDevice::kSpeaker);
  const auto events = ReadEvents("spkr");
  ASSERT_EQ(events.size(), 5u);
  // A start writes its frequency and a stop writes 0. The second start follows the first without a
  // 0 between them, so five calls give five events.
  const int expected[] = {1000, 2000, 0, 200, 0};
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].type, EV_SND);
    EXPECT_EQ(events[i].code, SND_TONE);
    EXPECT_EQ(events[i].value, expected[i]);
  }
  EXPECT_EQ(tone::testing::AlsaFramesWritten(), 0u) << "the speaker comes before ALSA";
}

TEST_F(ToneOutput, UnwritableSpeakerFallsBackToAlsa) {
  // A directory cannot be opened for writing, not even by root.
  std::filesystem::create_directory("spkr");
  tone::testing::UseDevices((dir.Path() / "spkr").string(), "null");
  tone::ToneStart(1000);
  EXPECT_EQ(tone::testing::CurrentDevice(), ToneDevice::kAlsa);
  EXPECT_TRUE(Eventually([] { return tone::testing::AlsaPlayingHz() == 1000; }));
  tone::ToneStop();
}

TEST_F(ToneOutput, AlsaPlaysUntilStopped) {
  tone::testing::UseDevices("", "null");
  ::testing::internal::CaptureStderr();
  // The later check is on growth from this count, so frames written earlier do not matter.
  const auto before = tone::testing::AlsaFramesWritten();
  tone::ToneStart(1000);
  EXPECT_TRUE(Eventually([] { return tone::testing::AlsaPlayingHz() == 1000; }));
  EXPECT_TRUE(Eventually([&] { return tone::testing::AlsaFramesWritten() > before + 4800; }))
      << "the wave keeps coming while the tone is on";
  tone::ToneStart(2000);
  EXPECT_TRUE(Eventually([] { return tone::testing::AlsaPlayingHz() == 2000; }));
  tone::ToneStop();
  EXPECT_TRUE(Eventually([] { return tone::testing::AlsaPlayingHz() == 0; }));
  // Taken only once the player reports 0 Hz; before that, a write still under way could raise the
  // count after the stop.
  const auto stopped = tone::testing::AlsaFramesWritten();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(tone::testing::AlsaFramesWritten(), stopped) << "nothing is written after the stop";
  EXPECT_EQ(tone::testing::CurrentDevice(), ToneDevice::kAlsa);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

// Without a sound card: no message, no crash, no wait, and silence from then on.
TEST_F(ToneOutput, MissingSoundCardIsSilent) {
  for (const char* name : {"hw:97,0", "no_such_device", "default"}) {
    tone::testing::UseDevices((dir.Path() / "missing").string(), name);
    ::testing::internal::CaptureStderr();
    tone::ToneStart(1000);
    // Either outcome ends the wait: the device was given up, or the tone is playing, as "default"
    // may on a machine with a sound card.
    EXPECT_TRUE(Eventually([] { return tone::testing::CurrentDevice() != ToneDevice::kAlsa ||
                                       tone::testing::AlsaPlayingHz() != 0; }))
        << name;
    tone::ToneStop();
    tone::ToneStart(200);
    tone::ToneStop();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << name;
    if (std::string(name) != "default") {
      EXPECT_EQ(tone::testing::CurrentDevice(), ToneDevice::kSilent) << name;
    }
  }
}

}  // namespace
