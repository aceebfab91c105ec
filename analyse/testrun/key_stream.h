// The key stream that scrambles every text of the test and report files, and
// the routine that scrambles and descrambles with it. The data compiler uses
// the same code, so both sides always agree on the stream.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace zor::testrun {

inline constexpr std::size_t kKeyStreamSize = 513;

// Indices 0..512; made once by MakeKeyStream and never changed afterwards.
extern std::array<std::uint8_t, kKeyStreamSize> KeyStream;

// The seed the build was configured with (CMake cache variable ZOR_SCRAMBLE_SEED).
std::uint32_t ScrambleSeed();

// Fills KeyStream from the build's seed.
void MakeKeyStream();
// The stream a given seed gives (for the compiler and for tests of the generator).
std::array<std::uint8_t, kKeyStreamSize> KeyStreamForSeed(std::uint32_t seed);

// s[i] := s[i] XOR KeyStream[length + i] for i = 1..length (CP437 text of at
// most 255 characters; longer texts are left alone beyond 255). Applying it
// twice gives the text back, so it scrambles as well.
void DescrambleText(std::string& s);
// The same with an explicit stream (the compiler keeps its own copy).
void DescrambleText(std::string& s, const std::array<std::uint8_t, kKeyStreamSize>& stream);

}  // namespace zor::testrun
