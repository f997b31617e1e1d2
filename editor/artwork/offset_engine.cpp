// The line offset run (see offset_engine.h): for each copy every element is
// moved sideways (lines shifted, arcs grown or shrunk with their ends moved
// radially), consecutive copies are joined at the crossing of their lines
// or circles, the copy is checked and then written.
//
// NOTES ON THE DESIGN
// (1) The chain has any length: the caller's arrays are read by count.
// (2) Shifts are worked out in 64 bits and clamped to 32: a copy far off the
//     board is caught by the work-area test, never wraps onto it.
// (3) An arc copy whose radius would leave 1 .. 200,000,000 fails its copy
//     (-1, nothing of it written), as a failed joint does.
// (4) A copy is stored as every other new figure record is: numbered and
//     registered with the other members. The caller shows the copies (they
//     carry the made mark).
// (5) A copy's pin-number word is the source's: the engine keeps its
//     exchanged-ends flag in that word of the working record only. A copy
//     carries no taper marks at its ends: no taper belongs to it.
#include "editor/artwork/offset_engine.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <cmath>
#include <vector>

#include "core/base/geometry/coordinates.h"
#include "core/db/figures/file_records.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "editor/artwork/offset_geom.h"
#include "editor/common/sel_polygon.h"

static_assert(sizeof(PcbLineRec) == sizeof(FilLineRec));

namespace {

constexpr int64_t kMaxRadius = 200000000;
// The source's taper marks at its ends: a copy has no taper.
constexpr uint16_t kTaperEndModes = 0x0300;

int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

int32_t WidthOf(DDMContext* ctx, int32_t lineNo) { return TLL_Get_ZLinWidth(TLL_Of(ctx), lineNo); }

int16_t ActiveLevel(DDMContext* ctx) { return TLV_GetActiveLevel(DDM_Open_LevelTable(ctx)); }

// Shifts a line d to its left (side 0) or right (1) of start->end.
void ShiftLine(PcbLineRec* r, int64_t d, int side) {
  double len = std::fabs(static_cast<double>(r->length));
  int64_t sx = 0, sy = 0;
  if (len > 0) {
    sx = static_cast<int64_t>(std::trunc(r->dy / len * static_cast<double>(d)));
    sy = static_cast<int64_t>(std::trunc(r->dx / len * static_cast<double>(d)));
  }
  const int64_t mx = side == 0 ? -sx : sx, my = side == 0 ? sy : -sy;
  r->x1 = Clamp32(r->x1 + mx), r->y1 = Clamp32(r->y1 + my);
  r->x2 = Clamp32(r->x2 + mx), r->y2 = Clamp32(r->y2 + my);
  OffsetRecOrder(r);
  OffsetRecCalc(r);
}

// Moves an end of an arc onto the circle of the new radius along its ray.
void MoveRadially(const PcbLineRec& arc, int32_t* x, int32_t* y) {
  PcbLineRec ray{};
  ray.x1 = arc.dx, ray.y1 = arc.dy, ray.x2 = *x, ray.y2 = *y;
  OffsetRecCalc(&ray);
  int32_t xs[2], ys[2];
  const int n = OffsetCrossLineArc(ray, arc, xs, ys);
  if (n == 0) return;
  const int i = n == 2 ? OffsetSecondNearer(*x, *y, xs, ys) : 0;
  *x = xs[i], *y = ys[i];
}

// False when the new radius leaves 1 .. 200,000,000.
bool GrowArc(PcbLineRec* r, int64_t d, int side) {
  const int64_t radius = side == 0 ? int64_t{r->length} + d : int64_t{r->length} - d;
  if (radius < 1 || radius > kMaxRadius) return false;
  r->length = static_cast<int32_t>(radius);
  MoveRadially(*r, &r->x1, &r->y1);
  MoveRadially(*r, &r->x2, &r->y2);
  return true;
}

// The ends of a and b that meet in the sources, tested start/start,
// start/end, end/start, end/end: false when they do not meet.
bool Meeting(const PcbLineRec& a, const PcbLineRec& b, int* ea, int* eb) {
  static const int kOrder[4][2] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
  for (const auto& o : kOrder)
    if (OffsetEndsMeet(a, o[0], b, o[1])) {
      *ea = o[0], *eb = o[1];
      return true;
    }
  return false;
}

int32_t* EndX(PcbLineRec& r, int e) { return e ? &r.x2 : &r.x1; }
int32_t* EndY(PcbLineRec& r, int e) { return e ? &r.y2 : &r.y1; }
void SetEnd(PcbLineRec& r, int e, int32_t x, int32_t y) { *EndX(r, e) = x, *EndY(r, e) = y; }

void Join(const PcbLineRec& sa, const PcbLineRec& sb, PcbLineRec& a, PcbLineRec& b) {
  int ea, eb;
  if (!Meeting(sa, sb, &ea, &eb)) return;
  const bool arcA = OffsetIsArc(a), arcB = OffsetIsArc(b);
  int32_t xs[2], ys[2];
  if (!arcA && !arcB) {
    int32_t x, y;
    if (OffsetCrossLL(a, b, &x, &y)) SetEnd(a, ea, x, y), SetEnd(b, eb, x, y);
    return;
  }
  if (arcA != arcB) {
    const PcbLineRec& line = arcA ? b : a;
    const PcbLineRec& arc = arcA ? a : b;
    if (OffsetCrossLineArc(line, arc, xs, ys) < 2) return;
    // The crossing nearer to the line's meeting end as offset: the other one
    // lies across the circle, away from the joint.
    const int el = arcA ? eb : ea;
    const PcbLineRec& ln = line;
    const int i = OffsetSecondNearer(el ? ln.x2 : ln.x1, el ? ln.y2 : ln.y1, xs, ys);
    SetEnd(a, ea, xs[i], ys[i]), SetEnd(b, eb, xs[i], ys[i]);
    return;
  }
  const int n = OffsetCrossArcArc(a, b, xs, ys);
  if (n == 1) {
    SetEnd(a, ea, xs[0], ys[0]), SetEnd(b, eb, xs[0], ys[0]);
  } else if (n == 2) {
    const int i = OffsetSecondNearer(*EndX(a, ea), *EndY(a, ea), xs, ys);
    SetEnd(a, ea, xs[i], ys[i]), SetEnd(b, eb, xs[i], ys[i]);
  }
}

// The joint of two copies where their sources meet. With tolerance, an end
// to end joint whose x values differ by less than 100 takes the second's x.
bool JointHolds(const PcbLineRec& sa, const PcbLineRec& sb, PcbLineRec& a, const PcbLineRec& b, bool tolerance) {
  int ea, eb;
  if (!Meeting(sa, sb, &ea, &eb)) return true;
  int32_t &ax = *EndX(a, ea), &ay = *EndY(a, ea);
  const int32_t bx = eb ? b.x2 : b.x1, by = eb ? b.y2 : b.y1;
  if (ax == bx && ay == by) return true;
  if (!tolerance || !(ea == 1 && eb == 1)) return false;
  if (std::llabs(int64_t{ax} - bx) < 100) {
    ax = bx;
    return true;
  }
  if (std::llabs(int64_t{ay} - by) >= 100) return false;
  ay = by;
  return true;
}

bool Inside(int32_t x, int32_t y, const PcbLineRec& r) {
  return OffsetIsArc(r) ? OffsetPointOnArc(x, y, r) == 0 : OffsetPointOnLine(x, y, r) == 0;
}

// True when the neighbours of a middle element cross inside both: the
// middle element has vanished.
bool Collapsed(const PcbLineRec& p, const PcbLineRec& q) {
  int32_t xs[2], ys[2];
  int n = 0;
  if (OffsetIsArc(p) && OffsetIsArc(q)) {
    n = OffsetCrossArcArc(p, q, xs, ys);
    if (n == 3) n = 0;
  } else if (OffsetIsArc(p) || OffsetIsArc(q)) {
    n = OffsetIsArc(p) ? OffsetCrossLineArc(q, p, xs, ys) : OffsetCrossLineArc(p, q, xs, ys);
  } else {
    n = OffsetCrossLL(p, q, &xs[0], &ys[0]);
  }
  for (int i = 0; i < n; ++i)
    if (Inside(xs[i], ys[i], p) && Inside(xs[i], ys[i], q)) return true;
  return false;
}

void ToFile(const PcbLineRec& r, FilLineRec* f) {
  static_assert(offsetof(PcbLineRec, lineNo) == offsetof(FilLineRec, lineNo));
  static_assert(offsetof(PcbLineRec, flagWord) == offsetof(FilLineRec, pinNo));
  std::memcpy(f, &r, sizeof *f);
}

}  // namespace

int64_t OffsetDistance(int r, int32_t e, int32_t ws, int32_t wa, bool lineSw) {
  const int64_t hs = ws / 2, ha = wa / 2;
  if (!lineSw) return r == 1 ? e + 2 * hs : int64_t{r} * ws + int64_t{r} * e;
  return r == 1 ? e + hs + ha : int64_t{r - 1} * wa + hs + ha + int64_t{r} * e;
}

int OffsetJoinRegist(DDMContext* ctx, int levelSw, int lineSw, int32_t count, const int32_t* order, PcbLineRec* out,
                     const PcbLineRec* src, DataPH** page) {
  auto S = [&](int32_t k) -> const PcbLineRec& { return src[order[k]]; };
  for (int32_t k = 0; k + 1 < count; ++k) Join(S(k), S(k + 1), out[k], out[k + 1]);
  for (int32_t k = 0; k < count; ++k)
    if (!OffsetIsArc(out[k])) OffsetRecOrder(&out[k]), OffsetRecCalc(&out[k]);
  if (count >= 2 && !JointHolds(S(0), S(1), out[0], out[1], true)) return kOffsetJointFailed;
  if (count >= 3 && !JointHolds(S(count - 2), S(count - 1), out[count - 2], out[count - 1], false))
    return kOffsetJointFailed;
  for (int32_t k = 1; k + 1 < count; ++k)
    if (Collapsed(out[k - 1], out[k + 1])) return kOffsetJointFailed;

  MinMaxRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  std::vector<FilLineRec> files(static_cast<size_t>(count));
  for (int32_t k = 0; k < count; ++k) {
    ToFile(out[k], &files[k]);
    files[k].pinNo = S(k).flagWord;
    files[k].mode = static_cast<uint16_t>(files[k].mode & ~kTaperEndModes);
    QNFigRec probe{};
    FIL_LineConvertQNtoPDL(&probe, &files[k], &box, 0, 0, 0);
  }
  if (count > 0 && RectRepeatCheck(box, {0, 0}, {0, 0}, 1, 1) != 1) return kOffsetOutOfArea;

  const int16_t active = levelSw ? ActiveLevel(ctx) : 0;
  const int32_t activeLine = lineSw ? TLL_GetActiveLTblNo(TLL_Of(ctx)) : 0;
  for (int32_t k = 0; k < count; ++k) {
    const int16_t level = levelSw ? active : out[k].level;
    if (levelSw) out[k].level = active;
    if (lineSw) out[k].lineNo = static_cast<uint16_t>(activeLine), files[k].lineNo = out[k].lineNo;
    DataPH* at = nullptr;
    QNFigRec rec{};
    FIL_LineConvertQNtoPDL(&rec, &files[k], nullptr, 0, 0, 0);
    QNFigRec* slot = PDL_InsertNewData(level, &rec, &at);
    if (!slot) return kOffsetJointFailed;
    // The mark is this designer's own: the others were told the record without it.
    slot->work = kOffsetMadeMark;
    if (page) *page = at;
  }
  return kOffsetDone;
}

int OffsetMake(DDMContext* ctx, int levelSw, int lineSw, int side, int copies, int32_t count, const int32_t* order,
               const PcbLineRec* src, int32_t clearance, PcbLineRec* out, int32_t result[2], DataPH** page) {
  const int32_t wa = lineSw ? WidthOf(ctx, TLL_GetActiveLTblNo(TLL_Of(ctx))) : 0;
  for (int r = 1; r <= copies; ++r) {
    int flag = side;
    for (int32_t k = 0; k < count; ++k) {
      const PcbLineRec& s = src[order[k]];
      out[k] = s;
      if (k > 0 && OffsetSideFlip(src[order[k - 1]], s)) flag ^= 1;
      const int64_t d = OffsetDistance(r, clearance, WidthOf(ctx, s.lineNo), wa, lineSw != 0);
      if (OffsetIsArc(out[k])) {
        if (!GrowArc(&out[k], d, flag)) return kOffsetJointFailed;
      } else {
        out[k].length = std::abs(out[k].length);
        ShiftLine(&out[k], d, flag);
      }
    }
    const int rc = OffsetJoinRegist(ctx, levelSw, lineSw, count, order, out, src, page);
    if (rc != kOffsetDone) return rc;
    if (result) {
      result[0] = levelSw ? ActiveLevel(ctx) : (count > 0 ? out[0].level : 0);
      result[1] += count;
    }
  }
  return kOffsetDone;
}
