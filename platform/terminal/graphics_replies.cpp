/*
 * Filters terminal input so that answers to the graphics queries are recorded and everything else
 * passes through in order. Feed adds new bytes to held_ and goes from ESC to ESC, asking
 * ReplyLength what starts there. That gives a length to drop, 0 to pass the ESC on, or a negative
 * value to wait. Note stores the values of CSI replies, while ReplyLength itself records the kitty
 * answer. An unfinished reply stays in held_ until a later Feed completes it or Flush hands it on.
 */
#include "platform/terminal/graphics_replies.h"

#include <cstdlib>

namespace zor::platform::terminal {
namespace {

constexpr char kEsc = '\x1b';
// Longest reply we wait for: an APC string or a CSI reply.
constexpr std::size_t kMaxApc = 4096;
constexpr std::size_t kMaxCsi = 64;

// Splits "a;b;c" into numbers.
int Params(std::string_view s, int* out, int max) {
  // An empty field counts as 0 and fields beyond max are ignored: "6;16;8" gives 6, 16, 8 and
  // returns 3.
  int n = 0;
  while (n < max) {
    const std::size_t semi = s.find(';');
    const std::string_view part = s.substr(0, semi);
    out[n++] = part.empty() ? 0 : std::atoi(std::string(part).c_str());
    if (semi == std::string_view::npos) break;
    s.remove_prefix(semi + 1);
  }
  return n;
}

}  // namespace


long ReplyScanner::ReplyLength(std::string_view s) {
  if (s.size() < 2) return -1;
  if (s[1] == '_') {
    // APC … ESC \ : only ever a reply.
    const std::size_t end = s.find("\x1b\\", 2);
    // Past the limit the wait ends, so an APC string that never closes cannot hold back the keys
    // for good.
    if (end == std::string_view::npos) return s.size() > kMaxApc ? 0 : -1;
    const std::string_view body = s.substr(2, end - 2);
    if (!body.empty() && body[0] == 'G' && body.find(";OK") != std::string_view::npos) replies_.kitty = true;
    return static_cast<long>(end + 2);
  }
  if (s[1] != '[') return 0;
  // CSI: parameters 0x30–0x3F, intermediates 0x20–0x2F, a final 0x40–0x7E.
  std::size_t i = 2;
  while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
  const std::size_t paramsEnd = i;
  while (i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
  if (i >= s.size()) return s.size() > kMaxCsi ? 0 : -1;
  const char final = s[i];
  if (final < 0x40 || final > 0x7E) return 0;
  const std::string_view params = s.substr(2, paramsEnd - 2);
  const std::string_view inter = s.substr(paramsEnd, i - paramsEnd);
  const bool da1 = final == 'c' && inter.empty() && !params.empty() && params[0] == '?';
  const bool size = final == 't' && inter.empty() && params.substr(0, 2) == "6;";
  const bool mode = final == 'y' && inter == "$" && !params.empty() && params[0] == '?';
  // Arrow keys and mouse reports are CSI sequences too, so only these three shapes are taken out
  // of the input.
  if (!da1 && !size && !mode) return 0;
  Note(params, final);
  return static_cast<long>(i + 1);
}

void ReplyScanner::Note(std::string_view params, char final) {
  int p[16];
  if (final == 'c') {
    const int n = Params(params.substr(1), p, 16);
    for (int k = 0; k < n; ++k) replies_.sixel = replies_.sixel || p[k] == 4;
    replies_.deviceAttributes = true;
  } else if (final == 't') {
    // Sizes outside 1 to 999 leave the earlier values as they are. Height comes before width:
    // "6;16;8" means cells 16 high and 8 wide.
    if (Params(params, p, 3) == 3 && p[1] > 0 && p[2] > 0 && p[1] < 1000 && p[2] < 1000) {
      replies_.cellHeight = p[1];
      replies_.cellWidth = p[2];
    }
  } else if (final == 'y') {
    if (Params(params.substr(1), p, 2) == 2 && p[0] == 1016) replies_.pixelMouse = p[1] == 1 || p[1] == 2;
  }
}

void ReplyScanner::Feed(std::string_view bytes, std::string& passed) {
  held_.append(bytes);
  std::string_view rest(held_);
  std::size_t done = 0;
  while (done < rest.size()) {
    const std::size_t esc = rest.find(kEsc, done);
    if (esc == std::string_view::npos) {
      passed.append(rest.substr(done));
      done = rest.size();
      break;
    }
    passed.append(rest.substr(done, esc - done));
    const long n = ReplyLength(rest.substr(esc));
    if (n < 0) {  // maybe a reply, not complete yet
      done = esc;
      break;
    }
    if (n == 0) {  // a key or a mouse report: the decoder's
      // Only the ESC goes out here. The bytes after it follow as ordinary input on the next round,
      // up to the next ESC.
      passed += kEsc;
      done = esc + 1;
    } else {
      done = esc + static_cast<std::size_t>(n);
    }
  }
  // Erased only at the end, because rest is a view into held_. What remains is empty or begins
  // with the ESC of an unfinished reply.
  held_.erase(0, done);
}

void ReplyScanner::Flush(std::string& passed) {
  passed += held_;
  held_.clear();
}

}  // namespace zor::platform::terminal
