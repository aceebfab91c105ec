#include "analyse/printer/notice.h"

#include "platform/backend.h"
#include "ui/frames.h"
#include "ui/screen.h"

namespace zor::printer {

namespace {
constexpr int kNoticeWindowId = 64010;
}

Notice::Notice(std::string_view text) {
  ui::OpenWindow(kNoticeWindowId, 18, 11, 63, 13, ui::kFrameSingle);
  ui::SetWindowColors();
  ui::WriteCentered(12, text);
  platform::CurrentBackend().Present();
}

Notice::~Notice() { ui::CloseWindow(kNoticeWindowId); }

}  // namespace zor::printer
