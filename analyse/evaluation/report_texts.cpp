#include "analyse/evaluation/report_texts.h"

#include <algorithm>
#include <vector>

#include "analyse/common/fatal.h"
#include "analyse/evaluation/result_file.h"
#include "analyse/testrun/key_stream.h"
#include "platform/files.h"

namespace zor::evaluation {

namespace {

// A paragraph never holds more than a Pascal string did.
constexpr std::size_t kParagraphCapacity = 255;

struct State {
  // The index in file order, and its positions sorted by block number with
  // only the last record of each number: the last record of a number counts.
  std::vector<IndexRecord> index;
  std::vector<std::uint32_t> byNumber;
  platform::ReadOnlyFile texts;
  std::uint64_t textRecords = 0;  // whole records of <code>.W when it was opened
  std::string paragraph;
};
State state;

void WriteReportLine(const std::string& line) {
  WriteResultLine(line);
  if (ResultLineCount() % kPageLines == 0) EndPage();
}

}  // namespace

void OpenReportTexts(std::string_view code) {
  const std::string base(code);
  platform::ReadOnlyFile indexFile;
  if (!indexFile.Open(base + ".I").ok()) common::FatalFileError("Kann Datei " + base + ".I nicht lesen.");
  if (!state.texts.Open(base + ".W").ok()) common::FatalFileError("Kann Datei " + base + ".W nicht lesen.");
  state.index.clear();
  // Until the end or a read error; a last record cut short is not taken.
  std::string chunk;
  std::string carry;
  for (std::uint64_t at = 0;; at += chunk.size()) {
    if (!indexFile.ReadAt(at, 64 * kIndexRecordSize * 16, chunk).ok() || chunk.empty()) break;
    carry += chunk;
    std::size_t used = 0;
    for (; used + kIndexRecordSize <= carry.size(); used += kIndexRecordSize) {
      IndexRecord rec;
      ReadIndexRecord(std::string_view(carry).substr(used, kIndexRecordSize), rec);
      state.index.push_back(rec);
    }
    carry.erase(0, used);
  }
  std::vector<std::uint32_t>& order = state.byNumber;
  order.resize(state.index.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<std::uint32_t>(i);
  const auto numberOf = [](std::uint32_t i) { return state.index[i].BlockNo; };
  std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return numberOf(a) < numberOf(b); });
  // Of equal numbers, the last in file order stays.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (i + 1 < order.size() && numberOf(order[i + 1]) == numberOf(order[i])) continue;
    order[kept++] = order[i];
  }
  order.resize(kept);
  state.textRecords = state.texts.Size() / kTextRecordSize;
  state.paragraph.clear();
}

void CloseReportTexts() {
  state.index.clear();
  state.index.shrink_to_fit();
  state.byNumber.clear();
  state.byNumber.shrink_to_fit();
  state.textRecords = 0;
  state.paragraph.clear();
  state.texts.Close();
}

bool ParagraphPending() { return !state.paragraph.empty(); }

std::int32_t FindTextBlock(std::int16_t blockNo, std::int16_t& lineCount) {
  const auto it = std::lower_bound(state.byNumber.begin(), state.byNumber.end(), blockNo,
                                   [](std::uint32_t i, std::int16_t n) { return state.index[i].BlockNo < n; });
  if (it == state.byNumber.end() || state.index[*it].BlockNo != blockNo) return -1;
  const IndexRecord& rec = state.index[*it];
  lineCount = rec.LineCount;
  return rec.FirstLine;
}

void WriteTextBlock(std::int16_t blockNo) {
  std::int16_t lineCount = 0;
  const std::int32_t first = FindTextBlock(blockNo, lineCount);
  if (first < 0) return;
  // A position beyond the end of the file is an I/O error: nothing is written.
  if (static_cast<std::uint64_t>(first) > state.textRecords) return;
  std::string bytes;
  for (std::int32_t i = 0; i < lineCount; ++i) {
    const std::uint64_t at = (static_cast<std::uint64_t>(first) + static_cast<std::uint64_t>(i)) * kTextRecordSize;
    TextRecord rec;
    if (!state.texts.ReadAt(at, kTextRecordSize, bytes).ok() || !ReadTextRecord(bytes, rec)) return;
    testrun::DescrambleText(rec.Text);
    AddParagraphText(rec.Text);
    if (rec.ParagraphEnd) EndParagraph();
  }
}

void AddParagraphText(const std::string& text) {
  std::string& buffer = state.paragraph;
  if (buffer.empty()) {
    buffer = text;
  } else {
    buffer += ' ';
    buffer += text;
  }
  if (buffer.size() > kParagraphCapacity) buffer.resize(kParagraphCapacity);
  const auto width = static_cast<std::size_t>(kReportLineWidth);
  if (buffer.size() == width) {
    const std::string line = std::move(buffer);
    buffer.clear();
    WriteReportLine(line);
    return;
  }
  if (buffer.size() < width) return;

  std::string line = buffer.substr(0, width);
  if (buffer[width] == ' ') {
    buffer.erase(0, width + 1);
  } else {
    // Back to the last blank or hyphen; the part word goes back to the buffer.
    std::size_t cut = width;
    while (cut > 0 && line[cut - 1] != ' ' && line[cut - 1] != '-') --cut;
    if (cut == 0) {
      // 65 characters without a blank or hyphen: cut hard, nothing is lost.
      buffer.erase(0, width);
      WriteReportLine(line);
      return;
    }
    line.resize(cut);
    buffer.erase(0, cut);
    if (line.back() == ' ') line.pop_back();
  }
  JustifyLine(line);
  WriteReportLine(line);
}

void EndParagraph() {
  const std::string line = std::move(state.paragraph);
  state.paragraph.clear();
  WriteReportLine(line);
}

void JustifyLine(std::string& line, int width) {
  const auto target = static_cast<std::size_t>(width < 0 ? 0 : width);
  if (line.size() >= target) return;
  std::size_t gaps = 0;
  for (char c : line) gaps += c == ' ';
  // A line without a blank cannot be widened; it stays as it is.
  if (gaps == 0) return;
  const std::size_t extra = target - line.size();
  std::string out;
  out.reserve(target);
  std::size_t gap = 0;
  for (char c : line) {
    out += c;
    if (c != ' ') continue;
    // Every pass gives each gap one blank, from the left, while blanks remain.
    const std::size_t more = extra / gaps + (gap < extra % gaps ? 1 : 0);
    out.append(more, ' ');
    ++gap;
  }
  line = std::move(out);
}

}  // namespace zor::evaluation
