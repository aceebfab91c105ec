// katalog's copy of the library: the help viewer and the message box are
// there, the help always shows context 0.
#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"
#include "tests/ui/help_files.h"
#include "tests/ui/ui_test_util.h"
#include "ui/help.h"
#include "ui/key_queue.h"
#include "ui/message.h"

#ifndef ZOR_UI_KATALOG
#error "built against the full library"
#endif

namespace zor::ui {
namespace {

using namespace testing;

TEST(KatalogLibrary, FOneShowsTopicZero) {
  zor::testing::TempDir dir;
  WriteHelpFiles("HELP", {{3, "Andere", {"x"}, {}}, {0, "Katalog", {"Bedienung"}, {}}});
  HeadlessBackend s;
  s.Extended(59).ExpectText("Hilfe: Katalog").ExpectAt(3, 4, "Bedienung").Esc().Type("x");
  RunUi(s, [] {
    EXPECT_EQ(CurrentHelpContext(), 0);
    EXPECT_EQ(GetKey(), 'x');
  });
}

TEST(KatalogLibrary, MessageBoxWorks) {
  HeadlessBackend s;
  s.ExpectRow(13, "Hallo").Enter();
  RunUi(s, [] { MessageOk("Hallo", "", ""); });
}

}  // namespace
}  // namespace zor::ui
