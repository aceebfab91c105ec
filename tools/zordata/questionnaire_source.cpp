/*
 * Turns the YAML source of a test into a TestSource and reports mistakes with their lines. A first
 * pass reads the answer sets and then the questions and topic headings, checking each entry by
 * itself and remembering where it stands. Checks across entries follow, because duplicates,
 * references to sets and the defaults of headings can only be settled when the whole list is
 * known. Reading goes on after most errors so that one run shows as many as possible; the test may
 * therefore be partly filled when the result is false.
 */
#include "tools/zordata/questionnaire_source.h"

#include <charconv>
#include <map>
#include <set>

#include "analyse/testrun/wrap_text.h"

namespace zor::zordata {

using testrun::AnswerSetRecord;
using testrun::QuestionRecord;

namespace {

// Answer bytes are 202 + value; values above 53 would wrap round into the
// bytes that mean "not answered" ("X") and "not asked" ("-").
constexpr long kLowestValue = 0;
// 202 + 53 = 255 is the last sum that fits into a byte; 54 would already give 256, which wraps to
// 0.
constexpr long kHighestValue = 53;

// Where the parts of a record stand in the source, for checks after the first pass.
struct RecordLines {
  // Line numbers for messages; 0 stands for a key that the entry does not have.
  int record = 0;
  int set = 0;
  int first = 0;
  // True as soon as the key is present, even if its value was refused, so that a default never
  // replaces something the source tried to say.
  bool firstGiven = false;
  bool countGiven = false;
};

std::optional<std::string> ReadCp437Text(const YAML::Node& node, std::string_view what,
                                         std::size_t capacity, Diagnostics& diag) {
  auto utf8 = ReadString(node, what, diag);
  if (!utf8) return std::nullopt;
  auto cp = ToCp437(*utf8, LineOf(node), diag);
  if (!cp) return std::nullopt;
  // Measured after the conversion, because the record stores CP437: an \"ü\" takes two bytes in
  // UTF-8 but only one here. A text that is too long is refused, not cut.
  if (cp->size() > capacity) {
    diag.Error(LineOf(node), std::string(what) + " hat " + std::to_string(cp->size()) +
                                 " Zeichen, erlaubt sind höchstens " + std::to_string(capacity));
    return std::nullopt;
  }
  return cp;
}

bool IsScaleLetter(const std::string& s) { return s.size() == 1 && s[0] >= 'A' && s[0] <= 'Z'; }

// "A -V +S" or a map {A: 1, V: -1}: the weight of each scale letter.
void ReadScales(const YAML::Node& node, QuestionRecord& rec, Diagnostics& diag) {
  const int line = LineOf(node);
  // Both notations end here, so they share the same checks. The letter must be tested first, since
  // it becomes the array index: A is 0, V is 21.
  auto setWeight = [&](const std::string& letter, long weight) {
    if (!IsScaleLetter(letter)) {
      diag.Error(line, "Skala \"" + letter + "\": erlaubt sind die Buchstaben A bis Z");
      return;
    }
    if (weight == 0) {
      diag.Error(line, "Skala " + letter + ": ein Gewicht 0 zählt nicht, den Buchstaben weglassen");
      return;
    }
    auto& w = rec.Weight[static_cast<std::size_t>(letter[0] - 'A')];
    // A weight other than 0 means the letter was already set. This works only because a given
    // weight of 0 has been refused above.
    if (w != 0) {
      diag.Error(line, "Skala " + letter + " ist doppelt angegeben");
      return;
    }
    w = static_cast<std::int8_t>(weight);
  };
  if (node.IsMap()) {
    for (const auto& entry : node) {
      // A key that is no scalar becomes an empty string, which setWeight then refuses as a letter.
      const std::string letter = entry.first.IsScalar() ? entry.first.Scalar() : std::string();
      // The limits are those of the int8_t the weight is stored in, so the cast in setWeight loses
      // nothing.
      if (auto weight = ReadInteger(entry.second, -128, 127, "Gewicht von " + letter, diag)) {
        setWeight(letter, *weight);
      }
    }
    return;
  }
  if (!node.IsScalar()) {
    diag.Error(line, "Skalen als Text wie \"A -V\" oder als Zuordnung wie {A: 1, V: -1} angeben");
    return;
  }
  const std::string& text = node.Scalar();
  // Spaces and commas both separate, in any number. \"A -V, +S\" gives A = 1, V = -1 and S = 1;
  // larger weights need the map form.
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ' || text[i] == ',') {
      ++i;
      continue;
    }
    std::size_t end = text.find_first_of(" ,", i);
    if (end == std::string::npos) end = text.size();
    std::string token = text.substr(i, end - i);
    i = end;
    long weight = 1;
    // The token has at least one character, because i stood on a non-separator. A lone sign
    // becomes empty after the erase and fails the letter check.
    if (token[0] == '-' || token[0] == '+') {
      weight = token[0] == '-' ? -1 : 1;
      token.erase(0, 1);
    }
    setWeight(token, weight);
  }
}

void ReadAnswerSet(const YAML::Node& node, AnswerSetRecord& set, Diagnostics& diag) {
  if (!node.IsMap()) {
    diag.Error(LineOf(node), "ein Antwortsatz braucht id, maximum und answers");
    return;
  }
  CheckKeys(node, {"id", "maximum", "caption", "answers"}, diag);
  if (node["id"]) {
    // The id stays 0 if it is missing or refused, and ReadTestSource leaves such a set out of its
    // duplicate check.
    if (auto id = ReadInteger(node["id"], 1, testrun::kAnswerSetSlots, "Antwortsatz-Nummer", diag)) {
      set.id = static_cast<std::int16_t>(*id);
    }
  } else {
    diag.Error(LineOf(node), "der Antwortsatz hat keine Nummer (id:)");
  }
  // Read before the answers, whose values are compared with it further down.
  if (node["maximum"]) {
    if (auto max = ReadInteger(node["maximum"], kLowestValue, kHighestValue, "Höchstwert", diag)) {
      set.maximum = static_cast<std::int16_t>(*max);
    }
  } else {
    diag.Error(LineOf(node), "der Antwortsatz hat keinen Höchstwert (maximum:)");
  }
  if (node["caption"]) {
    if (auto caption = ReadCp437Text(node["caption"], "die Überschrift", testrun::kCaptionCapacity, diag)) {
      set.caption = *caption;
    }
  }
  const YAML::Node answers = node["answers"];
  if (!answers || !answers.IsSequence()) {
    // A missing list has no line of its own, so the message then points at the answer set.
    diag.Error(LineOf(answers ? answers : node),
               "answers: eine Liste von Antworten wie \"- 4: trifft völlig zu\" erwartet");
    return;
  }
  // Also keeps i below within the arrays, which have kMaxAnswers slots.
  if (answers.size() < 1 || answers.size() > testrun::kMaxAnswers) {
    diag.Error(LineOf(answers), "ein Antwortsatz hat 1 bis 7 Antworten, hier sind es " +
                                    std::to_string(answers.size()));
    return;
  }
  set.count = static_cast<std::int16_t>(answers.size());
  std::size_t i = 0;
  for (const YAML::Node& answer : answers) {
    if (!answer.IsMap() || answer.size() != 1) {
      diag.Error(LineOf(answer), "eine Antwort als \"- Wert: Text\" angeben, etwa \"- 4: trifft völlig zu\"");
      // A faulty answer still uses up its slot, so the others keep their place in the list.
      ++i;
      continue;
    }
    const auto entry = *answer.begin();
    if (auto value = ReadInteger(entry.first, kLowestValue, kHighestValue, "Antwortwert", diag)) {
      set.value[i] = static_cast<std::int16_t>(*value);
      // Only a warning: with a maximum of 4, an answer worth 5 is stored as given.
      if (*value > set.maximum) {
        diag.Warning(LineOf(entry.first), "der Wert " + std::to_string(*value) +
                                              " liegt über dem Höchstwert des Satzes");
      }
    }
    if (auto text = ReadCp437Text(entry.second, "die Antwort", testrun::kAnswerTextCapacity, diag)) {
      set.text[i] = *text;
    }
    ++i;
  }
}

void CheckQuestionText(const std::string& text, int line, const char* whose, Diagnostics& diag) {
  if (text.empty()) {
    diag.Error(line, std::string("der Fragetext") + whose + " ist leer");
    return;
  }
  // Fitting into the record is not enough: a text within the capacity can still lack a space where
  // a line has to break.
  const testrun::WrappedText wrapped = testrun::WrapText(text);
  if (!wrapped.fits) {
    diag.Error(line, std::string("der Fragetext") + whose +
                         " läßt sich nicht in drei Bildschirmzeilen umbrechen (in je 76 Zeichen"
                         " muss ein Leerzeichen stehen)");
  }
}

void ReadQuestion(const YAML::Node& node, QuestionRecord& rec, RecordLines& lines, Diagnostics& diag) {
  CheckKeys(node, {"nr", "set", "text", "men", "women", "scales", "condition", "condition_byte"}, diag);
  // Kind 0 marks a question; headings get 1 or more in ReadTopic.
  rec.kind = 0;
  // A refused number leaves 0, which the cross-checks skip, so it causes no further messages about
  // duplicates there.
  if (auto nr = ReadInteger(node["nr"], 1, testrun::kMaxQuestionNumber, "Fragenummer", diag)) {
    rec.number = static_cast<std::int16_t>(*nr);
  }
  if (node["set"]) {
    // Kept for the later check whether the set exists, which can then name this line instead of
    // the start of the question.
    lines.set = LineOf(node["set"]);
    if (auto set = ReadInteger(node["set"], 1, testrun::kAnswerSetSlots, "Antwortsatz", diag)) {
      rec.AnswerSetId = static_cast<std::int16_t>(*set);
    }
  } else {
    diag.Error(LineOf(node), "die Frage nennt keinen Antwortsatz (set:)");
  }
  const bool both = node["text"] && (node["men"] || node["women"]);
  if (both) {
    diag.Error(LineOf(node), "entweder text: für beide oder men: und women: angeben, nicht beides");
  } else if (node["text"]) {
    if (auto text = ReadCp437Text(node["text"], "der Fragetext", testrun::kQuestionTextCapacity, diag)) {
      // The record always has two texts; a shared one is stored twice, and the writer recognises
      // it by their being equal.
      rec.textMale = rec.textFemale = *text;
      CheckQuestionText(*text, LineOf(node["text"]), "", diag);
    }
  } else if (node["men"] && node["women"]) {
    if (auto text = ReadCp437Text(node["men"], "der Fragetext für Männer", testrun::kQuestionTextCapacity, diag)) {
      rec.textMale = *text;
      CheckQuestionText(*text, LineOf(node["men"]), " für Männer", diag);
    }
    if (auto text = ReadCp437Text(node["women"], "der Fragetext für Frauen", testrun::kQuestionTextCapacity, diag)) {
      rec.textFemale = *text;
      CheckQuestionText(*text, LineOf(node["women"]), " für Frauen", diag);
    }
  } else {
    diag.Error(LineOf(node), "die Frage braucht text: (oder men: und women:)");
  }
  if (node["scales"]) ReadScales(node["scales"], rec, diag);
  // Both keys fill the same byte of the record, so only one may be given. With neither,
  // ConditionScale keeps its initial value.
  if (node["condition"] && node["condition_byte"]) {
    diag.Error(LineOf(node), "condition: und condition_byte: schließen sich aus");
  } else if (node["condition"]) {
    auto letter = ReadString(node["condition"], "Bedingung", diag);
    if (letter && IsScaleLetter(*letter)) {
      rec.ConditionScale = static_cast<std::uint8_t>((*letter)[0]);
    } else if (letter) {
      diag.Error(LineOf(node["condition"]), "Bedingung \"" + *letter + "\": erlaubt sind die Buchstaben A bis Z");
    }
  } else if (node["condition_byte"]) {
    // Any byte that is not a letter means "always asked"; kept for exact round trips.
    if (auto b = ReadInteger(node["condition_byte"], 0, 255, "Bedingungsbyte", diag)) {
      rec.ConditionScale = static_cast<std::uint8_t>(*b);
    }
  }
}

void ReadTopic(const YAML::Node& node, QuestionRecord& rec, RecordLines& lines, Diagnostics& diag) {
  CheckKeys(node, {"topic", "first", "count", "kind"}, diag);
  // The usual kind of a heading; `kind:` may replace it below.
  rec.kind = 1;
  if (auto topic = ReadCp437Text(node["topic"], "die Themenüberschrift", testrun::kTopicCapacity, diag)) {
    rec.topic = *topic;
  }
  if (node["first"]) {
    lines.firstGiven = true;
    lines.first = LineOf(node["first"]);
    if (auto first = ReadInteger(node["first"], 1, testrun::kMaxQuestionNumber, "erste Frage", diag)) {
      rec.firstQuestion = static_cast<std::int16_t>(*first);
    }
  }
  if (node["count"]) {
    lines.countGiven = true;
    if (auto count = ReadInteger(node["count"], 0, 32767, "Anzahl der Fragen", diag)) {
      rec.count = static_cast<std::int16_t>(*count);
    }
  }
  if (node["kind"]) {
    // 0 is excluded because it would turn the heading into a question.
    if (auto kind = ReadInteger(node["kind"], 1, 255, "Satzart", diag)) rec.kind = static_cast<std::uint8_t>(*kind);
  }
}

}  // namespace

// What a heading says by default: the next question and the questions up to the next heading.
void TopicDefaults(const std::vector<QuestionRecord>& records, std::size_t at, std::int16_t& first,
                   std::int16_t& count) {
  first = 0;
  count = 0;
  // Counts records, not numbers: a heading followed by questions 5, 6 and 9 and another heading
  // gives first 5 and count 3. If no question follows directly, both stay 0.
  for (std::size_t k = at + 1; k < records.size() && records[k].IsQuestion(); ++k) {
    if (count == 0) first = records[k].number;
    ++count;
  }
}

bool ReadTestSource(const std::string& path, TestSource& test, Diagnostics& diag) {
  test = TestSource{};
  YamlSource source;
  // Without a loaded file and a map at its root there is nothing to examine, so only these two
  // cases return early.
  if (!LoadYamlSource(path, source, diag)) return false;
  const YAML::Node& root = source.root;
  if (!root.IsMap()) {
    diag.Error(1, "die Datei braucht code:, answer_sets: und questions:");
    return false;
  }
  CheckKeys(root, {"code", "answer_sets", "questions"}, diag);

  // ReadString is called only if the key exists; a missing code gets its own message below, and
  // one that cannot be read gets no second message here.
  if (auto code = root["code"] ? ReadString(root["code"], "Testkürzel", diag) : std::nullopt) {
    bool plain = !code->empty() && code->size() <= 8;
    for (char c : *code) plain = plain && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    if (!plain) {
      diag.Error(LineOf(root["code"]), "Testkürzel \"" + *code + "\": 1 bis 8 Großbuchstaben oder Ziffern");
    } else {
      test.code = *code;
      // An unknown code is only warned about, and the comparison of question counts at the end is
      // then skipped.
      if (testrun::TestNumberOfCode(*code) == 0) {
        diag.Warning(LineOf(root["code"]), "das Programm kennt keinen Test " + *code);
      }
    }
  } else if (!root["code"]) {
    diag.Error(1, "das Testkürzel fehlt (code:)");
  }

  // Answer set id to the line of its first definition. emplace keeps the first entry, so a
  // duplicate's message can name it.
  std::map<int, int> setLines;
  const YAML::Node sets = root["answer_sets"];
  if (!sets || !sets.IsSequence() || sets.size() == 0) {
    diag.Error(sets ? LineOf(sets) : 1, "answer_sets: eine Liste von Antwortsätzen erwartet");
  } else {
    for (const YAML::Node& node : sets) {
      AnswerSetRecord set;
      ReadAnswerSet(node, set, diag);
      if (set.id != 0) {
        const auto [it, fresh] = setLines.emplace(set.id, LineOf(node));
        if (!fresh) {
          diag.Error(LineOf(node), "Antwortsatz " + std::to_string(set.id) +
                                       " ist doppelt (zuerst in Zeile " + std::to_string(it->second) + ")");
        }
      }
      test.answerSets.push_back(std::move(set));
    }
  }

  std::vector<RecordLines> where;
  const YAML::Node list = root["questions"];
  if (!list || !list.IsSequence() || list.size() == 0) {
    diag.Error(list ? LineOf(list) : 1, "questions: eine Liste von Fragen und Themen erwartet");
  } else {
    for (const YAML::Node& node : list) {
      QuestionRecord rec;
      RecordLines lines;
      lines.record = LineOf(node);
      if (!node.IsMap()) {
        diag.Error(lines.record, "ein Eintrag ist eine Frage (nr:) oder ein Thema (topic:)");
      } else if (node["topic"]) {
        ReadTopic(node, rec, lines, diag);
      } else if (node["nr"]) {
        ReadQuestion(node, rec, lines, diag);
      } else {
        diag.Error(lines.record, "ein Eintrag ist eine Frage (nr:) oder ein Thema (topic:)");
      }
      // Faulty entries are pushed too: records and where must have the same length, because the
      // checks below use one index for both.
      test.records.push_back(std::move(rec));
      where.push_back(lines);
    }
  }

  // Cross-checks once every record is known.
  std::map<int, int> numberLines;
  // The sets that numbered questions refer to, for the warning about unused ones.
  std::set<int> usedSets;
  for (std::size_t i = 0; i < test.records.size(); ++i) {
    const QuestionRecord& rec = test.records[i];
    // Headings have no number of their own, and 0 means that none could be read.
    if (!rec.IsQuestion() || rec.number == 0) continue;
    const auto [it, fresh] = numberLines.emplace(rec.number, where[i].record);
    if (!fresh) {
      diag.Error(where[i].record, "Frage " + std::to_string(rec.number) +
                                      " ist doppelt (zuerst in Zeile " + std::to_string(it->second) + ")");
    }
    if (rec.AnswerSetId != 0) {
      usedSets.insert(rec.AnswerSetId);
      if (!setLines.count(rec.AnswerSetId)) {
        diag.Error(where[i].set, "Antwortsatz " + std::to_string(rec.AnswerSetId) + " ist nicht definiert");
      }
    }
  }
  // Needs a loop of its own after the previous one: a heading's `first:` may name a question
  // anywhere in the list, so numberLines must be complete.
  for (std::size_t i = 0; i < test.records.size(); ++i) {
    QuestionRecord& rec = test.records[i];
    if (rec.IsQuestion()) continue;
    std::int16_t first = 0;
    std::int16_t count = 0;
    TopicDefaults(test.records, i, first, count);
    // Filled in only where the key is absent. Before questions 5 to 7, a heading that gives just
    // `count: 2` gets first 5 and keeps its 2.
    if (!where[i].firstGiven) rec.firstQuestion = first;
    if (!where[i].countGiven) rec.count = count;
    if (rec.firstQuestion == 0) {
      diag.Error(where[i].record, "auf das Thema folgt keine Frage; die erste Frage mit first: angeben");
    } else if (!numberLines.count(rec.firstQuestion)) {
      diag.Error(where[i].firstGiven ? where[i].first : where[i].record,
                 "die erste Frage des Themas, Nummer " + std::to_string(rec.firstQuestion) +
                     ", gibt es nicht");
    }
  }
  for (const auto& [id, line] : setLines) {
    if (!usedSets.count(id)) diag.Warning(line, "Antwortsatz " + std::to_string(id) + " wird von keiner Frage benutzt");
  }
  // 0 means the code is unknown and there is no count to compare with. numberLines holds distinct
  // numbers, so duplicates and questions without a readable number do not count.
  if (const int n = testrun::TestNumberOfCode(test.code)) {
    const int expected = testrun::TestTable[static_cast<std::size_t>(n)].questionCount;
    if (static_cast<int>(numberLines.size()) != expected) {
      diag.Warning(list ? LineOf(list) : 1, "das Programm rechnet bei " + test.code + " mit " +
                                                std::to_string(expected) + " Fragen, die Quelle hat " +
                                                std::to_string(numberLines.size()));
    }
  }
  // Rests on the error count of diag, not on this call alone: errors already reported there before
  // the call also make it false.
  return diag.Errors() == 0;
}

}  // namespace zor::zordata
