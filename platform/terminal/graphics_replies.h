// What a terminal answers to the graphics query sent when graphics mode is
// first entered: the kitty graphics query, the cell size (CSI 16 t), whether
// it reports the mouse in pixels (DECRQM 1016) and, last, the primary device
// attributes (DA1), which every terminal answers. The scanner takes these
// replies out of the input, so that none of them reaches the keys.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zor::platform::terminal {

// Kitty query (a 1×1 image that is only checked), cell size, pixel mouse
// mode, then DA1 as the end mark.
inline constexpr std::string_view kGraphicsQuery =
    "\x1b_Gi=31,s=1,v=1,a=q,t=d,f=24;AAAA\x1b\\"
    "\x1b[16t"
    "\x1b[?1016$p"
    "\x1b[c";
// Asked again after a resize.
inline constexpr std::string_view kCellSizeQuery = "\x1b[16t\x1b[c";

struct GraphicsReplies {
  bool kitty = false;        // the kitty query was answered OK
  bool deviceAttributes = false;  // DA1 came: nothing more is on its way
  bool sixel = false;        // DA1 listed 4
  int cellWidth = 0;         // from CSI 6 ; height ; width t (0: not answered)
  int cellHeight = 0;
  bool pixelMouse = false;   // DECRQM says mode 1016 is known (set or reset)
};

class ReplyScanner {
 public:
  // Takes bytes from the terminal; replies are noted and dropped, the rest
  // is appended to `passed` in order. A possible reply cut short is held.
  void Feed(std::string_view bytes, std::string& passed);
  // Hands on what is held (the rest of a reply never came).
  void Flush(std::string& passed);
  bool Holding() const { return !held_.empty(); }
  const GraphicsReplies& Replies() const { return replies_; }
  // Forgets the answers, for a new query.
  void ExpectAnswers() {
    replies_.deviceAttributes = false;
    replies_.cellWidth = replies_.cellHeight = 0;
  }

 private:
  // Length of a complete reply at the front of s, 0 if s is no reply
  // (hand it on), −1 if s may still become one.
  long ReplyLength(std::string_view s);
  void Note(std::string_view csiParams, char final);

  std::string held_;
  GraphicsReplies replies_;
};

}  // namespace zor::platform::terminal
