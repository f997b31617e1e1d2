// Signal data of the other design as figure records for a merge. The pages
// come from a file: every record is reached through its length within the
// page's bytes and the record count, and a string's points must lie within
// its record before any is read.
#include "core/exchange/merge_sig_convert.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "core/base/geometry/arc.h"
#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/corner.h"
#include "core/base/geometry/intersect.h"
#include "core/base/geometry/rotation.h"
#include "core/base/heap/heap.h"
#include "core/base/records/next_data.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_line.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/exchange/merge_read.h"
#include "core/exchange/tpw_merge.h"
#include "core/nets/rats.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_via.h"

namespace {

// Status given to the arcs that stand in for fillet points; the arcs of a taper's fan take the
// status of the taper record instead.
constexpr uint32_t kFanArcFlags = 0x20000;
constexpr uint32_t kRatsLineFlags = 0x8000000;
// Tested together with the deleted flag for signal tapers; figure tapers are converted without
// looking at either.
constexpr uint32_t kSigTaperSkipped = 0x2;
constexpr double kPi = 3.14159265358979;

// Brings a 64-bit result back to 32 bits by stopping at the limits instead of wrapping: 2147483648
// becomes 2147483647.
int32_t Clamp(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Where the converters write: the list and whether an append failed.
struct Out {
  DDMContext* ctx;
  const TpwMergeInfo* info;
  const MergeConvertArgs& args;
  DDMLHead* list;
  // Once set it stays set. The loops test it to stop early, and Result then gives up the whole
  // list.
  bool failed = false;

  FmtXY Place(FmtXY p) const { return MergePlacePoint(info, args, p.x, p.y); }
  // A mirror that flips one axis turns the arcs' sense.
  int16_t ArcKind(int16_t kind) const {
    // The two low placement bits are the axis flips. One of them alone reverses an arc, while both
    // together amount to a half turn and keep its sense: placement 1 swaps the kinds, placement 3
    // does not. A merge as one part applies no placement to the points, so the kind stays as well.
    const bool flips = ((args.placement & 1) != 0) != ((args.placement & 2) != 0);
    if (!flips || args.mode == kMergeAsPart) return kind;
    return kind == kFigKindArcCw ? kFigKindArcCcw : kFigKindArcCw;
  }
  DDMLRec* Add(int16_t level) {
    // The list is passed by address because the call may set it; the converters can therefore
    // start from a null list.
    DDMLRec* rec = DDML_Append(ctx, &list);
    if (!rec) {
      failed = true;
      return nullptr;
    }
    rec->level = level;
    return rec;
  }
  // A line between two source points, placed.
  DDMLRec* Line(int16_t level, uint32_t flags, int32_t tableNo, FmtXY from, FmtXY to) {
    DDMLRec* rec = Add(level);
    if (!rec) return nullptr;
    const FmtXY a = Place(from), b = Place(to);
    PDL_MakeNewQNLine(kFigKindLine, &rec->fig, tableNo, args.phNet, args.lgNet, -1, a.x, a.y, b.x, b.y);
    rec->fig.status = flags;
    return rec;
  }
  DDMLRec* Arc(int16_t level, uint32_t flags, int16_t kind, int32_t tableNo, FmtXY from, FmtXY to, FmtXY centre,
               int32_t radius) {
    DDMLRec* rec = Add(level);
    if (!rec) return nullptr;
    // The maker takes pointers, so it gets local copies. The radius is passed on as it is, since
    // placing a point shifts, turns or mirrors it but does not scale.
    FmtXY a = Place(from), b = Place(to), c = Place(centre);
    int32_t r = radius;
    PDL_MakeNewQNArc(ArcKind(kind), &rec->fig, tableNo, args.phNet, args.lgNet, -1, kPdlArcGiven, &a, &b, nullptr,
                     &c, &r);
    rec->fig.status = flags;
    return rec;
  }
  // The list (an empty one when nothing was made), or null (the list freed)
  // when an append failed or 'ok' is false.
  DDMLHead* Result(bool ok = true) {
    // On failure the list that the caller handed in is freed along with the new records, so the
    // caller must go on with the returned pointer and drop its old one.
    if (!list && ok && !failed) list = DDML_Create(ctx);
    if (list && ok && !failed) return list;
    if (list) MemFree(nullptr, list, "DDM_TPWMarge");
    return nullptr;
  }
};

// Calls fn for each record behind the page's first 'first' bytes until fn returns false or the
// walk ends. A page shorter than that, or a count of zero or less, visits nothing.
template <typename Fn>
void EachRecord(const void* data, uint32_t bytes, int32_t count, uint32_t first, Fn fn) {
  if (bytes < first || count <= 0) return;
  // The walk hands out writable pointers; the records are only read.
  auto* begin = const_cast<char*>(static_cast<const char*>(data));
  DdmRecordWalk walk(begin + first, begin + bytes, count);
  while (const uint8_t* rec = walk.Next()) {
    if (!fn(rec)) return;
  }
}

// Copies a record out if its own length word covers T. A longer record is accepted and its tail
// ignored; for a shorter one the callers skip it and go on with the next.
template <typename T>
bool Read(const uint8_t* rec, T* out) {
  if (DataLengthWord(rec) < static_cast<int16_t>(sizeof(T))) return false;
  std::memcpy(out, rec, sizeof(T));
  return true;
}

// Points are numbered from 0 behind the string's head. The index is not checked here: callers stay
// below the head's used count, on a record that has passed MergeRead_StringFits.
SigPoint PointAt(const uint8_t* string, int32_t i) {
  SigPoint p;
  std::memcpy(&p, string + kSigStringHeadBytes + kSigPointBytes * i, sizeof p);
  return p;
}

// The flags of the segment that ends at point k: the previous point's
// marks with its taper marks.
uint32_t SegmentFlags(const SigPoint& prev, const SigPoint& at) {
  uint32_t flags = prev.marks;
  // The start mark sits on the segment's first point and the end mark on its last, so both points
  // are needed.
  if (prev.furtherMarks & kSigPtTaperOnStartingSeg) flags |= kDdmlTaperAtStart;
  if (at.furtherMarks & kSigPtTaperOnEndingSeg) flags |= kDdmlTaperAtEnd;
  return flags;
}

// Each point from the second on yields the figures that lead up to it, so a string with a single
// point yields none.
void StringToFigures(Out& out, const uint8_t* rec) {
  SigStringData head;
  std::memcpy(&head, rec, sizeof head);
  const int16_t level = head.level;
  for (int32_t k = 1; k < head.used && !out.failed; ++k) {
    const SigPoint at = PointAt(rec, k), prev = PointAt(rec, k - 1);
    // The raw previous point supplies just its marks; the start coordinates come from
    // SIG_GetPrevPoint.
    const FmtXY from = SIG_GetPrevPoint(out.ctx, rec, k);
    switch (at.kind) {
      case kSigPointLine:
        out.Line(level, SegmentFlags(prev, at), head.lineNo, from, {at.x, at.y});
        break;
      case kSigPointArcCentre1:
      case kSigPointArcCentre2: {
        // A centre describes an arc that ends at the following point, so a centre in last place
        // has no end and is passed over. With a centre at point 1, the arc runs from the start
        // before it to point 2. The index is not moved on, so point 2 is then judged by its own
        // kind.
        if (k + 1 >= head.used) break;
        const SigPoint to = PointAt(rec, k + 1);
        out.Arc(level, prev.marks, at.kind == kSigPointArcCentre1 ? kFigKindArcCw : kFigKindArcCcw, head.lineNo, from,
                {to.x, to.y}, {at.x, at.y}, at.value);
        break;
      }
      case kSigPointFillet: {
        const FmtXY next = SIG_GetNextPoint(out.ctx, rec, k);
        FmtXY centre{}, t1{}, t2{};
        int side = 0;
        // The point is a corner to be rounded with radius at.value. For a corner at (100,0)
        // between (0,0) and (100,100) with radius 20 the arc touches at (80,0) and (100,20). The
        // line up to the first touching point and the arc are made here, not the piece behind the
        // second. If no fillet can be worked out, the point yields nothing.
        if (!calc_Fillet(at.x, at.y, from.x, from.y, next.x, next.y, at.value, &centre, &t1, &t2, &side, nullptr)) break;
        out.Line(level, SegmentFlags(prev, at), head.lineNo, from, t1);
        out.Arc(level, kFanArcFlags, side != 0 ? kFigKindArcCw : kFigKindArcCcw, head.lineNo, t1, t2, centre,
                at.value);
        break;
      }
      default: break;
    }
  }
}

int32_t MinLength(DDMContext* ctx) {
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  // Without the table the limit is 0, and no piece counts as too short.
  return env ? ENV_GetLineLenMin(env) : 0;
}

// How the fan's steps become whole numbers: truncated (signal tapers) or
// rounded half away from zero (figure tapers).
int32_t ToInt(double v, bool round) {
  if (round) return dtol(v);
  // Not-a-number is caught first and the range limited before the cast, because converting a
  // double that does not fit an integer is undefined. Truncation turns -2.7 into -2, where
  // rounding would give -3.
  if (std::isnan(v)) return 0;
  return static_cast<int32_t>(std::clamp(std::trunc(v), double(INT32_MIN), double(INT32_MAX)));
}

// One taper record with the settings for turning it into figures. The fan functions take it by
// value, but 'out' is a reference, so all of them append to the same list.
struct Fan {
  Out& out;
  const FigTaperRec& t;
  bool round;
  int32_t minLength;
  FmtXY A() const { return {t.ax, t.ay}; }
  FmtXY B() const { return {t.bx, t.by}; }
  FmtXY C() const { return {t.padX, t.padY}; }
  FmtXY O() const { return {t.cx, t.cy}; }
  // Common first checks: A outside the pad circle, a width and a pad.
  bool Valid() const {
    // The width is doubled in 64 bits so that a large half width cannot overflow.
    return int64_t{t.halfLineWidth} * 2 > 0 && t.halfPadWidth > 0 &&
           CirclePointCheck(t.padX, t.padY, t.halfPadWidth, t.ax, t.ay) == -1;
  }
  // Decides whether the fan gets its middle piece at the pad centre: not when that centre falls on
  // A or B, and not when the pad is narrower than the line.
  bool CFree() const {
    return !(t.padX == t.ax && t.padY == t.ay) && !(t.padX == t.bx && t.padY == t.by) &&
           t.halfPadWidth >= t.halfLineWidth;
  }
};

// The straight fan's common end: on the line AB at distance d from B, the
// crossing nearer to A. False when the construction fails.
bool FanLineEnd(const Fan& f, double L, FmtXY* end) {
  // The distance is the whole of AB, or the record's length, where a value below 1 means the pad's
  // full width. It is then held to AB. With AB 1000 and a half pad width of 300, length 0 gives
  // 600 and length 5000 gives 1000.
  int64_t d = f.t.wholeLine != 0 ? static_cast<int64_t>(L) : f.t.length;
  if (f.t.wholeLine == 0 && d < 1) d = int64_t{2} * f.t.halfPadWidth;
  d = std::min<int64_t>(d, static_cast<int64_t>(L));
  FmtXY cross[2];
  // A circle of radius d about B cuts the line on both sides of B. For A (0,0), B (1000,0) and d
  // 600 the cuts are (400,0) and (1600,0), and the one toward A, (400,0), is taken. Anything other
  // than two cuts is a failure.
  if (LineArcCrossPointCalc(f.t.ax, f.t.ay, f.t.bx, f.t.by, f.t.bx, f.t.by, Clamp(d), cross) != 2) return false;
  auto far = [&](FmtXY p) { return std::hypot(double(p.x) - f.t.ax, double(p.y) - f.t.ay); };
  const double d0 = far(cross[0]), d1 = far(cross[1]);
  if (d0 == d1) return false;
  *end = d0 < d1 ? cross[0] : cross[1];
  return true;
}

void FanLine(Fan& f, FmtXY from, FmtXY end) {
  DDMLRec* rec = f.out.Line(f.t.level, f.t.status, f.t.lineNo, from, end);
  // The length is read from the finished record, so the line is appended first and taken off again
  // when too short. That is not an error; the fan goes on without it.
  if (rec && rec->fig.length < f.minLength) DDML_DropLast(f.out.list);
}

// Covers the pad with lines that start side by side across AB, centred on C, and all meet at one
// point on AB.
bool StraightFan(Fan f) {
  if (!f.Valid() || (f.t.ax == f.t.bx && f.t.ay == f.t.by)) return false;
  const int64_t w = f.t.halfLineWidth, R = f.t.halfPadWidth, w2 = 2 * w;
  const double L = std::hypot(double(f.t.bx) - f.t.ax, double(f.t.by) - f.t.ay);
  // Counts the full line widths between the middle line and the pad's edge. Half widths 50 and 275
  // give a step of 100, count 2 and rest 25. Equal half widths are set to one pair with no rest. A
  // pad narrower than the line, say 40 against 50, gives count 0 and rest -10, so the closing pair
  // alone is drawn.
  int64_t count = 1, rest = 0;
  if (R != w) {
    count = (R - w) / w2;
    rest = (R - w) % w2;
  }
  // The step is one line width at right angles to AB; for a B straight to the right of A it is
  // purely vertical.
  const double sx = w2 * ((double(f.t.by) - f.t.ay) / L), sy = w2 * ((double(f.t.bx) - f.t.ax) / L);
  FmtXY end;
  if (!FanLineEnd(f, L, &end)) return false;
  const FmtXY C = f.C();
  if (f.CFree()) FanLine(f, C, end);
  // The step is made whole before it is multiplied, so its error grows with each pair: 70.7
  // truncated to 70 puts the third pair at 210, not 212.
  const int64_t s1 = ToInt(sx, f.round), s2 = ToInt(sy, f.round);
  for (int64_t i = 1; i <= count && !f.out.failed; ++i) {
    FanLine(f, {Clamp(C.x - i * s1), Clamp(C.y + i * s2)}, end);
    FanLine(f, {Clamp(C.x + i * s1), Clamp(C.y - i * s2)}, end);
  }
  if (rest != 0) {
    // The closing pair lies a fraction of a step further out. In the example u is 2.25, an offset
    // of 225, and with half the line width of 50 the outer edge lands on the pad's 275.
    const double u = double(count) + double(rest) / double(w2);
    const int64_t p1 = ToInt(u * double(s1), f.round), p2 = ToInt(u * double(s2), f.round);
    FanLine(f, {Clamp(C.x - p1), Clamp(C.y + p2)}, end);
    FanLine(f, {Clamp(C.x + p1), Clamp(C.y - p2)}, end);
  }
  return true;
}

// The curved fan of a figure taper whose line is an arc about O.
struct ArcFan {
  Fan& f;
  int16_t kind;      // of the fan arcs
  int32_t reach;     // arc length from B back toward A
  bool clockwise;    // the turn from B toward A
  // A fan arc from B's side to P; false when none was kept.
  bool To(FmtXY P, FmtXY* centre, int32_t* radius) {
    const int32_t r = f.t.radius;
    // Turns the arc length into degrees: a reach of 1571 on radius 1000 is about 90.
    const double turn = double(reach) / double(r) * 180.0 / kPi;
    // The common start of the fan is B turned back toward A about O. It does not depend on P, so
    // every arc of one fan starts there.
    const FmtXY S = PointRotation2(f.t.bx, f.t.by, f.t.cx, f.t.cy, clockwise ? -turn : turn);
    FmtXY centres[2];
    // Looks for circles of the taper's radius through S and P. When the points are more than a
    // diameter apart there is none, and this arc is left out without failing the taper.
    const int16_t n = Get2CenterPoint(S.x, S.y, P.x, P.y, r, centres);
    if (n != 1 && n != 2) return false;
    FmtXY c = centres[0];
    if (n == 2) {
      auto away = [&](FmtXY q) { return std::hypot(double(q.x) - f.t.cx, double(q.y) - f.t.cy); };
      // Of two possible centres the one closer to the taper's own centre is used, which keeps the
      // arc bent the same way as the line.
      if (away(centres[1]) < away(centres[0])) c = centres[1];
    }
    const int32_t length = kind == kFigKindArcCcw ? GetArcDistance2(S.x, S.y, P.x, P.y, 0, c.x, c.y, r)
                                                  : GetArcDistance2(S.x, S.y, P.x, P.y, 1, c.x, c.y, r);
    // Tested before anything is appended, so nothing has to be dropped, and centre and radius keep
    // their former values when the arc is refused.
    if (length < f.minLength) return false;
    f.out.Arc(f.t.level, f.t.status, kind, f.t.lineNo, S, P, c, r);
    *centre = c;
    *radius = r;
    // This also holds when the append failed; that case shows in out.failed, which the callers'
    // loops test.
    return true;
  }
};

// The curved counterpart of StraightFan: arcs from one common start to points spread across the
// pad. A radius of zero or less is refused because the steps divide by it.
bool CurvedFan(Fan f) {
  if (!f.Valid() || f.t.radius <= 0) return false;
  const int64_t w = f.t.halfLineWidth, R = f.t.halfPadWidth, w2 = 2 * w;
  // Equal half widths need no special case here: count and rest are both 0 and the middle arc
  // alone can remain.
  const int64_t count = (R - w) / w2, rest = (R - w) % w2;
  const double r = f.t.radius;
  // First estimate of the step: one line width along the ray from O through the pad centre, exact
  // when the pad centre lies on the taper's arc.
  double sx = w2 * ((double(f.t.padX) - f.t.cx) / r), sy = w2 * ((double(f.t.padY) - f.t.cy) / r);
  const bool kind1 = f.t.lineForm == 1;
  // The taper's arc from A to B: counterclockwise for kind 1 (it runs
  // clockwise from B to A), clockwise otherwise.
  const int32_t arcLength = GetArcDistance2(f.t.ax, f.t.ay, f.t.bx, f.t.by, kind1 ? 0 : 1, f.t.cx, f.t.cy, f.t.radius);
  int64_t reach = arcLength;
  if (f.t.wholeLine == 0) {
    // Same rule as in FanLineEnd, but measured along the arc: a length below 1 means the pad's
    // full width, and the arc's own length is the limit.
    reach = f.t.length < 1 ? 2 * R : f.t.length;
    reach = std::min<int64_t>(reach, arcLength);
  }
  ArcFan fan{f, kind1 ? kFigKindArcCcw : kFigKindArcCw, Clamp(reach), kind1};
  const FmtXY C = f.C();
  FmtXY centre;
  int32_t radius = 0;
  // If the middle arc was kept, the step is worked out again from that arc's centre, so the
  // neighbours are offset at right angles to the arc actually drawn. Otherwise the first estimate
  // stands.
  if (f.CFree() && fan.To(C, &centre, &radius) && radius > 0) {
    sx = w2 * (double(C.x) - centre.x) / radius;
    sy = w2 * (double(C.y) - centre.y) / radius;
  }
  const int64_t s1 = dtol(sx), s2 = dtol(sy);
  for (int64_t i = 1; i <= count && !f.out.failed; ++i) {
    fan.To({Clamp(C.x - i * s1), Clamp(C.y - i * s2)}, &centre, &radius);
    fan.To({Clamp(C.x + i * s1), Clamp(C.y + i * s2)}, &centre, &radius);
  }
  if (rest != 0) {
    const double u = double(count) + double(rest) / double(w2);
    // The closing offset is taken from the unrounded step and rounded once, unlike in StraightFan,
    // which multiplies the whole-number step.
    const int64_t p1 = dtol(u * sx), p2 = dtol(u * sy);
    fan.To({Clamp(C.x - p1), Clamp(C.y - p2)}, &centre, &radius);
    fan.To({Clamp(C.x + p1), Clamp(C.y + p2)}, &centre, &radius);
  }
  return true;
}

// Shared by both taper sources. Signal tapers are straight with truncated steps, while figure
// tapers choose the fan by lineForm and round. A taper that cannot be built ends the walk, and the
// list is given up with everything already in it.
DDMLHead* Tapers(DDMContext* ctx, const TpwMergeInfo* info, const MergeConvertArgs& args, DDMLHead* list,
                 int32_t count, const void* data, uint32_t bytes, bool figure) {
  Out out{ctx, info, args, list};
  const int32_t minLength = MinLength(ctx);
  bool ok = true;
  EachRecord(data, bytes, count, kSigPageFirstRecord, [&](const uint8_t* rec) {
    FigTaperRec t;
    // A record too short for a taper is passed over and does not count as a failure.
    if (!Read(rec, &t)) return true;
    if (!figure) {
      if (t.status & (kSigStsDeleted | kSigTaperSkipped)) return true;
      ok = StraightFan({out, t, false, minLength});
    } else if (t.lineForm == kFigTaperStraight) {
      ok = StraightFan({out, t, true, minLength});
    } else if (t.lineForm >= 1 && t.lineForm <= 3) {
      ok = CurvedFan({out, t, true, minLength});
    } else {
      ok = false;
    }
    return ok && !out.failed;
  });
  return out.Result(ok);
}

}  // namespace

// The order matters: the origin is taken off first so that mirror and turn work about zero, and
// the offset is added last. With origin (100,100), offset (500,0) and no turn, (150,120) becomes
// (50,20) and then (550,20). A merge as one part stops at (50,20), relative to the origin.
FmtXY MergePlacePoint(const TpwMergeInfo* info, const MergeConvertArgs& args, int32_t x, int32_t y) {
  const FmtXY d{Clamp(int64_t{x} - info->origin.x), Clamp(int64_t{y} - info->origin.y)};
  if (args.mode == kMergeAsPart) return d;
  const FmtXY turned = MrrAndRotAtGenten(d.x, d.y, args.placement);
  return PointOffset(turned.x, turned.y, args.offset.x, args.offset.y);
}

// The same steps from separate values. The origin itself lands on the pick point, and just the
// lowest bit of 'mirror' counts.
FmtXY DDM_TPWMargeGetNewPoint(int32_t x, int32_t y, int32_t pickX, int32_t pickY, int32_t originX, int32_t originY,
                              int32_t angle, int32_t mirror) {
  const FmtXY turned = MrrAndRotAtGenten(Clamp(int64_t{x} - originX), Clamp(int64_t{y} - originY),
                                         MakePlaceFlags(static_cast<PlaceFlags>(mirror) & 1, angle));
  return PointOffset(turned.x, turned.y, pickX, pickY);
}

DDMLHead* DDM_TPWMarge_SigViaToFig(DDMContext* ctx, const TpwMergeInfo* info, const MergeConvertArgs& args,
                                   DDMLHead* list, int32_t count, const void* data, uint32_t bytes) {
  Out out{ctx, info, args, list};
  EachRecord(data, bytes, count, kSigPageFirstRecord, [&](const uint8_t* rec) {
    SigVia v;
    // Short and deleted records are skipped by returning true; false is kept for a failed append,
    // which ends the walk.
    if (!Read(rec, &v) || (v.status & kSigStsDeleted)) return true;
    DDMLRec* fig = out.Add(0);
    if (!fig) return false;
    const FmtXY at = out.Place({v.x, v.y});
    fig->fig.kind = kFigKindVia;
    fig->fig.tableNo = v.viaNo;
    fig->fig.p.pos = {at.x, at.y};
    // The nets come from the caller's arguments, not from the source record, so all vias of one
    // call share them.
    fig->fig.phNet = args.phNet;
    fig->fig.lgNet = args.lgNet;
    fig->fig.pinNo = -1;
    return true;
  });
  return out.Result();
}

DDMLHead* DDM_TPWMarge_SigStringToFig(DDMContext* ctx, const TpwMergeInfo* info, const MergeConvertArgs& args,
                                      DDMLHead* list, int32_t count, const void* data, uint32_t bytes) {
  Out out{ctx, info, args, list};
  EachRecord(data, bytes, count, kSigPageFirstRecord, [&](const uint8_t* rec) {
    // The fit check must come before the head's point count is used, because StringToFigures reads
    // as many points as that count says.
    if (DataKindWord(rec) != kSigKindString || !MergeRead_StringFits(rec)) return true;
    SigStringData head;
    std::memcpy(&head, rec, sizeof head);
    if (!(head.status & kSigStsDeleted)) StringToFigures(out, rec);
    return !out.failed;
  });
  return out.Result();
}

DDMLHead* DDM_TPWMarge_SigTaperToFig(DDMContext* ctx, const TpwMergeInfo* info, const MergeConvertArgs& args,
                                     DDMLHead* list, int32_t count, const void* data, uint32_t bytes) {
  return Tapers(ctx, info, args, list, count, data, bytes, false);
}

DDMLHead* DDM_TPWMarge_FigTaperToFig(DDMContext* ctx, const TpwMergeInfo* info, const MergeConvertArgs& args,
                                     DDMLHead* list, int32_t count, const void* data, uint32_t bytes) {
  return Tapers(ctx, info, args, list, count, data, bytes, true);
}

DDMLHead* DDM_TPWMarge_RatsToFig(DDMContext* ctx, const TpwMergeInfo* info, const MergeConvertArgs& args,
                                 DDMLHead* list, int32_t count, const void* data, uint32_t bytes) {
  Out out{ctx, info, args, list};
  EachRecord(data, bytes, count, kSigPageFirstRecord, [&](const uint8_t* rec) {
    ::Rats r;
    if (!Read(rec, &r) || (r.status & kSigStsDeleted)) return true;
    DDMLRec* line = out.Line(r.level, kRatsLineFlags, r.lineNo, {r.x1, r.y1}, {r.x2, r.y2});
    if (!line) return false;
    // The record's own length replaces whatever the line maker stored, so it must be set after the
    // line is made.
    line->fig.length = r.len;
    return true;
  });
  return out.Result();
}
