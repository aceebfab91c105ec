// A steady tone on the loudspeaker, as the PC speaker gives one: on at a
// frequency until switched off. Where the machine has a PC-speaker input
// device that we may write, the tone goes there; otherwise ALSA plays a
// square wave; otherwise there is silence. Never blocks, never prints.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace zor::platform::tone {

// Starts (or changes) the tone; 0 is the same as ToneStop().
void ToneStart(unsigned hz);
void ToneStop();

// Switches a PC-speaker tone off from a signal handler (async-signal-safe).
// An ALSA tone ends with the process anyway.
void ToneStopFromSignal();

// Amplitude of the generated wave: a quarter of full scale, so a square wave
// is not painfully loud.
inline constexpr std::int16_t kSquareAmplitude = 8192;

// Square wave of the given frequency, samples firstSample, firstSample + 1, …
// at sampleRate: +amplitude for the first half of every period, −amplitude for
// the second half, with the half periods placed exactly on average so the
// frequency holds over a long run. Frequency 0 or above half the sample rate
// gives silence.
void FillSquareWave(unsigned hz, unsigned sampleRate, std::uint64_t firstSample,
                    std::span<std::int16_t> out, std::int16_t amplitude = kSquareAmplitude);
std::vector<std::int16_t> SquareWave(unsigned hz, unsigned sampleRate, std::size_t count,
                                     std::int16_t amplitude = kSquareAmplitude);

// ALSA is opened by this name when the first tone needs it; without it the
// tones fall silent.
inline constexpr const char* kAlsaSoname = "libasound.so.2";

// Where tones go. Known only after the first ToneStart that needed it.
enum class ToneDevice { kUnknown, kSpeaker, kAlsa, kSilent };

// Where the tones go now (kSilent once a sound card turned out to fail).
ToneDevice CurrentToneDevice();

namespace testing {
// Redirects the output before the first tone: speakerPath replaces the
// PC-speaker device path (empty: none), alsaName the ALSA device ("null" plays
// into nothing). Resets whatever was opened before.
void UseDevices(const std::string& speakerPath, const std::string& alsaName);
ToneDevice CurrentDevice();
// Frames handed to ALSA so far, and the frequency the player is on (0: quiet).
std::uint64_t AlsaFramesWritten();
unsigned AlsaPlayingHz();
// Whether ALSA and every function the player uses can be loaded.
bool AlsaLibraryLoads();
}  // namespace testing

}  // namespace zor::platform::tone
