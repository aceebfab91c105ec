#include "ui/help.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/cp437.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "ui/frames.h"
#include "ui/help_records.h"
#include "ui/internal.h"
#include "ui/key_queue.h"
#include "ui/message.h"
#include "ui/mouse.h"
#include "ui/screen.h"

namespace zor::ui {

using namespace zor::literals;

namespace {

struct State {
  // Set while the viewer runs; ShowHelp returns at once when it finds it set.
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
    file_ = platform::OpenFileForReading(cp437Name);
  }
  ~RecordFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  bool Open() const { return file_ != nullptr; }
  bool Seek(std::int32_t record) {
    // Seeking beyond the end can still succeed; the following Next then reports kEnd, which is why
    // callers check both calls.
    if (record < 0) return false;
    return std::fseek(file_, static_cast<long>(record) * size_, SEEK_SET) == 0;
  }
  enum class Read { kOk, kEnd, kError };
  // One whole record; a file that ends inside a record is damaged.
  Read Next(std::uint8_t* out) {
    const std::size_t got = std::fread(out, 1, static_cast<std::size_t>(size_), file_);
    if (got == static_cast<std::size_t>(size_)) return Read::kOk;
    // Nothing read at end of file is the normal end. A partial record, or a read error, falls
    // through to kError.
    if (got == 0 && std::feof(file_)) return Read::kEnd;
    return Read::kError;
  }

 private:
  std::FILE* file_ = nullptr;
  long size_;
};

HelpIndexRecord IndexAt(const std::uint8_t* r) {
  return ReadHelpIndexRecord(std::string_view(reinterpret_cast<const char*>(r), kHelpIndexRecordSize));
}
std::string LineAt(const std::uint8_t* r) {
  return ReadHelpTextRecord(std::string_view(reinterpret_cast<const char*>(r), kHelpTextRecordSize));
}
// The context stack holds the 16-bit numbers as signed values.
int ContextOf(const HelpIndexRecord& r) { return static_cast<std::int16_t>(r.context); }

void NotAvailable(const std::string& kind, std::string_view what) {
  MessageOk(std::string("Hilfedatei "_cp) + Base() + "." + kind + std::string(what), "",
            "Hilfestellung kann nicht gegeben werden."_cp);
}

// kFollow makes ShowHelp go round again with a new context; kEnd, the starting value, also covers
// errors and missing topics.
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
// Narrowed to 16 bits so that it compares equal to ContextOf: 65535 is kept as -1, just as a
// stored 65535 is read.
void PushHelpContext(int n) { S().contexts.push_back(static_cast<std::int16_t>(n)); }
void PopHelpContext() {
  if (!S().contexts.empty()) S().contexts.pop_back();
}
int CurrentHelpContext() { return S().contexts.empty() ? 0 : S().contexts.back(); }
void ShowHelpTopic(int context) {
  PushHelpContext(context);
  ShowHelp();
  PopHelpContext();
}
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
  RecordFile index(Base() + ".HIX", static_cast<long>(kHelpIndexRecordSize));
  if (!index.Open()) {
    NotAvailable("HIX", " nicht gefunden.");
    leaveEarly();
    return;
  }
  RecordFile text(Base() + ".HLP", static_cast<long>(kHelpTextRecordSize));
  if (!text.Open()) {
    NotAvailable("HLP", " nicht gefunden.");
    leaveEarly();
    return;
  }
  cs.ShadowNext = false;
  const auto helpAttr = platform::Attr(cs.HelpText, cs.HelpBack);
  const auto xrefAttr = platform::Attr(cs.HelpXref, cs.HelpBack);

  std::uint8_t rec[kHelpIndexRecordSize];
  std::uint8_t line[kHelpTextRecordSize];
  for (;;) {
    // The window of one topic.
    std::swap(cs.WinBack, cs.HelpBack);
    std::swap(cs.WinText, cs.HelpText);
    OpenWindow(kHelpWindowId, 1, 2, 80, 24, kFrameSingle);
    std::swap(cs.WinBack, cs.HelpBack);
    std::swap(cs.WinText, cs.HelpText);
    SetTextColors(cs.HelpText, cs.HelpBack);
    WriteAt(3, 2, "[■]"_cp);

    auto damaged = [&](const char* kind) { NotAvailable(kind, " ist fehlerhaft."_cp); };
    HelpIndexRecord topic;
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
      topic = IndexAt(rec);
      if (ContextOf(topic) == wanted) {
        found = true;
        break;
      }
    }
    Outcome outcome = Outcome::kEnd;
    if (!failed && !found) {
      MessageOk("Für diesen Punkt ist keine Hilfe verfügbar."_cp, "", "");
    } else if (found) {
      do {
        if (!text.Seek(topic.firstText) || text.Next(line) != RecordFile::Read::kOk) {
          damaged("HLP");
          break;
        }
        std::string title(" Hilfe: "_cp);
        title += LineAt(line) + " ";
        title.resize(std::min<std::size_t>(title.size(), 76));
        WriteAt(40 - static_cast<int>(title.size()) / 2, 2, title);
        int r = 4;
        bool lineFailed = false;
        for (int i = 1; i < topic.lineCount; ++i) {
          if (r >= 24) continue;
          if (text.Next(line) != RecordFile::Read::kOk) {
            lineFailed = true;
            break;
          }
          WriteAt(3, r, LineAt(line));
          ++r;
        }
        if (lineFailed) {
          NotAvailable("HLP", " nicht gefunden.");
          break;
        }
        const int refCount = std::min<int>(topic.referenceCount, kHelpMaxReferences);
        int refContext[kHelpMaxReferences + 1] = {};
        std::string refTitle[kHelpMaxReferences + 1];
        bool refFailed = false;
        for (int k = 1; k <= refCount && !refFailed; ++k) {
          if (!index.Seek(topic.references[static_cast<std::size_t>(k - 1)]) || index.Next(rec) != RecordFile::Read::kOk) {
            refFailed = true;
            break;
          }
          const HelpIndexRecord ref = IndexAt(rec);
          refContext[k] = ContextOf(ref);
          if (!text.Seek(ref.firstText) || text.Next(line) != RecordFile::Read::kOk) {
            refFailed = true;
            break;
          }
          refTitle[k] = LineAt(line);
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
          } else {
            WaitForInput();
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
