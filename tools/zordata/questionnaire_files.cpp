/*
 * Converts between a TestSource with plain texts and the bytes of the two record files. Encoding
 * scrambles the texts of each record and appends its fixed-size bytes; decoding cuts the files
 * into records, restores the texts and collects errors and notes instead of stopping at the first.
 * DescrambleText serves both directions, so both must use the key stream of the same seed. When
 * errors is not empty, the decoded test is incomplete and must not be written out.
 */
#include "tools/zordata/questionnaire_files.h"

#include "analyse/testrun/key_stream.h"

namespace zor::zordata {

using testrun::AnswerSetRecord;
using testrun::QuestionRecord;

void EncodeTestFiles(const TestSource& test, std::string& questionFile, std::string& answerFile) {
  const auto stream = testrun::KeyStreamForSeed(testrun::ScrambleSeed());
  questionFile.clear();
  answerFile.clear();
  // Each record is taken by value because scrambling works in place; the caller's test keeps its
  // plain texts.
  for (QuestionRecord rec : test.records) {
    testrun::DescrambleText(rec.textMale, stream);
    testrun::DescrambleText(rec.textFemale, stream);
    testrun::DescrambleText(rec.topic, stream);
    questionFile += testrun::WriteQuestionRecord(rec);
  }
  for (AnswerSetRecord set : test.answerSets) {
    testrun::DescrambleText(set.caption, stream);
    for (auto& text : set.text) testrun::DescrambleText(text, stream);
    answerFile += testrun::WriteAnswerSetRecord(set);
  }
}

TestDecodeResult DecodeTestFiles(const std::string& code, const std::string& questionFile,
                                 const std::string& answerFile) {
  TestDecodeResult out;
  out.test.code = code;
  const auto stream = testrun::KeyStreamForSeed(testrun::ScrambleSeed());
  // Only whole records can be cut out below: 668 bytes are two questions, 700 leave a remainder of
  // 32 and are refused. Both files are checked before returning, so one run reports both sizes.
  if (questionFile.size() % testrun::kQuestionRecordSize != 0) {
    out.errors.push_back(code + ".F: " + std::to_string(questionFile.size()) +
                         " Bytes sind keine ganze Zahl von 334-Byte-Sätzen");
  }
  if (answerFile.size() % testrun::kAnswerSetRecordSize != 0) {
    out.errors.push_back(code + ".A: " + std::to_string(answerFile.size()) +
                         " Bytes sind keine ganze Zahl von 598-Byte-Sätzen");
  }
  if (!out.errors.empty()) return out;
  for (std::size_t at = 0; at < questionFile.size(); at += testrun::kQuestionRecordSize) {
    const std::string_view bytes = std::string_view(questionFile).substr(at, testrun::kQuestionRecordSize);
    QuestionRecord rec;
    testrun::ReadQuestionRecord(bytes, rec);
    const std::string where = code + ".F, Satz " + std::to_string(at / testrun::kQuestionRecordSize + 1);
    // Checked on the raw bytes, since rec holds only the parsed fields and stray bytes could no
    // longer be seen there.
    if (!testrun::HasOnlyZeroPadding(bytes, true)) {
      out.notes.push_back(where + ": Bytes hinter den Texten sind nicht 0 und gehen verloren");
    }
    testrun::DescrambleText(rec.textMale, stream);
    testrun::DescrambleText(rec.textFemale, stream);
    testrun::DescrambleText(rec.topic, stream);
    out.test.records.push_back(std::move(rec));
  }
  for (std::size_t at = 0; at < answerFile.size(); at += testrun::kAnswerSetRecordSize) {
    const std::string_view bytes = std::string_view(answerFile).substr(at, testrun::kAnswerSetRecordSize);
    AnswerSetRecord set;
    testrun::ReadAnswerSetRecord(bytes, set);
    const std::string where = code + ".A, Satz " + std::to_string(at / testrun::kAnswerSetRecordSize + 1);
    if (!testrun::HasOnlyZeroPadding(bytes, false)) {
      out.notes.push_back(where + ": Bytes hinter den Texten sind nicht 0 und gehen verloren");
    }
    // Must come before the loop below, which uses the count as its first array index; a negative
    // one would reach outside the arrays. The set is dropped, but the following ones are still
    // examined.
    if (set.count < 1 || set.count > testrun::kMaxAnswers) {
      out.errors.push_back(where + ": Anzahl der Antworten " + std::to_string(set.count) +
                           " liegt nicht zwischen 1 und 7");
      continue;
    }
    // A source can only list the answers within the count, so later slots are noted and emptied.
    // With a count of 5, indices 5 and 6 are looked at and reported as answers 6 and 7.
    for (int i = set.count; i < testrun::kMaxAnswers; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (!set.text[k].empty() || set.value[k] != 0) {
        out.notes.push_back(where + ": Antwort " + std::to_string(i + 1) +
                            " steht hinter der Anzahl und geht verloren");
      }
      set.text[k].clear();
      set.value[k] = 0;
    }
    testrun::DescrambleText(set.caption, stream);
    for (auto& text : set.text) testrun::DescrambleText(text, stream);
    out.test.answerSets.push_back(std::move(set));
  }
  return out;
}

}  // namespace zor::zordata
