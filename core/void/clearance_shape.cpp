// Clearance shapes of lines, arcs, pads and holes (see clearance_shape.h).
//
// NOTES ON THE DESIGN
//
// (1) Square-ended bands are the hull of the two axis-parallel squares about
//     the ends, picked by the direction of the line. The direction of an
//     exact diagonal or axis comes out of the kernel a few ulps short
//     (89.99999999999997 upward), so such lines take the six-vertex rows:
//     the same outline with two extra collinear vertices.
// (2) An arc band wider than the arc's radius reaches over the centre; its
//     inner side is the crossing of the two end caps (three arcs), not two
//     straight edges through the centre, which would leave copper within
//     the clearance between them and the caps.
// (3) A placement that mirrors in one axis turns an arc's direction, as the
//     drawing does; otherwise the band would cover the other side of the
//     circle.
#include "core/void/clearance_shape.h"

#include <cmath>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_internal.h"
#include "core/base/geometry/lines.h"
#include "core/base/geometry/rotation.h"
#include "core/db/figures/figure_record.h"
#include "core/nets/sym_place.h"
#include "core/tables/aperture_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/via_table.h"
#include "core/void/void_owner.h"

namespace {

constexpr int16_t kFigLine = 1297;
constexpr int16_t kFigArcCw = 1313;
constexpr int16_t kFigArcCcw = 1314;
constexpr uint16_t kViaNoShapes = 0x400;
constexpr uint32_t kHoleNoShape = 0x800;
constexpr uint16_t kLastShapeCode = 7;

// The grown element box reaches the area (touching counts).
bool Reaches(MinMaxRect area, FmtXY lo, FmtXY hi, int32_t d) {
  return int64_t{area.maxx} >= int64_t{lo.x} - d && int64_t{area.maxy} >= int64_t{lo.y} - d &&
         int64_t{hi.x} + d >= area.minx && int64_t{hi.y} + d >= area.miny;
}

Heiro* Append(Heiro* h, int32_t x, int32_t y, int32_t kind = kHeiroLine, int32_t cx = 0, int32_t cy = 0,
              int32_t r = 0) {
  return h ? HeiroAppend(h, MakeHeiroVertex(x, y, kind, cx, cy, r)) : nullptr;
}

Heiro* Finish(Heiro* h) {
  if (h) HeiroUpdateBox(h);
  return h;
}

Nuri* RegionOf(Heiro* h) {
  if (!h) return nullptr;
  Nuri* r = NuriAppend(nullptr, h, kHeiroOutline);
  if (!r) HeiroFree(h);
  return r;
}

// Corner offsets (sign of x, sign of y) around the start and the end.
struct Corner {
  bool atEnd;
  int sx, sy;
};

Heiro* SquareEndBand(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t h) {
  static const Corner kRows[8][6] = {
      {{0, -1, 1}, {0, -1, -1}, {1, 1, -1}, {1, 1, 1}},                  // exactly 0
      {{0, -1, 1}, {0, -1, -1}, {0, 1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}},  // 0..90
      {{0, -1, -1}, {0, 1, -1}, {1, 1, 1}, {1, -1, 1}},                  // exactly 90
      {{0, -1, -1}, {0, 1, -1}, {0, 1, 1}, {1, 1, 1}, {1, -1, 1}, {1, -1, -1}},  // 90..180
      {{0, 1, -1}, {0, 1, 1}, {1, -1, 1}, {1, -1, -1}},                  // exactly 180
      {{0, 1, -1}, {0, 1, 1}, {0, -1, 1}, {1, -1, 1}, {1, -1, -1}, {1, 1, -1}},  // 180..270
      {{0, 1, 1}, {0, -1, 1}, {1, -1, -1}, {1, 1, -1}},                  // exactly 270
      {{0, 1, 1}, {0, -1, 1}, {0, -1, -1}, {1, -1, -1}, {1, 1, -1}, {1, 1, 1}},  // 270..360
  };
  double t = AngleDirection(sx, sy, ex, ey);
  int row = t == 0 ? 0 : t < 90 ? 1 : t == 90 ? 2 : t < 180 ? 3 : t == 180 ? 4 : t < 270 ? 5 : t == 270 ? 6 : 7;
  int n = row % 2 ? 6 : 4;
  Heiro* c = MakeFmtHeiro(0, kHeiroOutline);
  for (int k = 0; k < n; ++k) {
    const Corner& v = kRows[row][k];
    int32_t x = v.atEnd ? ex : sx, y = v.atEnd ? ey : sy;
    c = Append(c, int32_t(x + int64_t{v.sx} * h), int32_t(y + int64_t{v.sy} * h));
  }
  return Finish(c);
}

// Circle, stadium or rectangle of half sizes (hx, hy) grown by d, by an
// aperture's or a hole's shape code.
Heiro* CodeShape(DDMContext* ctx, int32_t d, uint32_t code, int32_t cx, int32_t cy, int32_t hx, int32_t hy) {
  if (code > kLastShapeCode) return nullptr;
  if (code % 2 == 0) {
    if (hx == hy) return CircleHeiro(ctx, d, cx, cy, hx);
    if (hy < hx) return LineBandShape(ctx, d, cx + hy - hx, cy, cx + hx - hy, cy, 2 * hy, kBandRoundEnds);
    return LineBandShape(ctx, d, cx, cy + hx - hy, cx, cy + hy - hx, 2 * hx, kBandRoundEnds);
  }
  Heiro* c = MakeFmtHeiro(0, kHeiroOutline);
  c = Append(c, cx - d - hx, cy - d - hy);
  c = Append(c, cx + d + hx, cy - d - hy);
  c = Append(c, cx + d + hx, cy + d + hy);
  c = Append(c, cx - d - hx, cy + d + hy);
  return Finish(c);
}

// Widths (x, y) as half sizes; a missing width takes the other one. False
// when neither is set.
bool HalfSizes(FmtXY w, int32_t* hx, int32_t* hy) {
  if (w.x <= 0 && w.y <= 0) return false;
  if (w.y < 1) w.y = w.x;
  if (w.x < 1) w.x = w.y;
  *hx = w.x / 2;
  *hy = w.y / 2;
  return true;
}

// The via row, unless missing or of a kind that makes no shapes.
const QNViaTblRec* ShapeRow(DDMContext* ctx, int32_t viaNo) {
  const QNViaTblRec* row = TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), viaNo);
  if (!row || (TVT_Get_SetMode(row) & kViaNoShapes)) return nullptr;
  return row;
}

// The aperture row of the pad the via row has on the level, or null.
const TszTblRec* PadAperture(DDMContext* ctx, const QNViaTblRec* row, int16_t level) {
  int32_t apt = TVT_Get_AptNo_Level(TVT_Get_TvtViaLayerTbl(DDM_Open_ViaTable(ctx)), row, level);
  if (apt <= 0) return nullptr;
  return TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), apt);
}

double Radians(double degrees) { return degrees * kGeoTwoPi / 360; }

// Where the end caps (radius h about S and E) cross on the far side of the
// centre from the arc's middle (at 'midDegrees' seen from the centre); false
// when they do not cross (*at is then left alone).
bool CapsMeetInside(int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy, int32_t r, int32_t h,
                    double midDegrees, FmtXY* at) {
  FmtXY x[2];
  int n = ArcArcCrossPointCalcEx(sx + h, sy, sx + h, sy, sx, sy, h, ex + h, ey, ex + h, ey, ex, ey, h, x);
  if (n != 1 && n != 2) return false;
  double t = Radians(midDegrees);
  FmtXY m{dtol(cx + r * std::cos(t)), dtol(cy + r * std::sin(t))};
  *at = x[0];
  if (n == 2 && Distance_Pnt_to_Pnt(x[1].x, x[1].y, m.x, m.y) > Distance_Pnt_to_Pnt(x[0].x, x[0].y, m.x, m.y))
    *at = x[1];
  return true;
}

}  // namespace

Heiro* CircleHeiro(DDMContext*, int32_t d, int32_t cx, int32_t cy, int32_t r) {
  return Finish(Append(MakeFmtHeiro(0, kHeiroOutline), cx + d + r, cy, kHeiroArcCcw, cx, cy, d + r));
}

Heiro* LineBandShape(DDMContext*, int32_t d, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t w,
                     int endShape) {
  int32_t h = d + w / 2;
  if (endShape == kBandSquareEnds) return SquareEndBand(sx, sy, ex, ey, h);
  double dx = double(ex) - sx, dy = double(ey) - sy;
  double l = std::sqrt(dx * dx + dy * dy);
  double ux = dx / l, uy = dy / l;
  Heiro* c = MakeFmtHeiro(0, kHeiroOutline);
  c = Append(c, dtol(sx - h * uy), dtol(sy + h * ux), kHeiroArcCcw, sx, sy, h);
  c = Append(c, dtol(sx + h * uy), dtol(sy - h * ux));
  c = Append(c, dtol(ex + h * uy), dtol(ey - h * ux), kHeiroArcCcw, ex, ey, h);
  c = Append(c, dtol(ex - h * uy), dtol(ey + h * ux));
  return Finish(c);
}

Nuri* ArcBandShape(DDMContext* ctx, int32_t d, int clockwise, int32_t sx, int32_t sy, int32_t ex, int32_t ey,
                   int32_t cx, int32_t cy, int32_t radius, int32_t w) {
  if (radius == 0) return nullptr;
  int32_t h = d + w / 2;
  int32_t R = radius;
  if (sx == ex && sy == ey) {
    NuriPtr r(RegionOf(CircleHeiro(ctx, 0, cx, cy, R + h)));
    if (!r || R <= h) return r.release();
    Nuri* region = r.release();
    HeiroPtr inner(CircleHeiro(ctx, 0, cx, cy, R - h));
    if (!inner) return NuriFree(region), nullptr;
    region = NuriAppend(region, inner.get(), kHeiroHole);
    if (region) inner.release();
    return region;
  }
  FmtXY po = XYfromPoint(sx, sy, cx, cy, -h), pi = XYfromPoint(sx, sy, cx, cy, h);
  FmtXY eo = XYfromPoint(ex, ey, cx, cy, -h), ei = XYfromPoint(ex, ey, cx, cy, h);
  double a1 = AngleDirection(cx, cy, sx, sy), a2 = AngleDirection(cx, cy, ex, ey);
  if (clockwise) std::swap(a1, a2);
  double sweep = a2 - a1;
  if (sweep <= 0) sweep += 360;
  if (sweep > 180) {
    FmtXY x[2];
    int n = ArcArcCrossPointCalcEx(sx + h, sy, sx + h, sy, sx, sy, h, ex + h, ey, ex + h, ey, ex, ey, h, x);
    if (n == 1 || n == 2) {
      FmtXY x1 = x[0], x2 = n == 2 ? x[1] : x[0];
      if (n == 2 && Distance_Pnt_to_Pnt(x[1].x, x[1].y, po.x, po.y) < Distance_Pnt_to_Pnt(x[0].x, x[0].y, po.x, po.y))
        std::swap(x1, x2);
      // Counterclockwise the outline runs from the end's cap over the start's
      // cap; clockwise the same with start and end exchanged.
      FmtXY s{sx, sy}, e{ex, ey};
      FmtXY first = clockwise ? s : e, second = clockwise ? e : s;
      FmtXY firstOut = clockwise ? po : eo, secondOut = clockwise ? eo : po;
      FmtXY firstIn = clockwise ? pi : ei, secondIn = clockwise ? ei : pi;
      Heiro* o = MakeFmtHeiro(0, kHeiroOutline);
      o = Append(o, firstOut.x, firstOut.y, kHeiroArcCcw, first.x, first.y, h);
      o = Append(o, x1.x, x1.y, kHeiroArcCcw, second.x, second.y, h);
      o = Append(o, secondOut.x, secondOut.y, kHeiroArcCcw, cx, cy, R + h);
      Heiro* in = nullptr;
      if (R >= h) {
        in = MakeFmtHeiro(0, kHeiroHole);
        in = Append(in, firstIn.x, firstIn.y, kHeiroArcCw, first.x, first.y, h);
        in = Append(in, x2.x, x2.y, kHeiroArcCw, second.x, second.y, h);
        in = Append(in, secondIn.x, secondIn.y, kHeiroArcCcw, cx, cy, R - h);
      }
      HeiroPtr hole(Finish(in));
      NuriPtr r(RegionOf(Finish(o)));
      if (!r || R < h) return r.release();
      if (!hole) return nullptr;
      Nuri* region = NuriAppend(r.release(), hole.get(), kHeiroHole);
      if (region) hole.release();
      return region;
    }
  }
  Heiro* c = MakeFmtHeiro(0, kHeiroOutline);
  if (h < R) {
    if (!clockwise) {
      c = Append(c, po.x, po.y, kHeiroArcCcw, cx, cy, R + h);
      c = Append(c, eo.x, eo.y, kHeiroArcCcw, ex, ey, h);
      c = Append(c, ei.x, ei.y, kHeiroArcCw, cx, cy, R - h);
      c = Append(c, pi.x, pi.y, kHeiroArcCcw, sx, sy, h);
    } else {
      c = Append(c, po.x, po.y, kHeiroArcCcw, sx, sy, h);
      c = Append(c, pi.x, pi.y, kHeiroArcCw, cx, cy, R - h);
      c = Append(c, ei.x, ei.y, kHeiroArcCcw, ex, ey, h);
      c = Append(c, eo.x, eo.y, kHeiroArcCcw, cx, cy, R + h);
    }
  } else {
    // At h = R the inner ends meet at the centre. A wider band reaches over
    // the centre, and its inner side is where the end caps cross beyond it.
    FmtXY x = clockwise ? ei : pi;
    if (h > R) CapsMeetInside(sx, sy, ex, ey, cx, cy, R, h, a1 + sweep / 2, &x);
    if (!clockwise) {
      c = Append(c, x.x, x.y, kHeiroArcCcw, sx, sy, h);
      c = Append(c, po.x, po.y, kHeiroArcCcw, cx, cy, R + h);
      c = Append(c, eo.x, eo.y, kHeiroArcCcw, ex, ey, h);
    } else {
      c = Append(c, x.x, x.y, kHeiroArcCcw, ex, ey, h);
      c = Append(c, eo.x, eo.y, kHeiroArcCcw, cx, cy, R + h);
      c = Append(c, po.x, po.y, kHeiroArcCcw, sx, sy, h);
    }
  }
  return RegionOf(Finish(c));
}

namespace {

// The box of a band of width w, as placed; false where no band is made.
bool BandBox(int direction, int32_t w, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy,
             int32_t radius, FmtXY* lo, FmtXY* hi) {
  if (direction == kBandLine) {
    if (sx == ex && sy == ey) return false;
    Lin_MinMaxPointGetWidth(sx, sy, ex, ey, w, w, lo, hi);
    return true;
  }
  if (direction != kBandArcCcw && direction != kBandArcCw) return false;
  Arc_MinMaxPointGetWidth(sx, sy, ex, ey, cx, cy, radius, direction == kBandArcCw, w, lo, hi);
  return true;
}

int FigRecDirection(int16_t kind) {
  return kind == kFigLine ? kBandLine : kind == kFigArcCcw ? kBandArcCcw : kind == kFigArcCw ? kBandArcCw : 2;
}

}  // namespace

bool FigRecReachBox(DDMContext* ctx, const QNFigRec* fig, MinMaxRect* box) {
  const auto& e = fig->u.ends;
  FmtXY lo, hi;
  if (!BandBox(FigRecDirection(fig->kind), TLL_Get_ZLinWidth(ctx, DDM_Open_LineLineTable(ctx), fig->tableNo), e.x1, e.y1,
               e.x2, e.y2, fig->p.centre.x, fig->p.centre.y, fig->length, &lo, &hi))
    return false;
  *box = MinMaxRect{lo.x, lo.y, hi.x, hi.y};
  return true;
}

Nuri* LineArcClearanceShape(DDMContext* ctx, const SymPlace* part, int direction, int32_t d, MinMaxRect area,
                            int32_t lineNo, int32_t sx, int32_t sy, int32_t ex, int32_t ey, int32_t cx, int32_t cy,
                            int32_t radius) {
  void* lines = DDM_Open_LineLineTable(ctx);
  int32_t w = TLL_Get_ZLinWidth(ctx, lines, lineNo);
  int ends = TLL_GetTantenKeijyou(ctx, lines, lineNo);
  if (part) {
    auto place = [&](int32_t* x, int32_t* y) {
      FmtXY p = MrrAndRotAtGenten(*x, *y, part->placement);
      p = PointOffset(p.x, p.y, part->originX, part->originY);
      *x = p.x;
      *y = p.y;
    };
    place(&sx, &sy);
    place(&ex, &ey);
    if (direction != kBandLine) place(&cx, &cy);
    bool mirrors = ((part->placement & kPlaceMirrorX) != 0) != ((part->placement & kPlaceMirrorY) != 0);
    if (mirrors) direction = -direction;
  }
  FmtXY lo, hi;
  if (!BandBox(direction, w, sx, sy, ex, ey, cx, cy, radius, &lo, &hi) || !Reaches(area, lo, hi, d)) return nullptr;
  if (direction == kBandLine) return RegionOf(LineBandShape(ctx, d, sx, sy, ex, ey, w, ends));
  int clockwise = direction == kBandArcCw;
  return ArcBandShape(ctx, d, clockwise, sx, sy, ex, ey, cx, cy, radius, w);
}

Nuri* FigRecClearanceShape(DDMContext* ctx, int32_t d, MinMaxRect area, const SymPlace* part, const QNFigRec* fig) {
  const auto& e = fig->u.ends;
  switch (fig->kind) {
    case kFigLine:
      return LineArcClearanceShape(ctx, part, kBandLine, d, area, fig->tableNo, e.x1, e.y1, e.x2, e.y2, 0, 0, 0);
    case kFigArcCcw:
    case kFigArcCw:
      return LineArcClearanceShape(ctx, part, fig->kind == kFigArcCcw ? kBandArcCcw : kBandArcCw, d, area,
                                   fig->tableNo, e.x1, e.y1, e.x2, e.y2, fig->p.centre.x, fig->p.centre.y,
                                   fig->length);
    default:
      return nullptr;
  }
}

namespace {

// The pad aperture of the via number on the level and its half sizes, or null.
const TszTblRec* PadOf(DDMContext* ctx, int16_t level, int32_t viaNo, int32_t* hx, int32_t* hy) {
  const QNViaTblRec* row = ShapeRow(ctx, viaNo);
  const TszTblRec* apt = row ? PadAperture(ctx, row, level) : nullptr;
  return apt && HalfSizes(TSZ_Get_OutWidthXY(apt), hx, hy) ? apt : nullptr;
}

// The hole of a via number without a pad on padLevel that passes through the
// layer, and its half sizes, or null.
const HoleTblRec* HoleOf(DDMContext* ctx, int16_t padLevel, int16_t layer, int32_t viaNo, int32_t* hx, int32_t* hy) {
  const QNViaTblRec* row = ShapeRow(ctx, viaNo);
  if (!row) return nullptr;
  const TszTblRec* pad = PadAperture(ctx, row, padLevel);
  if (pad && HalfSizes(TSZ_Get_OutWidthXY(pad), hx, hy)) return nullptr;
  int32_t drill = TVT_Get_DrlNo(row);
  const HoleTblRec* hole = drill > 0 ? THL_Get_HoleTblRec(ctx, drill) : nullptr;
  if (!hole) return nullptr;
  int32_t from = int16_t(THL_GetFromLayer(ctx, hole)), to = int16_t(THL_GetToLayer(ctx, hole));
  if (!(from < 1 && to < 1) && !(from <= layer && layer <= to)) return nullptr;
  return HalfSizes(THL_GetHoleSize(ctx, hole), hx, hy) ? hole : nullptr;
}

}  // namespace

bool PadReachHalfSizes(DDMContext* ctx, int16_t level, int32_t viaNo, int32_t* hx, int32_t* hy) {
  return PadOf(ctx, level, viaNo, hx, hy) != nullptr;
}

bool ViaHoleReachHalfSizes(DDMContext* ctx, int16_t padLevel, int16_t layer, int32_t viaNo, int32_t* hx,
                           int32_t* hy) {
  return HoleOf(ctx, padLevel, layer, viaNo, hx, hy) != nullptr;
}

Heiro* PadClearanceShape(DDMContext* ctx, int32_t d, MinMaxRect area, int16_t level, int32_t viaNo, int32_t cx,
                         int32_t cy) {
  int32_t hx, hy;
  const TszTblRec* apt = PadOf(ctx, level, viaNo, &hx, &hy);
  if (!apt) return nullptr;
  if (!Reaches(area, FmtXY{cx - hx, cy - hy}, FmtXY{cx + hx, cy + hy}, d)) return nullptr;
  return CodeShape(ctx, d, TSZ_Get_ShpCode(apt) & 0xFFFF, cx, cy, hx, hy);
}

Heiro* HoleClearanceShape(DDMContext* ctx, int32_t d, uint32_t holeType, int32_t cx, int32_t cy, int32_t hx,
                          int32_t hy) {
  if (holeType & kHoleNoShape) return nullptr;
  return CodeShape(ctx, d, (holeType >> 8) & 0xF, cx, cy, hx, hy);
}

Heiro* ViaHoleClearanceShape(DDMContext* ctx, int32_t d, MinMaxRect area, int16_t level, int32_t viaNo, int32_t cx,
                             int32_t cy) {
  return ViaHoleClearanceShapeOnLayer(ctx, d, area, level, TLV_GetLayerOfLevel(ctx, level), viaNo, cx, cy);
}

Heiro* ViaHoleClearanceShapeOnLayer(DDMContext* ctx, int32_t d, MinMaxRect area, int16_t padLevel, int16_t layer,
                                    int32_t viaNo, int32_t cx, int32_t cy) {
  int32_t hx, hy;
  const HoleTblRec* hole = HoleOf(ctx, padLevel, layer, viaNo, &hx, &hy);
  if (!hole) return nullptr;
  if (!Reaches(area, FmtXY{cx - hx, cy - hy}, FmtXY{cx + hx, cy + hy}, d)) return nullptr;
  return HoleClearanceShape(ctx, d, THL_GetHoleType(ctx, hole), cx, cy, hx, hy);
}
