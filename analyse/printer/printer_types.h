// The printer models: the built-in table of 71 models with their control
// sequences, the current model `PrinterType`, and the dialog that picks one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/list_box.h"

namespace zor::printer {

// A length-prefixed text of capacity N as stored: one length byte and N
// bytes, of which only the first `length` count. A length byte above N
// (from a damaged file) counts as N, so no read goes past the field.
template <std::size_t N>
struct FixedString {
  std::uint8_t length = 0;
  std::array<char, N> bytes{};

  std::string_view Text() const { return {bytes.data(), length > N ? N : length}; }
  bool Empty() const { return Text().empty(); }
  // Takes at most N bytes of text.
  void Set(std::string_view text) {
    const std::size_t n = text.size() > N ? N : text.size();
    length = static_cast<std::uint8_t>(n);
    bytes.fill(0);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = text[i];
  }
  static constexpr std::size_t kStoredSize = N + 1;
};

using SequenceField = FixedString<30>;

// The current printer model: its name and eleven control sequences (raw
// bytes, NUL included), stored as one 372-byte block.
struct PrinterTypeRecord {
  SequenceField Name;
  SequenceField InitSeq;
  SequenceField BoldOn;
  SequenceField BoldOff;
  SequenceField WideOn;
  SequenceField WideOff;
  SequenceField CondensedOn;
  SequenceField CondensedOff;
  SequenceField Spacing8;
  SequenceField Spacing6;
  SequenceField Spacing5;
  SequenceField Spacing4;

  static constexpr std::size_t kSlots = 12;
  static constexpr std::size_t kStoredSize = kSlots * SequenceField::kStoredSize;  // 372

  // Slot 0 Name, 1 InitSeq … 11 Spacing4.
  SequenceField& Slot(std::size_t i);
  const SequenceField& Slot(std::size_t i) const;
};

// The 372 bytes of the record as stored; and back (bytes must hold 372).
std::string PackPrinterType(const PrinterTypeRecord& type);
PrinterTypeRecord UnpackPrinterType(std::string_view bytes);

// One row of the model table.
struct PrinterModel {
  std::string_view name;
  // InitSeq, BoldOn, BoldOff, WideOn, WideOff, CondensedOn, CondensedOff,
  // Spacing8, Spacing6, Spacing5, Spacing4.
  std::array<std::string_view, 11> sequences;
};

inline constexpr int kPrinterModelCount = 71;

// Model n (1..71).
const PrinterModel& PrinterModelAt(int n);

// The current printer model; lives for the whole run of the program.
extern PrinterTypeRecord PrinterType;

// Makes model n (1..71) current from the table. Out-of-range numbers leave
// PrinterType as it is.
void SetPrinterType(int n);

// Appends " name " of every model, in table order, so that line k is model k.
void ListPrinterTypes(ui::LineList& list);

// Command kPrinterType: asks whether another model is wanted and lets the user pick one.
void ChoosePrinterType();

}  // namespace zor::printer
