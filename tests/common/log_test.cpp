/*
 * Checks that logging leaves the disk alone: events create no ZOR.LOG and add nothing to one that
 * exists, while a recorder, if set, receives them in memory. HideLogFile is tried both without a
 * file and with one.
 */
#include "analyse/common/log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "tests/support/temp_dir.h"

namespace zor::common {
namespace {

TEST(ActivityLog, EventsLeaveNoFileBehind) {
  testing::TempDir dir;
  LogEvent(std::string(60, '-'), 0);
  LogEvent("Start of program", 1);
  LogEvent(std::string(1000, 'x'), 1);  // longer than an event holds: cut, never a fault
  LogEvent("", 0);
  CloseLog();
  HideLogFile();
  EXPECT_FALSE(testing::TempDir::Exists("ZOR.LOG"));
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(ActivityLog, EventsAreCutTo255CharactersForARecorder) {
  std::vector<LoggedEvent> events;
  SetLogEventRecorder(&events);
  LogEvent(std::string(300, 'x'), 1);
  LogEvent("Test completed", 1);
  // The recorder points at the local vector, so it is withdrawn before the vector goes out of
  // scope.
  SetLogEventRecorder(nullptr);
  LogEvent("not recorded", 0);
  // Asserted, not expected, because the lines below index both entries.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].text, std::string(255, 'x'));
  EXPECT_EQ(events[1], (LoggedEvent{"Test completed", 1}));
}

TEST(ActivityLog, HidingAnExistingLogKeepsItsContentsAndSetsOnlyHidden) {
  testing::TempDir dir;
  testing::TempDir::WriteFile("ZOR.LOG", "alte Zeilen\r\n");
  LogEvent("Normal end of program", 1);
  CloseLog();
  HideLogFile();
  EXPECT_EQ(testing::TempDir::ReadFile("ZOR.LOG"), "alte Zeilen\r\n");
  // where the file system keeps DOS attributes at all, only "hidden" (2) is set
  const int attributes = platform::ReadDosAttributes("ZOR.LOG");
  // −1 means that no attributes could be read, so there is nothing to compare; otherwise an extra
  // bit beside hidden fails too.
  if (attributes != -1) {
    EXPECT_EQ(attributes, 2);
  }
}

}  // namespace
}  // namespace zor::common
