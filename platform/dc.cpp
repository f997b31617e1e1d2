// The drawing state every device context keeps, whatever draws.
#include "platform/dc.h"

#include <algorithm>
#include <utility>

namespace plat {

ColorRef Dc::SetBkColor(ColorRef color) { return std::exchange(state_.bk_color, color); }
int Dc::SetBkMode(int mode) { return std::exchange(state_.bk_mode, mode); }
ColorRef Dc::SetTextColor(ColorRef color) { return std::exchange(state_.text_color, color); }

int Dc::SelectStockObject(int object) {
  static constexpr ColorRef kBrushColors[] = {Rgb(255, 255, 255), Rgb(192, 192, 192), Rgb(128, 128, 128),
                                              Rgb(64, 64, 64), Rgb(0, 0, 0)};
  if (object >= WHITE_BRUSH && object <= NULL_BRUSH) {
    state_.brush = object == NULL_BRUSH ? BrushState{true, 0} : BrushState{false, kBrushColors[object]};
    return std::exchange(state_.brush_stock, object);
  }
  if (object >= WHITE_PEN && object <= NULL_PEN) {
    state_.pen = PenState{object == NULL_PEN, object == WHITE_PEN ? Rgb(255, 255, 255) : Rgb(0, 0, 0), 1};
    return std::exchange(state_.pen_stock, object);
  }
  return -1;
}

bool Dc::MoveTo(int x, int y) {
  state_.x = x;
  state_.y = y;
  return true;
}

Rect Normalized(const Rect& r) {
  return Rect{std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
              std::max(r.top, r.bottom)};
}

}  // namespace plat
