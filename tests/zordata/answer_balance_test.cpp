// A person who gives the same answer to every question says nothing about
// himself; the report must not describe him at either end of a scale. This
// scores the all-top and the all-bottom answer patterns straight from the
// YAML sources, as the question screen scores an answer (a negative weight
// counts the set's maximum minus the value), and places the result against
// the built-in averages the way the relative texts do. The averages and the
// placement rule are written out here, independently of the report code.
#include <gtest/gtest.h>
#include <yaml-cpp/yaml.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

struct Scale {
  char letter;
  double average;  // on the 0..40 scale
};

struct Questionnaire {
  const char* source;
  std::vector<Scale> scales;
};

const std::vector<Questionnaire> kQuestionnaires = {
    {"tests/extint.yaml",
     {{'A', 22.0}, {'I', 23.3}, {'R', 20.7}, {'S', 22.0}, {'U', 15.3}, {'X', 23.3}, {'V', 19.3}}},
    {"tests/politik.yaml",
     {{'G', 25.0}, {'A', 25.0}, {'R', 15.0}, {'S', 26.0}, {'L', 23.0}, {'E', 26.0}, {'P', 24.0}}},
    {"tests/feingef.yaml", {{'A', 17.0}, {'D', 19.0}, {'L', 19.0}, {'M', 17.0}, {'S', 21.0}}},
    {"tests/ausgegl.yaml",
     {{'A', 27.0}, {'S', 10.0}, {'N', 21.0}, {'E', 29.0}, {'G', 30.0}, {'H', 7.0}, {'Z', 13.0}}},
};

// Weight sign per letter of one "scales:" entry ("A -V" or {A: 1, V: -1}).
std::map<char, int> Signs(const YAML::Node& node) {
  std::map<char, int> signs;
  if (node.IsMap()) {
    for (const auto& e : node) signs[e.first.as<std::string>()[0]] = e.second.as<int>() < 0 ? -1 : 1;
    return signs;
  }
  std::string word;
  for (char c : node.as<std::string>() + " ") {
    if (c == ' ' || c == ',') {
      if (!word.empty()) signs[word.back()] = word[0] == '-' ? -1 : 1;
      word.clear();
    } else {
      word += c;
    }
  }
  return signs;
}

// 0 = far above the average ... 4 = far below, as the relative texts choose.
int RelativeBand(int score40, double average) {
  const double fraction = score40 / 40.0;
  double e = 0;
  if (fraction >= 0.01) e = 4 * std::pow(0.5, std::log(fraction) / std::log(average / 40.0));
  return (e < 3.2) + (e < 2.4) + (e < 1.6) + (e < 0.8);
}

bool IsOuter(int band) { return band == 0 || band == 4; }

TEST(AnswerBalance, SameAnswerToEveryQuestionLandsInTheMiddleBands) {
  for (const Questionnaire& q : kQuestionnaires) {
    const YAML::Node root = YAML::LoadFile(std::string(ZOR_DATA_DIR) + "/" + q.source);
    std::map<int, int> maximum;  // answer set id -> its maximum
    for (const auto& set : root["answer_sets"]) maximum[set["id"].as<int>()] = set["maximum"].as<int>();
    for (bool top : {true, false}) {
      std::map<char, int> score, max;
      for (const auto& question : root["questions"]) {
        if (!question["nr"] || !question["scales"]) continue;
        const int setMax = maximum.at(question["set"].as<int>());
        const int value = top ? setMax : 0;
        for (const auto& [letter, sign] : Signs(question["scales"])) {
          score[letter] += sign > 0 ? value : setMax - value;
          max[letter] += setMax;
        }
      }
      for (const Scale& s : q.scales) {
        ASSERT_GT(max[s.letter], 0) << q.source << " " << s.letter;
        const int score40 = static_cast<int>(std::nearbyint(40.0 * score[s.letter] / max[s.letter]));
        const int band = RelativeBand(score40, s.average);
        // With an average high enough that 20 of 40 is itself far below it
        // (Glück, 30), the two patterns cannot both stay inside, for their
        // scores add up to 40; there both must stay within a point of 20.
        if (IsOuter(RelativeBand(20, s.average))) {
          EXPECT_LE(std::abs(score40 - 20), 1) << q.source << " scale " << s.letter;
          continue;
        }
        EXPECT_FALSE(IsOuter(band))
            << q.source << " scale " << s.letter << (top ? " all top" : " all bottom") << ": "
            << score40 << " of 40 gives band " << band;
      }
    }
  }
}

}  // namespace
