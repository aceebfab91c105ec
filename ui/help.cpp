#include "ui/help.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/little_endian.h"
#include "platform/screen.h"
#include "ui/internal.h"
#include "ui/message.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace zor::ui {

using namespace zor::literals;

namespace {

constexpr long kIndexRecord = 86;
constexpr long kTextRecord = 77;

struct State {
  bool active = false;
#ifndef ZOR_UI_KATALOG
  std::vector<int> contexts;  // top at the back
#endif
};

State& S() {
  static State state;
  return state;
}

std::string Base() { return HelpFileBase.substr(0, 79); }

// A help file opened for reading records; closed when it goes out of scope.
class RecordFile {
 public:
  RecordFile(const std::string& cp437Name, long recordSize) : size_(recordSize) {
    file_ = std::fopen(platform::HostPath(cp437Name).c_str(), "rb");
  }
  ~RecordFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  bool Open() const { return file_ != nullptr; }
  bool Seek(std::int32_t record) {
    if (record < 0) return false;
    return std::fseek(file_, static_cast<long>(record) * size_, SEEK_SET) == 0;
  }
  enum class Read { kOk, kEnd, kError };
  // One whole record; a file that ends inside a record is damaged.
  Read Next(std::uint8_t* out) {
    const std::size_t got = std::fread(out, 1, static_cast<std::size_t>(size_), file_);
    if (got == static_cast<std::size_t>(size_)) return Read::kOk;
    if (got == 0 && std::feof(file_)) return Read::kEnd;
    return Read::kError;
  }

 private:
  std::FILE* file_ = nullptr;
  long size_;
};

struct IndexRecord {
  int context = 0;
  std::int32_t titleRecord = 0;
  int lines = 0;
  int references = 0;
  std::int32_t reference[10] = {};
};

IndexRecord ParseIndex(const std::uint8_t* r) {
  const std::string_view bytes(reinterpret_cast<const char*>(r), kIndexRecord);
  IndexRecord rec;
  rec.context = platform::GetI16(bytes, 0);
  rec.titleRecord = platform::GetI32(bytes, 2);
  rec.lines = platform::GetU8(bytes, 6);
  rec.references = platform::GetU8(bytes, 7);
  for (int k = 1; k <= 9; ++k) rec.reference[k] = platform::GetI32(bytes, static_cast<std::size_t>(30 + 4 * k));
  return rec;
}

std::string ParseLine(const std::uint8_t* r) {
  const std::size_t len = r[0] > 76 ? 76 : r[0];
  return std::string(reinterpret_cast<const char*>(r + 1), len);
}

void NotAvailable(const std::string& kind, std::string_view what) {
  MessageOk(std::string("Hilfedatei "_cp) + Base() + "." + kind + std::string(what), "",
            "Hilfestellung kann nicht gegeben werden."_cp);
}

enum class Outcome { kEnd, kFollow };

}  // namespace

namespace detail {
void ResetHelp() {
  S().active = false;
#ifndef ZOR_UI_KATALOG
  S().contexts.clear();
#endif
}
}  // namespace detail

#ifndef ZOR_UI_KATALOG
void PushHelpContext(int n) { S().contexts.push_back(static_cast<std::int16_t>(n)); }
void PopHelpContext() {
  if (!S().contexts.empty()) S().contexts.pop_back();
}
int CurrentHelpContext() { return S().contexts.empty() ? 0 : S().contexts.back(); }
#else
int CurrentHelpContext() { return 0; }
#endif

void ShowHelp() {
  State& s = S();
  if (s.active) return;
  s.active = true;
  const std::uint8_t oldAttr = platform::TextAttr();
  ColorScheme& cs = Colors();
  const bool shadow = cs.ShadowNext;
  int wanted = CurrentHelpContext();
  detail::HideMouse();
  const detail::StatusRow status;
  PushStatusLine("Hilfestellung mit <ESC> oder Anklicken des Schließfeldes beenden."_cp);

  auto leaveEarly = [&] {
    PopStatusLine();
    status.Restore();
    detail::ShowMouse();
    s.active = false;
    platform::SetTextAttr(oldAttr);
  };
  RecordFile index(Base() + ".HIX", kIndexRecord);
  if (!index.Open()) {
    NotAvailable("HIX", " nicht gefunden.");
    leaveEarly();
    return;
  }
  RecordFile text(Base() + ".HLP", kTextRecord);
  if (!text.Open()) {
    NotAvailable("HLP", " nicht gefunden.");
    leaveEarly();
    return;
  }
  cs.ShadowNext = false;
  const auto helpAttr = detail::Attr(cs.HelpText, cs.HelpBack);
  const auto xrefAttr = detail::Attr(cs.HelpXref, cs.HelpBack);

  std::uint8_t rec[kIndexRecord];
  std::uint8_t line[kTextRecord];
  for (;;) {
    // The window of one topic.
    std::swap(cs.WinBack, cs.HelpBack);
    std::swap(cs.WinText, cs.HelpText);
    OpenWindow(kHelpWindowId, 1, 2, 80, 24, 2);
    std::swap(cs.WinBack, cs.HelpBack);
    std::swap(cs.WinText, cs.HelpText);
    SetTextColors(cs.HelpText, cs.HelpBack);
    WriteAt(3, 2, "[■]"_cp);

    auto damaged = [&](const char* kind) { NotAvailable(kind, " ist fehlerhaft."_cp); };
    IndexRecord topic;
    bool found = false;
    bool failed = false;
    for (;;) {
      const auto r = index.Next(rec);
      if (r == RecordFile::Read::kError) {
        damaged("HIX");
        failed = true;
        break;
      }
      if (r == RecordFile::Read::kEnd) break;
      topic = ParseIndex(rec);
      if (topic.context == wanted) {
        found = true;
        break;
      }
    }
    Outcome outcome = Outcome::kEnd;
    if (!failed && !found) {
      MessageOk("Für diesen Punkt ist keine Hilfe verfügbar."_cp, "", "");
    } else if (found) {
      do {
        if (!text.Seek(topic.titleRecord) || text.Next(line) != RecordFile::Read::kOk) {
          damaged("HLP");
          break;
        }
        std::string title(" Hilfe: "_cp);
        title += ParseLine(line) + " ";
        title.resize(std::min<std::size_t>(title.size(), 76));
        WriteAt(40 - static_cast<int>(title.size()) / 2, 2, title);
        int r = 4;
        bool lineFailed = false;
        for (int i = 1; i < topic.lines; ++i) {
          if (r >= 24) continue;
          if (text.Next(line) != RecordFile::Read::kOk) {
            lineFailed = true;
            break;
          }
          WriteAt(3, r, ParseLine(line));
          ++r;
        }
        if (lineFailed) {
          NotAvailable("HLP", " nicht gefunden.");
          break;
        }
        const int refCount = std::min(topic.references, 9);
        int refContext[10] = {};
        std::string refTitle[10];
        bool refFailed = false;
        for (int k = 1; k <= refCount && !refFailed; ++k) {
          if (!index.Seek(topic.reference[k]) || index.Next(rec) != RecordFile::Read::kOk) {
            refFailed = true;
            break;
          }
          const IndexRecord ref = ParseIndex(rec);
          refContext[k] = ref.context;
          if (!text.Seek(ref.titleRecord) || text.Next(line) != RecordFile::Read::kOk) {
            refFailed = true;
            break;
          }
          refTitle[k] = ParseLine(line);
        }
        if (refFailed) {
          damaged("HIX");
          break;
        }
        int firstRefRow = 0, shownRefs = 0;
        detail::HideMouse();
        if (refCount > 0) {
          ++r;
          if (r < 24) {
            detail::Put(3, r, refCount == 1 ? "Querverweis:" : "Querverweise:", xrefAttr);
          }
          ++r;
          firstRefRow = r;
          for (int k = 1; k <= refCount && r < 24; ++k, ++r, ++shownRefs) {
            detail::PutChar(4, r, static_cast<std::uint8_t>('0' + k), xrefAttr);
            // Kept inside the frame.
            detail::Put(6, r, ("- " + refTitle[k]).substr(0, 74), helpAttr);
          }
        }
        detail::ShowMouse();
        int follow = 0;
        bool end = false;
        while (!end && follow == 0) {
          if (KeyWaiting()) {
            const std::uint8_t ch = detail::UpCase(GetKey());
            if (ch == 0) {
              GetKey();
            } else if (ch == keys::kEsc) {
              end = true;
            } else if (ch >= '1' && ch < '1' + refCount) {
              follow = ch - '0';
            }
            continue;
          }
          int x = 0, y = 0, buttons = 0;
          MouseGetState(x, y, buttons);
          if (buttons == 1) {
            MouseWaitRelease();
            const int col = MouseColumn(x), row = MouseRow(y);
            if (row == 2 && col >= 3 && col <= 5) {
              end = true;
            } else if (shownRefs > 0 && row >= firstRefRow && row < firstRefRow + shownRefs) {
              follow = row - firstRefRow + 1;
            }
          }
        }
        if (follow != 0) {
          wanted = refContext[follow];
          index.Seek(0);
          outcome = Outcome::kFollow;
        }
      } while (false);
    }
    CloseWindow(kHelpWindowId);
    if (outcome == Outcome::kEnd) break;
  }
  cs.ShadowNext = shadow;
  s.active = false;
  PopStatusLine();
  status.Restore();
  platform::SetTextAttr(oldAttr);
  detail::ShowMouse();
}

}  // namespace zor::ui
