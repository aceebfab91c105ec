// zordata results: the register and its test runs as a CSV file for a
// spreadsheet or R — one row per run with the person, the test, start and
// end, and per sub-area Score, MaxScore and the points of 100 the report
// shows; with --answers the stored answers too. Passwords are never
// written; runs that a password protects only with --all.
#pragma once

#include <string>
#include <vector>

#include "analyse/persons/records.h"

namespace zor::zordata {

struct ExportOptions {
  bool answers = false;       // the stored answers as columns
  bool protectedRuns = false; // runs with a password too (--all)
};

struct ExportResult {
  std::string csv;            // UTF-8, CR LF line ends, a header row
  int rows = 0;
  int protectedLeftOut = 0;
  int protectedIncluded = 0;
};

// The CSV of the runs (in file order) with their persons.
ExportResult ResultsCsv(const std::vector<persons::PersonRecord>& persons,
                        const std::vector<persons::ResultRecord>& runs, const ExportOptions& options);

// One field as RFC 4180 wants it: quoted when it holds a comma, a quote or a
// line break, quotes inside doubled.
std::string CsvField(const std::string& text);

}  // namespace zor::zordata
