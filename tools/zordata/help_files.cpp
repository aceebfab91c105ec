/*
 * Converts help topics to and from two files of fixed-size records, 86 bytes per index record and
 * 77 per text record. In memory a cross-reference is a context number, on disk it is the number of
 * an index record, and both directions translate between the two. The encoder relies on topics
 * that were checked before. The decoder checks what it reads and reports errors for unusable
 * records and notes for bytes that would be lost on the way back.
 */
#include "tools/zordata/help_files.h"

#include <map>

#include "platform/little_endian.h"
#include "tools/zordata/source.h"

namespace zor::zordata {
namespace {

using ui::help_layout::Reference;

}  // namespace

void EncodeHelpFiles(const std::vector<HelpTopic>& topics, std::string& hix, std::string& hlp) {
  hix.clear();
  hlp.clear();
  // emplace keeps the first entry, so with a duplicate context references lead to the first topic
  // that has it.
  std::map<std::uint16_t, std::size_t> recordOf;
  for (std::size_t i = 0; i < topics.size(); ++i) recordOf.emplace(topics[i].context, i);

  std::size_t textRecord = 0;
  for (const HelpTopic& topic : topics) {
    ui::HelpIndexRecord record;
    record.context = topic.context;
    // Counts text records, not bytes. If topic 0 has three lines, its title and text take records
    // 0 to 3 and topic 1 starts at 4.
    record.firstText = static_cast<std::int32_t>(textRecord);
    // The title counts as a line and the sum must fit a byte, so 254 text lines are the limit.
    // With 255 the count would wrap to 0, which the decoder rejects.
    record.lineCount = static_cast<std::uint8_t>(1 + topic.lines.size());
    const std::size_t refs = std::min(topic.references.size(), kHelpMaxReferences);
    record.referenceCount = static_cast<std::uint8_t>(refs);
    // at() throws std::out_of_range if a reference names a context without a topic.
    for (std::size_t k = 1; k <= refs; ++k)
      record.references[k - 1] = static_cast<std::int32_t>(recordOf.at(topic.references[k - 1]));
    hix += ui::WriteHelpIndexRecord(record);
    hlp += ui::WriteHelpTextRecord(topic.title);
    for (const std::string& line : topic.lines) hlp += ui::WriteHelpTextRecord(line);
    textRecord += 1 + topic.lines.size();
  }
}

// A record with an error is left out and the scan goes on, so one call reports the problems of
// many records. Two empty files give an empty result without errors.
HelpDecodeResult DecodeHelpFiles(std::string_view hix, std::string_view hlp) {
  HelpDecodeResult result;
  auto error = [&](std::string text) { result.errors.push_back(std::move(text)); };
  auto note = [&](std::string text) { result.notes.push_back(std::move(text)); };

  if (hix.size() % kHelpIndexRecordSize != 0) {
    error("die Indexdatei ist " + std::to_string(hix.size()) +
          " Bytes lang, kein Vielfaches von 86 (abgeschnitten?)");
    return result;
  }
  // The division below drops the incomplete tail. Topics that need it fail later in readText.
  if (hlp.size() % kHelpTextRecordSize != 0) {
    note("die Textdatei ist " + std::to_string(hlp.size()) +
         " Bytes lang, kein Vielfaches von 77; der angebrochene letzte Satz fehlt danach");
  }
  const std::size_t indexCount = hix.size() / kHelpIndexRecordSize;
  const std::size_t textCount = hlp.size() / kHelpTextRecordSize;

  // Reads text record n: a length byte, then the characters, then padding. It takes a 64-bit
  // number because first + l can exceed the 32-bit range of a damaged index record.
  auto readText = [&](std::int64_t n, std::string& text) {
    if (n < 0 || static_cast<std::size_t>(n) >= textCount) return false;
    const std::string_view record = hlp.substr(static_cast<std::size_t>(n) * kHelpTextRecordSize,
                                               kHelpTextRecordSize);
    const std::size_t len = static_cast<unsigned char>(record[0]);
    if (len > kHelpLineWidth) return false;
    text.assign(record.substr(1, len));
    // With a length of 5 the text is in bytes 1 to 5, and bytes 6 to 76 are checked.
    for (std::size_t i = 1 + len; i < record.size(); ++i) {
      if (record[i] != '\0') {
        note("Textsatz " + std::to_string(n) + ": Bytes hinter dem Text sind nicht 0");
        break;
      }
    }
    if (text.find('\0') != std::string::npos) {
      note("Textsatz " + std::to_string(n) + ": Byte 0 im Text wird als Leerzeichen ausgegeben");
    }
    return true;
  };

  // Contexts are collected in a pass of their own because a reference may point to a later record.
  std::vector<std::uint16_t> contexts(indexCount);
  for (std::size_t i = 0; i < indexCount; ++i) {
    contexts[i] = ui::ReadHelpIndexRecord(hix.substr(i * kHelpIndexRecordSize, kHelpIndexRecordSize)).context;
  }
  std::map<std::uint16_t, std::size_t> seen;
  std::size_t expectedText = 0;
  for (std::size_t i = 0; i < indexCount; ++i) {
    const std::string_view record = hix.substr(i * kHelpIndexRecordSize, kHelpIndexRecordSize);
    const std::string where = "Indexsatz " + std::to_string(i);
    HelpTopic topic;
    topic.context = contexts[i];
    // A duplicate is still decoded and kept. `seen` holds on to the first record for the message.
    if (!seen.emplace(topic.context, i).second) {
      note(where + ": Kontext " + std::to_string(topic.context) +
           " kommt schon in Indexsatz " + std::to_string(seen[topic.context]) +
           " vor; der Betrachter findet nur den ersten");
    }
    const ui::HelpIndexRecord index = ui::ReadHelpIndexRecord(record);
    const std::int32_t first = index.firstText;
    const std::size_t lineCount = index.lineCount;
    std::size_t refCount = index.referenceCount;
    if (lineCount == 0) {
      error(where + ": Zeilenzahl 0, es fehlt selbst der Titel");
      continue;
    }
    // A negative `first` turns into a huge unsigned value here and gives this note, then readText
    // rejects it. For a record with first 4 and three lines, the next one is expected at 7.
    if (static_cast<std::size_t>(first) != expectedText) {
      note(where + ": die Texte stehen nicht Thema für Thema hintereinander");
    }
    expectedText = static_cast<std::size_t>(first) + lineCount;
    bool ok = readText(first, topic.title);
    // Starts at 1 because record `first` is the title.
    for (std::size_t l = 1; ok && l < lineCount; ++l) {
      std::string line;
      ok = readText(static_cast<std::int64_t>(first) + static_cast<std::int64_t>(l), line);
      topic.lines.push_back(std::move(line));
    }
    if (!ok) {
      error(where + ": die Zeilen " + std::to_string(first) + " bis " +
            std::to_string(static_cast<std::int64_t>(first) + static_cast<std::int64_t>(lineCount) - 1) +
            " liegen nicht in der Textdatei (" + std::to_string(textCount) +
            " Sätze) oder sind beschädigt");
      continue;
    }
    // The count is cut before the loop so that it cannot index past the nine reference slots.
    if (refCount > kHelpMaxReferences) {
      note(where + ": " + std::to_string(refCount) + " Querverweise; nur die ersten neun zählen");
      refCount = kHelpMaxReferences;
    }
    for (std::size_t k = 1; k <= refCount; ++k) {
      const std::int32_t target = index.references[k - 1];
      if (target < 0 || static_cast<std::size_t>(target) >= indexCount) {
        error(where + ": Querverweis " + std::to_string(k) + " zeigt auf Indexsatz " +
              std::to_string(target) + ", den es nicht gibt");
        ok = false;
        break;
      }
      topic.references.push_back(contexts[static_cast<std::size_t>(target)]);
    }
    if (!ok) continue;
    bool zero = true;
    // Checks the gap from byte 8 up to the first reference slot, then the slots after the last
    // used one. With two references the second loop starts at slot 3.
    for (std::size_t b = 8; b < Reference(1); ++b) zero = zero && record[b] == '\0';
    for (std::size_t b = Reference(refCount + 1); b < kHelpIndexRecordSize; ++b) {
      zero = zero && record[b] == '\0';
    }
    if (!zero) note(where + ": ungenutzte Bytes sind nicht 0");
    result.topics.push_back(std::move(topic));
  }
  // After the last topic the expected position must equal the number of text records. Text left
  // over at the end shows up here.
  if (expectedText != textCount) {
    note("die Textdatei hat Sätze, die zu keinem Thema gehören");
  }
  return result;
}

}  // namespace zor::zordata
