// The recording device context of the tests.
#include "platform/dc_recording.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>

namespace plat {
namespace {

// Pads to eight digits, so colours line up and compare as text: 0xff becomes "0x000000ff", ten
// characters that fit the buffer with room to spare.
std::string Hex(ColorRef c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "0x%08x", c);
  return buf;
}

std::string Str(const Rect& r) {
  return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
         std::to_string(r.bottom) + "}";
}

// The text goes in unescaped: a quote inside it appears as it stands.
std::string Quoted(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Flag names joined by '|' (and any bits left over in hex), or "0".
template <size_t N>
std::string Flags(unsigned value, const std::pair<unsigned, const char*> (&names)[N]) {
  std::string out;
  for (const auto& [bit, name] : names) {
    if (value & bit) {
      out += out.empty() ? "" : "|";
      out += name;
      // Clearing each named bit leaves just the bits without a name for the hex part. With the
      // single name A for bit 1, a value of 5 gives "A|0x00000004".
      value &= ~bit;
    }
  }
  if (value) out += (out.empty() ? "" : "|") + Hex(value);
  return out.empty() ? "0" : out;
}

const char* StockName(int object) {
  static const char* const kNames[] = {"WHITE_BRUSH", "LTGRAY_BRUSH", "GRAY_BRUSH", "DKGRAY_BRUSH", "BLACK_BRUSH",
                                       "NULL_BRUSH",  "WHITE_PEN",    "BLACK_PEN",  "NULL_PEN"};
  // The object's number is the index, so the table must keep the order of the stock constants and
  // end at NULL_PEN. A number below 0 or above NULL_PEN gives "?".
  return object >= 0 && object <= NULL_PEN ? kNames[object] : "?";
}

std::string Ints(std::initializer_list<long long> v) {
  std::string out;
  for (long long x : v) out += (out.empty() ? "" : " ") + std::to_string(x);
  return out;
}

std::string Points(const Point* p, int n) {
  std::string out;
  // Each point brings its own leading space, so callers pass the bare name: two points give
  // "Polyline 0,0 10,10", and a count of 0 leaves "Polyline" alone.
  for (int i = 0; i < n; ++i) out += " " + std::to_string(p[i].x) + "," + std::to_string(p[i].y);
  return out;
}

}  // namespace

void RecordingDc::Add(std::string call) {
  // Copies the call here because the next line moves it away; the two lines cannot be swapped.
  // Both lists grow together, so the same index in Calls() and Entries() means the same call. The
  // state is read at this moment: a state call that adds its line before changing the state is
  // stored with the values from before it. The palette is kept as a pointer, so its array must
  // outlive the entry.
  entries_.push_back(Entry{call, state_.pen, state_.brush, state_.rop, state_.palette, state_.inPath});
  calls_.push_back(std::move(call));
}

GdiObject RecordingDc::SelectObject(GdiObject object) {
  PenState p;
  BrushState b;
  LogFont f;
  // The getters are asked in turn until one recognises the object; what they write to p, b and f
  // is not used. An object none of them knows is listed as "?" and still handed to the base.
  Add(std::string("SelectObject ") + (GetPenState(object, &p)     ? "pen"
                                      : GetBrushState(object, &b) ? "brush"
                                      : GetFontState(object, &f)  ? "font"
                                                                  : "?"));
  return Dc::SelectObject(object);
}

int RecordingDc::SetROP2(int rop) {
  Add("SetROP2 " + std::to_string(rop));
  return Dc::SetROP2(rop);
}

int RecordingDc::SetPolyFillMode(int mode) {
  Add("SetPolyFillMode " + std::to_string(mode));
  return Dc::SetPolyFillMode(mode);
}

const PaletteEntry* RecordingDc::SelectPalette(const PaletteEntry* entries, int count) {
  // Without entries the line says 0 whatever count was passed; the base gets both arguments
  // unchanged.
  Add("SelectPalette " + std::to_string(entries ? count : 0));
  return Dc::SelectPalette(entries, count);
}

int RecordingDc::SetMapMode(int mode) {
  Add("SetMapMode " + std::to_string(mode));
  return Dc::SetMapMode(mode);
}

Point RecordingDc::SetBrushOrgEx(int x, int y) {
  Add("SetBrushOrgEx " + Ints({x, y}));
  return Dc::SetBrushOrgEx(x, y);
}

bool RecordingDc::Polyline(const Point* points, int count) {
  Add("Polyline" + Points(points, count));
  return true;
}

bool RecordingDc::Polygon(const Point* points, int count) {
  Add("Polygon" + Points(points, count));
  // A polygon of fewer than two points is still listed, but the answer is false.
  return count >= 2;
}

bool RecordingDc::Ellipse(int left, int top, int right, int bottom) {
  Add("Ellipse " + Ints({left, top, right, bottom}));
  return true;
}

bool RecordingDc::Arc(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  Add("Arc " + Ints({left, top, right, bottom, xs, ys, xe, ye}));
  return true;
}

bool RecordingDc::ArcTo(int left, int top, int right, int bottom, int xs, int ys, int xe, int ye) {
  Add("ArcTo " + Ints({left, top, right, bottom, xs, ys, xe, ye}));
  // The position moves to the end radial's point on the ellipse.
  const double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
  // The box may come with top above bottom, as when y grows upwards: for top 10 and bottom -10 the
  // difference is -20, and the absolute value gives a radius of 10.
  const double rx = std::abs(right - left) / 2.0, ry = std::abs(bottom - top) / 2.0;
  const double a = std::atan2(ye - cy, xe - cx);
  // Calls the base's MoveTo, not this class's, so the new position adds no "MoveTo" line of its
  // own.
  return Dc::MoveTo(static_cast<int>(std::lround(cx + rx * std::cos(a))), static_cast<int>(std::lround(cy + ry * std::sin(a))));
}

bool RecordingDc::AngleArc(int x, int y, uint32_t radius, float start, float sweep) {
  // Room for the longest line: the name, three integers of up to 11 characters and two floats,
  // which %g prints in at most 12 each.
  char buf[96];
  std::snprintf(buf, sizeof buf, "AngleArc %d %d %u %g %g", x, y, radius, start, sweep);
  Add(buf);
  // The arc ends at start + sweep degrees, with angles growing towards larger y: centre 0,0,
  // radius 10, start 0 and sweep 90 leave the position at 0,10.
  const double a = (start + sweep) * 3.14159265358979323846 / 180.0;
  return Dc::MoveTo(static_cast<int>(std::lround(x + radius * std::cos(a))), static_cast<int>(std::lround(y + radius * std::sin(a))));
}

ColorRef RecordingDc::SetPixel(int x, int y, ColorRef color) {
  Add("SetPixel " + Ints({x, y}) + " " + Hex(color));
  // The line above holds the colour as passed; the caller gets the resolved one.
  return Resolve(color);
}

bool RecordingDc::BeginPath() {
  // Added before the flag is set, so the BeginPath entry itself has inPath false and the call
  // after it is the first with true.
  Add("BeginPath");
  state_.inPath = true;
  return true;
}

bool RecordingDc::EndPath() {
  // Added while the flag is still set: the EndPath entry has inPath true, the next one false.
  // AbortPath works the same way.
  Add("EndPath");
  state_.inPath = false;
  return true;
}

bool RecordingDc::AbortPath() {
  Add("AbortPath");
  state_.inPath = false;
  return true;
}

bool RecordingDc::CloseFigure() {
  Add("CloseFigure");
  return true;
}

bool RecordingDc::StrokePath() {
  Add("StrokePath");
  return true;
}

bool RecordingDc::FillPath() {
  Add("FillPath");
  return true;
}

bool RecordingDc::StrokeAndFillPath() {
  Add("StrokeAndFillPath");
  return true;
}

// Lists only the region's bounding box, so regions of different shape within the same box give the
// same line. The colour is that of the brush passed in, which is not selected; the entry's own
// brush field still shows the selected one.
bool RecordingDc::FillRgn(GdiObject region, GdiObject brush) {
  Rect box{0, 0, 0, 0};
  GetRgnBox(region, &box);
  BrushState b;
  GetBrushState(brush, &b);
  Add("FillRgn " + Str(box) + " " + Hex(b.color));
  return true;
}

bool RecordingDc::PaintRgn(GdiObject region) {
  Rect box{0, 0, 0, 0};
  GetRgnBox(region, &box);
  // No brush in the line: PaintRgn uses the selected one, which the entry holds.
  Add("PaintRgn " + Str(box));
  return true;
}

ColorRef RecordingDc::SetBkColor(ColorRef color) {
  Add("SetBkColor " + Hex(color));
  return Dc::SetBkColor(color);
}

int RecordingDc::SetBkMode(int mode) {
  Add(std::string("SetBkMode ") + (mode == TRANSPARENT ? "TRANSPARENT" : mode == OPAQUE ? "OPAQUE" : "?"));
  return Dc::SetBkMode(mode);
}

ColorRef RecordingDc::SetTextColor(ColorRef color) {
  Add("SetTextColor " + Hex(color));
  return Dc::SetTextColor(color);
}

int RecordingDc::SelectStockObject(int object) {
  Add(std::string("SelectStockObject ") + StockName(object));
  return Dc::SelectStockObject(object);
}

bool RecordingDc::MoveTo(int x, int y) {
  Add("MoveTo " + std::to_string(x) + " " + std::to_string(y));
  return Dc::MoveTo(x, y);
}

bool RecordingDc::ExtTextOut(int x, int y, unsigned options, const Rect* rect, std::string_view utf8) {
  static const std::pair<unsigned, const char*> kNames[] = {{ETO_OPAQUE, "OPAQUE"}, {ETO_CLIPPED, "CLIPPED"}};
  Add("ExtTextOut " + std::to_string(x) + " " + std::to_string(y) + " " + Flags(options, kNames) + " " +
                   (rect ? Str(*rect) : "null") + " " + Quoted(utf8));
  return true;
}

bool RecordingDc::Rectangle(int left, int top, int right, int bottom) {
  Add("Rectangle " + std::to_string(left) + " " + std::to_string(top) + " " + std::to_string(right) +
                   " " + std::to_string(bottom));
  return true;
}

bool RecordingDc::LineTo(int x, int y) {
  Add("LineTo " + std::to_string(x) + " " + std::to_string(y));
  // Sets the position directly, so that no second line appears for it.
  state_.x = x;
  state_.y = y;
  return true;
}

int RecordingDc::DrawText(std::string_view utf8, const Rect& rect, unsigned format) {
  static const std::pair<unsigned, const char*> kNames[] = {
      {DT_CENTER, "CENTER"}, {DT_RIGHT, "RIGHT"},        {DT_VCENTER, "VCENTER"}, {DT_BOTTOM, "BOTTOM"},
      {DT_SINGLELINE, "SINGLELINE"}, {DT_NOCLIP, "NOCLIP"}, {DT_NOPREFIX, "NOPREFIX"}};
  // Format bits outside the table are not lost: Flags appends them in hex after the names.
  Add("DrawText " + Quoted(utf8) + " " + Str(rect) + " " + Flags(format, kNames));
  return 16;
}

bool RecordingDc::TextOut(int x, int y, std::string_view utf8) {
  Add("TextOut " + Ints({x, y}) + " " + Quoted(utf8));
  return true;
}

// Measuring adds no line, so tests see the same list however often a caller asks for an extent.
bool RecordingDc::GetTextExtentPoint32(std::string_view utf8, int* width, int* height) {
  // A negative font height counts by its size, so -12 gives 12; a height of 0 gives 16.
  const int h = state_.font.height ? (state_.font.height < 0 ? -state_.font.height : state_.font.height) : 16;
  int chars = 0;
  // Counts characters, not bytes: UTF-8 continuation bytes have the top bits 10 and are passed
  // over. "番号" is six bytes but two characters, so 32 wide at height 16.
  for (unsigned char c : utf8) chars += (c & 0xC0) != 0x80;
  *width = chars * h;
  *height = h;
  return true;
}

}  // namespace plat

namespace plat {

int RecordingDc::SelectClipRgn(GdiObject region) {
  Rect box{};
  // The null test comes first, so GetRgnBox is not asked about a null region. A region whose box
  // cannot be had is listed as "none" too, yet the base still receives it.
  if (region && GetRgnBox(region, &box))
    Add("SelectClipRgn " + std::to_string(box.left) + " " + std::to_string(box.top) + " " +
        std::to_string(box.right) + " " + std::to_string(box.bottom));
  else
    Add("SelectClipRgn none");
  return Dc::SelectClipRgn(region);
}

// This and the three calls below are only listed and change no state, so they succeed in any
// order.
bool RecordingDc::StartPage() {
  Add("StartPage");
  return true;
}
bool RecordingDc::EndPage() {
  Add("EndPage");
  return true;
}
bool RecordingDc::EndDoc() {
  Add("EndDoc");
  return true;
}
bool RecordingDc::AbortDoc() {
  Add("AbortDoc");
  return true;
}

}  // namespace plat
