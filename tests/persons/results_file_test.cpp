#include "analyse/persons/results_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>

#include <sys/stat.h>

#include "platform/files.h"
#include "tests/persons/fixtures.h"
#include "tests/support/temp_dir.h"

namespace zor::persons {
namespace {

using namespace zor::literals;
using testing::Person;
using testing::MakeRun;
using testing::RunGuarded;
using testing::StoppedWith;
using zor::testing::TempDir;

using testing::PersonFile;
using testing::RandomBytes;
using testing::ResultFile;

// Lets the n-th file operation counted from now fail with a full disk.
void FailOpAfter(std::uint64_t alreadyDone) { platform::FailNthFileOp(alreadyDone + 1, ENOSPC); }

class DataFiles : public ::testing::Test {
 protected:
  void TearDown() override { platform::SetFileFaultHook({}); }
  TempDir dir;
};

// --- the identifier counter ----------------------------------------------------

struct CounterCase {
  const char* what;
  bool present;
  std::string bytes;
  std::int32_t expected;
  std::int32_t stored;
};

TEST_F(DataFiles, CounterCases) {
  const CounterCase cases[] = {
      {"missing", false, "", 1, 2},
      {"empty", true, "", 1, 2},
      {"three bytes", true, std::string("\x07\x00\x00", 3), 1, 2},
      {"normal", true, WriteIdCounter(17), 17, 18},
      {"longer than one record", true, WriteIdCounter(40) + "junk", 40, 41},
      {"negative", true, WriteIdCounter(-5), -5, -4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("IDNUMBER.CNT");
    if (c.present) TempDir::WriteFile("IDNUMBER.CNT", c.bytes);
    EXPECT_EQ(NextPersonId(), c.expected);
    EXPECT_EQ(TempDir::ReadFile("IDNUMBER.CNT"), WriteIdCounter(c.stored));
  }
}

TEST_F(DataFiles, CounterFailureIsNotReported) {
  TempDir::WriteFile("IDNUMBER.CNT", WriteIdCounter(9));
  platform::FailNthFileOp(1, ENOSPC);
  EXPECT_EQ(NextPersonId(), 9);
  EXPECT_EQ(TempDir::ReadFile("IDNUMBER.CNT"), WriteIdCounter(9));  // the old file stays whole
}

// --- PROBAND.DAT ----------------------------------------------------------------

TEST_F(DataFiles, FirstPersonGetsOneAndCreatesTheRegister) {
  PersonRecord p = Person("Müller"_cp, "Jörg"_cp, 0);
  AppendPerson(p);
  EXPECT_EQ(p.PersonId, 1);
  EXPECT_EQ(TempDir::ReadFile("IDNUMBER.CNT"), WriteIdCounter(2));
  EXPECT_EQ(TempDir::ReadFile("PROBAND.DAT"), WritePersonRecord(p));
}

TEST_F(DataFiles, AppendGoesBehindTheOthers) {
  const std::string old = PersonFile({Person("A", "a", 1), Person("B", "b", 2)});
  TempDir::WriteFile("PROBAND.DAT", old);
  TempDir::WriteFile("IDNUMBER.CNT", WriteIdCounter(3));
  PersonRecord p = Person("C", "c", 0, false);
  AppendPerson(p);
  EXPECT_EQ(p.PersonId, 3);
  EXPECT_EQ(TempDir::ReadFile("PROBAND.DAT"), old + WritePersonRecord(p));
}

TEST_F(DataFiles, AppendCutsOffAPartialRecordFirst) {
  const std::string whole = PersonFile({Person("A", "a", 1)});
  TempDir::WriteFile("PROBAND.DAT", whole + WritePersonRecord(Person("Halb", "h", 2)).substr(0, 30));
  TempDir::WriteFile("IDNUMBER.CNT", WriteIdCounter(3));
  PersonRecord p = Person("C", "c", 0);
  AppendPerson(p);
  EXPECT_EQ(TempDir::ReadFile("PROBAND.DAT"), whole + WritePersonRecord(p));
  std::vector<PersonRecord> persons;
  ASSERT_TRUE(ReadPersons(persons));
  ASSERT_EQ(persons.size(), 2u);
  EXPECT_EQ(persons[1].Name, "C");
}

TEST_F(DataFiles, AppendErrorsStopWithTheirMessages) {
  // Counter: one replace; the next operations are those of the register.
  platform::SetFileFaultHook({});
  TempDir::WriteFile("IDNUMBER.CNT", WriteIdCounter(5));
  NextPersonId();
  const std::uint64_t counterOps = platform::FileOpCount();
  ASSERT_GT(counterOps, 0u);

  {
    SCOPED_TRACE("no register yet, cannot be created");
    std::filesystem::remove("PROBAND.DAT");
    FailOpAfter(counterOps);
    PersonRecord p = Person("A", "a", 0);
    EXPECT_TRUE(StoppedWith(RunGuarded([&] { AppendPerson(p); }),
                            "Datei PROBAND.DAT kann nicht erzeugt werden."_cp));
    EXPECT_FALSE(TempDir::Exists("PROBAND.DAT"));
  }
  {
    SCOPED_TRACE("register there, write fails");
    const std::string old = PersonFile({Person("A", "a", 1)});
    TempDir::WriteFile("PROBAND.DAT", old);
    FailOpAfter(counterOps);
    PersonRecord p = Person("B", "b", 0);
    EXPECT_TRUE(StoppedWith(RunGuarded([&] { AppendPerson(p); }),
                            "Fehler beim Schreiben in Datei PROBAND.DAT"_cp));
    EXPECT_EQ(TempDir::ReadFile("PROBAND.DAT"), old);
  }
  {
    SCOPED_TRACE("register there but cannot be opened: never created anew");
    platform::SetFileFaultHook({});
    std::filesystem::remove("PROBAND.DAT");
    std::filesystem::create_directory("PROBAND.DAT");
    PersonRecord p = Person("B", "b", 0);
    EXPECT_TRUE(StoppedWith(RunGuarded([&] { AppendPerson(p); }),
                            "Datei PROBAND.DAT kann nicht erzeugt werden."_cp));
    EXPECT_TRUE(std::filesystem::is_directory("PROBAND.DAT"));
  }
}

TEST_F(DataFiles, IdentifiersAboveTheSixteenBitRangeWrap) {
  TempDir::WriteFile("IDNUMBER.CNT", WriteIdCounter(32768));
  PersonRecord p = Person("A", "a", 0);
  AppendPerson(p);
  EXPECT_EQ(p.PersonId, -32768);
  EXPECT_EQ(TempDir::ReadFile("IDNUMBER.CNT"), WriteIdCounter(32769));
}

TEST_F(DataFiles, IdentifierAlreadyInTheRegisterIsNotHandedOutAgain) {
  const struct {
    const char* what;
    std::optional<std::int32_t> counter;
    std::vector<std::int16_t> registered;
    std::int16_t expected;
    std::int32_t stored;
  } cases[] = {
      {"counter ahead of the register", 10, {1, 2, 3}, 10, 11},
      {"counter lost", std::nullopt, {1, 2, 3}, 4, 5},
      {"counter not advanced last time", 3, {1, 2, 3}, 4, 5},
      {"counter behind a gap", 1, {1, 5}, 6, 7},
      {"counter free between others", 3, {1, 5}, 3, 4},
      {"highest at the end of the 16-bit range", 32767, {1, 32767}, -32768, 32769},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove("IDNUMBER.CNT");
    if (c.counter) TempDir::WriteFile("IDNUMBER.CNT", WriteIdCounter(*c.counter));
    std::string reg;
    for (const std::int16_t id : c.registered) reg += WritePersonRecord(Person("P", "p", id));
    TempDir::WriteFile("PROBAND.DAT", reg);
    PersonRecord p = Person("Neu", "n", 0);
    AppendPerson(p);
    EXPECT_EQ(p.PersonId, c.expected);
    EXPECT_EQ(TempDir::ReadFile("PROBAND.DAT"), reg + WritePersonRecord(p));
    EXPECT_EQ(TempDir::ReadFile("IDNUMBER.CNT"), WriteIdCounter(c.stored));
  }
}

// --- reading damaged registers --------------------------------------------------

TEST_F(DataFiles, DamagedRegistersGiveWhatCanBeRead) {
  const std::string noise = RandomBytes(61 * 3 + 17, 4711);
  std::string oversized = WritePersonRecord(Person("Lang", "Vor", 1));
  oversized[0] = static_cast<char>(200);
  oversized[26] = static_cast<char>(255);

  struct Case {
    const char* what;
    std::string bytes;
    std::size_t count;
  } cases[] = {
      {"zero length", "", 0},
      {"shorter than one record", std::string(60, 'x'), 0},
      {"partial last record", PersonFile({Person("A", "a", 1)}) + std::string(20, 'z'), 1},
      {"random bytes", noise, 3},
      {"oversized length bytes", oversized, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir::WriteFile("PROBAND.DAT", c.bytes);
    std::vector<PersonRecord> persons;
    EXPECT_TRUE(ReadPersons(persons));
    ASSERT_EQ(persons.size(), c.count);
    for (const auto& p : persons) {
      EXPECT_LE(p.Name.size(), kNameCapacity);
      EXPECT_LE(p.Vorname.size(), kNameCapacity);
    }
    EXPECT_EQ(TempDir::ReadFile("PROBAND.DAT"), c.bytes);  // reading never writes
    EXPECT_FALSE(TempDir::Exists("IDNUMBER.CNT"));
  }
  std::filesystem::remove("PROBAND.DAT");
  std::vector<PersonRecord> persons{Person("x", "y", 1)};
  EXPECT_FALSE(ReadPersons(persons));
  EXPECT_TRUE(persons.empty());
}

TEST_F(DataFiles, ReadPersonAtByPosition) {
  TempDir::WriteFile("PROBAND.DAT", PersonFile({Person("A", "a", 1), Person("B", "b", 2)}) + "xx");
  PersonRecord p;
  ASSERT_TRUE(ReadPersonAt(1, p));
  EXPECT_EQ(p.Name, "B");
  EXPECT_FALSE(ReadPersonAt(2, p));  // the partial record is not one
  EXPECT_FALSE(ReadPersonAt(-1, p));
}

// --- RESULTS.DAT ----------------------------------------------------------------

TEST_F(DataFiles, NewRunWithoutResultsFileCreatesIt) {
  const ResultRecord r = MakeRun(1, 2, false);
  InsertNewRun(r);
  EXPECT_EQ(TempDir::ReadFile("RESULTS.DAT"), WriteResultRecord(r));
}

TEST_F(DataFiles, NewRunsStandFirstAndOlderOnesFollowUnchanged) {
  // Bytes behind the texts of stored records are kept as they are.
  std::string first = WriteResultRecord(MakeRun(1, 1, true));
  first[10] = '\x7f';
  const std::string second = WriteResultRecord(MakeRun(2, 3, false));
  TempDir::WriteFile("RESULTS.DAT", first + second);

  const ResultRecord a = MakeRun(3, 4, false);
  InsertNewRun(a);
  const ResultRecord b = MakeRun(4, 5, false);
  InsertNewRun(b);
  EXPECT_EQ(TempDir::ReadFile("RESULTS.DAT"), WriteResultRecord(b) + WriteResultRecord(a) + first + second);

  std::vector<ResultRecord> runs;
  ASSERT_TRUE(ReadResults(runs));
  ASSERT_EQ(runs.size(), 4u);
  EXPECT_EQ(runs[0].PersonId, 4);
  EXPECT_EQ(runs[3].PersonId, 2);
}

TEST_F(DataFiles, InsertLeavesAPartialRecordBehind) {
  const std::string old = ResultFile({MakeRun(1, 1, true)});
  TempDir::WriteFile("RESULTS.DAT", old + std::string(100, 'q'));
  const ResultRecord r = MakeRun(2, 2, false);
  InsertNewRun(r);
  EXPECT_EQ(TempDir::ReadFile("RESULTS.DAT"), WriteResultRecord(r) + old);
}

TEST_F(DataFiles, FindOpenRunTakesTheFirstOpenOneOfThePerson) {
  TempDir::WriteFile("RESULTS.DAT", ResultFile({MakeRun(7, 1, true), MakeRun(8, 2, false), MakeRun(7, 3, false),
                                                 MakeRun(7, 4, false)}) +
                                        "partial");
  ResultRecord found;
  EXPECT_EQ(FindOpenRun(7, found), 2);
  EXPECT_EQ(found.TestNo, 3);
  EXPECT_EQ(FindOpenRun(9, found), kNewRun);
  std::filesystem::remove("RESULTS.DAT");
  EXPECT_EQ(FindOpenRun(7, found), kNewRun);
}

TEST_F(DataFiles, ResumedRunIsRewrittenInPlace) {
  const std::string a = WriteResultRecord(MakeRun(1, 1, true));
  const std::string c = WriteResultRecord(MakeRun(3, 3, true));
  TempDir::WriteFile("RESULTS.DAT", a + WriteResultRecord(MakeRun(2, 2, false)) + c);
  ResultRecord resumed = MakeRun(2, 2, true);
  StoreRun(1, resumed);
  EXPECT_EQ(TempDir::ReadFile("RESULTS.DAT"), a + WriteResultRecord(resumed) + c);
}

TEST_F(DataFiles, StoreRunInsertsANewRun) {
  const std::string old = ResultFile({MakeRun(1, 1, true)});
  TempDir::WriteFile("RESULTS.DAT", old);
  const ResultRecord r = MakeRun(2, 1, false);
  StoreRun(kNewRun, r);
  EXPECT_EQ(TempDir::ReadFile("RESULTS.DAT"), WriteResultRecord(r) + old);
}

// A stored run is found again by its identity (person, test, start time),
// never by a remembered position: another session may have put its own new
// run in front of it meanwhile.
TEST_F(DataFiles, RewriteFindsTheRunByItsIdentityNotItsPosition) {
  const ResultRecord mine = MakeRun(1, 1, false);
  ResultRecord other = MakeRun(2, 1, false);
  ResultRecord older = MakeRun(1, 1, true);
  older.StartTime = 0x1A000000;  // an earlier run of the same person and test
  TempDir::WriteFile("RESULTS.DAT", ResultFile({older, mine}));
  ResultRecord answered = mine;
  answered.Answers[0] = static_cast<char>(AnswerByte(3));
  EXPECT_EQ(RewriteRun(1, answered), 1);
  ASSERT_TRUE(InsertNewRun(other));  // the other session's new run
  answered.Answers[1] = static_cast<char>(AnswerByte(1));
  EXPECT_EQ(RewriteRun(1, answered), 2);  // the hint is stale now
  FoldResultsJournal();
  EXPECT_EQ(TempDir::ReadFile("RESULTS.DAT"), ResultFile({other, older, answered}));
  // A run that is no longer in the file at all is put at the front again.
  TempDir::WriteFile("RESULTS.DAT", ResultFile({other}));
  EXPECT_EQ(RewriteRun(0, answered), 0);
  FoldResultsJournal();
  EXPECT_EQ(TempDir::ReadFile("RESULTS.DAT"), ResultFile({answered, other}));
}

// A new run is put in only while the person has no open run: a second
// session that started one meanwhile is not given a second.
TEST_F(DataFiles, NewRunIsRefusedWhileThePersonHasAnOpenOne) {
  const std::string old = ResultFile({MakeRun(4, 2, false), MakeRun(5, 1, true)});
  TempDir::WriteFile("RESULTS.DAT", old);
  EXPECT_FALSE(InsertNewRun(MakeRun(4, 3, false)));
  EXPECT_EQ(StoreRun(kNewRun, MakeRun(4, 3, false)), kRunRefused);
  EXPECT_EQ(TempDir::ReadFile("RESULTS.DAT"), old);
  EXPECT_TRUE(InsertNewRun(MakeRun(5, 3, false)));
}

TEST_F(DataFiles, ResultsWriteErrorsStopWithTheirMessages) {
  {
    SCOPED_TRACE("no file, cannot be created");
    platform::FailNthFileOp(1, ENOSPC);
    EXPECT_TRUE(StoppedWith(RunGuarded([] { InsertNewRun(MakeRun(1, 1, false)); }),
                            "Kann Datei \\RESULT.DAT nicht erzeugen."_cp));
    EXPECT_FALSE(TempDir::Exists("RESULTS.DAT"));
  }
  const std::string old = ResultFile({MakeRun(1, 1, false), MakeRun(2, 1, true)});
  TempDir::WriteFile("RESULTS.DAT", old);
  for (const platform::FileOp failing : {platform::FileOp::Write, platform::FileOp::Sync,
                                         platform::FileOp::Rename}) {
    SCOPED_TRACE(static_cast<int>(failing));
    platform::SetFileFaultHook([failing](platform::FileOp op, std::uint64_t) { return op == failing ? EIO : 0; });
    EXPECT_TRUE(StoppedWith(RunGuarded([] { InsertNewRun(MakeRun(3, 1, false)); }),
                            "Fehler beim Schreiben der Datei \\RESULT.DAT"_cp));
    EXPECT_EQ(TempDir::ReadFile("RESULTS.DAT"), old);
    // An answer's store renames nothing: only its writes and syncs can fail.
    if (failing == platform::FileOp::Rename) continue;
    EXPECT_TRUE(StoppedWith(RunGuarded([] { RewriteRun(0, MakeRun(1, 1, true)); }),
                            "Fehler beim Schreiben der Datei \\RESULT.DAT"_cp));
    EXPECT_EQ(TempDir::ReadFile("RESULTS.DAT"), old);
  }
}

TEST_F(DataFiles, ResultsFileThatCannotBeOpenedIsNeverCreatedAnew) {
  std::filesystem::create_directory("RESULTS.DAT");
  EXPECT_TRUE(StoppedWith(RunGuarded([] { InsertNewRun(MakeRun(1, 1, false)); }),
                          "Kann Datei \\RESULT.DAT nicht erzeugen."_cp));
  EXPECT_TRUE(StoppedWith(RunGuarded([] { RewriteRun(0, MakeRun(1, 1, true)); }),
                          "Fehler beim Schreiben der Datei \\RESULT.DAT"_cp));
  EXPECT_TRUE(std::filesystem::is_directory("RESULTS.DAT"));
  std::vector<ResultRecord> runs;
  EXPECT_FALSE(ReadResults(runs));
  EXPECT_EQ(CountCompletedRuns(1), (std::array<int, 6>{}));
}

// A data folder shared on purpose with the group: every kind of write —
// the append of a person, the counter, a new run, a resumed run rewritten —
// leaves an existing file's mode as it was.
TEST_F(DataFiles, EveryWriteKeepsTheModeOfASharedFile) {
  const struct {
    const char* what;
    const char* file;
    std::function<void()> write;
  } cases[] = {
      {"a person appended", "PROBAND.DAT", [] { PersonRecord p = Person("C", "c", 0); AppendPerson(p); }},
      {"the counter", "IDNUMBER.CNT", [] { (void)NextPersonId(); }},
      {"a new run", "RESULTS.DAT", [] { InsertNewRun(MakeRun(2, 1, false)); }},
      {"a resumed run", "RESULTS.DAT", [] { StoreRun(0, MakeRun(1, 1, true)); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir::WriteFile("PROBAND.DAT", PersonFile({Person("A", "a", 1)}));
    TempDir::WriteFile("IDNUMBER.CNT", WriteIdCounter(2));
    TempDir::WriteFile("RESULTS.DAT", ResultFile({MakeRun(1, 1, false)}));
    for (const char* name : {"PROBAND.DAT", "IDNUMBER.CNT", "RESULTS.DAT"}) ASSERT_EQ(::chmod(name, 0664), 0);
    const std::string before = TempDir::ReadFile(c.file);
    c.write();
    EXPECT_NE(TempDir::ReadFile(c.file), before) << "the write did not reach " << c.file;
    struct stat st {};
    ASSERT_EQ(::stat(c.file, &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0664u) << c.file;
  }
}

TEST_F(DataFiles, CountCompletedRunsPerTest) {
  ResultRecord odd = MakeRun(5, 9, true);  // a test number outside the table
  TempDir::WriteFile("RESULTS.DAT", ResultFile({MakeRun(5, 1, true), MakeRun(5, 1, true), MakeRun(5, 3, true),
                                                 MakeRun(5, 2, false), MakeRun(6, 2, true), odd}) +
                                        "x");
  EXPECT_EQ(CountCompletedRuns(5), (std::array<int, 6>{0, 2, 0, 1, 0, 0}));
  EXPECT_EQ(CountCompletedRuns(6), (std::array<int, 6>{0, 0, 1, 0, 0, 0}));
  std::filesystem::remove("RESULTS.DAT");
  EXPECT_EQ(CountCompletedRuns(5), (std::array<int, 6>{}));
}

TEST_F(DataFiles, DamagedResultsFilesGiveWhatCanBeRead) {
  const std::string noise = RandomBytes(395 * 2 + 100, 815);
  std::string oversized = WriteResultRecord(MakeRun(1, 1, false));
  oversized[4] = static_cast<char>(200);
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t count;
  } cases[] = {
      {"zero length", "", 0},
      {"partial last record", ResultFile({MakeRun(1, 1, true)}) + std::string(394, 'r'), 1},
      {"random bytes", noise, 2},
      {"oversized password length", oversized, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir::WriteFile("RESULTS.DAT", c.bytes);
    std::vector<ResultRecord> runs;
    EXPECT_TRUE(ReadResults(runs));
    EXPECT_EQ(runs.size(), c.count);
    for (const auto& r : runs) {
      EXPECT_LE(r.Password.size(), kPasswordCapacity);
      EXPECT_EQ(r.Answers.size(), kAnswersLength);
    }
    ResultRecord found;
    FindOpenRun(1, found);
    CountCompletedRuns(1);
    EXPECT_EQ(TempDir::ReadFile("RESULTS.DAT"), c.bytes);
  }
}

}  // namespace
}  // namespace zor::persons
