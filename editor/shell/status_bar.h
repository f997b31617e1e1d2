// The status bar's line (the waiting request's prompt, command messages and
// progress runs) and the two texts written over the drawing view.
//
// Texts are Shift-JIS, as the prompts and the commands' messages are. The
// line is one shared buffer: writers copy into it under a small lock and the
// bar's paint reads it under the same lock.
#pragma once
#include <cstddef>
#include <string>

#include "platform/dc.h"

inline constexpr size_t kStatusTextBytes = 1024;
inline constexpr size_t kTipTextBytes = 2000;

// The bar window's side: repaint later, or at once and wait.
class StatusBarOps {
 public:
  virtual ~StatusBarOps() = default;
  virtual void PostRepaint() = 0;
  virtual void RepaintNow() = 0;
};
void SBAR_SetOps(StatusBarOps* ops);
StatusBarOps* SBAR_GetOps();

// Copies text (null: the empty line) into the line and asks for a repaint.
void SBAR_SetText(const char* text);
// Formats into the line and returns once the bar shows it.
void SBAR_Printf(const char* format, ...);
// label, then done filled and total - done empty squares; nothing when done
// is the count shown last.
void SBAR_ShowProgress(const char* label, int done, int total);
// The line as it is now (Shift-JIS).
std::string SBAR_GetText();

// Copies at most bytes - 1 bytes of text into out and terminates it, never
// cutting a double-byte character in two.
void SBAR_CopyBounded(char* out, size_t bytes, const char* text);

// A tip near the cursor: shown (erase 0) or erased; the rectangle to erase it
// by is returned. With gated 1 and the tip-text switch off nothing happens
// and rect comes back.
plat::Rect VIEW_DrawTipText(int erase, const char* text, plat::Rect rect, int gated);
// The line at the view's top left: 0 while the tip-text switch is off.
int VIEW_DrawTopLine(int show, const char* text);
