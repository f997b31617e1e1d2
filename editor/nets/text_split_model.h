// The text split dialog without its window: the text as it shows, the two
// pieces a click in it makes, the check of OK, and where the dialog stands
// so that it leaves the text to split in sight.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/base/geometry/geometry_types.h"
#include "platform/msgbox.h"

inline constexpr int kSplitTemplate = 250;
inline constexpr int kSplitWhole = 1604, kSplitFirstLabel = 1598, kSplitFirst = 1599, kSplitSecondLabel = 1600,
                     kSplitSecond = 1601, kSplitOk = 1602, kSplitCancel = 1603;
// Bytes of a text of the most characters, each of two bytes, and its end.
inline constexpr size_t kSplitTextBytes = 2 * 62 + 1;

struct TextSplitParam {
  std::string text;    // the whole text (Shift-JIS)
  std::string first;   // before the split position
  std::string second;  // from the split position on
  int result = 0;      // 1 split, 0 cancelled
  FmtXY outline[4] = {};  // the text in view pixels: origin, (w, 0), (w, h), (0, h)
};

// The text of the codes (a 0 code ends it, a code above 255 gives two bytes,
// high byte first), at most 62 of them.
std::string TextSplit_String(const uint16_t* codes, int count);
// Characters of a Shift-JIS text, and the byte offset of the position in
// front of character n (clamped to the text): a position never falls inside
// a double-byte character.
int TextSplit_CharCount(const std::string& sjis);
size_t TextSplit_ByteOffset(const std::string& sjis, int n);

// The dialog's start: the whole text as the first piece, the second empty.
void TextSplit_Init(TextSplitParam& p);
// A click that put the caret in front of character n.
void TextSplit_Click(TextSplitParam& p, int n);
// OK: with both pieces non-empty the result is 1 and true; else false (the
// window warns and stays).
bool TextSplit_Ok(TextSplitParam& p);

struct SplitRect {
  int left, top, right, bottom;
};
// The top-left corner the dialog takes: from its own rectangle on, in steps
// of 10 pixels to the right and then down, the first place on a screen of
// the size where it leaves the text's outline (screen pixels) clear; the
// screen's middle when there is none.
FmtXY TextSplit_Place(const SplitRect& dialog, const FmtXY outline[4], int screenW, int screenH);

// The window (set by the editor at start): runs the dialog modally on the
// UI thread; 1 when it ran.
using TextSplitWindow = int (*)(plat::Hwnd owner, TextSplitParam* param);
void TextSplit_SetWindow(TextSplitWindow window);
// Runs the dialog from any thread; the result (0 without a window).
int TextSplitDialog(plat::Hwnd owner, TextSplitParam* param);
