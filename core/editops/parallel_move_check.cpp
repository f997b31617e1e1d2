// The parallel move's geometry and checks (see the header).
//
// NOTES ON THE DESIGN
//
// (1) Each end of the picked segment follows one rule: 0 drops the old end
//     perpendicularly onto the moved line (a free end, or a straight run);
//     1 slides the joint along its single connected segment (folding that
//     segment over when the moved line passes beyond its far end); 2 puts
//     the joint where the moved line crosses the first connected segment.
// (2) A straight run is told by comparing the normalised coefficients of the
//     lines exactly; the library is built without contraction of floating
//     point operations so that equal inputs give equal doubles.
// (3) Tapers and fillets are tested on copies; the checks change nothing of
//     the design but the straight-run flag and, for the time of the via test,
//     the deleted marks of the vias at the ends, which are cleared again.
// (4) Both new ends must lie inside the work area, and every taper of the
//     picked segment is tested, the one at a string's first point too: a
//     taper left undrawable by the move would be worse than a refusal.
#include "core/editops/parallel_move_check.h"

#include <cmath>

#include "core/base/geometry/coordinates.h"
#include "core/base/geometry/corner.h"
#include "core/base/geometry/distance.h"
#include "core/base/geometry/intersect.h"
#include "core/base/geometry/lines.h"
#include "core/db/figures/work_area.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/editops/parallel_move_catch.h"
#include "core/editops/parallel_move_entry_internal.h"
#include "core/editops/parallel_move_internal.h"
#include "core/editops/parallel_move_split_internal.h"
#include "core/editops/pnt_obj_check.h"
#include "core/editops/sig_place_buffer.h"
#include "core/editops/sig_place_via.h"
#include "core/editops/via_obj_check.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_fill_check.h"
#include "core/nets/sig_taper_point.h"
#include "core/select/net_sel_netno.h"

namespace {

// Coefficients of a straight line. The same line can have many such triples, differing by a
// factor, so two lines may be compared only after Normalised.
struct Line {
  double a = 0, b = 0, c = 0;
};

Line Through(FmtXY p, FmtXY q) {
  Line l;
  Chokusen(p.x, p.y, q.x, q.y, &l.a, &l.b, &l.c);
  return l;
}

// Divides by the first coefficient that is not 0, sign included: (2, 4, 6) and (-1, -2, -3) both
// become (1, 2, 3).
Line Normalised(Line l) {
  if (l.a != 0) return {1, l.b / l.a, l.c / l.a};
  if (l.b != 0) return {0, 1, l.c / l.b};
  // With a and b both 0 there is nothing to divide by. The result can equal only another such
  // triple, since the other two cases leave a 1 in a or b.
  return {0, 0, l.c};
}

bool Equal(Line l, Line m) { return l.a == m.a && l.b == m.b && l.c == m.c; }  // note 2

// Every far point of the end lies on the segment's own line.
bool Straight(FmtXY joint, const FmtXY* far, int32_t count, Line own) {
  for (int32_t i = 0; i < count; ++i)
    if (!Equal(Normalised(Through(joint, far[i])), own)) return false;
  return true;
}

FmtXY Moved(FmtXY p, int32_t dx, int32_t dy) { return {p.x + dx, p.y + dy}; }

int32_t Dist(FmtXY a, FmtXY b) { return Distance_Pnt_to_Pnt(a.x, a.y, b.x, b.y); }

// The new joint of one end by its rule (note 1).
FmtXY NewJoint(int rule, FmtXY joint, FmtXY other, FmtXY q1, FmtXY q2, const FmtXY* far) {
  // The far points are read for rules 1 and 2 only, so under rule 0 the array may be unfilled.
  if (rule == 1) return DDM_ParallelMoveLine_JointPoint(q1, q2, joint, far[0]);
  if (rule == 2) return Kouten_LineLine(q1.x, q1.y, q2.x, q2.y, joint.x, joint.y, far[0].x, far[0].y);
  Line n, moved = Through(q1, q2);
  // The perpendicular stands on the old end, so only the sideways part of the shift counts. For an
  // end at (0, 0), the other at (100, 0) and a shift of (20, 30), the moved line is y = 30 and the
  // new end is (0, 30), not (20, 30).
  ChokkouSen(joint.x, joint.y, joint.x, joint.y, other.x, other.y, &n.a, &n.b, &n.c);
  return Kouten(n.a, n.b, n.c, moved.a, moved.b, moved.c);
}

// The number of connected segments is the rule number. The -1 that
// DDM_ParallelMoveLine_GetFarPoints gives for more than two falls back to rule 0.
int Rule(int32_t count) { return count >= 0 && count <= 2 ? int(count) : 0; }

// Collapse and length tests of one end; false when a segment is left too short.
bool EndLengths(FmtXY joint, const FmtXY* far, int32_t count, int32_t minimum, int32_t* freeFlag) {
  for (int32_t i = 0; i < count; ++i) {
    // A joint landing on the far point makes the connected segment vanish, which is allowed; the
    // cleared flag tells the later checks that its string needs rebuilding. With a minimum of 100,
    // distance 0 clears the flag, 60 refuses and 100 passes.
    if (PmvSame(joint, far[i])) {
      *freeFlag = 0;
      continue;
    }
    const int32_t d = Dist(joint, far[i]);
    if (d > 0 && d < minimum) return false;
  }
  return true;
}

bool TaperFits(DDMContext* ctx, const SigPoint* point, uint32_t side, FmtXY far, FmtXY own) {
  const SigTaper* t = DDM_SigTaper_GetTaperData(ctx, point, side);
  // No taper on this side of the point means nothing can fail to fit.
  if (!t) return true;
  SigTaper copy = PmvAimedTaper(*t, far, own);
  return DDM_SigTaper_FillCheck(ctx, &copy) != 0;
}

bool FilletFits(const SigStringData* s, int32_t corner, int32_t far, FmtXY joint) {
  const int32_t used = StringUsedPoints(s);
  // Lets DDM_ParallelMoveLine_FilletCheck pass indices beyond either end of the string: where
  // there is no corner, there is no fillet to refuse.
  if (corner < 0 || corner >= used || far < 0 || far >= used) return true;
  const SigPoint* c = SigStringPoint(s, corner);
  if (c->kind != kSigPointFillet) return true;
  const SigPoint* f = SigStringPoint(s, far);
  FmtXY centre, t1, t2;
  int side = 0, status = 0;
  // The fillet is worked out afresh from the unmoved far point, the corner and the new joint,
  // keeping its value. Only success matters; the computed points are dropped.
  return calc_Fillet(c->x, c->y, f->x, f->y, joint.x, joint.y, c->value, &centre, &t1, &t2, &side, &status) != 0;
}

// Step 6 of the check: the vias at the ends, tested at their new places.
int ViaCheck(DDMContext* ctx, const SelectObj* vias, FmtXY newFirst, FmtXY newSecond, int32_t net, int32_t phys,
             int16_t level) {
  int32_t v1 = -1, v2 = -1;
  // The numbers must be read before the marks are set, because DDM_ParallelMoveLine_GetViaNo
  // passes over deleted vias and would report none.
  DDM_ParallelMoveLine_GetViaNo(ctx, vias, &v1, &v2);
  // Takes the vias out of the design for the test, so that their old places do not stand in the
  // way of the new ones.
  DDM_ParallelMoveLine_SetViaStatus(ctx, vias, -1, kSigStsDeleted, 1);
  int result = kPmvAllowed;
  const std::pair<int32_t, FmtXY> ends[2] = {{v1, newFirst}, {v2, newSecond}};
  for (const auto& [viaNo, at] : ends) {
    if (viaNo <= 0) continue;
    SigPlaceTmpItem item;
    int made = 0;
    DDM_SigPlace_MakeTmpVia(&item, ctx, 0, at.x, at.y, net, phys, viaNo, level, &made);
    if (made != 0 || DDM_SigPlace_ViaObjCheck(ctx, &item) < 0) {
      result = kPmvViaOverlap;
      // Leaves the loop instead of returning, so that the marks are cleared below on this path
      // too.
      break;
    }
  }
  DDM_ParallelMoveLine_SetViaStatus(ctx, vias, -1, kSigStsDeleted, 0);
  return result;
}

}  // namespace

SigTaper PmvAimedTaper(const SigTaper& t, FmtXY far, FmtXY own) {
  // Everything but the positions is carried over from the stored taper, which stays untouched. The
  // far point and the own point are the two ends of the segment the taper lies on.
  SigTaper copy = t;
  copy.farX = far.x, copy.farY = far.y;
  copy.padX = copy.cx = own.x;
  copy.padY = copy.cy = own.y;
  return copy;
}

int32_t PmvMinLineLength(DDMContext* ctx) {
  EnvironTable* env = ENV_Of(ctx);
  // Without an environment table the minimum is 0, and since no distance is below 0 the length
  // tests then pass everything.
  return env ? ENV_GetLineLenMin(env) : 0;
}

// With point index 4, the joint is point 4 when the flag is set and point 5 when it is clear.
int32_t PmvJointIndex(const SelectGrpData& e) {
  return (e.flags & kPmvOwnPointAtJoint) ? e.pointIndex : e.pointIndex + 1;
}

int DDM_ParallelMoveLine_Check(DDMContext* ctx, plat::Hwnd, int32_t n, SelectObj* lines, SelectObj* vias,
                               int32_t dx, int32_t dy) {
  if (!ctx || n <= 0) return kPmvRefused;
  for (int32_t i = 0; i < n && i < PmvCount(lines); ++i) {
    // Gives each picked segment lists of its own, with that segment as entry 0, which is where
    // DDM_ParallelMoveLine_CheckOne and the functions below it look for it.
    PmvNetSplit split(ctx, n, i, lines, vias, nullptr);
    if (!split.ok()) return kPmvRefused;
    FmtXY s{}, e{};
    const int r = DDM_ParallelMoveLine_CheckOne(ctx, split.lines, split.vias, dx, dy, &s, &e);
    // Done before the result is looked at, so the straight-run flag set on the split copy reaches
    // the caller's list even when the check refuses.
    split.WriteBack(lines, vias, nullptr);
    if (r != kPmvAllowed) return r;
  }
  return kPmvAllowed;
}

int DDM_ParallelMoveLine_CheckOne(DDMContext* ctx, SelectObj* lines, SelectObj* vias, int32_t dx, int32_t dy,
                                  FmtXY* newFirst, FmtXY* newSecond) {
  PmvSegment seg;
  if (!PmvReadSegment(ctx, lines, 0, &seg)) return kPmvRefused;
  int32_t free1 = 1, free2 = 1, tooShort = 0;
  FmtXY s{}, e{};
  // A 0 has two meanings here, and only tooShort separates a length that falls below the minimum
  // from the other refusals.
  if (!DDM_ParallelMoveLine_NewEnds(ctx, lines, dx, dy, &free1, &free2, &s, &e, &tooShort))
    return tooShort ? kPmvTooShort : kPmvRefused;
  // The ends are handed out before the remaining checks run, so having them does not mean the move
  // is allowed; the return value decides.
  if (newFirst) *newFirst = s;
  if (newSecond) *newSecond = e;
  return PmvCheckNewEnds(ctx, lines, vias, s, e, free1, free2);
}

int PmvCheckNewEnds(DDMContext* ctx, SelectObj* lines, SelectObj* vias, FmtXY s, FmtXY e, int32_t free1,
                    int32_t free2) {
  PmvSegment seg;
  if (!PmvReadSegment(ctx, lines, 0, &seg)) return kPmvRefused;
  const int32_t minimum = PmvMinLineLength(ctx);
  int32_t net = -1, phys = -1;
  DDM_NetSelDataNetno(ctx, lines, 0, 0, &net, &phys, nullptr, nullptr);
  const int16_t level = seg.string->level;
  const int32_t lineNo = seg.string->lineNo;
  // A flag of 0 means that a connected segment vanished at that end. One such end is enough to
  // switch the loop below from testing tapers to testing distances.
  const bool rebuild = free1 == 0 || free2 == 0;
  if (!DDM_ParallelMoveLine_FilletCheck(ctx, lines, s, e)) return kPmvRefused;
  if (Dist(s, e) < minimum) return kPmvTooShort;
  const double turn =
      std::fabs(AngleDirection(seg.p1.x, seg.p1.y, seg.p2.x, seg.p2.y) - AngleDirection(s.x, s.y, e.x, e.y));
  // The difference of two directions can come out the long way round, so both limits are needed.
  // Directions of 350 and 10 differ by 340, a real turn of 20, and pass; 0 and 180 give 180 and
  // refuse, because the segment would have flipped over.
  if (turn > 90 && turn < 270) return kPmvRefused;
  if (const int r = ViaCheck(ctx, vias, s, e, net, phys, level); r != kPmvAllowed) return r;
  // Results below 1 are refusals and are passed on unchanged, so the caller learns the reason.
  if (const int r = DDM_ParallelMoveLine_LineCheck(ctx, s, e, net, level, lineNo); r < 1) return r;
  for (int32_t c = 1, n = PmvCount(lines); c < n; ++c) {
    const SelectGrpData& entry = PmvEntry(lines, c);
    // Visits each other string once per joint. The picked string's own neighbours lack the
    // first-of-string flag, and replaced or replacement entries belong to a move already made.
    if (!(entry.flags & kPmvFirstOfString) || (entry.flags & (kPmvReplaced | kPmvReplacement))) continue;
    const bool atFirst = entry.flags & kPmvAtFirstEnd;
    const FmtXY at = atFirst ? s : e;
    const int32_t j = PmvJointIndex(entry);
    if (!rebuild) {
      if (!DDM_ParallelMoveLine_TaperCheck(ctx, entry.pageNo, entry.index, j, at)) return kPmvRefused;
      continue;
    }
    // When a rebuild is due, an end where nothing vanished needs no distance test.
    if ((atFirst ? free1 : free2) != 0) continue;
    int32_t distance = 0, notFound = 0;
    DDM_ParallelMoveLine_CollapsedPoint(ctx, entry.pageNo, entry.index, j, at, &distance, &notFound);
    // A vanished segment has distance 0 and so counts as short too: with a minimum above 0 it is
    // refused as soon as the via list has an entry, and accepted when the list is empty.
    if (!notFound && distance < minimum && PmvCount(vias) > 0) return kPmvShortAtVia;
  }
  return kPmvAllowed;
}

int DDM_ParallelMoveLine_NewEnds(DDMContext* ctx, SelectObj* lines, int32_t dx, int32_t dy, int32_t* free1,
                                 int32_t* free2, FmtXY* newFirst, FmtXY* newSecond, int32_t* tooShort) {
  *free1 = *free2 = 1;
  *tooShort = 0;
  PmvSegment seg;
  if (!PmvReadSegment(ctx, lines, 0, &seg)) return 0;
  // A reference, because the straight-run flag is written back into the entry further down.
  SelectGrpData& picked = PmvEntry(lines, 0);
  FmtXY far1[2], far2[2];
  int32_t c1 = 0, c2 = 0;
  DDM_ParallelMoveLine_GetFarPoints(ctx, lines, 1, &c1, far1);
  DDM_ParallelMoveLine_GetFarPoints(ctx, lines, 0, &c2, far2);
  // These two points only fix the moved line. The new ends lie on that line but usually elsewhere,
  // since each is set by its own joint.
  const FmtXY q1 = Moved(seg.p1, dx, dy), q2 = Moved(seg.p2, dx, dy);
  bool straightRun = false;
  if (c1 > 0 && c2 > 0) {
    const Line own = Normalised(Through(seg.p1, seg.p2));
    const bool s1 = Straight(seg.p1, far1, c1, own), s2 = Straight(seg.p2, far2, c2, own);
    // A run that continues straight at one end but bends at the other is refused: the two ends
    // would need different treatment. With no far points at an end, straightness is not judged at
    // all.
    if (s1 != s2) return 0;
    straightRun = s1;
  }
  int rule1 = Rule(c1), rule2 = Rule(c2);
  // Once set, the flag decides alone. After a first move the neighbours may no longer lie on the
  // segment's line, and a fresh comparison would then pick another rule for the same run.
  if ((picked.flags & kPmvStraightRun) || straightRun) {
    picked.flags |= kPmvStraightRun;
    rule1 = rule2 = 0;
  }
  const FmtXY s = NewJoint(rule1, seg.p1, seg.p2, q1, q2, far1);
  const FmtXY e = NewJoint(rule2, seg.p2, seg.p1, q1, q2, far2);
  *newFirst = s;
  *newSecond = e;
  // For an entry that has already been moved the length tests are left out, and both free flags
  // keep the value 1 given at the start.
  if (!(picked.flags & kPmvMoved)) {
    const int32_t minimum = PmvMinLineLength(ctx);
    if (!EndLengths(s, far1, c1, minimum, free1) || !EndLengths(e, far2, c2, minimum, free2)) {
      *tooShort = 1;
      return 0;
    }
  }
  const SigPoint* pk = SigStringPoint(seg.string, seg.k);
  const SigPoint* pk1 = SigStringPoint(seg.string, seg.k + 1);
  // Each taper is aimed along the new segment, so the ends swap roles: at point k the far point is
  // the new second end, at point k + 1 the new first end.
  if (!TaperFits(ctx, pk, kTaperStsAtFirst, e, s) || !TaperFits(ctx, pk1, kTaperStsAtSecond, s, e)) return 0;  // note 4
  return 1;
}

void DDM_ParallelMoveLine_GetFarPoints(DDMContext* ctx, const SelectObj* lines, int firstEnd, int32_t* count,
                                       FmtXY points[2]) {
  *count = 0;
  for (int32_t c = 1, n = PmvCount(lines); c < n; ++c) {
    const SelectGrpData& e = PmvEntry(lines, c);
    // The comparison through bool is needed because the masked flag is 2 when set, while the
    // caller passes 1.
    if (bool(e.flags & kPmvAtFirstEnd) != bool(firstEnd) || (e.flags & (kPmvReplaced | kPmvReplacement))) continue;
    const SigStringData* s = PmvLiveString(ctx, e.pageNo, e.index);
    if (!s || e.pointIndex < 0 || e.pointIndex + 1 >= StringUsedPoints(s)) continue;
    // The array holds two points, so a third is reported as -1 instead of being stored. Callers
    // must therefore treat a negative count separately from 0.
    if (*count == 2) {
      *count = -1;
      return;
    }
    // The opposite of PmvJointIndex: the end of the connected segment that stays where it is while
    // the joint moves.
    const int32_t far = (e.flags & kPmvOwnPointAtJoint) ? e.pointIndex + 1 : e.pointIndex;
    points[(*count)++] = PmvXY(SigStringPoint(s, far));
  }
}

// Tells where the moved line cuts the line from p to f: 0 nearer to p or between the points, 1 at
// equal distance, 2 beyond f. For p (0, 0) and f (100, 0), a cut at x = 30 or 80 gives 0, at 50
// gives 1 and at 130 gives 2.
int DDM_ParallelMoveLine_CrossSide(FmtXY q1, FmtXY q2, FmtXY p, FmtXY f) {
  const FmtXY x = Kouten_LineLine(q1.x, q1.y, q2.x, q2.y, p.x, p.y, f.x, f.y);
  const int32_t toP = Dist(x, p), toF = Dist(x, f);
  if (toP < toF) return 0;
  if (toP == toF) return 1;
  // Being nearer to f is not enough for 2, as the cut may still lie between the points; this test
  // separates the two cases.
  return OnLinePointCheck(x.x, x.y, p.x, p.y, f.x, f.y) != 0 ? 2 : 0;
}

FmtXY DDM_ParallelMoveLine_JointPoint(FmtXY q1, FmtXY q2, FmtXY p, FmtXY f) {
  if (DDM_ParallelMoveLine_CrossSide(q1, q2, p, f) != 2)
    return Kouten_LineLine(q1.x, q1.y, q2.x, q2.y, p.x, p.y, f.x, f.y);
  // This point and f span a line through f in the direction of the moved line, which serves as the
  // fold axis.
  const FmtXY parallel{q2.x + f.x - q1.x, q2.y + f.y - q1.y};
  const FmtXY folded = DDM_ParallelMoveLine_MirrorPoint(p, f, parallel);
  // Take p (0, 0), f (100, 100) and the moved line y = 130. The plain cut would be (130, 130),
  // beyond f. Folding p over y = 100 gives (0, 200), and the line from there to f meets y = 130 at
  // (70, 130), so the connected segment turns back at f instead of running on through it.
  return Kouten_LineLine(folded.x, folded.y, f.x, f.y, q1.x, q1.y, q2.x, q2.y);
}

FmtXY DDM_ParallelMoveLine_MirrorPoint(FmtXY p, FmtXY a, FmtXY b) {
  const FmtXY foot = Kouten_ChokkouSen(p.x, p.y, a.x, a.y, b.x, b.y);
  return {2 * foot.x - p.x, 2 * foot.y - p.y};
}

int DDM_ParallelMoveLine_FilletCheck(DDMContext* ctx, const SelectObj* lines, FmtXY newFirst, FmtXY newSecond) {
  PmvSegment seg;
  if (!PmvReadSegment(ctx, lines, 0, &seg)) return 0;
  // The corners one segment away from the picked one are tested, since moving the joint changes
  // the direction in which the neighbour reaches them. For k = 3 these are corner 2 with far point
  // 1 and corner 5 with far point 6.
  return FilletFits(seg.string, seg.k - 1, seg.k - 2, newFirst) && FilletFits(seg.string, seg.k + 2, seg.k + 3, newSecond)
             ? 1
             : 0;
}

int DDM_ParallelMoveLine_LineCheck(DDMContext* ctx, FmtXY newFirst, FmtXY newSecond, int32_t net, int16_t level,
                                   int32_t lineNo) {
  if (!InWorkArea(newFirst) || !InWorkArea(newSecond)) return kPmvOutsideWorkArea;  // note 4
  SigPlaceTmpItem item;
  DDM_SigPlace_MakeTmpLine(&item, ctx, 0, newFirst.x, newFirst.y, newSecond.x, newSecond.y, net, 0, level, lineNo);
  FmtXY at{};
  // Only the two end points of the temporary line are tested here, and a negative result is a
  // conflict.
  if (DDM_SigPlace_PntObjCheck(ctx, &item, kPntObjStart | kPntObjEnd, 1, 0, &at) < 0) return kPmvOtherNet;
  if (Dist(newFirst, newSecond) < PmvMinLineLength(ctx)) return kPmvTooShort;
  return kPmvAllowed;
}

int32_t DDM_ParallelMoveLine_CollapsedPoint(DDMContext* ctx, DAMPageNo page, int32_t index, int32_t j, FmtXY at,
                                            int32_t* distance, int32_t* notFound) {
  const SigStringData* s = PmvLiveString(ctx, page, index);
  if (!s || j < 0 || j >= StringUsedPoints(s)) {
    *notFound = 1;
    return -1;
  }
  *notFound = 0;
  // The side towards the previous point is measured first, and a distance of 0 there settles the
  // matter without looking at the next point.
  if (j > 0 && SigPointIsStraight((SigStringPoint(s, j - 1))->kind)) {
    *distance = Dist(PmvXY(SigStringPoint(s, j - 1)), at);
    if (*distance == 0) return j;
  }
  // At the last point there is no next segment, so the distance measured towards the previous
  // point stands.
  if (j == StringUsedPoints(s) - 1 || !SigPointIsStraight((SigStringPoint(s, j))->kind)) return -1;
  *distance = Dist(PmvXY(SigStringPoint(s, j + 1)), at);
  return *distance == 0 ? j : -1;
}

int DDM_ParallelMoveLine_TaperCheck(DDMContext* ctx, DAMPageNo page, int32_t index, int32_t j, FmtXY at) {
  const SigStringData* s = PmvLiveString(ctx, page, index);
  if (!s || j < 0 || j >= StringUsedPoints(s)) return 0;
  const SigPoint* pj = SigStringPoint(s, j);
  if (j > 0) {
    const SigPoint* prev = SigStringPoint(s, j - 1);
    // Moving one joint changes the segments on both sides of it, and each can carry a taper at
    // either end. Here the neighbour's taper gets the new joint as its far point, and the joint's
    // own taper gets it as its own point.
    if (!TaperFits(ctx, prev, kTaperStsAtFirst, at, PmvXY(prev)) ||
        !TaperFits(ctx, pj, kTaperStsAtSecond, PmvXY(prev), at))
      return 0;
  }
  if (j + 1 < StringUsedPoints(s)) {
    const SigPoint* next = SigStringPoint(s, j + 1);
    if (!TaperFits(ctx, pj, kTaperStsAtFirst, PmvXY(next), at) ||
        !TaperFits(ctx, next, kTaperStsAtSecond, at, PmvXY(next)))
      return 0;
  }
  return 1;
}

void DDM_ParallelMoveLine_GetViaNo(DDMContext* ctx, const SelectObj* vias, int32_t* first, int32_t* second) {
  *first = *second = -1;
  for (int32_t c = 0, n = PmvCount(vias); c < n; ++c) {
    const SelectGrpData& e = PmvEntry(vias, c);
    const SigVia* v = PmvEntryVia(ctx, e);
    // A deleted via leaves the number at -1, which the via check reads as no via at that end. If
    // several live vias share an end, the last one in the list is reported.
    if (!v || (v->status & kSigStsDeleted)) continue;
    *((e.flags & kPmvAtFirstEnd) ? first : second) = v->viaNo;
  }
}

void DDM_ParallelMoveLine_SetViaStatus(DDMContext* ctx, const SelectObj* vias, int32_t entry, uint32_t bits, int set) {
  for (int32_t c = 0, n = PmvCount(vias); c < n; ++c) {
    // A negative entry number addresses the whole list, as the via check does; otherwise a single
    // via is changed.
    if (entry >= 0 && c != entry) continue;
    if (SigVia* v = PmvEntryVia(ctx, PmvEntry(vias, c))) v->status = set ? (v->status | bits) : (v->status & ~bits);
  }
}

FmtXY DDM_ParallelMoveLine_GetEntryPoint(DDMContext* ctx, const SelectObj* lines, int32_t c, int flag,
                                         int32_t* notFound) {
  *notFound = 1;
  // (0, 0) can be a real position, so only notFound tells a failure from a result.
  if (!ctx || c < 0 || c >= PmvCount(lines)) return {0, 0};
  const SelectGrpData& e = PmvEntry(lines, c);
  const SigStringData* s = PmvLiveString(ctx, e.pageNo, e.index);
  if (!s || e.pointIndex < 0 || e.pointIndex + 1 >= StringUsedPoints(s)) return {0, 0};
  *notFound = 0;
  const bool own = (e.flags & kPmvOwnPointAtJoint) != 0;
  // A nonzero flag asks for the joint, 0 for the far point. For point index 4 with its own point
  // at the joint, flag 1 gives point 4 and flag 0 gives point 5; with the entry's flag clear the
  // two are swapped.
  return PmvXY(SigStringPoint(s, bool(flag) == own ? e.pointIndex : e.pointIndex + 1));
}
