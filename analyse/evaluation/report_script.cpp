/*
 * Runs report items in one of two modes, set by the Script constructor: with a result it computes
 * means and writes text blocks, with a Survey it only collects block numbers and questions.
 * SurveyItems drives the second mode by running an item again and again while When replays and
 * extends a path of decisions, so an item must ask its decisions in the same order whenever the
 * earlier answers are the same. RunItems uses one Script for its items, which lets a kept v reach
 * the later ones.
 */
#include "analyse/evaluation/report_script.h"

#include <algorithm>

#include "analyse/evaluation/report_pieces.h"
#include "analyse/evaluation/report_texts.h"

namespace zor::evaluation::script {

void Survey::AddBlock(std::int16_t block) {
  if (block != 0) blocks.push_back(block);
}

void Survey::AddRead(int question, char letter) { reads.push_back(QuestionRead{question, letter}); }

void Survey::Finish() {
  std::sort(blocks.begin(), blocks.end());
  blocks.erase(std::unique(blocks.begin(), blocks.end()), blocks.end());
  const auto key = [](const QuestionRead& r) { return std::pair(r.question, r.letter); };
  std::sort(reads.begin(), reads.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
  // std::unique drops only equal neighbours, so the sort by the same key has to come first.
  reads.erase(std::unique(reads.begin(), reads.end(), [&](const auto& a, const auto& b) { return key(a) == key(b); }),
              reads.end());
}

Script::Script(const persons::ResultRecord& result, bool male, char letter)
    : result_(&result), male_(male), letter_(letter), score40_(evaluation::Score40(result, letter)) {}

// result_ stays null in this mode, so methods must test survey_ before they use it; Score40()
// gives the default 20.
Script::Script(Survey& survey, char letter, std::vector<bool>& path)
    : letter_(letter), survey_(&survey), path_(&path) {}

long double Script::Mean(const Value& value) {
  if (survey_ != nullptr) {
    for (int t = 0; t < value.terms; ++t)
      for (const std::int16_t q : value.groups[static_cast<std::size_t>(t)].questions)
        if (q > 0) survey_->AddRead(q, letter_);
    return 0;
  }
  // Extended precision throughout, summed left to right as the tables write it.
  long double sum = 0;
  for (int t = 0; t < value.terms; ++t) {
    const Group& g = value.groups[static_cast<std::size_t>(t)];
    const auto& q = g.questions;
    sum += value.weights[static_cast<std::size_t>(t)] *
           AnswerMean(q[0], q[1], q[2], q[3], q[4], q[5], result_->Answers, g.checkSpread);
  }
  // For (2 * M(26, 33) + M(29)) / 3, means of 3 and 1.5 give (6 + 1.5) / 3 = 2.5.
  return sum / value.divisor;
}

void SurveyRule(const Rule& rule, Survey& survey) {
  for (const std::int16_t b : rule.band) survey.AddBlock(b);
  for (int i = 0; i < rule.stepCount; ++i) survey.AddBlock(rule.steps[static_cast<std::size_t>(i)].block);
  survey.AddBlock(rule.otherwise);
  survey.AddBlock(rule.negative);
}

void Script::Write(long double value, const Rule& rule) {
  if (survey_ != nullptr) {
    SurveyRule(rule, *survey_);
    return;
  }
  switch (rule.kind) {
    case Rule::Kind::kNone:
      break;
    case Rule::Kind::kBand:
      WriteBandText(value, rule.band[0], rule.band[1], rule.band[2], rule.band[3], rule.band[4]);
      break;
    case Rule::Kind::kSteps: {
      std::int16_t chosen = rule.otherwise;
      for (int i = 0; i < rule.stepCount; ++i) {
        const Step& s = rule.steps[static_cast<std::size_t>(i)];
        // The first match wins, so thresholds must run from high to low: with Three, a value of 2
        // fails > 2.4, passes > 1.6 and gives the second block.
        if (s.orEqual ? value >= s.threshold : value > s.threshold) {
          chosen = s.block;
          break;
        }
      }
      if (chosen != 0) WriteTextBlock(chosen);
      break;
    }
  }
  // This comes on top of the switch: for -1 a step rule with an Else writes both its Else block
  // and this one.
  if (rule.negative != 0 && value < 0) WriteTextBlock(rule.negative);
}

void Script::Block(std::int16_t block) {
  if (survey_ != nullptr) {
    survey_->AddBlock(block);
    return;
  }
  WriteTextBlock(block);
}

void Script::EndParagraph() {
  if (survey_ == nullptr) evaluation::EndParagraph();
}

bool Script::When(bool condition) {
  if (survey_ == nullptr) return condition;
  // Replay the path taken so far, then go the "false" way first.
  if (decision_ < path_->size()) return (*path_)[decision_++];
  path_->push_back(false);
  ++decision_;
  return false;
}

void Script::Run(const Item& item) {
  if (item.code != nullptr) {
    item.code(*this);
    return;
  }
  const long double value = Mean(item.value);
  if (item.keepV) v = value;
  if (survey_ != nullptr) {
    SurveyRule(item.men, *survey_);
    // A regular item takes no decision through When, so the rules for both sexes are listed here
    // in a single pass.
    SurveyRule(item.women, *survey_);
    return;
  }
  Write(value, male_ ? item.men : item.women);
}

void RunItems(std::span<const Item> items, const persons::ResultRecord& result, bool male, char letter) {
  Script s(result, male, letter);
  for (const Item& item : items) s.Run(item);
}

void SurveyItems(std::span<const Item> items, char letter, Survey& survey) {
  for (const Item& item : items) {
    // Each conditional item is walked down every path of its decisions:
    // the last "false" on the path turns "true", and what follows it starts
    // again with "false", until every decision on the path is "true".
    std::vector<bool> path;
    // ErregungM116, for example, takes five passes: F, TFF, TFT, TTF and TTT, with T for "true".
    // An item that never calls When leaves the path empty and ends after one.
    for (;;) {
      Script s(survey, letter, path);
      s.Run(item);
      path.resize(s.Decisions());
      while (!path.empty() && path.back()) path.pop_back();
      if (path.empty()) break;
      path.back() = true;
    }
  }
}

}  // namespace zor::evaluation::script
