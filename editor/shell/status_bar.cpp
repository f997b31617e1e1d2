// The status bar's shared line and its progress run.
#include "editor/shell/status_bar.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace {

// Keeps one line of text in a fixed buffer and tells the registered bar to redraw after a change.
// Writers release the mutex before asking for the repaint, because painting takes the same mutex
// through SBAR_GetText.
StatusBarOps* g_ops = nullptr;
std::mutex g_m;
char g_text[kStatusTextBytes];
int g_lastProgress = -1;

// 25 full-width squares each, two bytes a square in Shift-JIS.
constexpr int kProgressSquares = 25;
const std::string& Run(bool filled) {
  static const std::string kFilled = [] {
    std::string one = plat::ToSjis("■"), s;
    for (int i = 0; i < kProgressSquares; ++i) s += one;
    return s;
  }();
  static const std::string kEmpty = [] {
    std::string one = plat::ToSjis("□"), s;
    for (int i = 0; i < kProgressSquares; ++i) s += one;
    return s;
  }();
  return filled ? kFilled : kEmpty;
}

}  // namespace

void SBAR_SetOps(StatusBarOps* ops) { g_ops = ops; }
StatusBarOps* SBAR_GetOps() { return g_ops; }

void SBAR_CopyBounded(char* out, size_t bytes, const char* text) {
  if (!bytes) return;
  size_t n = 0;
  if (text) {
    while (text[n]) {
      // A double-byte character is copied whole or not at all: with bytes 4 and two such
      // characters, 2 + 2 exceeds 3, so only the first fits. A lead byte right before the
      // terminator counts as one byte, so the scan cannot step past the end.
      const size_t len = plat::SjisIsLeadByte(static_cast<unsigned char>(text[n])) && text[n + 1] ? 2 : 1;
      if (n + len > bytes - 1) break;
      n += len;
    }
    std::memcpy(out, text, n);
  }
  out[n] = 0;
}

void SBAR_SetText(const char* text) {
  {
    std::lock_guard<std::mutex> g(g_m);
    SBAR_CopyBounded(g_text, sizeof g_text, text);
  }
  if (g_ops) g_ops->PostRepaint();
}

void SBAR_Printf(const char* format, ...) {
  // Twice the line's size, so the final cut falls to SBAR_CopyBounded, which respects character
  // bounds, and not to vsnprintf.
  char buffer[kStatusTextBytes * 2];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format ? format : "", args);
  va_end(args);
  {
    std::lock_guard<std::mutex> g(g_m);
    SBAR_CopyBounded(g_text, sizeof g_text, buffer);
  }
  if (g_ops) plat::CallOnUiThread([] { g_ops->RepaintNow(); });
}

void SBAR_ShowProgress(const char* label, int done, int total) {
  if (done == g_lastProgress) return;
  // The runs hold 25 squares; larger counts are cut to them.
  auto squares = [](int n) { return 2 * (n < 0 ? 0 : n > kProgressSquares ? kProgressSquares : n); };
  std::string line = label ? label : "";
  // Lengths are in bytes: 10 done of 25 takes 20 bytes of filled and 30 of empty squares.
  line.append(Run(true), 0, squares(done));
  line.append(Run(false), 0, squares(total - done));
  SBAR_SetText(line.c_str());
  g_lastProgress = done;
}

std::string SBAR_GetText() {
  std::lock_guard<std::mutex> g(g_m);
  return g_text;
}
