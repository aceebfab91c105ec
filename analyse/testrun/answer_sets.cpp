/*
 * Keeps the answer sets of one questionnaire in slots indexed by their id. Loading empties the
 * slots first, so no set of an earlier test can survive into the next.
 */
#include "analyse/testrun/answer_sets.h"

#include <string>

#include "analyse/common/fatal.h"
#include "platform/files.h"

namespace zor::testrun {

std::array<std::optional<AnswerSetRecord>, kAnswerSetSlots + 1> AnswerSets;

void InitAnswerSets() {
  for (auto& slot : AnswerSets) slot.reset();
}

const AnswerSetRecord* FindAnswerSet(int id) {
  if (id < 1 || id > kAnswerSetSlots) return nullptr;
  const auto& slot = AnswerSets[static_cast<std::size_t>(id)];
  // The pointer refers into the slot itself, so it must not be kept across the next load or reset.
  return slot ? &*slot : nullptr;
}

void LoadAnswerSets(std::string_view code) {
  InitAnswerSets();
  const std::string name = std::string(code) + ".A";
  const std::string message = "Datei " + name + " kann nicht gelesen werden.";
  std::string bytes;
  if (!platform::ReadWholeFile(name, bytes).ok()) common::FatalFileError(message);
  // Whole records only, so each substr below yields a full one. An empty file passes and leaves
  // all slots empty.
  if (bytes.size() % kAnswerSetRecordSize != 0) common::FatalFileError(message);
  for (std::size_t at = 0; at < bytes.size(); at += kAnswerSetRecordSize) {
    AnswerSetRecord rec;
    if (!ReadAnswerSetRecord(std::string_view(bytes).substr(at, kAnswerSetRecordSize), rec)) {
      common::FatalFileError(message);
    }
    // A damaged set would let a question index past its seven answers.
    if (rec.id < 1 || rec.id > kAnswerSetSlots) continue;
    if (rec.count < 1 || rec.count > kMaxAnswers) continue;
    AnswerSets[static_cast<std::size_t>(rec.id)] = std::move(rec);
  }
}

}  // namespace zor::testrun
