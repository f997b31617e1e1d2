// Visibility of lines, arcs and texts against the clip rectangle.
#include <algorithm>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/rotation.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/text_record.h"
#include "core/display/line_draw.h"
#include "core/display/page_draw_internal.h"
#include "core/nets/sig_status.h"
#include "core/tables/text_line_table.h"

namespace {

// Held by another designer: shown even while deleted or in use.
constexpr uint32_t kFigHidden = kFigDeleted | kFigInUse;
constexpr uint32_t kSigHidden = kSigStsDeleted | kSigStsHidden;
constexpr uint32_t kTextHidden = kTextDeleted | kTextInUse;

// The box of the element grown by g against the clip (IsSeparateRect2's
// rule, in line: every record of a page meets it).
inline int Meets(FmtXY lo, FmtXY hi, int64_t g, const DspRect& clip) {
  // The sums run in 64 bits because g is int64_t, then are held to the int32_t range. A box lying
  // near the coordinate limit therefore saturates there instead of wrapping round to the far side.
  auto clamp = [](int64_t v) { return std::clamp<int64_t>(v, INT32_MIN, INT32_MAX); };
  const int64_t wide = std::min<int64_t>(clamp(hi.x + g), clip.x2) - std::max<int64_t>(clamp(lo.x - g), clip.x1);
  const int64_t high = std::min<int64_t>(clamp(hi.y + g), clip.y1) - std::max<int64_t>(clamp(lo.y - g), clip.y2);
  // Touching counts as meeting: a grown box that ends at x = 100 against clip.x1 = 100 gives wide
  // = 0 and stays visible. Only a negative overlap on either axis rejects it. The y overlap pairs
  // hi.y with clip.y1, so y1 must be the larger y.
  return wide < 0 || high < 0 ? 0 : 1;
}

// A zero place skips the turn and only shifts. The offset is added as unsigned because signed
// overflow is undefined, while unsigned addition merely wraps.
inline FmtXY PlaceAt(int32_t x, int32_t y, PlaceFlags place, int32_t ox, int32_t oy) {
  FmtXY p = place ? MrrAndRotAtGenten(x, y, place) : FmtXY{x, y};
  return FmtXY{static_cast<int32_t>(static_cast<uint32_t>(p.x) + static_cast<uint32_t>(ox)),
               static_cast<int32_t>(static_cast<uint32_t>(p.y) + static_cast<uint32_t>(oy))};
}

// Ends, centre and radius of the record as placed; the box of the element.
inline void Shape(const QNFigRec* rec, PlaceFlags place, int32_t ox, int32_t oy, bool placed, FmtXY* s, FmtXY* e,
                  FmtXY* c, int32_t* r, FmtXY* lo, FmtXY* hi) {
  auto at = [&](int32_t x, int32_t y) { return placed ? PlaceAt(x, y, place, ox, oy) : FmtXY{x, y}; };
  const int16_t kind = rec->kind;
  // Each kind other than the two arcs is taken as a straight segment, so its box follows from the
  // two ends alone, and centre and radius are zeroed for the caller.
  if (kind != kDrawArcCw && kind != kDrawArcCcw) {
    *s = at(rec->u.ends.x1, rec->u.ends.y1);
    *e = at(rec->u.ends.x2, rec->u.ends.y2);
    *c = FmtXY{0, 0};
    *r = 0;
    *lo = FmtXY{std::min(s->x, e->x), std::min(s->y, e->y)};
    *hi = FmtXY{std::max(s->x, e->x), std::max(s->y, e->y)};
    return;
  }
  // Ends of a clockwise arc are exchanged, so that start to end describes the same curve
  // counter-clockwise. Callers can then treat both kinds alike.
  const int32_t x1 = rec->u.ends.x1, y1 = rec->u.ends.y1, x2 = rec->u.ends.x2, y2 = rec->u.ends.y2;
  *c = at(rec->p.centre.x, rec->p.centre.y);
  *r = rec->length;
  *s = kind == kDrawArcCcw ? at(x1, y1) : at(x2, y2);
  *e = kind == kDrawArcCcw ? at(x2, y2) : at(x1, y1);
  // Mirroring reverses the sense of turning, so the ends are exchanged once more. Without this the
  // box would be taken from the complementary arc.
  if (placed && DDM_PlaceMirrors(place)) std::swap(*s, *e);
  Arc_MinMaxPointGet(s->x, s->y, e->x, e->y, c->x, c->y, *r, lo, hi);
}

}  // namespace

FmtXY DDM_PlacePoint(int32_t x, int32_t y, PlaceFlags place, int32_t ox, int32_t oy) {
  return PlaceAt(x, y, place, ox, oy);
}

int LineDispVisible(const QNFigRec* rec, int32_t width, PlaceFlags place, int32_t ox, int32_t oy, const DspRect& clip,
                    FmtXY* start, FmtXY* end, FmtXY* centre, int32_t* radius) {
  if ((rec->status & kFigHidden) && !(rec->status & kFigHeldByOther)) return 0;
  FmtXY lo, hi;
  Shape(rec, place, ox, oy, true, start, end, centre, radius, &lo, &hi);
  // The extra unit makes up for the truncating division: a width of 7 gives 3 + 1 = 4, which
  // covers the true 3.5. The output points are already filled here, even when the result is 0.
  return Meets(lo, hi, width / 2 + 1, clip);
}

// Gives the box at the stored coordinates and without the line width, which a caller has to add
// itself.
void LineDispBounds(const QNFigRec* rec, FmtXY* lo, FmtXY* hi) {
  FmtXY s, e, c;
  int32_t r;
  Shape(rec, 0, 0, 0, true, &s, &e, &c, &r, lo, hi);
}

int LineDispCheckPoint(DDMContext* ctx, const QNFigRec* rec, PlaceFlags place, int32_t ox, int32_t oy,
                       const DspRect& clip, FmtXY* start, FmtXY* end, FmtXY* centre, int32_t* radius,
                       int32_t* width) {
  // Tested before the width is looked up, so a hidden record costs no table access and leaves
  // *width unset.
  if ((rec->status & kFigHidden) && !(rec->status & kFigHeldByOther)) return 0;
  *width = PDL_GetLineWidth(ctx, rec);
  return LineDispVisible(rec, *width, place, ox, oy, clip, start, end, centre, radius);
}

int SigLineDispVisible(const QNFigRec* rec, int32_t width, const DspRect& clip, FmtXY* start, FmtXY* end,
                       FmtXY* centre, int32_t* radius) {
  if ((rec->status & kSigHidden) && !(rec->status & kSigStsHeld)) return 0;
  FmtXY lo, hi;
  // Signal records take no placement: with placed false, the stored coordinates are used
  // unchanged.
  Shape(rec, 0, 0, 0, false, start, end, centre, radius, &lo, &hi);
  return Meets(lo, hi, width / 2 + 1, clip);
}

int SigLineDispCheckPoint(DDMContext* ctx, const QNFigRec* rec, const DspRect& clip, FmtXY* start, FmtXY* end,
                          FmtXY* centre, int32_t* radius, int32_t* width) {
  if ((rec->status & kSigHidden) && !(rec->status & kSigStsHeld)) return 0;
  *width = PDL_GetLineWidth(ctx, rec);
  return SigLineDispVisible(rec, *width, clip, start, end, centre, radius);
}

void TextDispBounds(const TextRec* text, PlaceFlags place, int32_t ox, int32_t oy, FmtXY* lo, FmtXY* hi) {
  const int32_t w = text->width, h = text->height, tx = text->x, ty = text->y;
  const PlaceFlags dir = text->flags;
  const FmtXY corners[4] = {{0, 0}, {0, h}, {w, h}, {w, 0}};
  FmtXY b[2] = {{150000000, 150000000}, {-150000000, -150000000}};
  for (const FmtXY& k : corners) {
    // Two steps in fixed order: the corner is turned by the text's own flags and moved to its
    // position, then the result goes through the outer placement. All four corners are needed,
    // since a turn changes which of them is lowest or highest.
    const FmtXY p = DDM_PlacePoint(k.x, k.y, dir, tx, ty);
    const FmtXY q = DDM_PlacePoint(p.x, p.y, place, ox, oy);
    b[0] = FmtXY{std::min(b[0].x, q.x), std::min(b[0].y, q.y)};
    b[1] = FmtXY{std::max(b[1].x, q.x), std::max(b[1].y, q.y)};
  }
  *lo = b[0], *hi = b[1];
}

int32_t TextStrokeReach(DDMContext* ctx, int32_t textLineNo) {
  // Without a context or table the reach is 1, and a negative width counts as 0. A width of 10
  // gives 11.
  void* rows = ctx ? DDM_Open_TextLineTable(ctx) : nullptr;
  return (rows ? std::max(TTL_Get_TextLinWidth(ctx, rows, textLineNo), 0) : 0) + 1;
}

int TextDispCheckPoint(DDMContext* ctx, const TextRec* text, PlaceFlags place, int32_t ox, int32_t oy,
                       const DspRect& clip) {
  const uint32_t status = text->status;
  if ((status & kTextHidden) && !(status & kTextHeldByOther)) return 0;
  FmtXY lo, hi;
  TextDispBounds(text, place, ox, oy, &lo, &hi);
  // The strokes reach past the characters' box by their width.
  return Meets(lo, hi, TextStrokeReach(ctx, text->textLineNo), clip);
}
