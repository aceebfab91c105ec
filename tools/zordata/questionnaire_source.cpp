#include "tools/zordata/questionnaire_source.h"

#include <charconv>
#include <iostream>
#include <map>
#include <set>

#include "analyse/testrun/key_stream.h"
#include "analyse/testrun/wrap_text.h"
#include "tools/zordata/command.h"

namespace zor::zordata {

using testrun::AnswerSetRecord;
using testrun::QuestionRecord;

namespace {

// Answer bytes are 202 + value; values above 53 would wrap round into the
// bytes that mean "not answered" ("X") and "not asked" ("-").
constexpr long kLowestValue = 0;
constexpr long kHighestValue = 53;

// Where the parts of a record stand in the source, for checks after the first pass.
struct RecordLines {
  int record = 0;
  int set = 0;
  int first = 0;
  bool firstGiven = false;
  bool countGiven = false;
};

std::optional<std::string> ReadCp437Text(const YAML::Node& node, std::string_view what,
                                         std::size_t capacity, Diagnostics& diag) {
  auto utf8 = ReadString(node, what, diag);
  if (!utf8) return std::nullopt;
  auto cp = ToCp437(*utf8, LineOf(node), diag);
  if (!cp) return std::nullopt;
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
    if (w != 0) {
      diag.Error(line, "Skala " + letter + " ist doppelt angegeben");
      return;
    }
    w = static_cast<std::int8_t>(weight);
  };
  if (node.IsMap()) {
    for (const auto& entry : node) {
      const std::string letter = entry.first.IsScalar() ? entry.first.Scalar() : std::string();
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
    if (auto id = ReadInteger(node["id"], 1, testrun::kAnswerSetSlots, "Antwortsatz-Nummer", diag)) {
      set.id = static_cast<std::int16_t>(*id);
    }
  } else {
    diag.Error(LineOf(node), "der Antwortsatz hat keine Nummer (id:)");
  }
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
    diag.Error(LineOf(answers ? answers : node),
               "answers: eine Liste von Antworten wie \"- 4: trifft völlig zu\" erwartet");
    return;
  }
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
      ++i;
      continue;
    }
    const auto entry = *answer.begin();
    if (auto value = ReadInteger(entry.first, kLowestValue, kHighestValue, "Antwortwert", diag)) {
      set.value[i] = static_cast<std::int16_t>(*value);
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
  const testrun::WrappedText wrapped = testrun::WrapText(text);
  if (!wrapped.fits) {
    diag.Error(line, std::string("der Fragetext") + whose +
                         " lässt sich nicht in drei Bildschirmzeilen umbrechen (in je 76 Zeichen"
                         " muss ein Leerzeichen stehen)");
  }
}

void ReadQuestion(const YAML::Node& node, QuestionRecord& rec, RecordLines& lines, Diagnostics& diag) {
  CheckKeys(node, {"nr", "set", "text", "men", "women", "scales", "condition", "condition_byte"}, diag);
  rec.kind = 0;
  if (auto nr = ReadInteger(node["nr"], 1, testrun::kMaxQuestionNumber, "Fragenummer", diag)) {
    rec.number = static_cast<std::int16_t>(*nr);
  }
  if (node["set"]) {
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
    if (auto kind = ReadInteger(node["kind"], 1, 255, "Satzart", diag)) rec.kind = static_cast<std::uint8_t>(*kind);
  }
}

// What a heading says by default: the next question and the questions up to the next heading.
void TopicDefaults(const std::vector<QuestionRecord>& records, std::size_t at, std::int16_t& first,
                   std::int16_t& count) {
  first = 0;
  count = 0;
  for (std::size_t k = at + 1; k < records.size() && records[k].IsQuestion(); ++k) {
    if (count == 0) first = records[k].number;
    ++count;
  }
}

}  // namespace

bool ReadTestSource(const std::string& path, TestSource& test, Diagnostics& diag) {
  test = TestSource{};
  YamlSource source;
  if (!LoadYamlSource(path, source, diag)) return false;
  const YAML::Node& root = source.root;
  if (!root.IsMap()) {
    diag.Error(1, "die Datei braucht code:, answer_sets: und questions:");
    return false;
  }
  CheckKeys(root, {"code", "answer_sets", "questions"}, diag);

  if (auto code = root["code"] ? ReadString(root["code"], "Testkürzel", diag) : std::nullopt) {
    bool plain = !code->empty() && code->size() <= 8;
    for (char c : *code) plain = plain && ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    if (!plain) {
      diag.Error(LineOf(root["code"]), "Testkürzel \"" + *code + "\": 1 bis 8 Großbuchstaben oder Ziffern");
    } else {
      test.code = *code;
      if (testrun::TestNumberOfCode(*code) == 0) {
        diag.Warning(LineOf(root["code"]), "das Programm kennt keinen Test " + *code);
      }
    }
  } else if (!root["code"]) {
    diag.Error(1, "das Testkürzel fehlt (code:)");
  }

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
      test.records.push_back(std::move(rec));
      where.push_back(lines);
    }
  }

  // Cross-checks once every record is known.
  std::map<int, int> numberLines;
  std::set<int> usedSets;
  for (std::size_t i = 0; i < test.records.size(); ++i) {
    const QuestionRecord& rec = test.records[i];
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
  for (std::size_t i = 0; i < test.records.size(); ++i) {
    QuestionRecord& rec = test.records[i];
    if (rec.IsQuestion()) continue;
    std::int16_t first = 0;
    std::int16_t count = 0;
    TopicDefaults(test.records, i, first, count);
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
  if (const int n = testrun::TestNumberOfCode(test.code)) {
    const int expected = testrun::TestTable[static_cast<std::size_t>(n)].questionCount;
    if (static_cast<int>(numberLines.size()) != expected) {
      diag.Warning(list ? LineOf(list) : 1, "das Programm rechnet bei " + test.code + " mit " +
                                                std::to_string(expected) + " Fragen, die Quelle hat " +
                                                std::to_string(numberLines.size()));
    }
  }
  return diag.Errors() == 0;
}

namespace {

std::string ScalesText(const QuestionRecord& rec) {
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
    if (out.size() > 1) out += ", ";
    out += std::string(1, static_cast<char>('A' + i)) + ": " + std::to_string(w);
  }
  return out + "}";
}

}  // namespace

std::string WriteTestSource(const TestSource& test, const std::string& comment) {
  std::string out;
  if (!comment.empty()) out += "# " + comment + "\n";
  out += "code: " + test.code + "\n\nanswer_sets:\n";
  for (const AnswerSetRecord& set : test.answerSets) {
    out += "  - id: " + std::to_string(set.id) + "\n";
    out += "    maximum: " + std::to_string(set.maximum) + "\n";
    if (!set.caption.empty()) out += "    caption: " + Quoted(FromCp437(set.caption)) + "\n";
    out += "    answers:\n";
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
    if (rec.ConditionScale >= 'A' && rec.ConditionScale <= 'Z') {
      out += ", condition: " + std::string(1, static_cast<char>(rec.ConditionScale));
    } else if (rec.ConditionScale != 0) {
      out += ", condition_byte: " + std::to_string(rec.ConditionScale);
    }
    if (rec.textMale == rec.textFemale) {
      out += ", text: " + Quoted(FromCp437(rec.textMale));
    } else {
      out += ", men: " + Quoted(FromCp437(rec.textMale)) + ", women: " + Quoted(FromCp437(rec.textFemale));
    }
    out += "}\n";
  }
  return out;
}

void EncodeTestFiles(const TestSource& test, std::string& questionFile, std::string& answerFile) {
  const auto stream = testrun::KeyStreamForSeed(testrun::ScrambleSeed());
  questionFile.clear();
  answerFile.clear();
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
    if (set.count < 1 || set.count > testrun::kMaxAnswers) {
      out.errors.push_back(where + ": Anzahl der Antworten " + std::to_string(set.count) +
                           " liegt nicht zwischen 1 und 7");
      continue;
    }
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

int CompileTest(const std::string& sourcePath, const std::string& outDir, bool strict, std::ostream& err) {
  Diagnostics diag(sourcePath, err);
  TestSource test;
  if (!SourceAccepted(ReadTestSource(sourcePath, test, diag), diag, strict, err)) return 1;
  std::string f;
  std::string a;
  EncodeTestFiles(test, f, a);
  const std::string stem = outDir + "/" + test.code;
  if (WriteOutput(stem + ".F", f, err) != 0) return 1;
  return WriteOutput(stem + ".A", a, err);
}

int DecompileTest(const std::string& dir, const std::string& code, const std::string& outPath, std::ostream& err) {
  const std::string stem = dir + "/" + code;
  std::string f;
  std::string a;
  if (!ReadInput(stem + ".F", f, err) || !ReadInput(stem + ".A", a, err)) return 1;
  const TestDecodeResult decoded = DecodeTestFiles(code, f, a);
  for (const std::string& e : decoded.errors) err << dir << "/" << e << '\n';
  if (!decoded.errors.empty()) return 1;
  for (const std::string& n : decoded.notes) err << dir << "/" << n << " (Hinweis)\n";
  const std::string yaml =
      WriteTestSource(decoded.test, "Test " + code + ", zurückübersetzt aus " + code + ".F und " + code + ".A");
  return WriteOutput(outPath, yaml, err);
}

namespace {

int RunQuestionnaireCommand(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  bool strict = false;
  std::erase_if(args, [&](const std::string& a) { return a == "--strict" && (strict = true); });
  if (args.size() == 3 && args[0] == "compile") return CompileTest(args[1], args[2], strict, std::cerr);
  if (args.size() == 4 && args[0] == "decompile") return DecompileTest(args[1], args[2], args[3], std::cerr);
  std::cerr << "Aufruf: zordata test compile [--strict] <quelle.yaml> <zielordner>\n"
               "        zordata test decompile <ordner> <KÜRZEL> <ziel.yaml>\n";
  return 2;
}

const bool registered = RegisterCommand(
    {"test",
     "test compile [--strict] <quelle.yaml> <zielordner>   → KÜRZEL.F, KÜRZEL.A\n"
     "test decompile <ordner> <KÜRZEL> <ziel.yaml>",
     &RunQuestionnaireCommand});

}  // namespace
}  // namespace zor::zordata
