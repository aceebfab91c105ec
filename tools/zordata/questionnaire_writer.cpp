/*
 * Writes a TestSource as the YAML text that ReadTestSource accepts, answer sets first and then
 * headings and questions in record order. Values the reader fills in by itself are left out, which
 * keeps the source short; both sides take the defaults of headings from TopicDefaults and so must
 * change together. Texts are converted from CP437 and quoted.
 */
#include "tools/zordata/questionnaire_writer.h"

namespace zor::zordata {

using testrun::AnswerSetRecord;
using testrun::QuestionRecord;

namespace {

std::string ScalesText(const QuestionRecord& rec) {
  // The short form can express only 1 and -1. A = 1, V = -1 becomes \"A -V\"; a single other
  // weight, such as A = 2, switches the whole record to {A: 2, V: -1}.
  bool simple = true;
  for (auto w : rec.Weight) simple = simple && (w == 0 || w == 1 || w == -1);
  std::string out;
  if (simple) {
    for (int i = 0; i < testrun::kScales; ++i) {
      const auto w = rec.Weight[static_cast<std::size_t>(i)];
      if (w == 0) continue;
      if (!out.empty()) out += ' ';
      if (w < 0) out += '-';
      out += static_cast<char>('A' + i);
    }
    return Quoted(out);
  }
  out = "{";
  for (int i = 0; i < testrun::kScales; ++i) {
    const auto w = rec.Weight[static_cast<std::size_t>(i)];
    if (w == 0) continue;
    // The opening brace is already in out, so a length above 1 means an entry precedes.
    if (out.size() > 1) out += ", ";
    out += std::string(1, static_cast<char>('A' + i)) + ": " + std::to_string(w);
  }
  return out + "}";
}

}  // namespace

std::string WriteTestSource(const TestSource& test, const std::string& comment) {
  std::string out;
  // Must be a single line, since only its start gets the comment sign.
  if (!comment.empty()) out += "# " + comment + "\n";
  out += "code: " + test.code + "\n\nanswer_sets:\n";
  for (const AnswerSetRecord& set : test.answerSets) {
    out += "  - id: " + std::to_string(set.id) + "\n";
    out += "    maximum: " + std::to_string(set.maximum) + "\n";
    if (!set.caption.empty()) out += "    caption: " + Quoted(FromCp437(set.caption)) + "\n";
    out += "    answers:\n";
    // Relies on a count within the array, which DecodeTestFiles and the reader both check.
    for (int i = 0; i < set.count; ++i) {
      out += "      - " + std::to_string(set.value[static_cast<std::size_t>(i)]) + ": " +
             Quoted(FromCp437(set.text[static_cast<std::size_t>(i)])) + "\n";
    }
  }
  out += "\nquestions:\n";
  for (std::size_t i = 0; i < test.records.size(); ++i) {
    const QuestionRecord& rec = test.records[i];
    if (!rec.IsQuestion()) {
      out += "\n  - topic: " + Quoted(FromCp437(rec.topic)) + "\n";
      std::int16_t first = 0;
      std::int16_t count = 0;
      TopicDefaults(test.records, i, first, count);
      // For a heading before questions 5, 6 and 7, first 5 and count 3 are omitted, while a stored
      // count of 4 is written.
      if (rec.firstQuestion != first) out += "    first: " + std::to_string(rec.firstQuestion) + "\n";
      if (rec.count != count) out += "    count: " + std::to_string(rec.count) + "\n";
      if (rec.kind != 1) out += "    kind: " + std::to_string(rec.kind) + "\n";
      continue;
    }
    // One line per question, as the sources are written.
    out += "  - {nr: " + std::to_string(rec.number) + ", set: " + std::to_string(rec.AnswerSetId);
    bool anyWeight = false;
    for (auto w : rec.Weight) anyWeight = anyWeight || w != 0;
    if (anyWeight) out += ", scales: " + ScalesText(rec);
    // Letters get the readable key, other bytes except 0 their number, and 0 is left out.
    if (rec.ConditionScale >= 'A' && rec.ConditionScale <= 'Z') {
      out += ", condition: " + std::string(1, static_cast<char>(rec.ConditionScale));
    } else if (rec.ConditionScale != 0) {
      out += ", condition_byte: " + std::to_string(rec.ConditionScale);
    }
    // Quoting matters here in particular: within the braces, a comma or brace in a bare text would
    // end the value.
    if (rec.textMale == rec.textFemale) {
      out += ", text: " + Quoted(FromCp437(rec.textMale));
    } else {
      out += ", men: " + Quoted(FromCp437(rec.textMale)) + ", women: " + Quoted(FromCp437(rec.textFemale));
    }
    out += "}\n";
  }
  return out;
}

}  // namespace zor::zordata
