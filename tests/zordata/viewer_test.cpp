// The real help files in the library's help viewer: every topic shows its
// title, its text and all its cross-references, and the references lead to
// the topics they name.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "platform/cp437.h"
#include "platform/keyboard.h"
#include "platform/screen.h"
#include "tests/support/session.h"
#include "tests/support/temp_dir.h"
#include "tools/zordata/help_source.h"
#include "ui/help.h"
#include "ui/screen.h"

namespace zor::zordata {
namespace {

using platform::Cp437ToUtf8;
using platform::headless::HeadlessBackend;
using zor::testing::TempDir;

// Strict mode makes warnings fail the test as well. The pair is written to "." and read back by
// its bare base name, the same base the viewer later gets in HelpFileBase. A failed compile is
// recorded without ending the function, so decoding still runs.
std::vector<HelpTopic> Compile(const std::string& source, const std::string& base) {
  std::ostringstream err;
  EXPECT_EQ(CompileHelp(std::string(ZOR_DATA_DIR) + "/help/" + source, ".", base, true, err), 0)
      << err.str();
  return DecodeHelpFiles(TempDir::ReadFile(base + ".HIX"), TempDir::ReadFile(base + ".HLP")).topics;
}

// The result points into `topics`, so that vector must outlive it and stay unchanged.
const HelpTopic* Find(const std::vector<HelpTopic>& topics, std::uint16_t context) {
  for (const HelpTopic& t : topics) {
    if (t.context == context) return &t;
  }
  return nullptr;
}

// Opens the viewer on one context; `script` adds the steps while it is open.
void ShowTopic(const std::string& base, int context, const std::function<void(HeadlessBackend&)>& script) {
  HeadlessBackend session;
  // The script runs before the viewer opens, so its keys and expectations are queued in the
  // backend and take effect during RunSession.
  script(session);
  platform::FlushKeys();
  zor::testing::RunSession(session, [&] {
    platform::ResetScreen();
    ui::InitScreen();
    ui::HelpFileBase = base;
    ui::PushHelpContext(context);
    ui::ShowHelp();
    // Push and pop are paired because tests call this in a loop and the next topic must start with
    // the same context stack.
    ui::PopHelpContext();
    return 0;
  });
  // HelpFileBase is a global, so it is set to a fixed value again for whatever runs next in this
  // process.
  ui::HelpFileBase = "HELP";
}

// Expects the whole topic as the viewer lays it out.
void ExpectTopic(HeadlessBackend& s, const std::vector<HelpTopic>& topics, const HelpTopic& topic) {
  s.ExpectRow(2, " Hilfe: " + Cp437ToUtf8(topic.title) + " ");
  int row = 4;
  for (const std::string& line : topic.lines) {
    // Blank lines are not compared, but they still take up a row.
    if (line.find_first_not_of(' ') != std::string::npos) s.ExpectAt(3, row, Cp437ToUtf8(line));
    ++row;
  }
  if (topic.references.empty()) return;
  // Skips the blank row below the text. With three text lines `row` has reached 7, the heading
  // stands on row 8 and the first reference on row 9.
  row += 1;
  s.ExpectAt(3, row, topic.references.size() == 1 ? "Querverweis:" : "Querverweise:");
  for (std::size_t k = 0; k < topic.references.size(); ++k) {
    const HelpTopic* target = Find(topics, topic.references[k]);
    // A failure here leaves just this helper. The caller still queues its Esc, so the viewer gets
    // closed.
    ASSERT_NE(target, nullptr);
    ++row;
    // The number shown is k + 1, which is also the key that opens the reference.
    s.ExpectAt(4, row, std::to_string(k + 1) + " - " + Cp437ToUtf8(target->title));
  }
}

TEST(HelpInViewer, EveryAnalyseTopicIsShownWhole) {
  TempDir dir;
  const std::vector<HelpTopic> topics = Compile("zor_help.yaml", "ZOR_HELP");
  ASSERT_FALSE(topics.empty());
  for (const HelpTopic& topic : topics) {
    SCOPED_TRACE("context " + std::to_string(topic.context));
    // The program pushes its contexts as 16-bit numbers, 65000 among them.
    ShowTopic("ZOR_HELP", static_cast<std::int16_t>(topic.context), [&](HeadlessBackend& s) {
      ExpectTopic(s, topics, topic);
      s.Esc();
    });
  }
}

TEST(HelpInViewer, ReferencesLeadToTheirTopics) {
  TempDir dir;
  const std::vector<HelpTopic> topics = Compile("zor_help.yaml", "ZOR_HELP");
  const HelpTopic* intro = Find(topics, 100);
  ASSERT_NE(intro, nullptr);
  ASSERT_GE(intro->references.size(), 2u);
  // Index 1 is the reference numbered 2 on the screen, hence the "2" typed below.
  const HelpTopic* second = Find(topics, intro->references[1]);
  ASSERT_NE(second, nullptr);
  ShowTopic("ZOR_HELP", 100, [&](HeadlessBackend& s) {
    ExpectTopic(s, topics, *intro);
    s.Type("2");
    ExpectTopic(s, topics, *second);
    s.Esc();
  });
}

TEST(HelpInViewer, KatalogTopicZeroAndItsReferences) {
  TempDir dir;
  const std::vector<HelpTopic> topics = Compile("help.yaml", "HELP");
  for (const HelpTopic& topic : topics) {
    SCOPED_TRACE("context " + std::to_string(topic.context));
    ShowTopic("HELP", topic.context, [&](HeadlessBackend& s) {
      ExpectTopic(s, topics, topic);
      s.Esc();
    });
  }
}

}  // namespace
}  // namespace zor::zordata
