// Dialog templates without their windows: the size, font and controls of a
// dialog in dialog units, and the one mapping of dialog units to pixels that
// every window of the library uses.
//
// A dialog unit is a quarter of the font's average character width across and
// an eighth of its height down ("base units"); sizes are rounded as the
// templates were designed for (MulDiv: to nearest, halves away from zero).
#pragma once
#include <cstdint>

namespace zev {

// Windows-style pixel rectangle: right and bottom are exclusive.
struct PixelRect {
  int left = 0, top = 0, right = 0, bottom = 0;
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
  bool operator==(const PixelRect&) const = default;
};

// Average character width and character height of a dialog's font, in pixels.
struct DlgBaseUnits {
  int cx = 0;
  int cy = 0;
};

// a * b / c rounded to nearest, halves away from zero; 0 for c == 0.
constexpr int DlgMulDiv(int a, int b, int c) {
  if (c == 0) return 0;
  int64_t n = static_cast<int64_t>(a) * b, d = c;
  if (d < 0) n = -n, d = -d;
  return static_cast<int>((n >= 0 ? n + d / 2 : n - d / 2) / d);
}

// The pixel rectangle of a template rectangle (x, y, width, height in dialog
// units): each edge is mapped, so neighbours stay flush.
constexpr PixelRect DlgToPixels(DlgBaseUnits base, int x, int y, int width, int height) {
  return {DlgMulDiv(x, base.cx, 4), DlgMulDiv(y, base.cy, 8), DlgMulDiv(x + width, base.cx, 4),
          DlgMulDiv(y + height, base.cy, 8)};
}

// CheckBox and RadioButton are automatic: a click changes their state. Edit is
// a one-line text field. ListBox is a list of lines, several selectable (a
// click turns one line's selection over).
// ComboBox: a drop-down list the user picks one line from. Bitmap and Icon
// are static pictures: textId is the picture's resource id, and the control
// takes the picture's size at the template position.
enum class DlgKind {
  PushButton, DefPushButton, GroupBox, Static, CheckBox, RadioButton, Edit, ListBox, ComboBox, Bitmap, Icon
};

// One control of a template. textId 0: no text; id -1: a control nothing
// refers to.
struct DlgControl {
  DlgKind kind;
  int id;
  int textId;
  int x, y, width, height;
  bool hidden = false;
  bool disabled = false;
};

inline constexpr const char* kDlgFontPGothic = "ＭＳ Ｐゴシック";

struct DlgTemplate {
  int id;
  const char* face;  // the template's font face
  int points;
  int width, height;  // client area, dialog units
  int captionId;      // 0: none (the caller sets the caption)
  const DlgControl* controls;
  int count;
};

}  // namespace zev
