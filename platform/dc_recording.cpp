// The recording device context of the tests.
#include "platform/dc_recording.h"

#include <cstdio>

namespace plat {
namespace {

std::string Hex(ColorRef c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08x", c);
  return buf;
}

std::string Str(const Rect& r) {
  return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + "}";
}

std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Flag names joined by '|' (and any bits left over in hex), or "0".
template <size_t N>
std::string Flags(unsigned value, const std::pair<unsigned, const char*> (&names)[N]) {
  std::string out;
  for (const auto& [bit, name] : names) {
    if (value & bit) {
      out += out.empty() ? "" : "|";
      out += name;
      value &= ~bit;
    }
  }
  if (value) out += (out.empty() ? "" : "|") + Hex(value);
  return out.empty() ? "0" : out;
}

const char* StockName(int object) {
  static const char* const kNames[] = {"WHITE_BRUSH", "LTGRAY_BRUSH", "GRAY_BRUSH", "DKGRAY_BRUSH", "BLACK_BRUSH",
                                       "NULL_BRUSH",  "WHITE_PEN",    "BLACK_PEN",  "NULL_PEN"};
  return object >= 0 && object <= NULL_PEN ? kNames[object] : "?";
}

}  // namespace

ColorRef RecordingDc::SetBkColor(ColorRef color) {
  calls_.push_back("SetBkColor " + Hex(color));
  return Dc::SetBkColor(color);
}

int RecordingDc::SetBkMode(int mode) {
  calls_.push_back(std::string("SetBkMode ") + (mode == TRANSPARENT ? "TRANSPARENT" : mode == OPAQUE ? "OPAQUE" : "?"));
  return Dc::SetBkMode(mode);
}

ColorRef RecordingDc::SetTextColor(ColorRef color) {
  calls_.push_back("SetTextColor " + Hex(color));
  return Dc::SetTextColor(color);
}

int RecordingDc::SelectStockObject(int object) {
  calls_.push_back(std::string("SelectStockObject ") + StockName(object));
  return Dc::SelectStockObject(object);
}

bool RecordingDc::MoveTo(int x, int y) {
  calls_.push_back("MoveTo " + std::to_string(x) + " " + std::to_string(y));
  return Dc::MoveTo(x, y);
}

bool RecordingDc::ExtTextOut(int x, int y, unsigned options, const Rect* rect, std::string_view utf8) {
  static const std::pair<unsigned, const char*> kNames[] = {{ETO_OPAQUE, "OPAQUE"}, {ETO_CLIPPED, "CLIPPED"}};
  calls_.push_back("ExtTextOut " + std::to_string(x) + " " + std::to_string(y) + " " + Flags(options, kNames) + " " +
                   (rect ? Str(*rect) : "null") + " " + Quoted(utf8));
  return true;
}

bool RecordingDc::Rectangle(int left, int top, int right, int bottom) {
  calls_.push_back("Rectangle " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) +
                   " " + std::to_string(bottom));
  return true;
}

bool RecordingDc::LineTo(int x, int y) {
  calls_.push_back("LineTo " + std::to_string(x) + " " + std::to_string(y));
  state_.x = x;
  state_.y = y;
  return true;
}

int RecordingDc::DrawText(std::string_view utf8, const Rect& rect, unsigned format) {
  static const std::pair<unsigned, const char*> kNames[] = {
      {DT_CENTER, "CENTER"}, {DT_RIGHT, "RIGHT"},        {DT_VCENTER, "VCENTER"}, {DT_BOTTOM, "BOTTOM"},
      {DT_SINGLELINE, "SINGLELINE"}, {DT_NOCLIP, "NOCLIP"}, {DT_NOPREFIX, "NOPREFIX"}};
  calls_.push_back("DrawText " + Quoted(utf8) + " " + Str(rect) + " " + Flags(format, kNames));
  return 16;
}

}  // namespace plat
