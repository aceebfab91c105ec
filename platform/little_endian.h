// The fields of the fixed-layout records: little-endian numbers, as every data
// file of the PC stores them, and length-prefixed texts. Offsets are checked by
// the caller (records have fixed sizes).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zor::platform {

inline std::uint8_t GetU8(std::string_view bytes, std::size_t at) { return static_cast<std::uint8_t>(bytes[at]); }

inline std::uint16_t GetU16(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint16_t>(GetU8(bytes, at) | (GetU8(bytes, at + 1) << 8));
}

inline std::int16_t GetI16(std::string_view bytes, std::size_t at) { return static_cast<std::int16_t>(GetU16(bytes, at)); }

inline std::uint32_t GetU32(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint32_t>(GetU16(bytes, at)) | (static_cast<std::uint32_t>(GetU16(bytes, at + 2)) << 16);
}

inline std::int32_t GetI32(std::string_view bytes, std::size_t at) { return static_cast<std::int32_t>(GetU32(bytes, at)); }

inline void PutU8(std::string& bytes, std::size_t at, std::uint8_t v) { bytes[at] = static_cast<char>(v); }

inline void PutU16(std::string& bytes, std::size_t at, std::uint16_t v) {
  PutU8(bytes, at, static_cast<std::uint8_t>(v & 0xFF));
  PutU8(bytes, at + 1, static_cast<std::uint8_t>(v >> 8));
}

inline void PutI16(std::string& bytes, std::size_t at, std::int16_t v) { PutU16(bytes, at, static_cast<std::uint16_t>(v)); }

inline void PutU32(std::string& bytes, std::size_t at, std::uint32_t v) {
  PutU16(bytes, at, static_cast<std::uint16_t>(v & 0xFFFF));
  PutU16(bytes, at + 2, static_cast<std::uint16_t>(v >> 16));
}

inline void PutI32(std::string& bytes, std::size_t at, std::int32_t v) { PutU32(bytes, at, static_cast<std::uint32_t>(v)); }

// A text of capacity N: one length byte, then N bytes of which only the first
// `length` count. A length byte above N (a damaged file) counts as N, so no
// read goes past the field.
inline std::string GetLengthPrefixed(std::string_view bytes, std::size_t at, std::size_t capacity) {
  const std::size_t length = GetU8(bytes, at) < capacity ? GetU8(bytes, at) : capacity;
  return std::string(bytes.substr(at + 1, length));
}

// Writes at most `capacity` bytes of the text; the unused rest of the field is zero.
inline void PutLengthPrefixed(std::string& bytes, std::size_t at, std::size_t capacity, std::string_view text) {
  const std::size_t length = text.size() < capacity ? text.size() : capacity;
  PutU8(bytes, at, static_cast<std::uint8_t>(length));
  for (std::size_t i = 0; i < capacity; ++i) bytes[at + 1 + i] = i < length ? text[i] : '\0';
}

}  // namespace zor::platform
