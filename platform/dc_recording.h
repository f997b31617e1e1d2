// A device context that draws nothing and lists every call made on it, one
// text line per call, for tests that check what was drawn and in which order:
//   "SetBkColor 0x000000ff"
//   "ExtTextOut 0 0 OPAQUE {10,20,30,40} \"\""
//   "Rectangle 1 1 50 20"
//   "SelectStockObject NULL_PEN"
//   "MoveTo 0 19"   "LineTo 49 19"
//   "DrawText \"番号\" {0,0,50,20} CENTER|VCENTER|SINGLELINE"
// State calls change the state as in any context, so State() answers too.
#pragma once
#include <string>
#include <vector>

#include "platform/dc.h"

namespace plat {

class RecordingDc : public Dc {
 public:
  ColorRef SetBkColor(ColorRef color) override;
  int SetBkMode(int mode) override;
  ColorRef SetTextColor(ColorRef color) override;
  int SelectStockObject(int object) override;
  bool MoveTo(int x, int y) override;
  bool ExtTextOut(int x, int y, unsigned options, const Rect* rect, std::string_view utf8) override;
  bool Rectangle(int left, int top, int right, int bottom) override;
  bool LineTo(int x, int y) override;
  int DrawText(std::string_view utf8, const Rect& rect, unsigned format) override;

  const std::vector<std::string>& Calls() const { return calls_; }
  void Clear() { calls_.clear(); }

 private:
  std::vector<std::string> calls_;
};

}  // namespace plat
