// The content of one questionnaire as the content tests read it: its
// questions (data/tests/<code>.yaml) and its report texts
// (data/reports/<code>.yaml), each read by zordata's own reader, so a test
// sees exactly what the build compiles, and the texts also in UTF-8, so a
// check can be written in plain German.
//
// Every content test builds on this header:
//
//   const TestContent& c = Content("AUSGEGL");   // read once per process
//   c.Question(200), c.Weight(200, 'H'), c.Statement(200)
//   c.Texts()              block number -> its paragraphs in UTF-8
//   c.CompiledBlocks()     the block numbers <CODE>.I holds
//
// and on the checks below that every test shares. A check reports through
// EXPECT_* with the test's code and the question or block it is about, and
// returns normally, so one test can hold several. The words of a text
// (Words, Sentences, HasPhrase) fold capitals to small letters, umlauts
// included, and count a hyphen as a blank.
//
// Link a test that includes it with zordata_modules and zor_test_support, and
// define ZOR_DATA_DIR as the source tree's data directory.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "analyse/evaluation/report_records.h"
#include "platform/cp437.h"
#include "tools/zordata/questionnaire_source.h"
#include "tools/zordata/report_source.h"

namespace zor::testing {

// The questions of one mean of a report section, which all count on `letter`.
struct QuestionGroup {
  char letter;
  std::vector<int> questions;
};

struct TestContent {
  std::string code;                    // "EXTINT", as in the file names
  zordata::TestSource questionnaire;   // records in file order, CP437
  zordata::ReportSource report;        // blocks in source order, CP437
  std::string messages;                // what the two readers said
  bool read = false;                   // both read without an error
  int warnings = 0;

  const testrun::QuestionRecord* Find(int number) const {
    for (const auto& rec : questionnaire.records)
      if (rec.IsQuestion() && rec.number == number) return &rec;
    return nullptr;
  }
  // Every question, by number.
  std::map<int, const testrun::QuestionRecord*> Questions() const {
    std::map<int, const testrun::QuestionRecord*> byNumber;
    for (const auto& rec : questionnaire.records)
      if (rec.IsQuestion()) byNumber[rec.number] = &rec;
    return byNumber;
  }
  // The question `number`; a missing one fails the test that asks.
  const testrun::QuestionRecord& Question(int number) const {
    static const testrun::QuestionRecord none;
    const testrun::QuestionRecord* q = Find(number);
    EXPECT_NE(q, nullptr) << code << ": no question " << number;
    return q != nullptr ? *q : none;
  }
  int Weight(int number, char letter) const {
    return Question(number).Weight[static_cast<std::size_t>(letter - 'A')];
  }
  // The letters a question counts on, in alphabetical order ("AS").
  std::string Letters(int number) const {
    std::string letters;
    const testrun::QuestionRecord& q = Question(number);
    for (int i = 0; i < 26; ++i)
      if (q.Weight[static_cast<std::size_t>(i)] != 0) letters += static_cast<char>('A' + i);
    return letters;
  }
  // The men's and the women's statement, in UTF-8 (the same when the source
  // gives one text).
  std::string Statement(int number, bool female = false) const {
    const testrun::QuestionRecord& q = Question(number);
    return platform::Cp437ToUtf8(female ? q.textFemale : q.textMale);
  }
  // Each block's paragraphs joined by blanks, in UTF-8.
  std::map<int, std::string> Texts() const {
    std::map<int, std::string> texts;
    for (const zordata::ReportBlock& b : report.blocks) {
      std::string all;
      for (const std::string& p : b.paragraphs) all += (all.empty() ? "" : " ") + platform::Cp437ToUtf8(p);
      texts[b.number] = all;
    }
    return texts;
  }
  // The block numbers of the compiled index, each as often as it stands there.
  std::multiset<int> CompiledBlocks() const {
    std::string index;
    std::string text;
    zordata::EncodeReportFiles(report, index, text);
    EXPECT_EQ(index.size() % evaluation::kIndexRecordSize, 0u) << code;
    std::multiset<int> blocks;
    for (std::size_t at = 0; at + evaluation::kIndexRecordSize <= index.size(); at += evaluation::kIndexRecordSize) {
      evaluation::IndexRecord rec;
      EXPECT_TRUE(evaluation::ReadIndexRecord(std::string_view(index).substr(at, evaluation::kIndexRecordSize), rec))
          << code;
      EXPECT_GT(rec.LineCount, 0) << code << ": block " << rec.BlockNo << " has no line";
      blocks.insert(rec.BlockNo);
    }
    return blocks;
  }
};

inline std::string SourcePath(std::string_view folder, std::string_view code) {
  std::string name(code);
  for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return std::string(ZOR_DATA_DIR) + "/" + std::string(folder) + "/" + name + ".yaml";
}

// The content of the test `code`, read on first use and kept for the
// process. Whether it read cleanly is ExpectReadCleanly's to say.
inline const TestContent& Content(std::string_view code) {
  static std::map<std::string, std::unique_ptr<TestContent>, std::less<>> cache;
  const auto found = cache.find(code);
  if (found != cache.end()) return *found->second;
  auto c = std::make_unique<TestContent>();
  c->code = std::string(code);
  std::ostringstream messages;
  zordata::Diagnostics questions(SourcePath("tests", code), messages);
  const bool questionsRead = zordata::ReadTestSource(questions.File(), c->questionnaire, questions);
  zordata::Diagnostics texts(SourcePath("reports", code), messages);
  const bool textsRead = zordata::ReadReportSource(texts.File(), c->report, texts);
  c->read = questionsRead && textsRead;
  c->warnings = questions.Warnings() + texts.Warnings();
  c->messages = messages.str();
  return *cache.emplace(std::string(code), std::move(c)).first->second;
}

// ---- the words of a text ----------------------------------------------------

// Small letters, umlauts included (the text is UTF-8).
inline std::string Lower(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c >= 'A' && c <= 'Z') {
      out += static_cast<char>(c - 'A' + 'a');
    } else if (c == 0xC3 && i + 1 < utf8.size() &&
               (utf8[i + 1] == '\x84' || utf8[i + 1] == '\x96' || utf8[i + 1] == '\x9C')) {
      out += '\xC3';
      out += static_cast<char>(static_cast<unsigned char>(utf8[++i]) + 0x20);  // Ä Ö Ü -> ä ö ü
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The words of a text in small letters: runs of letters (and of the bytes of
// umlauts and ß); everything else parts them.
inline std::vector<std::string> Words(std::string_view utf8) {
  std::vector<std::string> words;
  std::string word;
  for (char ch : Lower(utf8) + " ") {
    const auto c = static_cast<unsigned char>(ch);
    if ((c >= 'a' && c <= 'z') || c >= 0x80) {
      word += ch;
    } else if (!word.empty()) {
      words.push_back(word);
      word.clear();
    }
  }
  return words;
}

// The sentences of a text: up to and including a '.', '!' or '?' that ends
// the text or stands before a blank ("z.B." stays one word, "ca. 5" does not).
inline std::vector<std::string> Sentences(std::string_view utf8) {
  std::vector<std::string> sentences;
  std::string sentence;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    sentence += utf8[i];
    const char c = utf8[i];
    if ((c == '.' || c == '!' || c == '?') && (i + 1 == utf8.size() || utf8[i + 1] == ' ')) {
      const std::size_t from = sentence.find_first_not_of(' ');
      sentences.push_back(sentence.substr(from == std::string::npos ? 0 : from));
      sentence.clear();
    }
  }
  if (sentence.find_first_not_of(' ') != std::string::npos) sentences.push_back(sentence.substr(sentence.find_first_not_of(' ')));
  return sentences;
}

// Whether the text holds the phrase as whole words, capitals not minded:
// "als die meisten" is in "lieber als die meisten Menschen", not in
// "als die meistens". Blanks, hyphens and punctuation all part words alike.
inline bool HasPhrase(std::string_view utf8, std::string_view phrase) {
  const std::vector<std::string> text = Words(utf8);
  const std::vector<std::string> wanted = Words(phrase);
  if (wanted.empty() || wanted.size() > text.size()) return false;
  for (std::size_t at = 0; at + wanted.size() <= text.size(); ++at) {
    bool all = true;
    for (std::size_t k = 0; k < wanted.size() && all; ++k) all = text[at + k] == wanted[k];
    if (all) return true;
  }
  return false;
}

// Whether a word of the text starts with `stem` (small letters): "arzt"
// finds "Arzt" and "Arztes", not "Hausarzt".
inline bool HasWordStartingWith(std::string_view utf8, std::string_view stem) {
  const std::string lower = Lower(stem);
  for (const std::string& w : Words(utf8))
    if (w.starts_with(lower)) return true;
  return false;
}

// ---- checks every test shares -----------------------------------------------

// Both sources read without an error or a warning.
inline void ExpectReadCleanly(const TestContent& c) {
  EXPECT_TRUE(c.read) << c.messages;
  EXPECT_EQ(c.warnings, 0) << c.messages;
}

// Questions 1..count in file order, the first record a topic heading, at
// least `headings` of them.
inline void ExpectQuestionsInFileOrder(const TestContent& c, int count, int headings = 1) {
  std::vector<int> order;
  int topics = 0;
  for (const auto& rec : c.questionnaire.records) {
    if (rec.IsQuestion()) order.push_back(rec.number);
    else ++topics;
  }
  ASSERT_EQ(order.size(), static_cast<std::size_t>(count)) << c.code;
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(order[i], static_cast<int>(i) + 1) << c.code;
  ASSERT_FALSE(c.questionnaire.records.empty()) << c.code;
  EXPECT_FALSE(c.questionnaire.records.front().IsQuestion()) << c.code << " opens with a question, not a topic";
  EXPECT_GE(topics, headings) << c.code;
}

// Every question of a group is there, always asked, counts forward on the
// group's letter and answers from the group's answer set.
inline void ExpectGroupsCountForward(const TestContent& c, const std::vector<QuestionGroup>& groups) {
  for (const QuestionGroup& g : groups) {
    ASSERT_FALSE(g.questions.empty());
    const testrun::QuestionRecord* first = c.Find(g.questions.front());
    ASSERT_NE(first, nullptr) << c.code << ": question " << g.questions.front() << " is read but missing";
    for (int n : g.questions) {
      const testrun::QuestionRecord* q = c.Find(n);
      ASSERT_NE(q, nullptr) << c.code << ": question " << n << " is read but missing";
      EXPECT_GT(q->Weight[static_cast<std::size_t>(g.letter - 'A')], 0) << c.code << ": question " << n << " on "
                                                                         << g.letter;
      EXPECT_FALSE(q->ConditionScale >= 'A' && q->ConditionScale <= 'Z')
          << c.code << ": question " << n << " is read but asked only on a condition";
      EXPECT_EQ(q->AnswerSetId, first->AnswerSetId) << c.code << ": question " << n << " leaves its group's answer set";
    }
  }
}

// Every answer set runs from 4 (full agreement) down to 0 in five steps.
inline void ExpectAnswerSetsRunFourToZero(const TestContent& c) {
  EXPECT_FALSE(c.questionnaire.answerSets.empty()) << c.code;
  for (const auto& set : c.questionnaire.answerSets) {
    EXPECT_EQ(set.maximum, 4) << c.code << " set " << set.id;
    ASSERT_EQ(set.count, 5) << c.code << " set " << set.id;
    for (int i = 0; i < set.count; ++i)
      EXPECT_EQ(set.value[static_cast<std::size_t>(i)], 4 - i) << c.code << " set " << set.id;
  }
}

// The compiled index holds each of `blocks` once and nothing else.
inline void ExpectExactlyTheseBlocks(const TestContent& c, const std::set<int>& blocks) {
  const std::multiset<int> compiled = c.CompiledBlocks();
  for (int b : std::set<int>(compiled.begin(), compiled.end())) {
    EXPECT_EQ(compiled.count(b), 1u) << c.code << ": block " << b << " twice";
    EXPECT_TRUE(blocks.count(b)) << c.code << ": block " << b << " is never written";
  }
  for (int b : blocks) EXPECT_TRUE(compiled.count(b)) << c.code << ": no text for block " << b;
}

// No paragraph stands twice, in one block or in two.
inline void ExpectNoParagraphTwice(const TestContent& c) {
  std::map<std::string, int> seen;
  for (const zordata::ReportBlock& b : c.report.blocks)
    for (const std::string& p : b.paragraphs) {
      const auto [it, fresh] = seen.emplace(p, b.number);
      EXPECT_TRUE(fresh) << c.code << ": blocks " << it->second << " and " << b.number;
    }
}

// No report text uses one of the pole words (small letters) that stand under
// the summary's bars as directions; a word counts as the pole with at most
// `ending` more letters ("aggressive" for "aggressiv" with 2).
inline void ExpectNoPoleWord(const TestContent& c, const std::vector<std::string>& poles, std::size_t ending = 0) {
  for (const auto& [number, text] : c.Texts())
    for (const std::string& word : Words(text))
      for (const std::string& pole : poles) {
        const std::string p = Lower(pole);
        EXPECT_FALSE(word.starts_with(p) && word.size() <= p.size() + ending)
            << c.code << ": block " << number << " says \"" << word << "\"";
      }
}

}  // namespace zor::testing
