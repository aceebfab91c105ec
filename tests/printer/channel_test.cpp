#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "tests/printer/printer_session.h"
#include "tests/support/ordinary_user.h"
#include "tests/support/temp_dir.h"

namespace zor::printer {
namespace {

using namespace zor::literals;
using testing::FakeChannel;
using testing::HeadlessBackend;
using testing::RunPrinter;
using testing::Settle;
using zor::testing::TempDir;

// --- PRINTER.OPT ------------------------------------------------------------

TEST(PrinterSettings, RoundTripThroughTheFile) {
  TempDir dir;
  ResetPrinterSettings();
  SetPrinterType(40);  // NEC PINWRITER P6, with spacing sequences
  SetPrinterTarget("DRUCK.PRN");
  SavePrinterSettings(kPrinterSettingsFile);
  const std::string file = TempDir::ReadFile("PRINTER.OPT");
  // The record is an 80-byte target field (a length byte and 79 characters) and twelve slots of 31
  // bytes (a length byte and 30 characters): 80 + 12 * 31 = 452.
  ASSERT_EQ(file.size(), 452u);
  EXPECT_EQ(file[0], 9);
  EXPECT_EQ(file.substr(1, 9), "DRUCK.PRN");
  EXPECT_EQ(file[80], 16);
  EXPECT_EQ(file.substr(81, 16), "NEC PINWRITER P6");
  EXPECT_EQ(file.substr(111, 3), std::string("\x02\x1c@", 3));        // InitSeq FS @
  // Slot 8 starts at 80 + 8 * 31 = 328, which is 111 + 7 * 31. The digit 3 is written as \x33
  // because a hex escape swallows the hex digits after it: "\x1c3" would be a single character.
  EXPECT_EQ(file.substr(111 + 7 * 31, 4), std::string("\x03\x1c\x33-", 4));  // Spacing8 FS 3 -
  EXPECT_EQ(file.substr(80), PackPrinterType(PrinterType));

  // Without this reset the load could do nothing and the comparisons would still hold.
  ResetPrinterSettings();
  EXPECT_EQ(LoadPrinterSettings(kPrinterSettingsFile), 0);
  EXPECT_EQ(PrinterTarget, "DRUCK.PRN");
  EXPECT_EQ(PackPrinterSettings(), file);
}

TEST(PrinterSettings, SequencesFromTheFileAreKeptAsStored) {
  TempDir dir;
  ResetPrinterSettings();
  SetPrinterType(21);
  // The explicit length keeps the NUL inside the sequence; taken as a C string it would end after
  // ESC.
  PrinterType.BoldOn.Set(std::string("\x1b\0X", 3));  // not in the table
  SavePrinterSettings(kPrinterSettingsFile);
  ResetPrinterSettings();
  ASSERT_EQ(LoadPrinterSettings(kPrinterSettingsFile), 0);
  EXPECT_EQ(PrinterType.BoldOn.Text(), std::string_view("\x1b\0X", 3));
  EXPECT_EQ(PrinterType.Name.Text(), "EPSON FX/EX/LQ/JX");
}

// A writable PRINTER.OPT in a directory the user may not write is still
// saved: the one record is written over in place.
TEST(PrinterSettings, SavedInAReadOnlyDirectory) {
  TempDir dir;
  // Root may write in a directory whatever its mode, so the check has to run as an ordinary user.
  // A nonzero result is the number of the step that failed.
  const int failed = zor::testing::AsOrdinaryUser([] {
    ResetPrinterSettings();
    SavePrinterSettings(kPrinterSettingsFile);
    // Mode 0555 forbids creating, renaming or removing names here, so the file must already exist
    // from the save above; only its contents can still change.
    if (::chmod(".", 0555) != 0) return 1;
    SetPrinterType(40);
    SavePrinterSettings(kPrinterSettingsFile);
    ResetPrinterSettings();
    if (LoadPrinterSettings(kPrinterSettingsFile) != 0) return 2;
    if (PrinterType.Name.Text() != "NEC PINWRITER P6") return 3;
    ::chmod(".", 0755);
    return 0;
  });
  EXPECT_EQ(failed, 0) << "check " << failed;
}

TEST(PrinterSettings, TargetAtFullCapacityComesBackWhole) {
  TempDir dir;
  ResetPrinterSettings();
  std::string target;
  // The running alphabet makes a shifted or shortened target differ from the original, which a
  // single repeated letter would not show in every case.
  for (std::size_t i = 0; i < kPrinterTargetCapacity; ++i) target += static_cast<char>('A' + i % 26);
  SetPrinterTarget(target);
  SavePrinterSettings(kPrinterSettingsFile);
  ResetPrinterSettings();
  ASSERT_EQ(LoadPrinterSettings(kPrinterSettingsFile), 0);
  EXPECT_EQ(PrinterTarget, target);
}

TEST(PrinterSettings, MissingShortOrLongFiles) {
  TempDir dir;
  ResetPrinterSettings();
  const std::string defaults = PackPrinterSettings();
  // A missing file is reported as ENOENT, whereas an empty or cut one below returns 0. In all
  // these cases the settings stay as they were.
  EXPECT_EQ(LoadPrinterSettings(kPrinterSettingsFile), ENOENT);
  EXPECT_EQ(PackPrinterSettings(), defaults);
  std::filesystem::create_directory("DIR.OPT");
  EXPECT_NE(LoadPrinterSettings("DIR.OPT"), 0);
  EXPECT_EQ(PackPrinterSettings(), defaults);
  TempDir::WriteFile("PRINTER.OPT", "");
  EXPECT_EQ(LoadPrinterSettings(kPrinterSettingsFile), 0);
  EXPECT_EQ(PackPrinterSettings(), defaults);

  // A whole record of another model, then cut by one byte: nothing changes.
  SetPrinterType(33);
  // Type and target both differ from the defaults, so a record applied only in part would show in
  // either half.
  SetPrinterTarget("COM2");
  const std::string record = PackPrinterSettings();
  ResetPrinterSettings();
  // The target field is complete in these 451 bytes and only the last slot lacks a byte, yet the
  // target must not be taken over either.
  TempDir::WriteFile("PRINTER.OPT", record.substr(0, 451));
  EXPECT_EQ(LoadPrinterSettings(kPrinterSettingsFile), 0);
  EXPECT_EQ(PackPrinterSettings(), defaults);
  EXPECT_EQ(PrinterTarget, "LPT1");
  EXPECT_EQ(PrinterType.Name.Text(), "Standarddrucker");

  // Bytes after the first record are ignored.
  TempDir::WriteFile("PRINTER.OPT", record + std::string(100, '\x7f'));
  EXPECT_EQ(LoadPrinterSettings(kPrinterSettingsFile), 0);
  EXPECT_EQ(PackPrinterSettings(), record);
}

TEST(PrinterSettings, LengthBytesAboveCapacityTakeTheWholeFieldOnly) {
  TempDir dir;
  ResetPrinterSettings();
  // Filling the record with 'x' makes the lengths the only limit: a field read past its end would
  // come back longer than its capacity.
  std::string record(452, 'x');
  record[0] = static_cast<char>(255);
  // The length bytes run from 200 to 211, all above the 30 characters a slot can hold.
  for (std::size_t slot = 0; slot < 12; ++slot) record[80 + slot * 31] = static_cast<char>(200 + slot);
  // Offset 112 is the first text byte of slot 1; finding the 'I' in front shows that the oversized
  // length in slot 0 did not move the next slot.
  record[80 + 1 * 31 + 1] = 'I';  // InitSeq's first byte
  TempDir::WriteFile("PRINTER.OPT", record);
  ASSERT_EQ(LoadPrinterSettings(kPrinterSettingsFile), 0);
  EXPECT_EQ(PrinterTarget, std::string(79, 'x'));
  for (std::size_t slot = 0; slot < 12; ++slot) EXPECT_EQ(PrinterType.Slot(slot).Text().size(), 30u) << slot;
  EXPECT_EQ(PrinterType.InitSeq.Text(), "I" + std::string(29, 'x'));
  // Written back with sound length bytes.
  const std::string packed = PackPrinterSettings();
  EXPECT_EQ(static_cast<unsigned char>(packed[0]), 79u);
  EXPECT_EQ(static_cast<unsigned char>(packed[80]), 30u);
}

TEST(PrinterSettings, UnwritableFileIsSilentAndOldFileSurvivesAFailedSave) {
  TempDir dir;
  ResetPrinterSettings();
  std::filesystem::create_directory("DIR.OPT");
  SavePrinterSettings("DIR.OPT");  // a directory: nothing written, no crash
  EXPECT_TRUE(std::filesystem::is_directory("DIR.OPT"));

  SetPrinterType(2);
  SavePrinterSettings(kPrinterSettingsFile);
  const std::string old = TempDir::ReadFile("PRINTER.OPT");
  // Another type makes the new record differ from the old one, so that an overwritten file would
  // be noticed.
  SetPrinterType(3);
  platform::FailNthFileOp(1, ENOSPC);
  SavePrinterSettings(kPrinterSettingsFile);
  // The hook is taken out before the file is read back, so that the fault cannot reach later file
  // operations.
  platform::SetFileFaultHook({});
  EXPECT_EQ(TempDir::ReadFile("PRINTER.OPT"), old);
}

// --- the channel ------------------------------------------------------------

TEST(PrinterChannel, PortsAreLptOrComAndOneDigitQueuesBeginWithCupsEverythingElseIsAFile) {
  struct Case {
    std::string_view name;
    TargetKind kind;
  };
  const Case cases[] = {
      {"LPT1", TargetKind::kPort},           {"lpt2", TargetKind::kPort},
      {"Com3", TargetKind::kPort},           {"COM2", TargetKind::kPort},
      {"LPT0", TargetKind::kPort},           {"LPTX", TargetKind::kPrinterFile},
      {"comment.txt", TargetKind::kPrinterFile}, {"LPT10", TargetKind::kPrinterFile},
      {"LP1.TXT", TargetKind::kPrinterFile}, {"PRN", TargetKind::kPrinterFile},
      {"", TargetKind::kPrinterFile},        {" LPT1", TargetKind::kPrinterFile},
      {"Computer.pdf", TargetKind::kPdfFile}, {"/tmp/x/Bericht.PDF", TargetKind::kPdfFile},
      {"pdf", TargetKind::kPrinterFile},     {"ergebnis.utf8.txt", TargetKind::kTextFile},
      {"ERGEBNIS.UTF8.TXT", TargetKind::kTextFile}, {"ERGEBNIS.TXT", TargetKind::kPrinterFile},
      {"utf8.txt.prn", TargetKind::kPrinterFile}, {"CUPS:Buero", TargetKind::kCupsQueue},
      {"cups:laser", TargetKind::kCupsQueue}, {"CUPS", TargetKind::kPrinterFile},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KindOfTarget(c.name), c.kind) << c.name;
    EXPECT_EQ(TargetIsPort(c.name), c.kind == TargetKind::kPort) << c.name;
  }
  EXPECT_EQ(CupsQueueOf("cups:laser"), "laser");
  EXPECT_EQ(CupsQueueOf("LPT1"), "");
}

TEST(PrinterChannel, PortTargetsOpenTheDeviceWithoutAnyQuestion) {
  TempDir dir;
  for (const std::string_view target : {"lpt2", "Com3"}) {
    TempDir::WriteFile(std::string(target), "a file of that name must not matter");
    FakeChannel fake;
    HeadlessBackend s;
    RunPrinter(s, [&] {
      ResetPrinterSettings();
      SetPrinterType(21);
      SetPrinterTarget(target);
      EXPECT_EQ(OpenPrinter(), kPrinterOpened);
      EXPECT_TRUE(PrintLine("x"));
      ClosePrinter();
    });
    EXPECT_TRUE(fake.lastWasPort) << target;
    EXPECT_EQ(fake.lastName, target);
    // ESC @ is sent once on opening and once on closing; PrintLine adds CR LF to its text.
    EXPECT_EQ(fake.Bytes(), "\x1b@x\r\n\x1b@") << target;
  }
}

TEST(PrinterChannel, JobToAPrinterFileHasExactlyInitTextLineEndInit) {
  TempDir dir;
  HeadlessBackend s;
  RunPrinter(s, [&] {
    ResetPrinterSettings();
    SetPrinterType(50);  // InitSeq DC1 ESC @
    SetPrinterTarget("LP1.TXT");
    ASSERT_EQ(OpenPrinter(), kPrinterOpened);
    EXPECT_TRUE(PrinterIsOpen());
    // Printing nothing succeeds on an open job and leaves no byte in the file, while the same call
    // after ClosePrinter returns false.
    EXPECT_TRUE(PrintRaw(""));
    EXPECT_TRUE(PrintLine("Ergebnis \x84\x94\x81"));  // CP437 ä ö ü unchanged
    ClosePrinter();
    EXPECT_FALSE(PrinterIsOpen());
    EXPECT_FALSE(PrintRaw("late"));
  });
  EXPECT_EQ(TempDir::ReadFile("LP1.TXT"), "\x11\x1b@Ergebnis \x84\x94\x81\r\n\x11\x1b@");
}

TEST(PrinterChannel, StandarddruckerSendsTheTextAlone) {
  TempDir dir;
  HeadlessBackend s;
  RunPrinter(s, [&] {
    ResetPrinterSettings();
    SetPrinterTarget("PRN");
    ASSERT_EQ(OpenPrinter(), kPrinterOpened);
    PrintLine("eins");
    PrintRaw("zwei");
    ClosePrinter();
  });
  // This type has no init sequence, so neither opening nor closing adds bytes, and PrintRaw
  // appends no line end.
  EXPECT_EQ(TempDir::ReadFile("PRN"), "eins\r\nzwei");
}

TEST(PrinterChannel, ExistingPrinterFileIsAskedAbout) {
  TempDir dir;
  TempDir::WriteFile("Out.prn", "old");
  {
    HeadlessBackend s;
    // The script must be complete before RunPrinter starts, as the question comes up inside
    // OpenPrinter.
    s.ExpectText("ACHTUNG! Die Druckerdatei Out.prn").ExpectText("existiert schon. Überschreiben?").Type("n");
    RunPrinter(s, [&] {
      ResetPrinterSettings();
      SetPrinterTarget("Out.prn");
      // A declined overwrite has its own result, apart from kPrinterFailed, and leaves no job
      // open.
      EXPECT_EQ(OpenPrinter(), kPrinterRefused);
      EXPECT_FALSE(PrinterIsOpen());
      EXPECT_FALSE(PrintLine("x"));
    });
  }
  EXPECT_EQ(TempDir::ReadFile("Out.prn"), "old");
  {
    HeadlessBackend s;
    s.ExpectText("ACHTUNG! Die Druckerdatei Out.prn").Type("j");
    RunPrinter(s, [&] {
      ResetPrinterSettings();
      SetPrinterTarget("Out.prn");
      EXPECT_EQ(OpenPrinter(), kPrinterOpened);
      PrintRaw("neu");
      ClosePrinter();
    });
  }
  // The old contents are replaced, not appended to: "old" is gone.
  EXPECT_EQ(TempDir::ReadFile("Out.prn"), "neu");
}

// A file of another user is refused before any question, for the printer's
// bytes as for a PDF or UTF-8 text.
TEST(PrinterChannel, AFileOfAnotherUserIsRefusedWithoutAQuestion) {
  TempDir dir;
  for (const std::string target : {"Fremd.prn", "Fremd.utf8.txt", "Fremd.pdf"}) {
    TempDir::WriteFile(target, "theirs");
    if (::chown(target.c_str(), 65534, 65534) != 0) GTEST_SKIP() << "only root can give a file to another user";
    HeadlessBackend s;
    s.ExpectText("Die Datei gehört einem anderen Benutzer.").Enter();
    RunPrinter(s, [&] {
      ResetPrinterSettings();
      SetPrinterTarget(target);
      EXPECT_EQ(OpenPrinter(), kPrinterFailed) << target;
    });
    EXPECT_TRUE(s.ScriptDone()) << target;
    EXPECT_EQ(TempDir::ReadFile(target), "theirs") << target;
  }
}

// Names that merely begin like a port are files: asked about, never sent to a port.
TEST(PrinterChannel, NamesThatMerelyBeginLikeAPortAreFiles) {
  TempDir dir;
  for (const std::string_view target : {"comment.txt", "Lpt1.txt", "COMX", "com"}) {
    TempDir::WriteFile(std::string(target), "keep");
    FakeChannel fake;
    HeadlessBackend s;
    s.ExpectText("ACHTUNG! Die Druckerdatei " + std::string(target)).Type("n");
    RunPrinter(s, [&] {
      ResetPrinterSettings();
      SetPrinterTarget(target);
      EXPECT_EQ(OpenPrinter(), kPrinterRefused) << target;
    });
    EXPECT_EQ(TempDir::ReadFile(std::string(target)), "keep") << target;
  }
}

TEST(PrinterChannel, NewPrinterFileIsCreatedWithoutAQuestion) {
  TempDir dir;
  HeadlessBackend s;
  RunPrinter(s, [&] {
    ResetPrinterSettings();
    // The target is held in CP437, but the file must appear under the UTF-8 name checked below.
    SetPrinterTarget("DRÜCKER.PRN"_cp);
    EXPECT_EQ(OpenPrinter(), kPrinterOpened);
    ClosePrinter();
  });
  EXPECT_TRUE(std::filesystem::exists("DRÜCKER.PRN"));
}

TEST(PrinterChannel, UnusableFileNamesGiveTheWriteAccessMessage) {
  TempDir dir;
  std::filesystem::create_directory("SUB");
  for (const std::string_view target : {"SUB", "sub/x.prn", "..", "a/b"}) {
    HeadlessBackend s;
    s.ExpectText("Fehler beim Schreibzugriff auf " + std::string(target)).ExpectText("Druckvorgang wird abgebrochen.").Enter();
    RunPrinter(s, [&] {
      ResetPrinterSettings();
      SetPrinterTarget(target);
      EXPECT_EQ(OpenPrinter(), kPrinterFailed) << target;
      EXPECT_FALSE(PrinterIsOpen());
      EXPECT_FALSE(PrintLine("x"));
    });
  }
  EXPECT_TRUE(std::filesystem::is_empty("SUB"));
}

// A NUL can come in through a damaged PRINTER.OPT; no Linux name holds it.
TEST(PrinterChannel, NameWithANulByteGivesTheWriteAccessMessage) {
  TempDir dir;
  HeadlessBackend s;
  s.ExpectText("Fehler beim Schreibzugriff auf druck").ExpectText("Druckvorgang wird abgebrochen.").Enter();
  RunPrinter(s, [&] {
    ResetPrinterSettings();
    SetPrinterTarget(std::string("druck\0.prn", 10));
    EXPECT_EQ(OpenPrinter(), kPrinterFailed);
    EXPECT_FALSE(PrinterIsOpen());
  });
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(PrinterChannel, PortThatCannotBeOpenedGivesThePrinterMessage) {
  TempDir dir;
  FakeChannel fake;
  fake.refuseOpen = true;
  HeadlessBackend s;
  s.ExpectText("Fehler beim Zugriff auf Drucker an LPT2.")
      .ExpectText("Druckvorgang wird abgebrochen.")
      .ExpectText("Bitte überprüfen Sie Ihren Drucker.")
      .Enter();
  RunPrinter(s, [&] {
    ResetPrinterSettings();
    SetPrinterTarget("lpt2");
    EXPECT_EQ(OpenPrinter(), kPrinterFailed);
    EXPECT_FALSE(PrintRaw("x"));
  });
}

// Names that begin like a port but name none reach no device and no file:
// a file of that name stays as it is, and no question comes.
TEST(PrinterChannel, PortLikeNamesThatAreNoPortGiveThePrinterMessage) {
  TempDir dir;
  for (const std::string_view target : {"LPT0", "com0"}) {
    TempDir::WriteFile(std::string(target), "keep");
    HeadlessBackend s;
    std::string shown;
    for (const char c : target) shown += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    s.ExpectText("Fehler beim Zugriff auf Drucker an " + shown + ".")
        .ExpectText("Bitte überprüfen Sie Ihren Drucker.")
        .Enter();
    RunPrinter(s, [&] {
      ResetPrinterSettings();
      SetPrinterType(21);
      SetPrinterTarget(target);
      EXPECT_EQ(OpenPrinter(), kPrinterFailed) << target;
      EXPECT_FALSE(PrinterIsOpen());
      EXPECT_FALSE(PrintLine("x"));
    });
    EXPECT_EQ(TempDir::ReadFile(std::string(target)), "keep") << target;
  }
}

TEST(PrinterChannel, EmptyTargetOpensNothingAndSaysSo) {
  TempDir dir;
  FakeChannel fake;
  HeadlessBackend s;
  s.ExpectText("Es ist kein Druckerport eingestellt.").ExpectText("Druckvorgang wird abgebrochen.")
      .ExpectText("Bitte wählen Sie im Menü \"Optionen\" einen Druckerport.").Enter();
  RunPrinter(s, [&] {
    ResetPrinterSettings();
    SetPrinterTarget("");
    EXPECT_EQ(OpenPrinter(), kPrinterFailed);
    EXPECT_FALSE(PrintLine("x"));
    // Closing after a failed opening must be harmless: no device is opened and no file appears.
    ClosePrinter();
  });
  EXPECT_EQ(fake.opens, 0);
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(PrinterChannel, OpenWhileOpenKeepsTheJob) {
  TempDir dir;
  FakeChannel fake;
  HeadlessBackend s;
  RunPrinter(s, [&] {
    ResetPrinterSettings();
    SetPrinterType(21);
    ASSERT_EQ(OpenPrinter(), kPrinterOpened);
    EXPECT_EQ(OpenPrinter(), kPrinterOpened);
    ClosePrinter();
  });
  EXPECT_EQ(fake.opens, 1);
  // One ESC @ comes from the first opening and one from the close; a second opening that started
  // over would have sent a third.
  EXPECT_EQ(fake.Bytes(), "\x1b@\x1b@");
}

// --- write errors, on the virtual clock ----------------------------------------

TEST(PrinterChannel, OneFailureIsRetriedSilentlyAfterTenSeconds) {
  TempDir dir;
  FakeChannel fake;
  // Each byte sent is one attempt, counted from 0: ESC is 0, @ is 1, A is 2 and B is 3. B fails
  // there, goes through as attempt 4, and C follows as 5.
  fake.state->fail = [](std::uint64_t attempt) { return attempt == 3 ? EIO : 0; };
  HeadlessBackend s;
  RunPrinter(s, [&] {
    ResetPrinterSettings();
    SetPrinterType(21);
    ASSERT_EQ(OpenPrinter(), kPrinterOpened);  // attempts 0, 1: ESC @
    EXPECT_TRUE(PrintRaw("ABC"));               // 'B' fails once
    ClosePrinter();
  });
  // The delay is in milliseconds, ten seconds, and passes on the backend's clock, so the test does
  // not really wait.
  EXPECT_EQ(s.Delays(), std::vector<unsigned>{10000});
  EXPECT_EQ(fake.Bytes(), "\x1b@ABC\x1b@");
}

TEST(PrinterChannel, FailingRetryAsksAndNeinClosesTheJob) {
  TempDir dir;
  FakeChannel fake;
  fake.state->fail = [](std::uint64_t attempt) { return attempt >= 3 ? EIO : 0; };
  HeadlessBackend s;
  std::uint64_t attemptsAtQuestion = 0;
  // This message gives the name as it was set, in small letters, unlike the message for a port
  // that cannot be opened.
  s.ExpectText("Fehler beim Zugriff auf lpt1.")
      .ExpectText("Noch ein Versuch?")
      .Do([&] {
        // Runs while the question is on the screen, so it sees the state after the silent retry
        // and before the answer.
        attemptsAtQuestion = fake.state->attempts;
        EXPECT_EQ(s.Delays(), std::vector<unsigned>{10000});
      })
      .Type("n");
  RunPrinter(s, [&] {
    ResetPrinterSettings();
    SetPrinterType(21);
    SetPrinterTarget("lpt1");
    ASSERT_EQ(OpenPrinter(), kPrinterOpened);
    EXPECT_FALSE(PrintLine("AB"));
    EXPECT_FALSE(PrinterIsOpen());
    // The count is kept to show that neither the later prints nor the close tries to send anything
    // once the job is given up.
    const std::uint64_t attempts = fake.state->attempts;
    EXPECT_FALSE(PrintLine("more"));  // at once, nothing sent
    EXPECT_FALSE(PrintRaw("x"));
    ClosePrinter();  // nothing: no InitSeq
    EXPECT_EQ(fake.state->attempts, attempts);
  });
  EXPECT_EQ(attemptsAtQuestion, 5u);  // ESC @ A, B, B again
  EXPECT_EQ(s.Delays(), std::vector<unsigned>{10000});
  // A had already gone out when B failed, and it is not taken back. The closing ESC @ is missing
  // because the job ended with the "n".
  EXPECT_EQ(fake.Bytes(), "\x1b@A");
  EXPECT_TRUE(fake.state->closed);
}

TEST(PrinterChannel, JaWaitsAgainAndGoesOnWhenThePrinterIsBack) {
  TempDir dir;
  FakeChannel fake;
  // 'B' fails three times: first try, silent retry, retry after the first
  // Ja; the question comes again, and after the second Ja the byte goes.
  fake.state->fail = [](std::uint64_t attempt) { return attempt >= 3 && attempt <= 5 ? EIO : 0; };
  HeadlessBackend s;
  s.ExpectText("Noch ein Versuch?")
      .Type("j")
      .Expect([&] { return s.Delays().size() == 2; }, "the second wait")
      .ExpectText("Noch ein Versuch?")
      .Type("j");
  RunPrinter(s, [&] {
    ResetPrinterSettings();
    SetPrinterType(21);
    ASSERT_EQ(OpenPrinter(), kPrinterOpened);
    EXPECT_TRUE(PrintRaw("ABC"));
    ClosePrinter();
  });
  // A wait precedes each new try of B: attempt 4 is the silent retry, attempt 5 follows the first
  // Ja and attempt 6, which succeeds, the second Ja.
  EXPECT_EQ(s.Delays(), (std::vector<unsigned>{10000, 10000, 10000}));
  EXPECT_EQ(fake.Bytes(), "\x1b@ABC\x1b@");
}

// A full file system under a printer file: the real file device, its writes
// failing through the file fault hook.
TEST(PrinterChannel, FullDiskUnderAPrinterFileAsksAfterTheRetry) {
  TempDir dir;
  HeadlessBackend s;
  s.ExpectText("Fehler beim Zugriff auf VOLL.PRN.").Type("n");
  RunPrinter(s, [&] {
    ResetPrinterSettings();
    SetPrinterTarget("VOLL.PRN");
    ASSERT_EQ(OpenPrinter(), kPrinterOpened);
    // Set only after the opening, which must succeed. From the third counted operation on
    // everything fails, so the retry meets the same error and the question follows.
    platform::SetFileFaultHook([](platform::FileOp, std::uint64_t n) { return n >= 3 ? ENOSPC : 0; });
    EXPECT_FALSE(PrintRaw("abcdef"));
    platform::SetFileFaultHook({});
  });
  // The text goes out byte by byte, so what was written before the failure stays in the file.
  EXPECT_EQ(TempDir::ReadFile("VOLL.PRN"), "ab");
  EXPECT_EQ(s.Delays(), std::vector<unsigned>{10000});
}

// A printer file is a regular file or nothing: a pipe of that name, read or
// not, fails after "Ja" like any file that cannot be written, and gets no byte.
TEST(PrinterChannel, PipeInPlaceOfAPrinterFileGivesTheWriteAccessMessage) {
  for (const bool withReader : {false, true}) {
    TempDir dir;
    ASSERT_EQ(::mkfifo("LEER.PRN", 0600), 0);
    const int reader = withReader ? ::open("LEER.PRN", O_RDONLY | O_NONBLOCK) : -1;
    HeadlessBackend s;
    s.ExpectText("ACHTUNG! Die Druckerdatei LEER.PRN")
        .Type("j")
        .ExpectText("Fehler beim Schreibzugriff auf LEER.PRN")
        .ExpectText("Druckvorgang wird abgebrochen.")
        .Enter();
    RunPrinter(s, [&] {
      ResetPrinterSettings();
      SetPrinterTarget("LEER.PRN");
      EXPECT_EQ(OpenPrinter(), kPrinterFailed);
      EXPECT_FALSE(PrinterIsOpen());
    });
    if (reader >= 0) {
      char c = 0;
      EXPECT_LE(::read(reader, &c, 1), 0) << "the pipe got a byte";
      ::close(reader);
    }
  }
}

}  // namespace
}  // namespace zor::printer
