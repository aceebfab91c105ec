#include "tools/zordata/results_export.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <set>
#include <string_view>

#include "analyse/common/dates.h"
#include "analyse/evaluation/sub_areas.h"
#include "analyse/persons/record_stream.h"
#include "analyse/testrun/questionnaire_files.h"
#include "platform/cp437.h"
#include "platform/error_text.h"
#include "platform/files.h"
#include "tools/zordata/command.h"

namespace zor::zordata {

namespace {

using persons::PersonRecord;
using persons::ResultRecord;
using namespace zor::literals;

std::string Utf8(std::string_view cp437) { return platform::Cp437ToUtf8(cp437); }

std::string TwoDigits(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

// ISO 8601 local time of a packed DOS date and time; "" for none.
std::string IsoDateTime(std::uint32_t t) {
  if (t == 0) return {};
  return std::to_string(common::PackedYear(t)) + "-" + TwoDigits(common::PackedMonth(t)) + "-" +
         TwoDigits(common::PackedDay(t)) + "T" + TwoDigits(common::PackedHour(t)) + ":" +
         TwoDigits(common::PackedMinute(t)) + ":" + TwoDigits(common::PackedSecond(t));
}

std::string IsoDate(const PersonRecord& p) {
  if (p.BirthYear <= 0 || p.BirthMonth < 1 || p.BirthMonth > 12 || p.BirthDay < 1 || p.BirthDay > 31) return {};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", p.BirthYear, p.BirthMonth, p.BirthDay);
  return text;
}

void Row(std::string& csv, const std::vector<std::string>& fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) csv += ',';
    csv += CsvField(fields[i]);
  }
  csv += "\r\n";
}

}  // namespace

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

ExportResult ResultsCsv(const std::vector<PersonRecord>& persons, const std::vector<ResultRecord>& runs,
                        const ExportOptions& options) {
  ExportResult result;
  std::map<std::int32_t, const PersonRecord*> byId;
  for (const PersonRecord& p : persons) byId.emplace(p.PersonId, &p);  // the first of an identifier
  std::vector<const ResultRecord*> chosen;
  std::set<int> tests;
  for (const ResultRecord& run : runs) {
    if (!run.Password.empty()) {
      if (!options.protectedRuns) {
        ++result.protectedLeftOut;
        continue;
      }
      ++result.protectedIncluded;
    }
    chosen.push_back(&run);
    if (testrun::FindTest(run.TestNo) != nullptr) tests.insert(run.TestNo);
  }
  // Columns for the tests that the file holds, in the order of the test table.
  std::vector<std::string> header = {"Name", "Vorname", "Geburtsdatum", "Geschlecht", "Test",
                                     "Beginn", "Ende", "Abgeschlossen"};
  for (const int t : tests) {
    const std::string code(testrun::FindTest(t)->code);
    for (const evaluation::SubArea& area : evaluation::SubAreasOf(code)) {
      const std::string name = code + " " + Utf8(area.name.Trimmed());
      for (const char* what : {" Score", " MaxScore", " Punkte"}) header.push_back(name + what);
    }
  }
  if (options.answers)
    for (const int t : tests) {
      const testrun::TestInfo* info = testrun::FindTest(t);
      for (int q = 1; q <= info->questionCount; ++q)
        header.push_back(std::string(info->code) + " Frage " + std::to_string(q));
    }
  Row(result.csv, header);

  for (const ResultRecord* run : chosen) {
    const auto person = byId.find(run->PersonId);
    const PersonRecord* p = person == byId.end() ? nullptr : person->second;
    const testrun::TestInfo* info = testrun::FindTest(run->TestNo);
    std::vector<std::string> row = {
        p ? Utf8(p->Name) : "",
        p ? Utf8(p->Vorname) : "",
        p ? IsoDate(*p) : "",
        p ? (p->Male ? "m" : "w") : "",
        info ? std::string(info->code) : "?" + std::to_string(run->TestNo),
        IsoDateTime(run->StartTime),
        run->Completed ? IsoDateTime(run->EndTime) : "",
        run->Completed ? "ja" : "nein"};
    for (const int t : tests) {
      const std::string code(testrun::FindTest(t)->code);
      for (const evaluation::SubArea& area : evaluation::SubAreasOf(code)) {
        if (t != run->TestNo) {
          row.insert(row.end(), 3, "");
          continue;
        }
        const std::size_t i = persons::ScaleIndex(area.letter);
        const std::int16_t score = run->Score[i], maximum = run->MaxScore[i];
        row.push_back(std::to_string(score));
        row.push_back(std::to_string(maximum));
        row.push_back(std::to_string(evaluation::WholePointsOf100(score, maximum)));
      }
    }
    if (options.answers)
      for (const int t : tests) {
        const int count = testrun::FindTest(t)->questionCount;
        for (int q = 1; q <= count; ++q) {
          const auto state = static_cast<std::uint8_t>(run->Answers[static_cast<std::size_t>(q - 1)]);
          row.push_back(t == run->TestNo && persons::IsAnswered(state) ? std::to_string(persons::AnswerValue(state)) : "");
        }
      }
    Row(result.csv, row);
    ++result.rows;
  }
  return result;
}

namespace {

constexpr std::string_view kUsage = "results [--answers] [--all] <ordner> <ziel.csv>";

template <typename Record>
bool ReadRecords(std::string_view name, std::size_t size, bool (*read)(std::string_view, Record&),
                 std::vector<Record>& out, int& error) {
  persons::RecordStream stream;
  if (!stream.Open(name, size)) {
    error = stream.OpenError();
    return false;
  }
  std::string_view bytes;
  while (stream.Next(bytes)) {
    Record r;
    if (read(bytes, r)) out.push_back(std::move(r));
  }
  error = stream.Failed() ? EIO : 0;
  return !stream.Failed();
}

int RunResults(int argc, char** argv) {
  ExportOptions options;
  std::vector<std::string> paths;
  for (int i = 1; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--answers") options.answers = true;
    else if (a == "--all") options.protectedRuns = true;
    else if (a.starts_with("-")) paths.assign(3, "");  // an unknown switch: the usage
    else paths.emplace_back(a);
  }
  if (paths.size() != 2) {
    std::cerr << "Aufruf: zordata " << kUsage << '\n';
    return 2;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path out = fs::absolute(paths[1], ec);
  const fs::path folder = paths[0];
  const fs::path here = fs::current_path(ec);
  fs::current_path(folder, ec);
  if (ec) {
    std::cerr << "zordata: " << paths[0] << ": " << Utf8(platform::GermanErrorText(ec.value())) << '\n';
    return 1;
  }
  std::vector<PersonRecord> persons;
  std::vector<ResultRecord> runs;
  int error = 0;
  if (!ReadRecords<ResultRecord>(persons::kResultsFileName, persons::kResultRecordSize, &persons::ReadResultRecord,
                                 runs, error)) {
    std::cerr << "zordata: " << (folder / "RESULTS.DAT").string() << ": "
              << (error == ENOENT ? std::string("In diesem Ordner gibt es keine Testergebnisse.")
                                  : Utf8(platform::GermanErrorText(error)))
              << '\n';
    fs::current_path(here, ec);
    return 1;
  }
  if (!ReadRecords<PersonRecord>(persons::kPersonFileName, persons::kPersonRecordSize, &persons::ReadPersonRecord,
                                 persons, error))
    std::cerr << "zordata: Warnung: " << (folder / "PROBAND.DAT").string()
              << " ist nicht zu lesen; die Namen bleiben leer.\n";
  fs::current_path(here, ec);

  const ExportResult result = ResultsCsv(persons, runs, options);
  platform::OutputFile file;
  platform::FileResult r = file.OpenUserPath(platform::Utf8ToCp437(out.string()), platform::OutputMode::kTruncate);
  if (r) r = file.Write(result.csv);
  if (r) r = file.Sync();
  if (const platform::FileResult closed = file.Close(); r) r = closed;
  if (!r) {
    std::cerr << "zordata: " << paths[1] << ": " << Utf8(platform::GermanErrorText(r.error)) << '\n';
    if (r.error != EEXIST && r.error != ELOOP && r.error != EISDIR && r.error != EINVAL) fs::remove(out, ec);
    return 1;
  }
  if (result.protectedLeftOut > 0)
    std::cerr << "zordata: " << result.protectedLeftOut
              << Utf8(" Durchführung(en) mit Paßwort nicht ausgegeben (mit --all aufnehmen)."_cp) << '\n';
  if (result.protectedIncluded > 0)
    std::cerr << "zordata: Warnung: " << result.protectedIncluded
              << Utf8(" Durchführung(en) mit Paßwort ausgegeben; die Datei nur Berechtigten geben."_cp) << '\n';
  std::cout << paths[1] << ": " << result.rows << (result.rows == 1 ? " Zeile\n" : " Zeilen\n");
  return 0;
}

const bool registered = RegisterCommand({"results", kUsage, &RunResults});

}  // namespace

}  // namespace zor::zordata
