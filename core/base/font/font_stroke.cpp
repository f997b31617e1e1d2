// Strings of character codes as strokes and boxes: the conversion of font
// points into design points, the stroke lists of the plot writers, the width
// of a string and the corners of a text's box.
//
// NOTES ON THE DESIGN
// (1) A font point is scaled, then mirrored and rotated by the text flags, then
//     moved: the pen origin of a character is itself a design point, so the
//     advance of each character is rounded once per character.
// (2) The stroke walk (FntWalkStrokes) never reads past a glyph's points.
#include "core/base/font/font.h"

#include <limits>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/rotation.h"
#include "core/base/font/font_internal.h"
#include "core/base/heap/heap.h"

namespace {

// The text-line table's readers, installed when the library loads (the table
// lies above the font); without them a text line has the defaults of a row
// with no values.
FntTextLineReaders g_textLine{};

// A stroke list growing one point at a time; null after a heap failure.
struct StrokeListBuilder {
  FntStrokeList* list = static_cast<FntStrokeList*>(MemAlloc(nullptr, sizeof(FntStrokeList), "FNT_Text2Line"));

  void Add(uint16_t kind, FmtXY p) {
    if (!list) return;
    size_t bytes = sizeof(FntStrokeList) + sizeof(SigPoint) * (static_cast<size_t>(list->count) + 1);
    auto* grown = static_cast<FntStrokeList*>(MemReAlloc(nullptr, list, bytes, "FNT_Text2Line"));
    if (!grown) {
      MemFree(nullptr, list, "FNT_Text2Line");
      list = nullptr;
      return;
    }
    list = grown;
    SigPoint& sp = list->points[list->count++];
    sp.kind = kind;
    sp.x = p.x;
    sp.y = p.y;
  }
};

}  // namespace

FmtXY FNT_ConvFntPoint(int32_t fx, int32_t fy, int32_t height, double width_scale, int32_t ox, int32_t oy,
                       PlaceFlags text_flags) {
  int32_t x = dtol(static_cast<double>(fx) * height * width_scale / kFntHeightUnits);
  int32_t y = dtol(static_cast<double>(fy) * height / kFntHeightUnits);
  FmtXY p = MrrAndRotAtGenten(x, y, text_flags);
  return {p.x + ox, p.y + oy};
}

FntStrokeList* FNT_Text2Line(const uint16_t* codes, int32_t /*str_width*/, int32_t height, double width_scale,
                             int count, int32_t x, int32_t y, PlaceFlags text_flags, int font_gap,
                             PlaceFlags place_flags, int32_t place_x, int32_t place_y) {
  FmtXY origin = MrrAndRotAtGenten(x, y, place_flags);
  origin = {origin.x + place_x, origin.y + place_y};
  StrokeListBuilder out;
  // The pen runs from (0, 0) relative to the origin; each point is placed
  // with the part's placement, then moved to the origin.
  FntWalkStrokes(codes, count, height, width_scale, text_flags, font_gap, FmtXY{0, 0}, [&](bool move, FmtXY p) {
    p = MrrAndRotAtGenten(p.x, p.y, place_flags);
    out.Add(move ? kSigPointFirst : kSigPointLine, {p.x + origin.x, p.y + origin.y});
  });
  return out.list;
}

void FNT_SetTextLineReaders(const FntTextLineReaders& readers) { g_textLine = readers; }

FmtXY FNT_CalcStrWidth(DDMContext* ctx, int text_line_no, const uint16_t* codes, int32_t height, int count) {
  int gap = g_textLine.fontGap ? g_textLine.fontGap(ctx, text_line_no) : kFntDefaultGap;
  double scale = g_textLine.widthScale ? g_textLine.widthScale(ctx, text_line_no) : 1.0;
  // Summed in 64 bits: a height read from a file can make the sum leave the
  // coordinate range, which then clamps.
  int64_t width = 0;
  for (int i = 0; i < count && codes; ++i) {
    const FontGlyph* glyph = FNT_GetFontInformation(codes[i]);
    if (!glyph) continue;
    int advance = glyph->points[0].x + (i + 1 < count ? gap : 0);
    width += dtol(scale * advance * height / kFntHeightUnits);
  }
  return {dtol(static_cast<double>(width)), height};
}

int FNT_CalcArea(PlaceFlags text_flags, int32_t x, int32_t y, int32_t w, int32_t h, FmtXY* p0h, FmtXY* p00,
                 FmtXY* pwh, FmtXY* pw0) {
  FmtXY c[4] = {{0, 0}, {w, 0}, {w, h}, {0, h}};
  double angle = PlaceRotation(text_flags) / 1000.0;
  // Sizes and positions may come from a file: negation and the move stay
  // defined at the ends of the range.
  auto neg = [](int32_t v) { return v == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : -v; };
  for (int i = 0; i < 4; ++i) {
    if (text_flags & 2) c[i].y = neg(c[i].y);
    if (text_flags & 1) c[i].x = neg(c[i].x);
    if (i > 0) c[i] = RotationAtGenten(c[i].x, c[i].y, angle);
    c[i] = PointOffset(c[i].x, c[i].y, x, y);
  }
  *p0h = c[3];
  *p00 = c[0];
  *pwh = c[2];
  *pw0 = c[1];
  return 1;
}
