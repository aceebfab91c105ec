// The test-file compiler of zordata: checks with file and line, the bytes it
// writes, and the way back.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "tests/testrun/fixtures.h"
#include "tools/zordata/questionnaire_command.h"
#include "tools/zordata/questionnaire_files.h"
#include "tools/zordata/questionnaire_source.h"
#include "tools/zordata/questionnaire_writer.h"

namespace zor::zordata {
namespace {

using zor::testing::TempDir;

const char* kHead =
    "code: EXTINT\n"                       // 1
    "answer_sets:\n"                       // 2
    "  - id: 1\n"                          // 3
    "    maximum: 4\n"                     // 4
    "    answers:\n"                       // 5
    "      - 4: trifft völlig zu\n"        // 6
    "      - 0: trifft gar nicht zu\n"     // 7
    "questions:\n"                         // 8
    "  - topic: Probe\n";                  // 9

struct Compiled {
  bool ok = false;
  std::string messages;
  TestSource test;
};

// Compiles the text as probe.yaml in a temporary directory of its own. The name given to
// Diagnostics is the one that appears in front of the line number in the messages. The directory
// is gone on return, so the result carries the messages and the parsed source by value.
Compiled CompileText(const std::string& yaml) {
  TempDir dir;
  TempDir::WriteFile("probe.yaml", yaml);
  Compiled out;
  std::ostringstream messages;
  Diagnostics diag("probe.yaml", messages);
  out.ok = ReadTestSource("probe.yaml", out.test, diag);
  out.messages = messages.str();
  return out;
}

// The head's topic and the two questions give three records in source order. The weights are
// written in both forms: the string "A -V" means +1 on A and -1 on V, the map {B: 5} gives the
// number itself.
TEST(TestCompiler, ReadsTopicsQuestionsAndSets) {
  const Compiled c = CompileText(std::string(kHead) +
                                 "  - {nr: 1, set: 1, scales: A -V, text: \"Ich bin gern aktiv.\"}\n"
                                 "  - {nr: 3, set: 1, scales: {B: 5}, condition: B, men: \"Er ja.\", women: \"Sie ja.\"}\n");
  ASSERT_TRUE(c.ok) << c.messages;
  ASSERT_EQ(c.test.records.size(), 3u);
  EXPECT_EQ(c.test.records[0].kind, 1);
  EXPECT_EQ(c.test.records[0].firstQuestion, 1);  // the next question
  // The numbers 1 and 3 leave a gap, so this counts the questions present and not the span of
  // their numbers.
  EXPECT_EQ(c.test.records[0].count, 2);          // the questions up to the next heading
  const testrun::QuestionRecord& q1 = c.test.records[1];
  EXPECT_EQ(q1.Weight[0], 1);
  // Weights are indexed by letter from A, so V is at 21.
  EXPECT_EQ(q1.Weight['V' - 'A'], -1);
  EXPECT_EQ(q1.textMale, q1.textFemale);
  const testrun::QuestionRecord& q3 = c.test.records[2];
  EXPECT_EQ(q3.Weight[1], 5);
  EXPECT_EQ(q3.ConditionScale, 'B');
  EXPECT_EQ(q3.textMale, "Er ja.");
  EXPECT_EQ(q3.textFemale, "Sie ja.");
  ASSERT_EQ(c.test.answerSets.size(), 1u);
  EXPECT_EQ(c.test.answerSets[0].count, 2);
  // Record texts are in code page 437 while the source is UTF-8, so the expected text is converted
  // before comparing.
  EXPECT_EQ(c.test.answerSets[0].text[0], testrun::testing::Cp("trifft völlig zu"));
  EXPECT_EQ(c.test.answerSets[0].value[0], 4);
}

struct BadSource {
  const char* what;
  std::string body;      // appended after the head
  const char* expected;  // part of the message, with its line
};

TEST(TestCompiler, EveryCheckNamesFileAndLine) {
  const std::string long151(151, 'x');
  // At 4 + 77 + 6 = 87 characters the text is well within the limit of 150. It fails only because
  // the word of 77 letters does not fit a line of 76.
  std::string noSpace = "Ich " + std::string(77, 'z') + " Ende.";
  std::string longTopic(56, 't');
  const BadSource cases[] = {
      {"number 0", "  - {nr: 0, set: 1, text: \"a\"}\n", "probe.yaml:10: Fragenummer 0 liegt nicht zwischen 1 und 255"},
      {"number 256", "  - {nr: 256, set: 1, text: \"a\"}\n", "probe.yaml:10: Fragenummer 256"},
      {"twice", "  - {nr: 1, set: 1, text: \"a\"}\n  - {nr: 1, set: 1, text: \"b\"}\n",
       "probe.yaml:11: Frage 1 ist doppelt (zuerst in Zeile 10)"},
      {"undefined set", "  - {nr: 1, set: 2, text: \"a\"}\n", "probe.yaml:10: Antwortsatz 2 ist nicht definiert"},
      {"set 101", "  - {nr: 1, set: 101, text: \"a\"}\n", "probe.yaml:10: Antwortsatz 101 liegt nicht zwischen 1 und 100"},
      {"question 151", "  - {nr: 1, set: 1, text: \"" + long151 + "\"}\n", "probe.yaml:10: der Fragetext hat 151 Zeichen"},
      {"no space within 76", "  - {nr: 1, set: 1, text: \"" + noSpace + "\"}\n",
       "probe.yaml:10: der Fragetext läßt sich nicht in drei Bildschirmzeilen umbrechen"},
      {"weight letter", "  - {nr: 1, set: 1, scales: a, text: \"x y\"}\n", "probe.yaml:10: Skala \"a\": erlaubt sind die Buchstaben A bis Z"},
      {"weight 0", "  - {nr: 1, set: 1, scales: {A: 0}, text: \"x y\"}\n", "probe.yaml:10: Skala A: ein Gewicht 0"},
      {"condition letter", "  - {nr: 1, set: 1, condition: \"1\", text: \"x y\"}\n",
       "probe.yaml:10: Bedingung \"1\": erlaubt sind die Buchstaben A bis Z"},
      {"topic 56", "  - {nr: 1, set: 1, text: \"a\"}\n  - topic: " + longTopic + "\n  - {nr: 2, set: 1, text: \"b\"}\n",
       "probe.yaml:11: die Themenüberschrift hat 56 Zeichen, erlaubt sind höchstens 55"},
      {"first missing", "  - {nr: 1, set: 1, text: \"a\"}\n  - topic: Leer\n    first: 9\n",
       "probe.yaml:12: die erste Frage des Themas, Nummer 9, gibt es nicht"},
      {"topic without question", "  - {nr: 1, set: 1, text: \"a\"}\n  - topic: Leer\n",
       "probe.yaml:11: auf das Thema folgt keine Frage"},
      {"text and men", "  - {nr: 1, set: 1, text: \"a\", men: \"b\"}\n", "probe.yaml:10: entweder text:"},
  };
  for (const BadSource& bad : cases) {
    const Compiled c = CompileText(kHead + bad.body);
    EXPECT_FALSE(c.ok) << bad.what;
    // Searches for a part of the output, so further messages about the same source do not disturb
    // the case.
    EXPECT_NE(c.messages.find(bad.expected), std::string::npos) << bad.what << "\n" << c.messages;
  }
}

TEST(TestCompiler, AnswerSetChecks) {
  const BadSource cases[] = {
      {"no answers", "  - id: 2\n    maximum: 4\n    answers: []\n", "probe.yaml:5: ein Antwortsatz hat 1 bis 7 Antworten, hier sind es 0"},
      {"eight", "  - id: 2\n    maximum: 4\n    answers: [{1: a}, {1: a}, {1: a}, {1: a}, {1: a}, {1: a}, {1: a}, {1: a}]\n",
       "probe.yaml:5: ein Antwortsatz hat 1 bis 7 Antworten, hier sind es 8"},
      {"answer 71", "  - id: 2\n    maximum: 4\n    answers:\n      - 1: " + std::string(71, 'a') + "\n",
       "probe.yaml:6: die Antwort hat 71 Zeichen, erlaubt sind höchstens 70"},
      {"caption 81", "  - id: 2\n    maximum: 4\n    caption: " + std::string(81, 'c') + "\n    answers: [{1: a}]\n",
       "probe.yaml:5: die Überschrift hat 81 Zeichen, erlaubt sind höchstens 80"},
      {"id 0", "  - id: 0\n    maximum: 4\n    answers: [{1: a}]\n", "probe.yaml:3: Antwortsatz-Nummer 0 liegt nicht zwischen 1 und 100"},
      {"value wraps into X", "  - id: 2\n    maximum: 4\n    answers: [{54: a}]\n", "probe.yaml:5: Antwortwert 54 liegt nicht zwischen 0 und 53"},
  };
  for (const BadSource& bad : cases) {
    const std::string yaml = "code: EXTINT\nanswer_sets:\n" + bad.body +
                             "questions:\n  - {nr: 1, set: 2, text: \"a\"}\n";
    const Compiled c = CompileText(yaml);
    EXPECT_FALSE(c.ok) << bad.what;
    EXPECT_NE(c.messages.find(bad.expected), std::string::npos) << bad.what << "\n" << c.messages;
  }
}

// The largest value every limit accepts compiles: the smallest refused one
// is in the tables above, so each boundary is tried from both sides.
TEST(TestCompiler, LargestAcceptedValueOfEveryLimit) {
  // Built from pieces of five characters, the text reaches exactly 150 and ends in a space.
  // Cutting it to 149 and adding a full stop keeps the length at 150 with a visible last
  // character. The regular spaces let it wrap into three lines, so that only the length is at its
  // limit.
  std::string text150;
  while (text150.size() < 150) text150 += "abcd ";
  text150.resize(149);
  text150 += ".";
  const std::string seven = "[{6: a}, {5: b}, {4: c}, {3: d}, {2: e}, {1: f}, {0: g}]";
  // Sets and questions vary separately because a case may need both: set 100, for example, must
  // also be the one its question refers to.
  const struct {
    const char* what;
    std::string sets;
    std::string questions;
  } cases[] = {
      {"7 answers", "  - id: 1\n    maximum: 6\n    answers: " + seven + "\n", "  - {nr: 1, set: 1, text: \"a\"}\n"},
      {"answer of 70", "  - id: 1\n    maximum: 4\n    answers:\n      - 4: " + std::string(70, 'a') + "\n",
       "  - {nr: 1, set: 1, text: \"a\"}\n"},
      {"caption of 80", "  - id: 1\n    maximum: 4\n    caption: " + std::string(80, 'c') + "\n    answers: [{1: a}]\n",
       "  - {nr: 1, set: 1, text: \"a\"}\n"},
      {"set 100 and value 53", "  - id: 100\n    maximum: 53\n    answers: [{53: a}]\n", "  - {nr: 1, set: 100, text: \"a\"}\n"},
      {"question 255", "  - id: 1\n    maximum: 4\n    answers: [{1: a}]\n", "  - {nr: 255, set: 1, text: \"a\"}\n"},
      {"question text of 150", "  - id: 1\n    maximum: 4\n    answers: [{1: a}]\n",
       "  - {nr: 1, set: 1, text: \"" + text150 + "\"}\n"},
      {"topic of 55", "  - id: 1\n    maximum: 4\n    answers: [{1: a}]\n",
       "  - topic: " + std::string(55, 't') + "\n  - {nr: 1, set: 1, text: \"a\"}\n"},
  };
  for (const auto& c : cases) {
    const Compiled got = CompileText("code: EXTINT\nanswer_sets:\n" + c.sets + "questions:\n" + c.questions);
    EXPECT_TRUE(got.ok) << c.what << "\n" << got.messages;
  }
}

// Compiles the real EXTINT source and checks what the report relies on: complete numbering, the
// scale of each question it reads, and the answer values. A changed questionnaire that breaks one
// of these fails here.
TEST(TestCompiler, ExtintCompilesCleanlyWithEveryReportQuestion) {
  std::ostringstream messages;
  Diagnostics diag(testrun::testing::ExtintSourcePath(), messages);
  TestSource test;
  ASSERT_TRUE(ReadTestSource(testrun::testing::ExtintSourcePath(), test, diag)) << messages.str();
  EXPECT_EQ(diag.Warnings(), 0) << messages.str();

  // Points into test.records, so that vector must not change while the map is in use.
  std::map<int, const testrun::QuestionRecord*> byNumber;
  int headings = 0;
  for (const auto& rec : test.records) {
    if (rec.IsQuestion()) byNumber[rec.number] = &rec;
    else ++headings;
  }
  // 191 different numbers with 1 as the smallest and 191 as the largest leave no gap. The check is
  // fatal because the code below takes the map's first and last entries and looks up fixed numbers
  // with at(), which throws if one is missing.
  ASSERT_EQ(byNumber.size(), 191u);
  EXPECT_EQ(byNumber.begin()->first, 1);
  EXPECT_EQ(byNumber.rbegin()->first, 191);
  EXPECT_GE(headings, 5);

  // The questions each section of the report reads: they count on that
  // section's letter, agreement raising it.
  const std::map<char, std::vector<int>> report = {
      {'A', {5, 6, 7, 8, 10, 13, 15, 11, 12, 81, 20, 21, 22, 23, 42}},
      {'S', {31, 34, 36, 37, 66, 68, 69, 70, 33, 181, 35}},
      {'R', {50, 51, 52, 53, 54, 62, 63, 127, 128, 129, 130, 167, 170, 171, 174}},
      {'I', {2, 3, 134, 135, 27, 111, 112}},
      {'U', {85, 86, 93, 99, 136, 141, 142, 143, 145, 88, 89, 90, 91, 92}},
      {'X', {64, 65, 185, 186, 187, 188, 119}},
      {'V', {60, 61, 43, 44, 100, 101, 105, 109}},
  };
  for (const auto& [letter, numbers] : report) {
    for (int n : numbers) {
      const testrun::QuestionRecord& q = *byNumber.at(n);
      // Greater than zero, not just different from it: a negative weight would make agreement
      // lower the scale.
      EXPECT_GT(q.Weight[static_cast<std::size_t>(letter - 'A')], 0) << "question " << n << " on " << letter;
    }
  }
  // Every question counts on exactly one of the seven scales; the set values fit the report's thresholds.
  for (const auto& [n, q] : byNumber) {
    // Counts the letters with a weight, whatever its sign. A question with weights on both A and S
    // would give 2 and fail, and a letter outside the seven is reported on its own.
    int scales = 0;
    for (int i = 0; i < 26; ++i) {
      if (q->Weight[static_cast<std::size_t>(i)] != 0) {
        ++scales;
        EXPECT_NE(std::string("AIRSUXV").find(static_cast<char>('A' + i)), std::string::npos) << n;
      }
    }
    EXPECT_EQ(scales, 1) << n;
  }
  for (const auto& set : test.answerSets) {
    EXPECT_EQ(set.maximum, 4);
    // The values fall by one from 4, so a set of five answers has to hold 4, 3, 2, 1, 0.
    for (int i = 0; i < set.count; ++i) EXPECT_EQ(set.value[static_cast<std::size_t>(i)], 4 - i);
  }
}

// Goes the whole way round: source to encoded files, files to YAML, YAML to files again. Comparing
// the bytes at the end covers the record fields without naming them, as a value lost in the YAML
// would show up as a difference.
TEST(TestCompiler, WritesScrambledRecordsAndDecompilesToTheSameBytes) {
  TestSource test = testrun::testing::LoadExtint();
  std::string f;
  std::string a;
  EncodeTestFiles(test, f, a);
  // A question or topic record takes 334 bytes and an answer set 598, without a file header or
  // separators.
  EXPECT_EQ(f.size(), test.records.size() * 334);
  EXPECT_EQ(a.size(), test.answerSets.size() * 598);
  EXPECT_EQ(f.find("Ich "), std::string::npos);  // no plain text in the files
  EXPECT_EQ(a.find("trifft"), std::string::npos);

  TempDir dir;
  TempDir::WriteFile("EXTINT.F", f);
  TempDir::WriteFile("EXTINT.A", a);
  std::ostringstream err;
  ASSERT_EQ(DecompileTest(".", "EXTINT", "back.yaml", err), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  // The second pair of files gets a directory of its own, so the originals beside back.yaml are
  // not overwritten.
  std::filesystem::create_directory("out");
  ASSERT_EQ(CompileTest("back.yaml", "out", true, err), 0) << err.str();
  EXPECT_EQ(TempDir::ReadFile("out/EXTINT.F"), f);
  EXPECT_EQ(TempDir::ReadFile("out/EXTINT.A"), a);
}

TEST(TestCompiler, DecompilerNamesWhatCannotSurvive) {
  TempDir dir;
  testrun::AnswerSetRecord set = testrun::testing::FiveAnswers();
  std::string a = testrun::WriteAnswerSetRecord(set);
  // Seven stretches of 73 bytes run from byte 87 to the end of the record, 87 + 7 × 73 = 598.
  // Index 6 is the last of them, at byte 525, and the set uses only five.
  a[87 + 73 * 6] = 3;  // a text behind the count
  std::string f = testrun::WriteQuestionRecord(testrun::testing::PlainQuestion(1, "Eine Frage."));
  // The question text has only 11 characters, so byte 300 lies behind its end but still inside the
  // record of 334 bytes.
  f[300] = 'j';  // junk behind the text for women
  TempDir::WriteFile("EXTINT.F", f);
  TempDir::WriteFile("EXTINT.A", a);
  std::ostringstream err;
  EXPECT_EQ(DecompileTest(".", "EXTINT", "back.yaml", err), 0);
  EXPECT_NE(err.str().find("EXTINT.F, Satz 1: Bytes hinter den Texten"), std::string::npos) << err.str();
  EXPECT_NE(err.str().find("EXTINT.A, Satz 1"), std::string::npos) << err.str();

  TempDir::WriteFile("EXTINT.F", f + "x");
  // A fresh stream, so that the messages of the first run cannot satisfy the search.
  std::ostringstream err2;
  EXPECT_EQ(DecompileTest(".", "EXTINT", "back.yaml", err2), 1);
  EXPECT_NE(err2.str().find("keine ganze Zahl von 334-Byte-Sätzen"), std::string::npos) << err2.str();
}

}  // namespace
}  // namespace zor::zordata

namespace zor::zordata {
namespace {

// Whatever bytes the files hold, reading them back never crashes.
TEST(TestCompiler, DecoderSurvivesArbitraryBytes) {
  // The fixed start value gives the same bytes on each run, so a failing round can be repeated.
  std::uint32_t state = 12345;
  auto next = [&] {
    state = state * 1103515245u + 12345u;
    // Takes the top byte, because the low bits of such a generator repeat after short periods.
    return static_cast<char>(state >> 24);
  };
  for (int round = 0; round < 50; ++round) {
    // The lengths are whole records, so it is the content that is tried and not an odd size. One
    // to four question records meet one to three answer sets, and 50 rounds go through all twelve
    // pairings.
    std::string f(334 * static_cast<std::size_t>(1 + round % 4), '\0');
    std::string a(598 * static_cast<std::size_t>(1 + round % 3), '\0');
    for (char& c : f) c = next();
    for (char& c : a) c = next();
    const TestDecodeResult decoded = DecodeTestFiles("EXTINT", f, a);
    // Random bytes may well be refused, which is a fine outcome. Only what decodes without errors
    // goes on to the YAML writer, which then has to cope with it too.
    if (decoded.errors.empty()) {
      std::string yaml = WriteTestSource(decoded.test, "");
      EXPECT_FALSE(yaml.empty());
    }
  }
}

}  // namespace
}  // namespace zor::zordata
