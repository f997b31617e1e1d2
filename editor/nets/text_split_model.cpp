// The text split dialog's model. Pieces are kept whole (a text of 62
// double-byte characters has 124 bytes), and every position is counted in
// characters, so no piece ever starts or ends inside a double-byte character.
#include "editor/nets/text_split_model.h"

#include <algorithm>

#include "core/base/font/font.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/intersect.h"
#include "core/db/figures/text_record.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace {

// Holds the rules of splitting a Shift-JIS text, and reaches the window only through this pointer.
// TextSplitDialog resets the parameter, runs the window on the UI thread and returns the result
// left in the parameter. Meanwhile the window calls TextSplit_Click for each caret position,
// TextSplit_Ok to accept the pieces and TextSplit_Place to find its own spot.
TextSplitWindow g_window = nullptr;

// Needs at < s.size(). A lead byte that ends the string counts as one byte, so stepping by this
// never passes the end.
size_t CharBytes(const std::string& s, size_t at) {
  return plat::SjisIsLeadByte(static_cast<unsigned char>(s[at])) && at + 1 < s.size() ? 2 : 1;
}

// An edge of a crosses an edge of b at a point inside both.
bool EdgesCross(const FmtXY* a, const FmtXY* b) {
  for (int i = 0; i < 4; ++i) {
    const FmtXY p1 = a[i], p2 = a[(i + 1) % 4];
    for (int j = 0; j < 4; ++j) {
      const FmtXY q1 = b[j], q2 = b[(j + 1) % 4];
      FmtXY c{};
      if (!LineLineCrossPointCalc(p1.x, p1.y, p2.x, p2.y, q1.x, q1.y, q2.x, q2.y, &c)) continue;
      // The crossing point is that of the two lines, so it must also lie on both edges; a result
      // of 0 counts as lying on the edge.
      if (OnLinePointCheck(c.x, c.y, p1.x, p1.y, p2.x, p2.y) == 0 &&
          OnLinePointCheck(c.x, c.y, q1.x, q1.y, q2.x, q2.y) == 0)
        return true;
    }
  }
  return false;
}

}  // namespace

std::string TextSplit_String(const uint16_t* codes, int count) {
  char bytes[kSplitTextBytes];
  const int n = Short2Char(bytes, codes, std::clamp(count, 0, int(kTextMaxCodes)));
  return std::string(bytes, size_t(n));
}

int TextSplit_CharCount(const std::string& sjis) {
  int n = 0;
  for (size_t at = 0; at < sjis.size(); at += CharBytes(sjis, at)) ++n;
  return n;
}

size_t TextSplit_ByteOffset(const std::string& sjis, int n) {
  size_t at = 0;
  // For one single-byte, one double-byte and one single-byte character (4 bytes), n = 2 gives 1 +
  // 2 = 3, and n = 9 stops at 4.
  for (int k = 0; k < n && at < sjis.size(); ++k) at += CharBytes(sjis, at);
  return std::min(at, sjis.size());
}

void TextSplit_Init(TextSplitParam& p) {
  p.first = p.text;
  p.second.clear();
  p.result = 0;
}

void TextSplit_Click(TextSplitParam& p, int n) {
  const size_t at = TextSplit_ByteOffset(p.text, std::max(n, 0));
  p.first = p.text.substr(0, at);
  p.second = p.text.substr(at);
}

bool TextSplit_Ok(TextSplitParam& p) {
  // A position at either end of the text leaves one piece empty and is refused here; result then
  // keeps its value.
  if (p.first.empty() || p.second.empty()) return false;
  p.result = 1;
  return true;
}

FmtXY TextSplit_Place(const SplitRect& dialog, const FmtXY outline[4], int screenW, int screenH) {
  const int w = dialog.right - dialog.left, h = dialog.bottom - dialog.top;
  int32_t minX = outline[0].x, maxX = minX, minY = outline[0].y, maxY = minY;
  for (int i = 1; i < 4; ++i) {
    minX = std::min(minX, outline[i].x), maxX = std::max(maxX, outline[i].x);
    minY = std::min(minY, outline[i].y), maxY = std::max(maxY, outline[i].y);
  }
  // The products are taken in 64 bits, as two int sides can overflow an int.
  const int64_t textArea = int64_t(maxX - minX) * (maxY - minY), ownArea = int64_t(w) * h;
  auto overlaps = [&](int left, int top) {
    const FmtXY c[4] = {{left, top}, {left + w, top}, {left + w, top + h}, {left, top + h}};
    // One shape can lie wholly within the other without any edges crossing, so the corners of the
    // smaller are tested against the box of the larger.
    const bool inside = ownArea >= textArea ? FigPointInBox(left, top, left + w, top + h, outline, 4) != 0
                                            : FigPointInBox(minX, minY, maxX, maxY, c, 4) != 0;
    return inside || EdgesCross(c, outline);
  };
  if (w > 0 && h > 0) {
    for (int left = dialog.left, top = dialog.top; top + h <= screenH;) {
      if (!overlaps(left, top)) return {left, top};
      // A dialog 300 wide starting at x = 100 on a 1920 screen tries 100, 110 and so on to 1620;
      // 1630 would end at 1930, so the search returns to 100, 10 pixels lower.
      left += 10;
      if (left + w > screenW) left = dialog.left, top += 10;
    }
  }
  return {(screenW - w) / 2, (screenH - h) / 2};
}

void TextSplit_SetWindow(TextSplitWindow window) { g_window = window; }

int TextSplitDialog(plat::Hwnd owner, TextSplitParam* param) {
  if (!param) return 0;
  TextSplit_Init(*param);
  // The lambda captures by reference and result is read right after, so this call must not return
  // before the window has closed.
  if (TextSplitWindow window = g_window) plat::CallOnUiThread([&] { window(owner, param); });
  return param->result;
}
