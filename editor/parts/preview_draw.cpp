// The part preview: a shape drawn with plain device-context calls into a
// dialog's picture, mapped through the preview map (preview_map.h).
//
// NOTES ON THE DESIGN
// (1) The fit divides as doubles and takes a size below 10,000 units as
//     10,000, so a tiny shape still gets a finite scale.
// (2) A shape not in the design is loaded under a name no design shape has
//     (PreviewFreeShapeName) for the drawing and deleted again, so the
//     design is as it was afterwards.
// (3) Arcs are handed to the device counter-clockwise: a clockwise record
//     has its ends exchanged first.
#include "editor/parts/preview_draw.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/geometry/square_hull.h"
#include "core/base/font/font.h"
#include "core/base/geometry/arc_chords.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/rotation.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/chi_shape_load.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/part_rubber_build.h"
#include "core/db/parts/shape_delete.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/aperture_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/system_table.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_table.h"
#include "editor/parts/preview_map.h"
#include "platform/paths.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int32_t kPieceRadius = 1000000;  // longer arcs are drawn in pieces
constexpr uint32_t kFillPageSkipped = 0x8000;
constexpr plat::ColorRef kPalette = 0x1000000;

// Keeps the low 16 bits of the number and sets bit 24, the palette-index form of a device colour:
// 5 becomes 0x1000005.
plat::ColorRef PaletteColour(int32_t index) { return kPalette | (uint32_t(index) & 0xFFFF); }

FmtXY Polar(FmtXY c, double a, double d) {
  return FmtXY{dtol(c.x + d * std::cos(a)), dtol(c.y + d * std::sin(a))};
}
// The differences are taken as doubles, so far-apart points do not overflow 32 bits. Equal points
// give angle 0, so a stroke of no length still has a direction.
double AngleOf(FmtXY c, FmtXY p) { return std::atan2(double(p.y) - c.y, double(p.x) - c.x); }

// Carries the device context and the mapping together, so the helpers below work in design
// coordinates alone. It owns nothing and must not outlive the context.
struct Map {
  plat::Dc* dc;
  int32_t ox, oy;
  double s;
  FmtXY Dev(FmtXY p) const { return PreviewMapPoint(ox, oy, s, p.x, p.y); }
  void MoveTo(FmtXY p) const { PreviewMoveTo(dc, ox, oy, s, p.x, p.y, nullptr); }
  void LineTo(FmtXY p) const { PreviewLineTo(dc, ox, oy, s, p.x, p.y); }
  // The counter-clockwise arc of radius r about c from a to b.
  void Arc(FmtXY c, int32_t r, FmtXY a, FmtXY b) const {
    // The circle's box goes in as left, top, right, bottom, with the top at c.y + r: design y
    // grows upwards.
    PreviewArc(dc, ox, oy, s, c.x - r, c.y + r, c.x + r, c.y - r, a.x, a.y, b.x, b.y);
  }
  // The same arc in straight pieces.
  void ArcPieces(FmtXY c, int32_t r, FmtXY a, FmtXY b) const {
    int n = 0;
    // The points come in a heap block that this method must free. A null result leaves n at 0, and
    // the loop then adds nothing.
    FmtXY* pts = ArcToPiece(kArcPieceCcwKind, c.x, c.y, a.x, a.y, b.x, b.y, r, 0, &n);
    std::vector<plat::Point> dev;
    for (int i = 0; i < n; ++i) {
      const FmtXY d = Dev(pts[i]);
      dev.push_back({d.x, d.y});
    }
    if (pts) MemFree(nullptr, pts, "PreviewDrawLine");
    // The end itself is added after the pieces, so the polyline reaches b exactly whatever point
    // the pieces stop at.
    const FmtXY e = Dev(b);
    dev.push_back({e.x, e.y});
    dc->Polyline(dev.data(), int(dev.size()));
  }
};

// The outline of a round-ended stroke from a to b at half width h.
void RoundStroke(const Map& m, FmtXY a, FmtXY b, int32_t h) {
  // Goes round the stroke counter-clockwise, as Arc needs. With a (0,0), b (100,0) and h 10: along
  // y = -10 to b, round b's cap up to (100,10), back along y = 10, and round a's cap down to
  // (0,-10).
  const double dir = AngleOf(a, b);
  const FmtXY aPlus = Polar(a, dir + kPi / 2, h), aMinus = Polar(a, dir - kPi / 2, h);
  const FmtXY bPlus = Polar(b, dir + kPi / 2, h), bMinus = Polar(b, dir - kPi / 2, h);
  m.MoveTo(aMinus);
  m.LineTo(bMinus);
  m.Arc(b, h, bMinus, bPlus);
  // The second side makes its own move, so it does not depend on where the arc left the current
  // position.
  m.MoveTo(bPlus);
  m.LineTo(aPlus);
  m.Arc(a, h, aPlus, aMinus);
}


// Shape records of the pages of a kind.
template <typename Rec, typename Fn>
void EachRecord(int kind, int32_t shapeNo, Fn fn) {
  // The next page is looked up from the current one after its records are done, so fn must not
  // delete pages. Deleted records are passed on too; each caller tests the status itself.
  for (DataPH* p = dam_NextPage(nullptr, kind, 4, shapeNo); p; p = dam_NextPage(p, kind, 4, shapeNo)) {
    const auto* recs = static_cast<const Rec*>(DAM_GetPageData(p));
    for (int32_t i = 0, n = FigPageRecordCount(p, sizeof(Rec)); i < n; ++i) fn(p, recs[i]);
  }
}

// The level is a key of the page, so one test covers all the records on it.
int16_t PageLevel(DataPH* page) { return static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1)); }

// The pad's via code: its defined via's row when the design uses defined
// vias and one resolves, else its own (warned once per drawing).
int32_t PadCode(DDMContext* ctx, plat::Hwnd window, const QNFigRec& pad, bool* warned, bool* failed) {
  // One word holds two numbers: 0x00030005 is own code 5 and defined via 3. The shift is done
  // unsigned, so a high half of 0xFFFF becomes 65535 and not -1.
  const int32_t code = pad.tableNo & 0xFFFF;
  const auto def = static_cast<int32_t>(static_cast<uint32_t>(pad.tableNo) >> 16);
  if (failed) *failed = false;
  if (def < 1 || !ctx || !DDM_GetDefViaUse(ctx)) return code;
  // The lookup writes its answer into the record it is given, so it gets a copy and the shape's
  // own pad stays as it was.
  QNFigRec probe = pad;
  probe.tableNo = code;
  if (DDM_dRC_SetViaNewViaNo(ctx, -1, &probe, def, 0, 0, 0, 0, 1) == 1) return probe.tableNo & 0xFFFF;
  // The pad's own code is returned even now. A caller that must tell the two cases apart passes
  // 'failed', as PreviewShapeMargin does; SymPreviewDraw passes null and draws the pad with its
  // own code.
  if (failed) *failed = true;
  if (warned && !*warned) {
    plat::MessageBox(window, "指定された定義ＶＩＡ表にランドの設定が無いので,定義ＶＩＡ化できませんでした", "部品ピン",
                     plat::MB_OK);
    *warned = true;
  }
  return code;
}

// Paints one pad once for each display slot that has a level and an aperture there, in slot order,
// so later slots lie over earlier ones. An unknown via code has no row and draws nothing, yet the
// result is still 1.
int DrawVia(DDMContext* ctx, plat::Dc* dc, PreviewState* st, const QNFigRec* pad, int32_t code, int32_t ox,
            int32_t oy, double s, bool print, int colour) {
  void* vias = TVT_Of(ctx);
  DataPH* levels = TLV_Of(ctx);
  if (!vias || !levels || !pad) return 1;
  const QNViaTblRec* row = TVT_Get_QNViaTblRec(vias, code);
  const ViaLayerRec* layers = TVT_Get_TvtViaLayerTbl(vias);
  const Map m{dc, ox, oy, s};
  const FmtXY c{pad->p.pos.x, pad->p.pos.y};
  for (int slot = 0; slot < kViaDispSlots && row; ++slot) {
    const int16_t level = TVT_Get_QNVia_DspLevel(vias, slot);
    if (level <= 0) continue;
    int32_t apt = 0;
    FmtXY half{};
    uint16_t shape = 0;
    if (!PadApertureSize(ctx, row, pad->status, c, nullptr, TLV_Get_Layer(levels, level),
                         TLV_GetLevCode_DatType(levels, level), layers, &apt, &half, &shape))
      continue;
    const plat::ColorRef col = PaletteColour(TVT_Get_QNVia_DspCol(vias, slot));
    // 'changed' is only ever set here, so a caller that watches it has to clear it. A fresh state
    // has slot -1, so the first slot that gets this far sets it. The state is updated before the
    // shape test below, so slots left undrawn there are recorded too.
    if (st) {
      if (st->slot != slot || st->aperture != apt || st->shape != shape || st->colour != col) st->changed = 1;
      st->slot = slot, st->aperture = apt, st->shape = shape, st->colour = col;
    }
    // Codes above 7 are not drawn at all; 4 to 7 are left out only when the state asks for it.
    if (shape > 7 || (shape >= 4 && st && st->skipOddPads == 1)) continue;
    const plat::GdiObject pen =
        plat::CreatePen(plat::PS_SOLID, print ? 2 : 1, print ? (colour ? col : plat::ColorRef(0)) : col);
    // A fill needs a state with mode 2 exactly. In the other cases the null brush leaves the
    // inside as it is.
    const bool filled = !print && st && st->fillMode == 2;
    const plat::GdiObject brush = filled ? plat::CreateSolidBrush(col) : plat::GetStockObject(plat::NULL_BRUSH);
    const plat::GdiObject oldPen = dc->SelectObject(pen), oldBrush = dc->SelectObject(brush);
    plat::Rect r{};
    PreviewMapRect(&r, ox, oy, s, c.x - half.x, c.y + half.y, c.x + half.x, c.y - half.y);
    // Odd shape codes are drawn as rectangles, even ones as circles or oblongs, depending on the
    // two half sizes.
    if (shape % 2 == 1) {
      dc->Rectangle(r.left, r.top, r.right, r.bottom);
    } else if (half.x == half.y) {
      dc->Ellipse(r.left, r.top, r.right, r.bottom);
    } else {
      // An oblong: a round-ended stroke between its end circles' centres.
      const int32_t small = std::min(half.x, half.y);
      // The centres move in from the ends by the smaller half size. With half sizes 50 and 20 they
      // lie 30 either side of the middle, and the caps of radius 20 bring the length back to 100.
      const FmtXY a = half.x > half.y ? FmtXY{c.x - (half.x - small), c.y} : FmtXY{c.x, c.y - (half.y - small)};
      const FmtXY b = half.x > half.y ? FmtXY{c.x + (half.x - small), c.y} : FmtXY{c.x, c.y + (half.y - small)};
      RoundStroke(m, a, b, small);
    }
    // The old objects go back first, because a pen or brush still selected into a device context
    // cannot be deleted.
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    plat::DeleteObject(pen);
    plat::DeleteObject(brush);
  }
  return 1;
}

void TextOutline(const Map& m, int32_t size1, int32_t size2, double widthScale, int32_t x, int32_t y,
                 PlaceFlags placement, PlaceFlags outer, int32_t outerX, int32_t outerY) {
  const int32_t h = dtol(size2 * widthScale);
  const FmtXY corners[4] = {{0, 0}, {0, h}, {size1, h}, {size1, 0}};
  std::vector<FmtXY> pts;
  for (const FmtXY& c : corners) {
    // Two placements in turn: the corner is turned about the text's own origin and moved to x, y,
    // and that result is turned by 'outer' and moved again. Exchanging them would turn the text's
    // position wrongly.
    FmtXY p = MrrAndRotAtGenten(c.x, c.y, placement);
    p = MrrAndRotAtGenten(p.x + x, p.y + y, outer);
    pts.push_back({p.x + outerX, p.y + outerY});
  }
  m.MoveTo(pts[0]);
  // The index wraps at 4, so the last line returns to the first corner.
  for (int i = 1; i <= 4; ++i) m.LineTo(pts[size_t(i % 4)]);
}

}  // namespace

// The scale is device units for each 10,000 design units: size 20,000 gives 75, so the shape spans
// 150. Size 3,000 counts as 10,000 and gives 150. The lower limit also keeps a zero or negative
// extent out of the division.
double PreviewScale(int32_t size) { return 150.0 / (std::max(size, int32_t{10000}) / 10000.0); }

int PreviewGetLineData(DDMContext* ctx, const QNFigRec* rec, FmtXY* start, FmtXY* end, FmtXY* centre, int32_t* radius,
                       int32_t* width) {
  // With either of the two top status bits set the outputs are left untouched, so callers must
  // test the result before using them.
  if (!rec || (rec->status & 0x80000000u) || (rec->status & 0x40000000u)) return 0;
  // PreviewDrawLine halves this with integer division, and the added 1 rounds the half width up:
  // width 1 gives 2 and a half width of 1, while width 0 gives 1 and a half width of 0, a bare
  // line.
  if (width) *width = PDL_GetLineWidth(ctx, rec) + 1;
  FmtXY a{rec->u.ends.x1, rec->u.ends.y1}, b{rec->u.ends.x2, rec->u.ends.y2};
  // After the exchange both arc kinds run counter-clockwise from start to end. The record's kind
  // is unchanged, which does no harm because PreviewDrawLine treats the two kinds alike.
  if (rec->kind == kFigKindArcCw) std::swap(a, b);
  if (start) *start = a;
  if (end) *end = b;
  const bool arc = rec->kind == kFigKindArcCw || rec->kind == kFigKindArcCcw;
  if (centre) *centre = arc ? FmtXY{rec->p.centre.x, rec->p.centre.y} : FmtXY{0, 0};
  if (radius) *radius = arc ? rec->length : 0;
  return 1;
}

int PreviewDrawLine(DDMContext*, plat::Dc* dc, int kind, int mode, int squareEnd, int32_t width, FmtXY start,
                    FmtXY end, FmtXY centre, int32_t radius, int32_t ox, int32_t oy, double s) {
  const Map m{dc, ox, oy, s};
  const int32_t h = width / 2;
  if (kind == kFigKindLine) {
    // Without a half width there is no outline to build, so the line is a single pen stroke.
    if (h <= 0) {
      m.MoveTo(start);
      m.LineTo(end);
    } else if (squareEnd) {
      const std::vector<FmtXY> hull = SquareEndHull(start, end, h);
      PreviewPolygon(dc, ox, oy, s, hull.data(), int32_t(hull.size()));
    } else {
      RoundStroke(m, start, end, h);
    }
    return 1;
  }
  if (kind != kFigKindArcCw && kind != kFigKindArcCcw) return 1;
  const double as = AngleOf(centre, start), ae = AngleOf(centre, end);
  // Mode 3 gives one arc without caps or a second edge. PreviewDrawPlane draws its contour edges
  // this way.
  if (mode == 3) {
    m.MoveTo(start);
    m.Arc(centre, radius - h, Polar(centre, as, radius - h), Polar(centre, ae, radius - h));
    return 1;
  }
  // The four corners of the band: at radius 1000 and width 101 the half width is 50, and the edges
  // run at 950 and 1050.
  const FmtXY sIn = Polar(centre, as, radius - h), sOut = Polar(centre, as, radius + h);
  const FmtXY eIn = Polar(centre, ae, radius - h), eOut = Polar(centre, ae, radius + h);
  if (h > 0) {
    // For a counter-clockwise arc the body lies ahead of the start, so this cap goes from the
    // inner to the outer corner, behind it. The end's cap goes from outer to inner, ahead of it.
    m.Arc(start, h, sIn, sOut);  // the caps turn round the arc's ends
    m.Arc(end, h, eOut, eIn);
  }
  // Equal ends mean a full circle, which stays a single arc call at any radius.
  const bool pieces = radius > kPieceRadius && (start.x != end.x || start.y != end.y);
  for (int32_t r : {radius + h, radius - h}) {
    const FmtXY a = r == radius + h ? sOut : sIn, b = r == radius + h ? eOut : eIn;
    if (pieces) {
      m.ArcPieces(centre, r, a, b);
    } else {
      m.MoveTo(a);
      m.Arc(centre, r, a, b);
    }
    // Both edges coincide at half width 0, so one pass is enough.
    if (h == 0) break;
  }
  return 1;
}

int PreviewDrawVia(DDMContext* ctx, plat::Dc* dc, plat::Hwnd, PreviewState* st, const QNFigRec* pad, int32_t ox,
                   int32_t oy, double s) {
  // Uses the pad's own via code from the low half. A defined via in the high half is not looked up
  // here, unlike in SymPreviewDraw.
  return pad ? DrawVia(ctx, dc, st, pad, pad->tableNo & 0xFFFF, ox, oy, s, false, 0) : 1;
}

int PreviewDrawViaPrint(DDMContext* ctx, plat::Dc* dc, plat::Hwnd, PreviewState* st, const QNFigRec* pad, int32_t ox,
                        int32_t oy, double s, int colour) {
  return pad ? DrawVia(ctx, dc, st, pad, pad->tableNo & 0xFFFF, ox, oy, s, true, colour) : 1;
}

int PreviewDrawPlane(DDMContext* ctx, plat::Hwnd, plat::Dc* dc, PreviewState* st, const PzbRec* first, int32_t n,
                     PlaceFlags placement, int32_t originX, int32_t originY, int32_t ox, int32_t oy, double s,
                     int grey) {
  if (!first || n < 1 || !st) return 1;
  // One mirror turns clockwise into counter-clockwise, and two cancel out. The arcs below exchange
  // their ends when exactly one of 'clockwise record' and 'odd mirror' holds.
  const bool oddMirror = ((placement & 1) != 0) != ((placement & 2) != 0);
  auto place = [&](int32_t x, int32_t y) {
    const FmtXY p = MrrAndRotAtGenten(x, y, placement);
    return FmtXY{p.x + originX, p.y + originY};
  };
  struct Edge {
    FmtXY a, b, c;
    int32_t r;
    bool arc;
  };
  // Edges are collected while the contours are read and drawn after the fill, which would
  // otherwise cover them.
  std::vector<Edge> edges;
  plat::GdiObject region = 0;
  for (int32_t i = 0; i < n;) {
    // A contour must start with a head. Anything else ends the reading, but the contours read so
    // far are still painted.
    if (!PzbIsHead(first[i].head.kind)) break;
    // The head's count is held to the records that are really left: with 10 records and a head at
    // index 4 that says 8, only 5 are read.
    const int32_t count = std::clamp(first[i].head.n, 0, n - i - 1);
    // The head's offset is added to each point before the placement, so it is mirrored and turned
    // with them.
    const FmtXY base{first[i].head.ox, first[i].head.oy};
    const PzbRec* recs = first + i + 1;
    std::vector<plat::Point> dev;
    auto addDev = [&](FmtXY p) {
      const FmtXY d = PreviewMapPoint(ox, oy, s, p.x, p.y);
      dev.push_back({d.x, d.y});
    };
    auto at = [&](int32_t k) { return place(recs[k].pt.x + base.x, recs[k].pt.y + base.y); };
    FmtXY prev{}, startPt{};
    if (count == 3 && PzbIsCentre(recs[2].pt.kind)) {
      // One arc alone: a circle from the second point to the first.
      FmtXY a = at(1), b = at(0);
      // A counter-clockwise record runs from the second point to the first; a clockwise one, or an
      // odd mirror, reverses that.
      if ((recs[2].pt.kind == kPzbArcCw) != oddMirror) std::swap(a, b);
      edges.push_back({a, b, at(2), recs[2].pt.length, true});
      int pn = 0;
      FmtXY* pts = ArcToPiece(kArcPieceCcwKind, at(2).x, at(2).y, a.x, a.y, b.x, b.y, recs[2].pt.length, 0, &pn);
      for (int q = 0; q < pn; ++q) addDev(pts[q]);
      if (pts) MemFree(nullptr, pts, "PreviewDrawPlane");
      // Equal start and last points keep the closing edge below from being added. The record loop
      // starts at 'count' in this case and does nothing.
      prev = startPt = b;
    }
    for (int32_t k = (count == 3 && PzbIsCentre(recs[2].pt.kind)) ? count : 0; k < count; ++k) {
      const PzbPoint& p = recs[k].pt;
      if (p.kind == kPzbStartPoint) {
        prev = startPt = at(k);
        const FmtXY d = PreviewMapPoint(ox, oy, s, prev.x, prev.y);
        // Hatch patterns repeat every 8 pixels, so the remainder is all the origin needs.
        dc->SetBrushOrgEx(d.x % 8, d.y % 8);  // the hatch starts at the contour
        addDev(prev);
      } else if (p.kind == kPzbPoint) {
        const FmtXY q = at(k);
        edges.push_back({prev, q, {}, 0, false});
        addDev(q);
        prev = q;
      } else if (PzbIsCentre(p.kind)) {
        // An arc's record holds the centre. The arc runs from the previous point to the following
        // record, or back to the contour's start when it is the last one.
        const FmtXY next = k + 1 < count ? at(k + 1) : startPt;
        FmtXY a = prev, b = next;
        if ((p.kind == kPzbArcCw) != oddMirror) std::swap(a, b);
        edges.push_back({a, b, at(k), p.length, true});
        int pn = 0;
        FmtXY* pts = ArcToPiece(kArcPieceCcwKind, at(k).x, at(k).y, a.x, a.y, b.x, b.y, p.length, 0, &pn);
        std::vector<FmtXY> piece(pts, pts + pn);
        if (pts) MemFree(nullptr, pts, "PreviewDrawPlane");
        // The pieces come counter-clockwise, but the region needs them in contour order, so an arc
        // whose ends were exchanged is put back the other way round.
        if ((p.kind == kPzbArcCw) != oddMirror) std::reverse(piece.begin(), piece.end());
        for (const FmtXY& q : piece) addDev(q);
        addDev(next);
        // Taken again as a plain point, the arc's end would add an edge of no length and a doubled
        // point.
        if (k + 1 < count && recs[k + 1].pt.kind == kPzbPoint) ++k;  // the arc's end is taken
        prev = next;
      }
    }
    // A contour left open is closed with a straight edge. One whose last arc or point already came
    // back to the start needs none.
    if (count > 0 && (prev.x != startPt.x || prev.y != startPt.y)) edges.push_back({prev, startPt, {}, 0, false});
    if (!st->noFill && dev.size() >= 3) {
      const plat::GdiObject contour = plat::CreatePolygonRgn(dev.data(), int(dev.size()), plat::WINDING);
      // The first contour becomes the region itself and is deleted after the fill; later ones are
      // merged into it and deleted at once. An island inside a hole is covered three times and so
      // is filled again.
      if (!region) {
        region = contour;
      } else {
        plat::CombineRgn(region, region, contour, plat::RGN_XOR);
        plat::DeleteObject(contour);
      }
    }
    i += count + 1;
  }
  if (region) {
    if (grey) {
      const plat::GdiObject g = plat::CreateSolidBrush(plat::Rgb(0x90, 0x90, 0x90));
      dc->FillRgn(region, g);
      plat::DeleteObject(g);
    } else {
      // Without a brush in the state, the one selected into the device context is used.
      dc->FillRgn(region, st->brush ? st->brush : dc->State().brushObject);
    }
    plat::DeleteObject(region);
  }
  // The ends of the arcs were put in counter-clockwise order above, so each arc is passed on as
  // that kind.
  for (const Edge& e : edges) {
    if (e.arc)
      PreviewDrawLine(ctx, dc, kFigKindArcCcw, 3, st->squareEnd, st->strokeWidth, e.a, e.b, e.c, e.r, ox, oy, s);
    else
      PreviewDrawLine(ctx, dc, kFigKindLine, 3, st->squareEnd, st->strokeWidth, e.a, e.b, {}, 0, ox, oy, s);
  }
  return 1;
}

int PreviewDrawText(plat::Dc* dc, const uint16_t* codes, int32_t size1, int32_t size2, double widthScale,
                    int32_t count, int32_t x, int32_t y, PlaceFlags placement, int fontGap, PlaceFlags outer,
                    int32_t outerX, int32_t outerY, PreviewState* st, DDMContext* ctx, int32_t ox, int32_t oy,
                    double s) {
  const Map m{dc, ox, oy, s};
  // Readable when its height comes to 5 device units or more.
  if (double(size2) * s * 0.0001 < 5 || !codes || count < 1) {
    // The scale counts 10,000 units, hence the 0.0001: at scale 75 a height of 600 comes to 4.5
    // and gets the outline, while 700 comes to 5.25 and gets strokes. Null codes or an empty text
    // get the outline too.
    TextOutline(m, size1, size2, widthScale, x, y, placement, outer, outerX, outerY);
    return 1;
  }
  FntStrokeList* strokes =
      FNT_Text2Line(codes, size1, size2, widthScale, count, x, y, placement, fontGap, outer, outerX, outerY);
  if (!strokes) return 1;
  FmtXY prev{};
  for (int32_t i = 0; i < strokes->count; ++i) {
    const SigPoint& p = strokes->points[i];
    const FmtXY q{p.x, p.y};
    // A point of kind 274 is joined to the one before it; another kind only moves the position,
    // which begins a new stroke.
    if (p.kind != 274) {
      prev = q;
      continue;
    }
    // Without a state, or in mode 3, the selected pen alone draws the stroke. Otherwise it is
    // widened to the state's stroke width.
    if (!st || st->fillMode == 3) {
      m.MoveTo(prev);
      m.LineTo(q);
    } else {
      PreviewDrawLine(ctx, dc, kFigKindLine, 0, st->squareEnd, st->strokeWidth, prev, q, {}, 0, ox, oy, s);
    }
    prev = q;
  }
  MemFree(nullptr, strokes, "PreviewDrawText");
  return 1;
}

// Neither loop tests the level, so lines on hidden levels count as well and the scale does not
// change with what is shown.
int32_t PreviewShapeMargin(DDMContext* ctx, int32_t shapeNo) {
  void* vias = TVT_Of(ctx);
  DataPH* apts = TSZ_Of(ctx);
  int32_t pads = 0, lines = 0;
  if (vias && apts)
    EachRecord<QNFigRec>(kKindShapeVia, shapeNo, [&](DataPH*, const QNFigRec& pad) {
      if (pad.status & 0x80000000u) return;
      bool failed = false;
      // No window and no 'warned' flag, so nothing is shown here. SymPreviewDraw gives the message
      // when it draws the same pads.
      const int32_t code = PadCode(ctx, nullptr, pad, nullptr, &failed);
      if (failed) return;
      const QNViaTblRec* row = TVT_Get_QNViaTblRec(vias, code);
      if (!row) return;
      // The full outer size is taken, not half, because the extent grows on both sides: a pad of
      // 2,000 at each edge sticks out by 1,000 left and right.
      const int32_t apt = TVT_Get_AptNo(row, 1);
      if (apt > 0) pads = std::max(pads, TSZ_Get_OutWidthXY(TSZ_Get_TszTblRec(apts, apt)).x);
    });
  // The lines' share: half the widest line, so its edge stays in the square.
  EachRecord<QNFigRec>(kKindShapeLine, shapeNo, [&](DataPH*, const QNFigRec& r) {
    if (!(r.status & 0x80000000u)) lines = std::max(lines, PDL_GetLineWidth(ctx, &r) / 2);
  });
  return std::max(pads, lines);
}

DataPH* PreviewLoadShape(plat::Dc* dc, DDMContext* ctx, const PreviewRequest* req, const char* loadName) {
  // A shape already held under loadName is returned as it is, without looking at the folder.
  if (DataPH* have = PDP_SameShapeUseCheck(loadName, nullptr)) return have;
  std::string symbol = req->symbol;
  // "ABC 12" becomes "ABC"; without a blank the whole name stays.
  symbol = symbol.substr(0, symbol.find(' '));
  const std::string file = ChiPartFileName(req->folder, symbol.c_str());
  std::error_code ec;
  // The error-code form makes a failing file check count as 'not found' instead of throwing.
  if (file.empty() || !std::filesystem::is_regular_file(plat::ResolveExisting(plat::NativePath(file)), ec)) {
    // A caller without a device context gets null and no text.
    if (dc) {
      int width = 0, height = 0;
      dc->GetTextMetrics(&width, &height);
      plat::LogFont lf;
      lf.height = height * 2 / 3;
      lf.face = "ＭＳ ゴシック";
      const plat::GdiObject font = plat::CreateFontIndirect(lf);
      const plat::GdiObject old = dc->SelectObject(font);
      const plat::ColorRef oldText = dc->SetTextColor(plat::Rgb(255, 255, 255));
      const int oldMode = dc->SetBkMode(plat::TRANSPARENT);
      dc->TextOut(PreviewCentre().x - 85, PreviewCentre().y, "  部品が見つかりません。");
      dc->SetBkMode(oldMode);
      dc->SetTextColor(oldText);
      dc->SelectObject(old);
      plat::DeleteObject(font);
    }
    return nullptr;
  }
  if (!ChiShapeLoadAs(ctx, req->folder, symbol.c_str(), loadName, 1, nullptr)) return nullptr;
  // The loader does not hand back the page, so it is looked up by the name it was just loaded
  // under.
  return PDP_SameShapeUseCheck(loadName, nullptr);
}

void PreviewEachShownFill(DDMContext* ctx, int32_t shapeNo,
                          const std::function<void(DataPH*, const PzbRec*, int32_t, int32_t)>& fn) {
  void* planes = TPL_Of(ctx);
  for (DataPH* p = dam_NextPage(nullptr, kKindShapePlane, 4, shapeNo); p;
       p = dam_NextPage(p, kKindShapePlane, 4, shapeNo)) {
    // Hidden levels and pages with the skip bit are passed over before their records are read.
    if ((dam_Get_status_of_DataPH(p) & kFillPageSkipped) || !LevelIsDisplayed(ctx, PageLevel(p))) continue;
    const int32_t n = dam_Get_cnt_of_DataPH(p);
    const auto* recs = static_cast<const PzbRec*>(DAM_GetPageData(p));
    if (n < 1 || !PzbIsHead(recs[0].head.kind)) continue;
    fn(p, recs, n, planes ? TPL_Get_PlnTblDsts_color(ctx, planes, recs[0].head.lineNo, PageLevel(p)) : 0);
  }
}

// Makes a new brush at each call, which the caller has to delete.
plat::GdiObject PreviewFillBrush(int32_t hatchAngle, plat::ColorRef colour) {
  return hatchAngle == 0     ? plat::CreateHatchBrush(plat::HS_HORIZONTAL, colour)
         : hatchAngle == 900 ? plat::CreateHatchBrush(plat::HS_VERTICAL, colour)
                             : plat::CreateSolidBrush(colour);
}

std::string PreviewFreeShapeName() {
  std::string name = kPreviewShapeName;
  for (int i = 1; PDP_SameShapeUseCheck(name.c_str(), nullptr) && i < 100000; ++i) {
    const std::string n = std::to_string(i);
    // Stars pad the number to 8 characters, the length of the default name: 12 gives six stars and
    // "12".
    name = std::string(8 - std::min<size_t>(n.size(), 8), '*') + n;
  }
  return name;
}

int SymPreviewDraw(DDMContext* ctx, plat::Hwnd window, plat::Dc* dc, const PreviewRequest* req) {
  if (!ctx || !dc || !req) return 0;
  int32_t shapeNo = -1;
  DataPH* shape = PDP_SameShapeUseCheck(req->symbol, &shapeNo);
  // Marks a shape that was loaded only for this picture. A shape found in the design must never be
  // deleted at the end.
  bool temporary = false;
  if (!shape) {
    const std::string temp = PreviewFreeShapeName();
    shape = PreviewLoadShape(dc, ctx, req, temp.c_str());
    if (!shape) return 0;
    // Repeats the lookup for the shape number, which the page records are found by;
    // PreviewLoadShape returns the page alone.
    PDP_SameShapeUseCheck(temp.c_str(), &shapeNo);
    temporary = true;
  }
  const ShapeRec& rec = *static_cast<const ShapeRec*>(DAM_GetPageData(shape));
  // The offsets are the negated centre of the body: from (1000,2000) to (5000,4000), w is 4000, h
  // is 2000 and both offsets are -3000, so the centre (3000,3000) comes to 0.
  const int32_t w = rec.body[2] - rec.body[0], h = rec.body[3] - rec.body[1];
  const int32_t ox = -(w / 2) - rec.body[0], oy = -(h / 2) - rec.body[1];
  // The longer side sets the scale for both directions, so the shape keeps its proportions.
  const double s = PreviewScale(std::max(w, h) + PreviewShapeMargin(ctx, shapeNo));
  DataPH* levels = DDM_Open_LevelTable(ctx);
  PreviewState st;

  // Fills.
  st.fillMode = SYS_GetFigPlaneMethod_Offset(ctx) ? 1 : 2;
  PreviewEachShownFill(ctx, shapeNo, [&](DataPH*, const PzbRec* recs, int32_t n, int32_t colour) {
    const plat::ColorRef col = PaletteColour(colour);
    const plat::GdiObject pen = plat::CreatePen(plat::PS_SOLID, 4, col);
    const plat::GdiObject brush = PreviewFillBrush(recs[0].head.hatchAngle, col);
    const plat::GdiObject oldPen = dc->SelectObject(pen), oldBrush = dc->SelectObject(brush);
    // PreviewDrawPlane fills with the state's brush. The stroke width is still 0 here, so the
    // edges are bare lines of the 4-wide pen.
    st.brush = brush;
    PreviewDrawPlane(ctx, window, dc, &st, recs, n, 0, 0, 0, ox, oy, s, 0);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    plat::DeleteObject(pen);
    plat::DeleteObject(brush);
  });
  // The last fill's brush has been deleted, so its handle must not stay in the state.
  st.brush = 0;
  st.noFill = 0;

  // Pads.
  bool warned = false;
  EachRecord<QNFigRec>(kKindShapeVia, shapeNo, [&](DataPH*, const QNFigRec& pad) {
    if (pad.status & 0x80000000u) return;
    const int32_t code = PadCode(ctx, window, pad, &warned, nullptr);
    // The state still has the fill mode chosen for the fills, so the pads are filled or outlined
    // along with them.
    DrawVia(ctx, dc, &st, &pad, code, ox, oy, s, false, 0);
  });

  // Lines and arcs.
  void* lineTable = TLL_Of(ctx);
  EachRecord<QNFigRec>(kKindShapeLine, shapeNo, [&](DataPH* page, const QNFigRec& r) {
    if (!LevelIsDisplayed(ctx, PageLevel(page))) return;
    FmtXY a{}, b{}, c{};
    int32_t radius = 0, width = 0;
    if (!PreviewGetLineData(ctx, &r, &a, &b, &c, &radius, &width)) return;
    const plat::ColorRef col =
        PaletteColour(lineTable ? TLL_Get_ZLinTbl_color(ctx, lineTable, r.tableNo, PageLevel(page)) : 0);
    const plat::GdiObject pen = plat::CreatePen(plat::PS_SOLID, 1, col);
    // Colour 0 is black. It is selected for square-ended lines, whose hull is drawn as a polygon.
    const plat::GdiObject brush = plat::CreateSolidBrush(0);
    const plat::GdiObject oldPen = dc->SelectObject(pen), oldBrush = dc->SelectObject(brush);
    PreviewDrawLine(ctx, dc, r.kind, TLL_GetDispMode(ctx, r.tableNo),
                    lineTable ? TLL_GetTantenKeijyou(ctx, lineTable, r.tableNo) : 0, width, a, b, c, radius, ox, oy, s);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    plat::DeleteObject(pen);
    plat::DeleteObject(brush);
  });

  // Texts.
  void* textTable = TTL_Of(ctx);
  EachRecord<TextRec>(kKindShapeText, shapeNo, [&](DataPH* page, const TextRec& t) {
    if ((t.status & 0x80000000u) || !LevelIsDisplayed(ctx, PageLevel(page))) return;
    // A line width of 25,000 gives 2 and one below 10,000 gives 0, which the pen raises to 1.
    // Scales under 0.5, from shapes larger than 3,000,000 units, always use 1.
    const int32_t stroke = s < 0.5 || !textTable ? 1 : TTL_Get_TextLinWidth(ctx, textTable, t.textLineNo) / 10000;
    const plat::ColorRef col =
        PaletteColour(textTable ? TTL_Get_TLtblDsts_color(ctx, textTable, t.textLineNo, PageLevel(page)) : 0);
    const plat::GdiObject pen = plat::CreatePen(plat::PS_SOLID, std::max<int32_t>(stroke, 1), col);
    const plat::GdiObject brush = plat::CreateSolidBrush(0);
    const plat::GdiObject oldPen = dc->SelectObject(pen), oldBrush = dc->SelectObject(brush);
    // Any mode but 3 sends the strokes through PreviewDrawLine with the width set next. The texts
    // come last, so the fills and pads do not see these values.
    st.fillMode = 0;
    st.strokeWidth = stroke;
    PreviewDrawText(dc, t.codes, t.width, t.height, TTL_GetWidthScale(ctx, t.textLineNo),
                    std::clamp<int32_t>(t.count, 0, kTextMaxCodes), t.x, t.y, t.flags,
                    TTL_GetFontGap(ctx, t.textLineNo), 0, 0, 0, &st, ctx, ox, oy, s);
    dc->SelectObject(oldPen);
    dc->SelectObject(oldBrush);
    plat::DeleteObject(pen);
    plat::DeleteObject(brush);
  });
  (void)levels;

  // Deleted only after the last painter, since all of them read the shape's pages.
  if (temporary) ChiShapeDelete(ctx, shape);
  return 1;
}
