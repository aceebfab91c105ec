// The words the report scripts are written in, so that a script reads like
// its table: M(5, 6) a mean, Mx(5, 6) a mean with the spread check,
// (2 * M(26, 33) + M(29)) / 3 a weighted mean, Band(21) or
// Above(2.5L, 141).Else(142) the choice of a block, Negative(20) the block
// for contradictory or missing answers.
//
// A regular item is one row of data: {value, rule}. An item whose choice
// depends on a second value, the person's sex or the section's Score40 is a
// small function on a Script; it takes every decision through When(), so the
// same function can be walked through all its branches to list the blocks it
// can write and the questions it reads.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "analyse/evaluation/reports.h"
#include "analyse/persons/records.h"

namespace zor::evaluation::script {

inline constexpr int kGroupSlots = 6;
inline constexpr int kMaxTerms = 3;
inline constexpr int kMaxSteps = 5;

// One group of questions (question numbers from 1; -1 = empty slot).
struct Group {
  std::array<std::int16_t, kGroupSlots> questions{-1, -1, -1, -1, -1, -1};
  bool checkSpread = false;
};

// (weight1 * group1 + weight2 * group2 ...) / divisor; a plain mean is one
// group of weight 1 over 1.
struct Value {
  std::array<Group, kMaxTerms> groups{};
  std::array<int, kMaxTerms> weights{};
  int terms = 0;
  int divisor = 1;
};

template <typename... Q>
constexpr Value MakeMean(bool checkSpread, Q... q) {
  static_assert(sizeof...(Q) >= 1 && sizeof...(Q) <= kGroupSlots);
  Value v;
  int i = 0;
  ((v.groups[0].questions[static_cast<std::size_t>(i++)] = static_cast<std::int16_t>(q)), ...);
  v.groups[0].checkSpread = checkSpread;
  v.weights[0] = 1;
  v.terms = 1;
  return v;
}

// M(q1, …): the plain mean.
template <typename... Q>
constexpr Value M(Q... q) { return MakeMean(false, q...); }
// M!(q1, …): the mean, -1.0 when the answers spread too far.
template <typename... Q>
constexpr Value Mx(Q... q) { return MakeMean(true, q...); }

constexpr Value operator*(int weight, Value v) {
  v.weights[0] *= weight;
  return v;
}
constexpr Value operator+(Value a, const Value& b) {
  for (int i = 0; i < b.terms; ++i) {
    a.groups[static_cast<std::size_t>(a.terms)] = b.groups[static_cast<std::size_t>(i)];
    a.weights[static_cast<std::size_t>(a.terms)] = b.weights[static_cast<std::size_t>(i)];
    ++a.terms;
  }
  return a;
}
constexpr Value operator/(Value v, int divisor) {
  v.divisor = divisor;
  return v;
}

// The block choice of an item: five bands, or a chain of thresholds tried in
// order (> or ≥) with an optional block for "else"; in both cases an optional
// block for a negative value.
struct Step {
  bool orEqual = false;
  long double threshold = 0;
  std::int16_t block = 0;
};

struct Rule {
  enum class Kind : std::uint8_t { kNone, kBand, kSteps } kind = Kind::kNone;
  std::array<std::int16_t, 5> band{};
  std::array<Step, kMaxSteps> steps{};
  int stepCount = 0;
  std::int16_t otherwise = 0;  // 0: nothing
  std::int16_t negative = 0;   // 0: nothing

  constexpr Rule Above(long double t, std::int16_t block) const { return Add(false, t, block); }
  constexpr Rule AtLeast(long double t, std::int16_t block) const { return Add(true, t, block); }
  constexpr Rule Else(std::int16_t block) const {
    Rule r = *this;
    r.otherwise = block;
    return r;
  }
  constexpr Rule Negative(std::int16_t block) const {
    Rule r = *this;
    r.negative = block;
    return r;
  }

 private:
  constexpr Rule Add(bool orEqual, long double t, std::int16_t block) const {
    Rule r = *this;
    r.kind = Kind::kSteps;
    r.steps[static_cast<std::size_t>(r.stepCount++)] = Step{orEqual, t, block};
    return r;
  }
};

// band b1–b1+4
constexpr Rule Band(std::int16_t b1) {
  Rule r;
  r.kind = Rule::Kind::kBand;
  for (int i = 0; i < 5; ++i) r.band[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(b1 + i);
  return r;
}
// band b1,b2,b3,b4,b5
constexpr Rule Band(std::int16_t b1, std::int16_t b2, std::int16_t b3, std::int16_t b4, std::int16_t b5) {
  Rule r;
  r.kind = Rule::Kind::kBand;
  r.band = {b1, b2, b3, b4, b5};
  return r;
}
// > t: block (chain on with .Above/.AtLeast, end with .Else)
constexpr Rule Above(long double t, std::int16_t block) { return Rule{}.Above(t, block); }
// ≥ t: block
constexpr Rule AtLeast(long double t, std::int16_t block) { return Rule{}.AtLeast(t, block); }
// three 2.4/1.6: a, b, c
constexpr Rule Three(std::int16_t a, std::int16_t b, std::int16_t c) {
  return Above(2.4L, a).Above(1.6L, b).Else(c);
}
// Score40 32/24/16/8: a–a+4
constexpr Rule Levels(std::int16_t a) {
  return AtLeast(32, a).AtLeast(24, a + 1).AtLeast(16, a + 2).AtLeast(8, a + 3).Else(a + 4);
}

class Script;
using CodeItem = void (*)(Script&);

// A rule for men and one for women; Kind::kNone writes nothing.
struct Men {
  constexpr explicit Men(Rule r) : rule(r) {}
  Rule rule;
};
struct Women {
  constexpr explicit Women(Rule r) : rule(r) {}
  Rule rule;
};

// Marks the value of a regular item as v for the conditional items after it.
struct KeepV {
  Value value;
};
constexpr KeepV V(Value value) { return KeepV{value}; }

struct Item {
  Value value{};
  Rule men{};
  Rule women{};
  bool keepV = false;
  CodeItem code = nullptr;

  constexpr Item(Value v, Rule r) : value(v), men(r), women(r) {}
  constexpr Item(KeepV v, Rule r) : value(v.value), men(r), women(r), keepV(true) {}
  constexpr Item(Value v, Men m, Women w) : value(v), men(m.rule), women(w.rule) {}
  constexpr Item(Value v, Men m) : value(v), men(m.rule) {}
  constexpr Item(Value v, Women w) : value(v), women(w.rule) {}
  constexpr Item(CodeItem c) : code(c) {}  // NOLINT: a function is an item
};

// What a script can write and read, gathered by walking it.
struct Survey {
  std::vector<std::int16_t> blocks;
  std::vector<QuestionRead> reads;
  void AddBlock(std::int16_t block);
  void AddRead(int question, char letter);
  // Sorted, each once.
  void Finish();
};

// The context of the items of one section.
class Script {
 public:
  // Writes the report.
  Script(const persons::ResultRecord& result, bool male, char letter);
  // Walks the items: every choice is taken both ways along `path`.
  Script(Survey& survey, char letter, std::vector<bool>& path);

  long double Mean(const Value& value);
  void Write(long double value, const Rule& rule);
  void Block(std::int16_t block);
  void EndParagraph();
  // Every decision of a conditional item.
  bool When(bool condition);
  bool Male() { return When(male_); }

  void Run(const Item& item);

  char Letter() const { return letter_; }
  std::size_t Decisions() const { return decision_; }
  std::int16_t Score40() const { return score40_; }
  long double v = 0;  // the value of the last item marked V(…)

 private:
  const persons::ResultRecord* result_ = nullptr;
  bool male_ = false;
  char letter_;
  std::int16_t score40_ = 20;
  Survey* survey_ = nullptr;
  std::vector<bool>* path_ = nullptr;
  std::size_t decision_ = 0;
};

// The items of one section in order.
void RunItems(std::span<const Item> items, const persons::ResultRecord& result, bool male, char letter);
void SurveyItems(std::span<const Item> items, char letter, Survey& survey);
void SurveyRule(const Rule& rule, Survey& survey);

}  // namespace zor::evaluation::script
