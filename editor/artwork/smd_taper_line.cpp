// SMD arc tapers on line pads (see smd_taper_line.h).
//
// NOTES ON THE DESIGN
// (1) Working copies: a trace is copied (an arc as the segment between its
//     ends) and the copy is turned as the steps need; the stored record keeps
//     its ends, so an arc never becomes its complement. The copy's reversed
//     flag maps its ends back to the stored ones for the arc-taper marks.
// (2) A taper is built with the trace's end in the pad as the copy's start,
//     whichever way the trace was drawn: the fan's apex lies towards the
//     trace's far end.
// (3) The BOX runs collect the marked pads once: the marks do not change
//     during a run, and each trace end then scans a flat list.
#include "editor/artwork/smd_taper_line.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/geometry_types.h"
#include "core/base/geometry/intersect.h"
#include "core/base/geometry/lines.h"
#include "core/base/geometry/rotation.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/pin_smd.h"
#include "core/db/store/page_lists.h"
#include "core/editops/sig_taper_append.h"
#include "core/editops/taper_box_append.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "editor/parts/smd_taper_marks.h"
#include "editor/artwork/smd_taper_plane.h"
#include "editor/figure/arc_taper.h"
#include "editor/figure/by_flag_walk.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_paint.h"
#include "editor/parts/part_marked.h"
#include "editor/planes/silk_cut_geometry.h"

namespace {

// The page's own count is clamped to the records that fit behind its header, so a negative count
// gives 0 and an oversized one cannot run the loops past the page.
int32_t RecCount(const DataPH* p, int32_t recBytes) {
  const int64_t room = (int64_t{dam_Get_PageSize_of_DataPH(p)} - int64_t{sizeof(DataPH)}) / recBytes;
  return static_cast<int32_t>(std::clamp<int64_t>(dam_Get_cnt_of_DataPH(p), 0, std::max<int64_t>(room, 0)));
}

// Gives 0 without a line table; SmdStrokeFan refuses such a width before it divides by it.
int32_t LineWidth(int32_t lineNo) {
  void* lines = TLL_Get_TllClass();
  return lines ? TLL_Get_ZLinWidth(lines, lineNo) : 0;
}

// The overlap test takes three points, so the single point is passed three times as a triangle
// without area.
bool InRect(const int32_t r[4], FmtXY p) {
  const FmtXY pts[3] = {p, p, p};
  return SilkCut_BoxOverlap3(pts, r) != 0;
}

FmtXY Start(const QNFigRec& r) { return {r.u.ends.x1, r.u.ends.y1}; }
FmtXY End(const QNFigRec& r) { return {r.u.ends.x2, r.u.ends.y2}; }

// Turns the copy round. The direction vector has to change sign with the ends because the diagonal
// apex is measured along it, and the flag is toggled rather than set so that a second turn
// restores the stored order.
void SwapEnds(SmdTrace* t) {
  QNFigRec& r = t->rec;
  std::swap(r.u.ends.x1, r.u.ends.x2);
  std::swap(r.u.ends.y1, r.u.ends.y2);
  r.p.d.dx = -r.p.d.dx, r.p.d.dy = -r.p.d.dy;
  t->reversed ^= 1;
}

// The differences are formed in double, so coordinates far apart do not overflow 32 bits.
double Dist(FmtXY a, FmtXY b) { return std::hypot(double(b.x) - a.x, double(b.y) - a.y); }

}  // namespace

// ---- Pads ---------------------------------------------------------------------

void SmdForEachLinePad(bool markedOnly, const std::function<bool(const SmdLinePad&)>& fn) {
  DataPH* levels = TLV_Get_TlvClass();
  void* lines = TLL_Get_TllClass();
  for (int16_t serial : PdpLivePartSerials()) {
    DataPH* part = PdpPartBySerial(serial);
    if (!part) continue;
    const SymbolRec& s = *PdpSymRecord(part);
    if (markedOnly && !(s.head & kSmdPartMark)) continue;
    const int32_t key = PdpPartKey(part);
    const PlaceFlags word = s.placement;
    const int32_t px = s.x, py = s.y;
    for (DataPH* p = dam_PrevPage(nullptr, kKindShapeLine, 4, s.shapeKey); p;
         p = dam_PrevPage(p, kKindShapeLine, 4, s.shapeKey)) {
      // The page key holds the level in the shape as it was drawn; a part placed mirrored shows it
      // on the swap level, and pads are compared with traces by that placed level.
      int16_t level = static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1));
      if ((word & kPlaceMirrorX) && levels) level = TLV_GetSwapLevel(levels, level);
      const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(p));
      for (int32_t i = 0, n = RecCount(p, sizeof(QNFigRec)); i < n; ++i) {
        const QNFigRec& r = recs[i];
        if (FigIsDeleted(r) || r.kind != kFigKindLine || r.pinNo < 0) continue;
        // The part mark alone is not enough: a marked part can have pins without the mark, and
        // their pads are passed over here.
        if (markedOnly && !IsThisSMDPin(r.pinNo, kSmdPinMark, key)) continue;
        // The ends are mirrored and rotated about the shape's origin first and shifted by the
        // part's position afterwards. The turn can exchange left and right or top and bottom,
        // hence the min and max below.
        const FmtXY a = MrrAndRotAtGenten(r.u.ends.x1, r.u.ends.y1, word);
        const FmtXY b = MrrAndRotAtGenten(r.u.ends.x2, r.u.ends.y2, word);
        const int32_t width = lines ? TLL_Get_ZLinWidth(lines, r.tableNo) : 0;
        SmdLinePad pad;
        // Integer halving: a width of 25 grows the rectangle by 12 on each side. A missing or
        // negative width leaves the bare line between the ends.
        pad.halfWidth = width > 0 ? width / 2 : 0;
        pad.rect[0] = std::min(a.x, b.x) + px - pad.halfWidth;
        pad.rect[1] = std::min(a.y, b.y) + py - pad.halfWidth;
        pad.rect[2] = std::max(a.x, b.x) + px + pad.halfWidth;
        pad.rect[3] = std::max(a.y, b.y) + py + pad.halfWidth;
        pad.endShape = lines ? TLL_GetTantenKeijyou(lines, r.tableNo) : 0;
        pad.level = level;
        pad.pinNo = r.pinNo;
        pad.partSerial = serial;
        pad.partKey = key;
        // Leaves the whole walk, not just this page or part.
        if (!fn(pad)) return;
      }
    }
  }
}

std::vector<SmdLinePad> SmdLinePads(bool markedOnly) {
  std::vector<SmdLinePad> out;
  SmdForEachLinePad(markedOnly, [&](const SmdLinePad& p) {
    out.push_back(p);
    return true;
  });
  return out;
}

// Both marks are needed for a later marked-only walk, which tests the part's kSmdPartMark before
// it looks at the pins. A part that cannot be found still leaves its pin marked.
void SmdMarkPad(int16_t partSerial, int32_t partKey, int16_t pinNo, uint32_t partMask) {
  PdpPinSetMark(pinNo, 1, kSmdPinMark, partKey);
  if (DataPH* part = PdpPartBySerial(partSerial)) PdpSymRecord(part)->head |= partMask;
}

int SmdLinePadAtPoint(int redraw, int16_t level, FmtXY point, SmdLinePad* pad) {
  // The old marks have to go before the search; taking them off afterwards would also remove the
  // one set below.
  if (redraw) PdpRedrawMarkedParts();
  bool found = false;
  SmdForEachLinePad(false, [&](const SmdLinePad& p) {
    if (p.level != level || !InRect(p.rect, point)) return true;
    *pad = p;
    found = true;
    return false;
  });
  // Marked only once the walk is over, so the page walk itself never runs while marks are being
  // written. Without a hit *pad keeps what the caller put in it.
  if (found) SmdMarkPad(pad->partSerial, pad->partKey, pad->pinNo, kSmdPartMark);
  return found ? 1 : 0;
}

int32_t SmdLinePadsInBox(int redraw, int16_t level, FmtXY corner1, FmtXY corner2, uint32_t partMask,
                         int32_t* halfWidth) {
  if (redraw) PdpRedrawMarkedParts();
  FmtXY corners[4];
  // The two corners may come in any diagonal order; the helper spreads them to the four box points
  // that the crossing test takes.
  OppositeAnglePnt2BoxPnt(corner1.x, corner1.y, corner2.x, corner2.y, corners);
  int32_t n = 0;
  SmdForEachLinePad(false, [&](const SmdLinePad& p) {
    if ((level == 0 || p.level == level) && PlnLineCross(corners, p.rect, p.halfWidth, p.halfWidth) > 0) {
      SmdMarkPad(p.partSerial, p.partKey, p.pinNo, partMask);
      // Overwritten by each pad found, and left untouched when there is none, so the caller has to
      // preset it.
      if (halfWidth) *halfWidth = p.halfWidth;
      ++n;
    }
    return true;
  });
  return n;
}

// ---- Traces -------------------------------------------------------------------

SmdTrace SmdFigTrace(const QNFigRec& stored, int16_t level) {
  SmdTrace t;
  // Building a new straight line from the two ends is what turns an arc into its chord. The new
  // record does not have the stored status, so that is put back afterwards.
  PDL_MakeNewQNLine(kFigKindLine, &t.rec, stored.tableNo, stored.phNet, stored.lgNet, stored.pinNo,
                    stored.u.ends.x1, stored.u.ends.y1, stored.u.ends.x2, stored.u.ends.y2);
  t.rec.status = stored.status;
  // Kept apart from the working record because the arc-taper marks are read from here, in stored
  // order, however the copy is turned later.
  t.storedStatus = stored.status;
  t.level = level;
  t.width = LineWidth(stored.tableNo);
  return t;
}

// The string must be live and i a valid point of it; only the following point is range-checked.
SmdTrace SmdSigTrace(const QNFigRec& segment, const SigStringData* string, int32_t i) {
  SmdTrace t;
  t.rec = segment;
  t.signal = 1;
  t.pointMarks[0] = SigStringPoint(string, i)->furtherMarks;
  // The last point in use has no successor, so its second mark word is 0, which reads as not
  // tapered.
  t.pointMarks[1] = i + 1 < std::min(string->used, string->capacity) ? SigStringPoint(string, i + 1)->furtherMarks : 0;
  t.level = string->level;
  t.width = LineWidth(string->lineNo);
  return t;
}

void SmdForEachMarkedSegment(DDMContext* ctx, const std::function<void(SmdTrace&)>& fn) {
  SigTaperWorkLine w{};
  // restart is 1 for the first call only and then lets the search go on from the state in w. The
  // box spans the whole 32-bit range, so position excludes no segment.
  for (int restart = 1; DDM_SigTaper_NextBoxLine(ctx, restart, 0, 0, 0, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, &w);
       restart = 0) {
    void* page = DAM_GetPage(ctx->dam, w.stringPage);
    const auto* string = page ? static_cast<const SigStringData*>(DDM_GetSigStringData(ctx, page, w.stringIndex))
                              : nullptr;
    if (!string) continue;
    QNFigRec segment = w.line;
    // The net is put into the segment because SmdStrokeRecord copies lgNet from the trace into
    // each taper stroke.
    segment.lgNet = w.net;
    SmdTrace t = SmdSigTrace(segment, string, w.startIndex);
    fn(t);
  }
}

void SmdOrientTrace(SmdTrace* t) {
  const QNFigRec& r = t->rec;
  // 64-bit differences, since two 32-bit coordinates can lie further apart than 32 bits hold. The
  // second test catches steep traces: one from (0,0) to (3,-10) has dx above 0 but is still
  // swapped, as 3 < 10 and dy is negative.
  const int64_t dx = int64_t{r.u.ends.x2} - r.u.ends.x1, dy = int64_t{r.u.ends.y2} - r.u.ends.y1;
  if (dx < 0 || (std::llabs(dx) < std::llabs(dy) && dy < 0)) SwapEnds(t);
}

int SmdTraceEndTapered(const SmdTrace& t, int end) {
  // For a turned copy, end 0 is the stored end 1 and the other way round.
  const int stored = t.reversed ? 1 - end : end;
  // A point inside a string ends one segment and starts the next, so it has a bit for each: 0x0400
  // counts for the segment starting there, 0x0200 for the one ending there.
  if (t.signal) return (stored == 0 ? t.pointMarks[0] & 0x0400 : t.pointMarks[1] & 0x0200) ? 1 : 0;
  return (t.storedStatus & (stored == 0 ? kFigTaperStart : kFigTaperEnd)) ? 1 : 0;
}

// ---- Crossing ---------------------------------------------------------------

namespace {

// The side's ends: 0 bottom, 1 right, 2 top, 3 left, running round the rectangle.
void SideEnds(const int32_t r[4], int side, FmtXY* a, FmtXY* b) {
  // Corners from the lower left, counter-clockwise; side 3 wraps round to corner 0.
  const FmtXY c[4] = {{r[0], r[1]}, {r[2], r[1]}, {r[2], r[3]}, {r[0], r[3]}};
  *a = c[side], *b = c[(side + 1) % 4];
}

// The crossing must lie on the trace itself, between its ends. With onSide it must also lie on
// a-b; without it the extension of a-b counts as well.
bool CrossOnTrace(const QNFigRec& t, FmtXY a, FmtXY b, bool onSide, FmtXY* k) {
  if (LineLineCrossPointCalc(a.x, a.y, b.x, b.y, t.u.ends.x1, t.u.ends.y1, t.u.ends.x2, t.u.ends.y2, k) != 1)
    return false;
  if (onSide && OnLinePointCheck(k->x, k->y, a.x, a.y, b.x, b.y) != 0) return false;
  return OnLinePointCheck(k->x, k->y, t.u.ends.x1, t.u.ends.y1, t.u.ends.x2, t.u.ends.y2) == 0;
}

}  // namespace

int SmdPadSideCross(const SmdTrace& t, const int32_t rect[4], FmtXY* cross, int* end) {
  int side = -1;
  // The sides are tried in order and the first hit wins, so a trace leaving exactly through the
  // lower right corner is taken as crossing the bottom (0), not the right side (1).
  for (int i = 0; i < 4 && side < 0; ++i) {
    FmtXY a, b;
    SideEnds(rect, i, &a, &b);
    if (CrossOnTrace(t.rec, a, b, true, cross)) side = i;
  }
  if (side < 0) return -1;
  // With both ends in the rectangle the start is preferred. *cross and *end may already be written
  // when the result is -1, so callers must go by the result.
  if (InRect(rect, Start(t.rec))) *end = 0;
  else if (InRect(rect, End(t.rec))) *end = 1;
  else return -1;
  return SmdTraceEndTapered(t, *end) ? -1 : side;
}

int SmdPadEdgeSpan(const SmdTrace& t, const int32_t rect[4], int side, int32_t halfWidth, int endShape,
                   FmtXY* cross, int32_t* sideLength) {
  // For a square-ended pad a trace width of 2400 gives 200 and then 100; each division truncates.
  const int32_t e = endShape ? t.width / 12 / 2 : halfWidth;
  int32_t r[4] = {rect[0], rect[1], rect[2], rect[3]};
  switch (side) {
    // Both bounds across the side shift together, so the rectangle moves as a whole and the chosen
    // side goes inward. The length is that of the side before the move.
    case 0: *sideLength = r[2] - r[0], r[1] += e, r[3] += e; break;
    case 1: *sideLength = r[3] - r[1], r[0] -= e, r[2] -= e; break;
    case 2: *sideLength = r[2] - r[0], r[1] -= e, r[3] -= e; break;
    case 3: *sideLength = r[3] - r[1], r[0] += e, r[2] += e; break;
    default: return -1;
  }
  FmtXY a, b, k;
  SideEnds(r, side, &a, &b);
  // A trace that ends less than e deep in the pad does not reach the moved side: with the bottom
  // at y 0 and e 500, an end at y 300 gives -1, and *cross keeps the unmoved crossing.
  if (!CrossOnTrace(t.rec, a, b, false, &k)) return -1;
  *cross = k;
  return 0;
}

// ---- The fan ------------------------------------------------------------------

QNFigRec SmdStrokeRecord(const QNFigRec& trace, FmtXY a, FmtXY b) {
  QNFigRec r{};
  // The stroke takes the trace's line number, thus its width, and its lgNet, but no pin and no
  // phNet.
  PDL_MakeNewQNLine(kFigKindLine, &r, trace.tableNo, -1, trace.lgNet, -1, a.x, a.y, b.x, b.y);
  // This status keeps the stroke from being picked up as a trace: SmdForEachBoxTrace skips records
  // carrying it.
  r.status = kFigAcTaper;
  r.taperPage = MakeDAMPageNo(0, 0);
  return r;
}

namespace {

enum class Fan { Horizontal, Vertical, Diagonal };

// Lives only during one SmdStrokeFan call: it refers to the caller's trace and stroke list instead
// of owning them. The trace must already be turned so that its start lies in the pad.
struct FanGeometry {
  const SmdTrace& t;
  FmtXY p;
  int side;
  // The trace's direction code: 0 runs right, 4 up, 8 left, 12 down, and the other codes are
  // treated as diagonal.
  int code;
  Fan kind;
  // Set for diagonal fans only: the foot of the perpendicular from p onto the trace, from which
  // the apex distance is measured.
  FmtXY foot{};
  std::vector<QNFigRec>* out;

  FmtXY Apex(int32_t a) const {
    switch (kind) {
      case Fan::Horizontal: return {code == 0 ? p.x + a : p.x - a, p.y};
      case Fan::Vertical: return {p.x, code == 4 ? p.y + a : p.y - a};
      case Fan::Diagonal: break;
    }
    // The trace's vector is related to its length to step the distance a from the foot, so dx and
    // dy must agree with the order of the ends, as SwapEnds keeps them.
    const int32_t len = dtol(Dist(Start(t.rec), End(t.rec)));
    return Get_SimilarPoint(0, 0, t.rec.p.d.dx, t.rec.p.d.dy, a, len, foot.x, foot.y);
  }
  // The edge point of offset o in half A (first) or B.
  FmtXY Edge(int32_t o, bool first) const {
    // The halves mirror each other about p. For a horizontal trace with p (1000,500) and offset
    // 200, half A gets (1000,700) and half B (1000,300).
    const int32_t s = first ? 1 : -1;
    switch (kind) {
      case Fan::Horizontal: return {p.x, p.y + s * o};
      case Fan::Vertical: return {p.x - s * o, p.y};
      case Fan::Diagonal: break;
    }
    // On a slanted trace the points still run along the pad side: in x on the bottom and top, in y
    // on the left and right.
    return side == 0 || side == 2 ? FmtXY{p.x - s * o, p.y} : FmtXY{p.x, p.y + s * o};
  }
  void Stroke(FmtXY apex, FmtXY edge) {
    bool apexFirst = false;
    // The order of the ends is made uniform: horizontal fans start each stroke at the larger x,
    // vertical ones at the lower y. Code 0 puts the apex to the right of the edge, so there it
    // comes first.
    if (kind == Fan::Horizontal) apexFirst = code == 0;
    else if (kind == Fan::Vertical) apexFirst = code == 12;
    else {
      const int64_t dx = int64_t{edge.x} - apex.x, dy = int64_t{edge.y} - apex.y;
      const bool steep = std::llabs(dx) < std::llabs(dy);
      apexFirst = steep && apex.x >= edge.x ? apex.y > edge.y : apex.x > edge.x;
    }
    out->push_back(apexFirst ? SmdStrokeRecord(t.rec, apex, edge) : SmdStrokeRecord(t.rec, edge, apex));
  }
  // The strokes of one half; false when the fan is full.
  bool Half(int32_t apexDistance, bool first, int32_t d, int32_t w) {
    const FmtXY apex = Apex(apexDistance);
    // Rounded up, so the strokes cover the whole half width d even when it is no multiple of the
    // trace width.
    const int32_t k = d / w + (d % w ? 1 : 0);
    for (int32_t j = 0; j < k; ++j) {
      if (static_cast<int32_t>(out->size()) >= kSmdFanMaxStrokes) return false;
      // The outermost stroke is set in by half its width, so that it ends flush at d, and the
      // others follow one trace width apart. With d 1000 and w 300 there are four, at 850, 550,
      // 250 and -50; the last reaches across the middle.
      Stroke(apex, Edge((d - w / 2) - j * w, first));
    }
    // A half that just fills the list also answers false, so half B is not begun without room for
    // a stroke.
    return static_cast<int32_t>(out->size()) < kSmdFanMaxStrokes;
  }
};

}  // namespace

int SmdStrokeFan(const SmdTrace& t, FmtXY p, int side, int32_t taperLength, int32_t taperWidth,
                 std::vector<QNFigRec>* strokes, int* code) {
  strokes->clear();
  const int32_t w = t.width;
  const FmtXY s = Start(t.rec), e = End(t.rec);
  const int dir = Get_AngleCode16(s.x, s.y, e.x, e.y);
  const double g = Dist(p, e);
  const int32_t d = taperWidth / 2;
  // Without a set length the taper is as long as it is wide, taken as twice the truncated half: a
  // width of 1001 gives 1000.
  int64_t l = taperLength ? taperLength : int64_t{2} * d;
  // The apex cannot lie beyond the trace's far end, so the length is cut to what is left from p.
  if (g < double(l)) l = static_cast<int64_t>(g);
  if (w <= 0) {
    *code = kSmdFanGeometry;
    return -1;
  }
  FanGeometry f{t, p, side, dir, dir == 0 || dir == 8 ? Fan::Horizontal : dir == 4 || dir == 12 ? Fan::Vertical
                                                                                                 : Fan::Diagonal,
                {}, strokes};
  // The offset of the crossing from the trace, which integer rounding of the crossing can cause.
  double off = 0;
  if (f.kind == Fan::Horizontal) off = std::abs(double(p.y) - s.y);
  if (f.kind == Fan::Diagonal) {
    f.foot = Kouten_ChokkouSen(p.x, p.y, s.x, s.y, e.x, e.y);
    off = Dist(p, f.foot);
  }
  const auto eo = static_cast<int32_t>(off);
  // What the taper sticks out beside the trace on one side: half the taper width less half the
  // trace width.
  const int64_t h = int64_t{d} - w / 2;
  // Half A.
  if (l < int64_t{d} + 5000) {
    *code = kSmdFanTooShort;
    return -1;
  }
  // The arc centre distance divides by h + e: a fan with no room beside the
  // trace has no geometry.
  if (h + eo <= 0) {
    *code = kSmdFanGeometry;
    return -1;
  }
  // Both halves share this radius: half A takes the length directly, while half B gets its apex
  // distance from the radius below.
  const double r = std::trunc(TaperArcCenterDist(static_cast<int32_t>(l), -eo, static_cast<int32_t>(h)));
  if (f.Half(static_cast<int32_t>(l), true, d, w)) {
    // Half B.
    if (h + r <= r + eo) {
      *code = kSmdFanGeometry;
    } else {
      // The leg of a right triangle with hypotenuse h + r and other leg r + eo. With h 850, r 1000
      // and eo 0 this is 2422500, whose root truncates to 1556, and the added 1 makes the distance
      // 1557.
      const double leg = (h + r) * (h + r) - (r + eo) * (r + eo);
      const auto a1 = static_cast<int32_t>(std::sqrt(std::max(leg, 0.0))) + 1;
      f.Half(a1, false, d, w);
    }
  }
  // One stroke gives 0 and an empty list -1, so 0 is a success and only negative values are
  // failures.
  const int result = static_cast<int>(strokes->size()) - 1;
  if (result < 0 && !*code) *code = kSmdFanGeometry;
  return result;
}

int SmdTaperRegister(const std::vector<QNFigRec>& strokes, int16_t level, int signalMark, int* code) {
  // Each record is taken by value, so the signal mark goes into the inserted one and the caller's
  // list stays as it was.
  for (QNFigRec r : strokes) {
    if (signalMark) r.status |= kFigAcTaperOnSignal;
    DataPH* page = nullptr;
    QNFigRec* at = PDL_InsertNewData(level, &r, &page);
    if (!at) {
      *code = kSmdFanInsert;
      return -2;
    }
    PdlPaintLine(page, at, level, 1);
  }
  return 0;
}

int SmdTaperMake(const SmdTrace& t, FmtXY cross, int16_t level, int end, int side, int32_t taperLength,
                 int32_t taperWidth, int signalMark, int* code) {
  SmdTrace w = t;
  // The fan expects the pad at the copy's start. The crossing is a plain point and stays valid
  // when the ends change places.
  if (end == 1) SwapEnds(&w);
  std::vector<QNFigRec> strokes;
  strokes.reserve(kSmdFanMaxStrokes);
  *code = 0;
  const int result = SmdStrokeFan(w, cross, side, taperLength, taperWidth, &strokes, code);
  // A fan that cannot be built returns before anything has been inserted.
  if (result < 0) return result;
  const int rc = SmdTaperRegister(strokes, level, signalMark, code);
  return rc < 0 ? rc : result;
}

int ArcTaperErrorCopy(const QNFigRec& trace) {
  DataPH* cls = PDL_Get_PdlClass();
  QNFigRec r{};
  // The copy carries neither net nor pin, only the position of the trace.
  PDL_MakeNewQNLine(kFigKindLine, &r, PdlGetArcTaperErrLineNo(cls), -1, -1, -1, trace.u.ends.x1, trace.u.ends.y1,
                    trace.u.ends.x2, trace.u.ends.y2);
  const int16_t level = PdlGetArcTaperErrLevel(cls);
  DataPH* page = nullptr;
  QNFigRec* at = PDL_InsertNewData(level, &r, &page);
  if (!at) return 0;
  PdlPaintLine(page, at, level, 1);
  return 1;
}

// ---- BOX runs -----------------------------------------------------------------

SmdTaperSettings SmdTaperSettingsNow(double lengthMm, int32_t width) {
  SmdTaperSettings s;
  // The length comes in millimetres and is truncated to whole units; the width is already in
  // design units.
  s.taperLength = static_cast<int32_t>(lengthMm * kUnitsPerMm);
  s.taperWidth = width;
  s.errorOut = PdlGetArcTaperErrOut(PDL_Get_PdlClass()) != 0;
  return s;
}

int SmdLineTaperAtPads(const SmdTaperSettings& s, const std::vector<SmdLinePad>& pads, const SmdTrace& t,
                       int signalMark, int32_t* made, int32_t* errors) {
  const int32_t w = t.width;
  // The ends are handled independently, so a trace between two pads can get a taper at both.
  for (const FmtXY at : {Start(t.rec), End(t.rec)}) {
    for (const SmdLinePad& pad : pads) {
      if (pad.level != t.level || !InRect(pad.rect, at)) continue;
      FmtXY cross{};
      int end = 0;
      const int side = SmdPadSideCross(t, pad.rect, &cross, &end);
      int32_t sideLength = 0;
      // A pad that does not take the trace is no error; the next pad holding the same end is
      // tried.
      if (side < 0 || SmdPadEdgeSpan(t, pad.rect, side, pad.halfWidth, pad.endShape, &cross, &sideLength) < 0)
        continue;
      const int32_t u = s.taperWidth ? s.taperWidth : sideLength;
      // The taper must be at least a quarter wider than the trace: for a width of 400 it needs
      // 500, and 499 is refused.
      if (u < w + w / 4) {
        ++*errors;
        break;
      }
      // Preset to a failure so that a pad side shorter than the trace width, for which no fan is
      // attempted, counts as an error. SmdTaperMake resets it to 0.
      int code = kSmdFanGeometry;
      if (sideLength >= w)
        SmdTaperMake(t, cross, t.level, end, side, s.taperLength, std::min(u, sideLength), signalMark, &code);
      if (code == 0) {
        ++*made;
      } else {
        ++*errors;
        if (s.errorOut) ArcTaperErrorCopy(t.rec);
      }
      // This end is settled, whether it worked or not; overlapping pads later in the list are not
      // tried.
      break;
    }
  }
  return 0;
}

void SmdForEachBoxTrace(DDMContext* ctx, bool signal, const std::function<void(const SmdTrace&)>& fn) {
  if (signal) {
    // Signal traces need the context; without one the run visits nothing.
    if (ctx) SmdForEachMarkedSegment(ctx, [&](SmdTrace& t) {
      SmdOrientTrace(&t);
      fn(t);
    });
    return;
  }
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t level, QNFigRec& r) {
    // Strokes are inserted into the figure lines while this walk is going on, and the taper status
    // keeps them from becoming traces themselves.
    if (FigIsDeleted(r) || (r.status & (kMarkSelected | kFigAcTaper)) || !(r.status & 0x2)) return true;
    SmdTrace t = SmdFigTrace(r, level);
    SmdOrientTrace(&t);
    fn(t);
    return true;
  });
}

int SmdLineTaperRun(DDMContext* ctx, bool signal, const SmdTaperSettings& s, int32_t* made, int32_t* errors) {
  *made = 0, *errors = 0;
  const std::vector<SmdLinePad> pads = SmdLinePads(true);
  // The bool goes on as the signal mark, so strokes of signal traces are registered with
  // kFigAcTaperOnSignal.
  SmdForEachBoxTrace(ctx, signal, [&](const SmdTrace& t) { SmdLineTaperAtPads(s, pads, t, signal, made, errors); });
  return 1;
}
