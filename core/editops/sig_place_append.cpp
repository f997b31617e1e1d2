// Line and rats appends of the routing buffer (see the header).
#include "core/editops/sig_place_append.h"

#include <cstdlib>
#include <vector>

#include "core/base/geometry/angle_lock.h"
#include "core/base/geometry/distance.h"
#include "core/base/view/view_port.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/editops/pnt_obj_check.h"
#include "core/editops/probe_step.h"
#include "core/editops/sig_place_via.h"
#include "core/nets/connection_via_numbers.h"
#include "core/nets/point_pin_via_checks.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_temp_lines.h"
#include "core/tables/defvia_table.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_table.h"

namespace {

// Segments collects these before AddLine appends anything, so a bend that breaks a rule refuses
// the whole step while the buffer is still untouched.
struct Segment {
  FmtXY a, z;
};

bool Same(const FmtXY& a, const FmtXY& b) { return a.x == b.x && a.y == b.y; }
int32_t Length(const FmtXY& a, const FmtXY& z) { return Distance_Pnt_to_Pnt(a.x, a.y, z.x, z.y); }
int32_t MinLength(DDMContext* ctx) { return ENV_GetLineLenMin(ENV_Of(ctx)); }

// One call's arguments, bundled so that the rule functions can share them. The request itself is
// const, but bend and end point at the caller's variables: Segments writes the bend and EndRule
// moves the end, and later rules read the changed values through the same pointers.
struct LineRequest {
  DDMContext* ctx;
  plat::Hwnd view;
  const FmtXY* prev;
  const FmtXY* start;
  FmtXY* bend;
  FmtXY* end;
  int32_t net, physNet;
  int16_t level;
  int32_t lineNo;
  int endCheck, connect, cont, ratsEnd, rtCheck;
  bool pair;
};

// MakeItem replaces a level or line number below 1 with the active one, so the item can carry
// other values than q does. That is why the rules read cand.level and cand.number.
SigPlaceTmpItem LineItem(const LineRequest& q, int32_t step, const FmtXY& a, const FmtXY& z) {
  SigPlaceTmpItem it;
  DDM_SigPlace_MakeTmpLine(&it, q.ctx, step, a.x, a.y, z.x, z.y, q.net, q.physNet, q.level, q.lineNo);
  return it;
}

void Paint(DDMContext* ctx, plat::Hwnd view, const SigPlaceTmpItem& it) {
  DDMLBlock<1> line{};
  DDM_SigPlace_TempToDDMLine(ctx, &it, &line);
  VPT_SendPaint(view, kPageCodeSigString, &line);
}

// Pair routing: the last line is stretched to the new start, repainted.
void Stretch(DDMContext* ctx, plat::Hwnd view, SigPlaceTmp* buffer, const FmtXY& start, int32_t* runLength) {
  // Only a line can be stretched; an empty buffer or a last item of another type leaves buffer and
  // run length as they are.
  if (!buffer || buffer->count < 1) return;
  SigPlaceTmpItem& last = SigPlaceTmpItems(buffer)[buffer->count - 1];
  if (last.type != kPlaceItemLine) return;
  const int32_t old = Length({last.u.line.x1, last.u.line.y1}, {last.u.line.x2, last.u.line.y2});
  // The flag is set while the line still has its old ends, so the first paint covers the old
  // shape. The ends change only after that, and the flag is cleared before the new shape is
  // painted.
  last.flags |= kPlaceItemErased;
  Paint(ctx, view, last);
  last.u.line.x2 = start.x;
  last.u.line.y2 = start.y;
  last.flags &= ~kPlaceItemErased;
  Paint(ctx, view, last);
  // Only the difference is added: a line that grows from 100 to 120 adds 20, and one that shrinks
  // to 90 takes 10 away.
  if (runLength) *runLength += Length({last.u.line.x1, last.u.line.y1}, start) - old;
}

// The start or continuation rule: 0 or -41.
int StartRule(const LineRequest& q, SigPlaceTmp* buffer, const SigPlaceTmpItem& cand, bool defVia) {
  // With items in the buffer the line has to fit the last one. Only the first line of a route is
  // tested against the objects at its start point, where a result of 0 or less refuses it.
  if (buffer->count > 0) return DDM_SigPlace_NextLineCheck(q.ctx, buffer, &cand);
  if (defVia && !DDM_SigTmpLine_DefViaViaNoUpdate(q.ctx, q.view, q.net, cand.level, q.start->x, q.start->y))
    return kPlaceNoContinue;
  FmtXY at{};
  return DDM_SigPlace_PntObjCheck(q.ctx, &cand, kPntObjStart, 0, 0, &at) > 0 ? 0 : kPlaceNoContinue;
}

// The end rule: the connection code (end snapped) or a refusal.
int EndRule(const LineRequest& q, const SigPlaceTmpItem& cand) {
  // This runs before the object check, and a failure here returns while *q.end is still the
  // caller's point.
  if (!DDM_SigTmpLine_DefViaViaNoUpdate_Level(q.ctx, q.view, q.net, cand.level, q.end->x, q.end->y))
    return kPlaceViaNoFailed;
  FmtXY at{};
  const int code = DDM_SigPlace_PntObjCheck(q.ctx, &cand, kPntObjEnd, 0, 0, &at);
  if (code <= 0) return code;
  // Snapping onto the start would leave a segment of no length, and snapping onto prev would run
  // straight back. In both cases the end stays where the caller put it and 0 is returned, so the
  // step goes on without a connection code.
  if (Same(at, *q.start) || (q.prev && Same(at, *q.prev))) return 0;
  *q.end = at;
  return code;
}

// The one or two segments, or a refusal.
int Segments(const LineRequest& q, std::vector<Segment>* segs) {
  const FmtXY s = *q.start, e = *q.end;
  const int32_t minLength = MinLength(q.ctx);
  if (q.bend) {
    const FmtXY b = MP_RoundAutoLock(s.x, s.y, e.x, e.y);
    *q.bend = b;
    // Outside pair routing a bend within one unit of the end in both x and y is dropped, as it
    // would leave a tiny second segment: bend (100, 50) with end (101, 50) gives one straight
    // segment. The computed bend has been stored in *q.bend even then.
    const bool none = Same(b, e) || (!q.pair && std::abs(b.x - e.x) <= 1 && std::abs(b.y - e.y) <= 1);
    if (!none) {
      // Both halves must reach the minimum on their own; a length equal to the minimum passes.
      if (Length(s, b) < minLength || Length(b, e) < minLength) return kPlaceTooShort;
      const SigPlaceTmpItem first = LineItem(q, 0, s, b);
      FmtXY at{};
      const int code = DDM_SigPlace_PntObjCheck(q.ctx, &first, kPntObjEnd, 0, 0, &at);
      // Only a negative code refuses the bend. An object found there is no obstacle, and the point
      // returned in at is not used, so the bend is never snapped.
      if (code < 0) return code;
      *segs = {{s, b}, {b, e}};
      return 0;
    }
  }
  if (Length(s, e) < minLength) return kPlaceTooShort;
  *segs = {{s, e}};
  return 0;
}

// Returns 0 when the end may be connected. With default vias in use the via number update has to
// succeed both before and after the connection check, and a failure of either gives -53 instead of
// the check's own result.
int ConnectRule(const LineRequest& q, const SigPlaceTmpItem& cand, bool defVia) {
  auto update = [&] { return !defVia || DDM_SigTmpLine_DefViaViaNoUpdate(q.ctx, q.view, q.net, 0, q.end->x, q.end->y); };
  if (!update()) return kPlaceViaNoFailed;
  const int r = DDM_SigPlace_PntConnectChk(q.ctx, q.end->x, q.end->y, q.net, q.level, cand.number, q.ratsEnd, 1, 1);
  if (!update()) return kPlaceViaNoFailed;
  return r;
}

// The rules run in a fixed order: start, end, segments, connection, then the appends. The end rule
// comes early because it may move the end, which the later steps measure and test. A refusal in
// the rules returns the buffer before any append.
SigPlaceTmp* AddLine(const LineRequest& q, SigPlaceTmp* buffer, int* result, int32_t* length) {
  const ProbeStepScope step(q.ctx);  // one reading of the strings for the step's probes and checks
  int dummyResult = 0;
  int32_t dummyLength = 0;
  if (!result) result = &dummyResult;
  if (!length) length = &dummyLength;
  *result = 0;
  *length = 0;
  if (!buffer || !q.start || !q.end) return buffer;
  const bool defVia = DDM_GetDefViaUse(q.ctx) != 0;
  SigPlaceTmpItem cand = LineItem(q, 0, *q.start, *q.end);
  // StartRule gives 0 for success, so any other value is the refusal itself.
  if (const int r = StartRule(q, buffer, cand, defVia)) {
    *result = r;
    return buffer;
  }
  int code = 0;
  if (q.endCheck) {
    // A positive code is kept aside and becomes the result only when the remaining rules have
    // passed.
    code = EndRule(q, cand);
    if (code < 0) {
      *result = code;
      return buffer;
    }
    // EndRule may have snapped *q.end, so the candidate is built again to match it.
    cand = LineItem(q, 0, *q.start, *q.end);
  }
  std::vector<Segment> segs;
  if (const int r = Segments(q, &segs)) {
    *result = r;
    return buffer;
  }
  // A continued step skips the connection rule, whatever connect says.
  if (q.connect && !q.cont) {
    if (const int r = ConnectRule(q, cand, defVia)) {
      *result = r;
      return buffer;
    }
  }
  *result = code;
  for (size_t k = 0; k < segs.size(); ++k) {
    // A new step numbers its segments 0 and 1, a continued one 1 and 2. A step above 0 is what
    // lets DDM_SigPlace_TmpGetLastLinePoint pair the line with the item before it.
    const SigPlaceTmpItem it = LineItem(q, int32_t(k) + (q.cont ? 1 : 0), segs[k].a, segs[k].z);
    if (defVia && !DDM_SigTmpLine_DefViaViaNoUpdate(q.ctx, q.view, q.net, it.level, segs[k].z.x, segs[k].z.y)) {
      *result = kPlaceViaNoFailed;
      return buffer;
    }
    SigPlaceTmp* grown = DDM_SigPlace_TmpAppendItem(q.ctx, buffer, &it, q.view);
    if (!grown) return nullptr;
    // The append may have moved the block, so the next round and the return value must use the new
    // address.
    buffer = grown;
    if (q.rtCheck) SigPlaceItemRealtimeCheck(q.ctx, q.view, it, it.level);
    *length += Length(segs[k].a, segs[k].z);
  }
  return buffer;
}

}  // namespace

SigPlaceTmp* DDM_SigPlace_TmpAddLine(DDMContext* ctx, plat::Hwnd view, SigPlaceTmp* buffer, const FmtXY* prev,
                                     const FmtXY* start, FmtXY* bend, FmtXY* end, int32_t net, int32_t physNet,
                                     int16_t level, int32_t lineNo, int endCheck, int connect, int cont, int* result,
                                     int32_t* length, int ratsEnd, int rtCheck) {
  const LineRequest q{ctx,   view,    prev,     start,     bend,        end,     net,    physNet,
                      level, lineNo, endCheck, connect, cont, ratsEnd, rtCheck, false};
  return AddLine(q, buffer, result, length);
}

SigPlaceTmp* DDM_SigPairPlace_TmpAddLine(DDMContext* ctx, plat::Hwnd view, SigPlaceTmp* buffer, const FmtXY* prev,
                                         const FmtXY* start, FmtXY* bend, FmtXY* end, int32_t net, int32_t physNet,
                                         int16_t level, int32_t lineNo, int endCheck, int connect, int cont,
                                         int* result, int32_t* length, int ratsEnd, int rtCheck, int32_t* runLength) {
  // The stretch comes first, so AddLine already sees the previous line ending at the new start.
  if (start) Stretch(ctx, view, buffer, *start, runLength);
  const LineRequest q{ctx,   view,    prev,     start,     bend,        end,     net,    physNet,
                      level, lineNo, endCheck, connect, cont, ratsEnd, rtCheck, true};
  return AddLine(q, buffer, result, length);
}

SigPlaceTmp* DDM_SigPlace_TmpAddRats(DDMContext* ctx, plat::Hwnd view, SigPlaceTmp* buffer, int32_t x1, int32_t y1,
                                     int32_t x2, int32_t y2, int32_t net, int32_t physNet, int16_t level,
                                     int32_t lineNo, int* result, int32_t* length) {
  int dummyResult = 0;
  int32_t dummyLength = 0;
  if (!result) result = &dummyResult;
  if (!length) length = &dummyLength;
  *result = 0;
  *length = 0;
  SigPlaceTmpItem it;
  DDM_SigPlace_MakeTmpRats(&it, ctx, x1, y1, x2, y2, net, physNet, level, lineNo);
  const int32_t len = Length({x1, y1}, {x2, y2});
  // The length is tested before the append, so a rats that is too short leaves the buffer as it
  // was and *length at 0.
  if (len < MinLength(ctx)) {
    *result = kPlaceTooShort;
    return buffer;
  }
  SigPlaceTmp* grown = DDM_SigPlace_TmpAppendItem(ctx, buffer, &it, view);
  if (grown) *length = len;
  return grown;
}

int DDM_SigPlace_PntConnectChk(DDMContext* ctx, int32_t x, int32_t y, int32_t net, int16_t level, int32_t lineNo,
                               int ratsEnd, int skipMarked, int allLevels) {
  // This has to come before the item is made: MakeItem would replace a level or line number below
  // 1 with the active one, and the check would then test something the caller did not ask for.
  if (level <= 0 || lineNo <= 0) return 0;
  SigPlaceTmpItem it;
  // The probe is a line of no length, both ends on the point, so the object check can be used for
  // a single position.
  DDM_SigPlace_MakeTmpLine(&it, ctx, 0, x, y, x, y, net, -1, level, lineNo);
  FmtXY at{};
  if (DDM_SigPlace_PntObjCheck(ctx, &it, kPntObjStart, skipMarked, allLevels, &at) > 0) return 0;
  if (ratsEnd && DDM_SigPlace_RatsPointCheck(ctx, net, x, y, level, 0)) return 0;
  return kPlaceNoConnect;
}

int DDM_SigPlace_NextLineCheck(DDMContext* ctx, SigPlaceTmp* buffer, const SigPlaceTmpItem* line) {
  if (!buffer || buffer->count < 1 || !line) return 0;
  SigPlaceTmpItem& last = SigPlaceTmpItems(buffer)[buffer->count - 1];
  // Two lines in a row must share their level; a change of level needs a via between them. A last
  // item that is neither line nor via, such as a rats, sets no condition.
  if (last.type == kPlaceItemLine) return last.level == line->level ? 0 : kPlaceNoContinue;
  if (last.type != kPlaceItemVia) return 0;
  void* vias = DDM_Open_ViaTable(ctx);
  const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, last.number) : nullptr;
  // A via whose row has an aperture on the new line's level already reaches it and is kept.
  if (row && TVT_Get_AptNo_Level(TVT_Get_TvtViaLayerTbl(vias), row, line->level) > 0) return 0;
  // Only generated rows may be exchanged; a via with a lower number, or without a row, refuses the
  // line.
  if (last.number < kViaFirstGenerated || !row) return kPlaceNoContinue;
  const FmtXY c{last.u.via.x, last.u.via.y};
  const int32_t n = DDM_SigPlaceGetDefVia2ViaNo(ctx, &c, last.net, TVT_Get_DefViaNo(row), 0, 0,
                                                DDM_SigPlace_TmpGetLastLineLev(ctx, buffer), line->level);
  if (n <= 0) return kPlaceNoContinue;
  // The via in the buffer itself is changed, so its number may differ after a successful check.
  // Its position stays.
  last.number = n;
  return 0;
}
