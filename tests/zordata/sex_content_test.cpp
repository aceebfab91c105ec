// The Sexualität test (SEX) as its report reads it. The question groups and
// the text rules of the report are written out here from the report's script,
// independently of the report code: the texts can only be true if every
// question a section reads agrees with that section's sub-area.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/content_source.h"
#include "tests/support/content_verdicts.h"

namespace zor::testing {
namespace {

// The letters the test scores; F, K, N and P are scored but never reported.
const std::string kLetters = "ABEFGHIKLMNOPRSTUZ";

// Section letter -> the questions its items read (15 is read by A and I,
// 62 by H and S; 76 only for women, but it must count for everyone).
const std::map<char, std::vector<int>> kReads = {
    {'A', {15, 90, 141}},
    {'B', {60, 145, 122, 143, 101, 125, 76}},
    {'E', {7, 8, 12, 48}},
    {'H', {23, 26, 28, 38, 30, 43, 64, 62}},
    {'G', {27, 32, 45, 35, 41, 99, 39, 79, 80}},
    {'I', {5, 6, 14, 15, 86, 88, 84, 21}},
    {'T', {17, 19, 11, 20}},
    {'S', {147, 148, 47, 67, 62}},
    {'R', {152, 153, 104, 116}},
    {'O', {103}},
};

// The Score40 range a section's overall rule places between its two extreme
// texts: [low, high). Most rules are 32/24/16/8; Unpersönliche Sexualität has
// 32/24/16 for men and 24/16/8 for women, Sexuelle Scheu 31/22/13.
struct MiddleRange {
  char letter;
  int low;
  int high;
};
const std::vector<MiddleRange> kMiddle = {
    {'Z', 8, 32}, {'A', 8, 32}, {'B', 8, 32}, {'E', 8, 32}, {'H', 8, 32},
    {'G', 8, 32}, {'I', 8, 32}, {'T', 8, 32}, {'L', 8, 32}, {'U', 16, 24},
    {'S', 13, 31}, {'R', 8, 32}, {'O', 8, 32}, {'M', 8, 32},
};

const TestContent& Sex() { return Content("SEX"); }

TEST(SexContent, HasItsQuestionsInOrderUnderTopics) {
  const TestContent& sex = Sex();
  ExpectReadCleanly(sex);
  EXPECT_EQ(sex.questionnaire.code, "SEX");
  ExpectQuestionsInFileOrder(sex, 153, 4);
  ASSERT_FALSE(sex.questionnaire.records.empty());
  EXPECT_NE(sex.questionnaire.records.front().topic.find("Erwachsene"), std::string::npos)
      << "the first topic says the test is meant for adults";
  for (const auto& set : sex.questionnaire.answerSets) {
    // row 8 of the question screen: " Antwort: " from column 2, the frame at 80
    EXPECT_LE(set.caption.size(), 68u) << "the caption of set " << set.id << " runs into the frame";
    EXPECT_EQ(set.maximum, 4) << set.id;
    for (int i = 0; i < set.count; ++i) EXPECT_EQ(set.value[static_cast<std::size_t>(i)], 4 - i) << set.id;
  }
}

TEST(SexContent, EveryQuestionTheReportReadsCountsOnItsSection) {
  std::vector<QuestionGroup> reads;
  for (const auto& [letter, numbers] : kReads)
    for (int n : numbers) reads.push_back({letter, {n}});
  ExpectGroupsCountForward(Sex(), reads);
}

// The answers of one item are compared with each other, so its questions offer
// the same answers.
TEST(SexContent, TheQuestionsOfOneGroupShareTheirAnswerSet) {
  ExpectGroupsCountForward(Sex(), {{'E', {8, 12}},
                                   {'H', {23, 26, 28}},
                                   {'G', {27, 32, 45}},
                                   {'G', {41, 99}},
                                   {'G', {79, 80}},
                                   {'I', {14, 15}},
                                   {'I', {86, 88}},
                                   {'T', {17, 19}},
                                   {'T', {11, 20}}});
}

TEST(SexContent, EveryLetterIsScoredAndNoOther) {
  std::map<char, int> weights;
  for (const auto& [n, q] : Sex().Questions()) {
    bool any = false;
    for (int i = 0; i < 26; ++i) {
      if (q->Weight[static_cast<std::size_t>(i)] == 0) continue;
      any = true;
      const char letter = static_cast<char>('A' + i);
      EXPECT_NE(kLetters.find(letter), std::string::npos) << "question " << n << " counts on " << letter;
      ++weights[letter];
    }
    EXPECT_TRUE(any) << "question " << n << " counts nowhere";
  }
  for (char letter : kLetters) EXPECT_GT(weights[letter], 0) << letter;
}

// Answering every question the same way says nothing about a person; it must
// not reach the extreme overall text of any reported sub-area.
TEST(SexContent, SameAnswerToEveryQuestionStaysOffTheExtremeTexts) {
  std::map<int, int> maximum;
  for (const auto& set : Sex().questionnaire.answerSets) maximum[set.id] = set.maximum;
  for (bool top : {true, false}) {
    std::map<char, int> score, max;
    for (const auto& [n, q] : Sex().Questions()) {
      const int setMax = maximum.at(q->AnswerSetId);
      const int value = top ? setMax : 0;
      for (char letter : kLetters) {
        const int w = q->Weight[static_cast<std::size_t>(letter - 'A')];
        if (w == 0) continue;
        score[letter] += w > 0 ? value : setMax - value;
        max[letter] += setMax;
      }
    }
    for (const MiddleRange& m : kMiddle) {
      ASSERT_GT(max[m.letter], 0) << m.letter;
      const int score40 = static_cast<int>(std::nearbyint(40.0 * score[m.letter] / max[m.letter]));
      EXPECT_TRUE(score40 >= m.low && score40 < m.high)
          << m.letter << (top ? " all top: " : " all bottom: ") << score40 << " of 40";
    }
  }
}

// Every block number the report script can write, section by section: the
// overall texts, then the texts of the items in order.
std::set<int> ScriptBlocks() {
  std::set<int> blocks;
  auto range = [&](int first, int last) {
    for (int b = first; b <= last; ++b) blocks.insert(b);
  };
  auto some = [&](std::initializer_list<int> numbers) { blocks.insert(numbers); };
  range(10, 19);                                                          // Z
  range(100, 122), range(125, 127), range(130, 132);                      // A
  range(200, 204), some({210, 211, 215, 216}), range(220, 222), range(225, 227);
  range(230, 232), range(235, 237), range(240, 249);
  some({250, 251, 255, 256, 260, 265, 270});                              // B
  range(300, 304), some({310, 311}), range(320, 329), some({330, 331});   // E
  range(400, 404), range(410, 415), range(420, 424), range(430, 434);
  range(440, 444), some({450}), range(460, 462);                          // H
  range(500, 504), some({510, 511, 514}), range(520, 524), some({530}), range(540, 542);  // G
  range(600, 614), range(620, 639), range(640, 642), range(645, 647);     // I
  range(700, 713), range(715, 718), range(720, 729);                      // T
  range(800, 809);                                                        // L
  range(900, 903), range(905, 908);                                       // U
  range(1000, 1003), some({1010, 1011, 1020, 1025, 1030, 1040, 1041, 1042, 1050});  // S
  range(1100, 1104), range(1110, 1120), range(1130, 1139), some({1140, 1145});     // R
  range(1200, 1204), range(1210, 1212), range(1215, 1217);                // O
  some({1300}), range(1310, 1319);                                        // M
  some({2000});
  return blocks;
}

// Texts and script agree both ways, and no two blocks say the same.
TEST(SexContent, EveryBlockTheScriptWritesHasItsOwnText) {
  EXPECT_EQ(Sex().report.code, "SEX");
  ExpectExactlyTheseBlocks(Sex(), ScriptBlocks());
  ExpectNoParagraphTwice(Sex());
}

// The report writes a section's overall text and then its items without a
// paragraph end between them. Where items always follow, the overall text is
// a paragraph of its own; where none follow (Z, L, U) or all are conditional
// (S), the section's end closes the paragraph, and an end of its own would add
// a fourth empty line. The items run on into one paragraph. The summary text
// ends its own paragraph before the bars.
TEST(SexContent, OverallTextsEndTheirParagraphWhereItemsFollow) {
  std::set<int> ending;
  auto range = [&](int first, int last) {
    for (int b = first; b <= last; ++b) ending.insert(b);
  };
  range(100, 109), range(200, 204), range(300, 304), range(400, 404), range(500, 504);
  range(600, 609), range(700, 709), range(1100, 1104), range(1200, 1204), ending.insert({1300, 2000});
  for (const zordata::ReportBlock& block : Sex().report.blocks) {
    EXPECT_EQ(block.end, ending.count(block.number) == 1) << "block " << block.number;
    EXPECT_EQ(block.paragraphs.size(), 1u) << "block " << block.number;
  }
}

// The bars' pole words are directions of a scale, never what a text says the
// person is: no verdict pattern of a sub-area's poles in that sub-area's texts,
// nor any of them in the summary.
TEST(SexContent, NoTextMakesAPoleWordAVerdict) {
  const std::vector<SubAreaPoles> table = {
      {"Selbstzufriedenheit", 10, 19, {"unzufrieden", "zufrieden"}},
      {"aggressive Sexualität", 100, 132, {"nicht aggressiv", "aggressiv"}},
      {"sexuelle Befriedigung", 200, 270, {"unbefriedigt", "befriedigt"}},
      {"sexueller Ekel", 300, 331, {"schwach", "stark"}},
      {"religiöse Hemmnisse", 400, 462, {"ungehemmt", "gehemmt"}},
      {"sexuelle Großzügigkeit", 500, 542, {"streng", "großzügig"}},
      {"Romantik", 600, 647, {"unromantisch", "romantisch"}},
      {"Treue", 700, 729, {"untreu", "treu"}},
      {"sexuelle Libido", 800, 809, {"schwach", "stark"}},
      {"unpersönliche Sexualität", 900, 908, {"persönlich", "unpersönlich"}},
      {"sexuelle Scheu", 1000, 1050, {"scheu", "aufgeschlossen"}},
      {"sexuelle Erregung", 1100, 1145, {"schwer erregbar", "leicht erregbar"}},
      {"Pornographie", 1200, 1217, {"schwach", "stark"}},
      {"Männlichkeit/Weiblichkeit", 1300, 1319, {"weiblich", "männlich"}},
  };
  ExpectNoVerdict(Sex(), table);
  std::vector<std::string> all;
  for (const SubAreaPoles& area : table) all.insert(all.end(), area.poles.begin(), area.poles.end());
  ExpectNoVerdict(Sex(), {{"summary", 2000, 2000, all}});
}

// The patterns themselves, on sentences a text might say.
TEST(SexContent, TheVerdictPatternsFindThePoleAsWhatThePersonIs) {
  const std::vector<std::string> poles = {"leicht erregbar", "treu", "scheu"};
  const std::vector<std::pair<std::string, bool>> cases = {
      {"Sie sind sexuell sehr leicht erregbar.", true},
      {"Leicht erregbar sind Sie nach Ihrer Einschätzung nur zum Teil.", true},
      {"In sexuellen Dingen wirken Sie scheu.", true},
      {"Sie gelten als treuer Mensch.", true},
      {"Treu zu sein, ist Ihnen wichtig.", true},
      {"Sie halten sich für eher leicht erregbar.", false},
      {"Sie würden auch dann treu bleiben, wenn es nie herauskäme.", false},
      {"Sie beschreiben sich als scheuen Menschen in sexuellen Dingen.", false},
      {"Sie sind mit Ihrer Sexualität zufrieden.", false},
  };
  for (const auto& [sentence, verdict] : cases) EXPECT_EQ(VerdictIn(sentence, poles) != "", verdict) << sentence;
}

// A text written for "trifft eher zu" as well as for "trifft völlig zu" (a
// single question above 2.0 … 2.8, or the top of a three-step rule) says
// nothing that only the top answer says.
TEST(SexContent, TextsForTheTopTwoAnswersClaimNoAbsolute) {
  const std::set<int> topTwo = {120, 125, 130, 210, 215, 220, 225, 230, 235, 250, 255, 260, 265, 270,
                                310, 330, 450, 530, 1011, 1030, 1050, 1120, 1140, 1145, 1210, 1215};
  const std::vector<std::string> absolutes = {"ohne Einschränkung", "uneingeschränkt", "rundum", "stets",
                                              "immer", "niemals", "ausdrücklich", "völlig", "ohne Vorbehalt"};
  const auto texts = Sex().Texts();
  for (int b : topTwo) {
    ASSERT_TRUE(texts.count(b)) << "block " << b;
    for (const std::string& word : absolutes)
      EXPECT_FALSE(HasPhrase(texts.at(b), word)) << "block " << b << " says \"" << word << "\": " << texts.at(b);
  }
}

// The blocks a rule split by sex writes for a man and for a woman with the
// same answers: the same band or step of an item, the same Score40 level of an
// overall text, and for Unpersönliche Sexualität (32/24/16 for men, 24/16/8 for
// women) each man's block with every woman's block whose Score40 range it meets.
std::vector<std::pair<int, int>> SplitPairs() {
  std::vector<std::pair<int, int>> pairs;
  auto run = [&](int man, int woman, int count) {
    for (int i = 0; i < count; ++i) pairs.emplace_back(man + i, woman + i);
  };
  run(10, 15, 5), run(100, 105, 5), run(600, 605, 5), run(700, 705, 5), run(800, 805, 5);
  run(1310, 1315, 5);
  pairs.insert(pairs.end(), {{900, 905}, {901, 905}, {902, 906}, {903, 907}, {903, 908}});
  run(110, 115, 5), run(120, 125, 3), run(210, 215, 2), run(220, 225, 3), run(230, 235, 3);
  run(240, 245, 5), run(250, 255, 2), run(260, 265, 1), run(320, 325, 5), run(420, 430, 5);
  run(620, 625, 5), run(630, 635, 5), run(640, 645, 3), run(710, 715, 4), run(720, 725, 5);
  run(1020, 1025, 1), run(1110, 1115, 5), run(1130, 1135, 5), run(1210, 1215, 3);
  return pairs;
}

// The sentences of a text other than the one that places the result against
// the reference value for the person's sex.
std::vector<std::string> Description(const std::string& text) {
  std::vector<std::string> kept;
  for (const std::string& sentence : Sentences(text))
    if (!HasWordStartingWith(sentence, "bezugswert")) kept.push_back(sentence);
  return kept;
}

// The words that set how strongly a text says what it says; "teils",
// "teilweise" and "zum Teil" count as one.
std::set<std::string> DegreeWords(const std::vector<std::string>& sentences) {
  static const std::set<std::string> kDegree = {"eher", "kaum", "sehr", "ganz", "überwiegend", "gar"};
  std::set<std::string> found;
  for (const std::string& sentence : sentences) {
    const std::vector<std::string> words = Words(sentence);
    for (std::size_t i = 0; i < words.size(); ++i) {
      if (kDegree.count(words[i])) found.insert(words[i]);
      if (words[i] == "teils" || words[i] == "teilweise" || (words[i] == "teil" && i > 0 && words[i - 1] == "zum"))
        found.insert("zum Teil");
    }
  }
  return found;
}

std::string Joined(const std::set<std::string>& words) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : ", ") + w;
  return out;
}

// A man and a woman who give the same answers read texts of the same weight:
// the two blocks use the same words of degree, apart from the sentence that
// states the position against the reference value for their sex.
TEST(SexContent, TheSameAnswersReadWithTheSameWeightForMenAndWomen) {
  const auto texts = Sex().Texts();
  for (const auto& [man, woman] : SplitPairs()) {
    ASSERT_TRUE(texts.count(man) && texts.count(woman)) << "blocks " << man << "/" << woman;
    const std::set<std::string> m = DegreeWords(Description(texts.at(man)));
    const std::set<std::string> w = DegreeWords(Description(texts.at(woman)));
    EXPECT_EQ(m, w) << "blocks " << man << " (" << Joined(m) << ") and " << woman << " (" << Joined(w)
                    << "):\n  " << texts.at(man) << "\n  " << texts.at(woman);
  }
}

// Where an overall text follows a reference value that differs by sex, and the
// same answers land in blocks of the same Score40 range (Unpersönliche
// Sexualität, Männlichkeit/Weiblichkeit), both say word for word the same
// about the person; only the position against the reference value differs.
TEST(SexContent, ForTheSameScoreMenAndWomenReadTheSameDescription) {
  const auto texts = Sex().Texts();
  const std::vector<std::pair<int, int>> pairs = {{900, 905}, {901, 905}, {902, 906}, {903, 907}, {903, 908},
                                                  {1310, 1315}, {1311, 1316}, {1312, 1317}, {1313, 1318},
                                                  {1314, 1319}};
  for (const auto& [man, woman] : pairs) {
    EXPECT_EQ(Description(texts.at(man)), Description(texts.at(woman))) << "blocks " << man << " and " << woman;
    EXPECT_NE(Description(texts.at(man)).size(), Sentences(texts.at(man)).size())
        << "block " << man << " states no position";
  }
}

// The degree words themselves.
TEST(SexContent, TheDegreeWordsOfATextLeaveOutThePosition) {
  EXPECT_EQ(DegreeWords(Description("Das stört Sie zum Teil. Sie liegen etwas über dem Bezugswert für Frauen.")),
            (std::set<std::string>{"zum Teil"}));
  EXPECT_EQ(DegreeWords({"Teils gern, teils eher nicht, aber ganz."}), (std::set<std::string>{"zum Teil", "eher", "ganz"}));
  EXPECT_EQ(DegreeWords(Description("Ihr Ergebnis liegt weit unter dem Bezugswert für Männer.")), std::set<std::string>{});
  EXPECT_EQ(DegreeWords({"Zum Beispiel ein Teil davon."}), std::set<std::string>{});
}

}  // namespace
}  // namespace zor::testing
