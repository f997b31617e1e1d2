// The commit of a route (see the header).
#include "core/editops/route_commit.h"

#include <vector>

#include "core/base/geometry/distance.h"
#include "core/concurrent/member_client.h"
#include "core/editops/route_pick_internal.h"
#include "core/editops/route_taper_preview.h"
#include "core/editops/sig_place_run.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string_box.h"
#include "core/nets/sig_strings_internal.h"
#include "core/nets/sig_taper_point.h"
#include "core/nets/sig_via.h"
#include "core/select/net_sel_inuse.h"
#include "core/tables/defvia_table.h"
#include "core/tables/via_numbers.h"

namespace {

// The marks the routing command puts on the picked segment's points.
constexpr uint16_t kPickMarks = kSigPtMarkHidden | kSigPtMarkInUse;
constexpr uint32_t kTaperPickMarks = kSigStsHidden | kSigStsInUse;

void Report(int operation, uint32_t code, int32_t levelOrMode, int32_t elementNo, int32_t v1, int32_t v2, int32_t v3,
            int32_t bytes, const void* payload, int32_t subMode = 0) {
  TZMC_UpdateData(TZMC_GetClient(), operation, code, subMode, levelOrMode, elementNo, v1, v2, v3, bytes, payload);
}

int32_t OneElementNo() {
  int32_t n = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &n, 1);
  return n;
}

bool Same(FmtXY a, FmtXY b) { return a.x == b.x && a.y == b.y; }
FmtXY At(const SigStringData* s, int32_t k) { return {SigStringPoint(s, k)->x, SigStringPoint(s, k)->y}; }

// A taper taken off the picked segment and where it came from.
struct TaperSlot {
  SigTaper rec{};
  bool found = false;
  bool pending = true;
  int32_t point = 0;  // its point on the picked string
};

struct Commit {
  DDMContext* ctx;
  plat::Hwnd view;
  RoutePick pick;
  int32_t net;
  FmtXY far;
  TaperSlot a, b;  // at the route's start, at the far end
  int32_t lastPhysNet = 0;
};

// Stores the slot's taper on point k of s with the side and attach point,
// under a new element number, and announces it.
bool PlaceTaper(Commit& c, TaperSlot& slot, SigStringData* s, int32_t k, uint32_t side, FmtXY attach) {
  SigTaper t = SigTaperReaimed(c.ctx, slot.rec, s->level, s->lineNo, attach);
  t.status = (t.status & ~(kTaperStsBothSides | kTaperPickMarks)) | side;
  t.elementNo = OneElementNo();
  if (!DDM_RegistorSigTaper(c.ctx, &t, c.net, &SigStringPoint(s, k)->taperPage)) return false;
  slot.pending = false;
  Report(kTzmcRegister, kPageCodeSigTaper, c.net, s->elementNo, 0, k, 0, kSigTaperBytes, &t);
  return true;
}

// The tapers of a new string's ends: the start taper on its first point
// while pending, the far end's on the point that lies on the far end.
bool NewStringTapers(Commit& c, SigStringData* s, bool tail) {
  const int32_t n = s->used;
  if (n < 2) return true;
  if (c.a.found && c.a.pending && !PlaceTaper(c, c.a, s, 0, kTaperStsAtFirst, At(s, 1))) return false;
  if (!c.b.found || !c.b.pending) return true;
  if (Same(At(s, n - 1), c.far)) return PlaceTaper(c, c.b, s, n - 1, kTaperStsAtSecond, At(s, n - 2));
  // A held route's tail begins with the kept connection from the route's
  // end to the far end: the far end's taper stays on that segment.
  if (tail && Same(At(s, 1), c.far)) return PlaceTaper(c, c.b, s, 1, kTaperStsAtSecond, At(s, 0));
  return true;
}

bool StoreString(Commit& c, std::vector<unsigned char>& buf, int32_t net, bool tail) {
  auto* s = reinterpret_cast<SigStringData*>(buf.data());
  if (!NewStringTapers(c, s, tail)) return false;
  if (DDM_RegistorSigLine(c.ctx, s, net, "", "") > 0)
    Report(kTzmcRegister, kPageCodeSigString, net, 0, 0, 0, 0, SigStringBytes(s->used), s);
  return true;
}

// A signal via of the item with the number; announced.
SigVia RegistVia(DDMContext* ctx, const SigPlaceTmpItem& it, int32_t viaNo) {
  SigVia via{};
  DDM_MakeFmtSigVia(ctx, viaNo, it.physNet, 0, it.u.via.x, it.u.via.y, &via);
  via.elementNo = OneElementNo();
  if (DDM_RegistorSigVia(ctx, &via, it.net, "", "", nullptr))
    Report(kTzmcRegister, kPageCodeSigVia, it.net, 0, 0, 0, 0, sizeof via, &via);
  return via;
}

// A via that ends the route takes the row that realises it where it now
// stands; the others keep theirs.
void RouteVia(Commit& c, SigPlaceTmpItem& it, bool last) {
  if (!last) {
    RegistVia(c.ctx, it, it.number);
    return;
  }
  SigVia work{};
  work.viaNo = it.number;
  work.x = it.u.via.x;
  work.y = it.u.via.y;
  DDM_SetViaNewViaNo(c.ctx, it.net, &work, 0, it.number, 0, 1, 0);
  const int32_t old = it.number;
  it.number = work.viaNo;
  SigVia realised = RegistVia(c.ctx, it, it.number);
  realised.viaNo = old;
  Report(kTzmcRegister, kPageCodeDefViaTable, it.net, 0, 0, 0, 0, sizeof realised, &realised, 1);
}

// The run of line items from i as one string; the index after it, or -1
// when a taper cannot be stored.
int32_t RouteRun(Commit& c, SigPlaceTmpItem* items, int32_t count, int32_t i, FmtXY* last) {
  SigPlaceRun run = SigPlaceTmpRun(c.ctx, items, count, i);
  const SigStringData* s = run.string();
  *last = {SigStringPoint(s, s->used - 1)->x, SigStringPoint(s, s->used - 1)->y};
  return StoreString(c, run.record, items[run.end - 1].net, false) ? run.end : -1;
}

// Writes the route; false when a taper cannot be stored.
bool WriteRoute(Commit& c, SigPlaceTmp* route, FmtXY* last) {
  SigPlaceTmpItem* items = SigPlaceTmpItems(route);
  for (int32_t k = 0; k < route->count;) {
    SigPlaceTmpItem& it = items[k];
    if (it.type == kPlaceItemVia || it.type == kPlaceItemLine) c.lastPhysNet = it.physNet;
    if (it.type == kPlaceItemLine) {
      k = RouteRun(c, items, route->count, k, last);
      if (k < 0) return false;
      continue;
    }
    if (it.type == kPlaceItemVia) {
      RouteVia(c, it, k == route->count - 1);
      *last = {it.u.via.x, it.u.via.y};
    }
    ++k;
  }
  return true;
}

// Lengths and box of a string whose points were cut or moved.
void Refit(DDMContext* ctx, SigStringData* s) {
  for (int32_t k = 0; k < s->used; ++k) {
    SigPoint* p = SigStringPoint(s, k);
    if (p->kind != kSigPointFirst && p->kind != kSigPointLine) continue;
    p->value = k + 1 < s->used ? Distance_Pnt_to_Pnt(p->x, p->y, SigStringPoint(s, k + 1)->x,
                                                     SigStringPoint(s, k + 1)->y)
                               : 0;
  }
  MinMaxRect box;
  SIG_GetStringMinMax2(&box, ctx, s);
}

// A tail of the picked string: the points from 'from' on, after the route's
// end p when given (in place of old point 'replaced', when that is p). Made, numbered, tapered, stored and announced; false
// when a taper cannot be stored.
bool MakeTail(Commit& c, int32_t from, const FmtXY* p, int32_t replaced = -1) {
  SigStringData* old = c.pick.string;
  std::vector<SigPoint> points;
  if (p) {
    // The route's end in place of an old point keeps that point's tapers.
    SigPoint first{};
    if (replaced >= 0 && Same(At(old, replaced), *p)) first = *SigStringPoint(old, replaced);
    first.x = p->x;
    first.y = p->y;
    points.push_back(first);
  }
  for (int32_t k = from; k < old->used; ++k) points.push_back(*SigStringPoint(old, k));
  const int32_t n = int32_t(points.size());
  points[0].kind = kSigPointFirst;
  points[0].marks = uint16_t(points[0].marks & ~(kSigPtMarkJoin | kPickMarks));
  std::vector<unsigned char> buf(size_t(SigStringBytes(n)));
  DDM_MakeFmtSigLine3(c.ctx, old->lineNo, old->level, c.lastPhysNet, 0, n, n, points.data(), kSigPtMarkJoin,
                      buf.data());
  auto* s = reinterpret_cast<SigStringData*>(buf.data());
  SigStringPoint(s, 0)->marks = uint16_t(SigStringPoint(s, 0)->marks & ~kSigPtMarkJoin);
  int32_t first = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &first, n + 1);
  s->elementNo = first;
  for (int32_t k = 0; k < n; ++k) SigStringPoint(s, k)->elementNo = first + 1 + k;
  return StoreString(c, buf, c.net, true);
}

// The picked string cut to n points, the picked points' marks cleared, and
// its taper links beyond the cut given up to the tail that copied them.
void Cut(Commit& c, int32_t n) {
  SigStringData* s = c.pick.string;
  const int32_t used = s->used;
  SIG_SetPointCount(c.ctx, s, n);
  for (int32_t k = n; k < used; ++k) SigStringPoint(s, k)->taperPage = MakeDAMPageNo(0, 0);
  for (int32_t k : {c.pick.point, c.pick.point - 1})
    if (k >= 0 && k < n) SigStringPoint(s, k)->marks = uint16_t(SigStringPoint(s, k)->marks & ~kPickMarks);
  Refit(c.ctx, s);
}

void ReportOld(Commit& c) {
  SigStringData* s = c.pick.string;
  Report(kTzmcUpdate, kPageCodeSigString, 0, s->elementNo, 0, 0, 0, s->length, s);
}

// Fewer than two points left: the string is deleted.
bool DeleteIfShort(Commit& c) {
  SigStringData* s = c.pick.string;
  if (s->used >= 2) return false;
  s->status |= kSigStsDeleted;
  Report(kTzmcDelete, kPageCodeSigString, c.net, s->elementNo, 0, 0, 0, s->length, s);
  return true;
}

void MovePoint(Commit& c, int32_t k, FmtXY p) {
  SigPoint* pt = SigStringPoint(c.pick.string, k);
  pt->x = p.x;
  pt->y = p.y;
  Refit(c.ctx, c.pick.string);
}

// Replaces the picked string segment; false when a taper cannot be stored.
bool ReplaceSegment(Commit& c, int startEnd, bool hold, FmtXY p) {
  SigStringData* s = c.pick.string;
  const int32_t i = c.pick.point, count = s->used;
  const bool fromFirst = startEnd == 1;
  if (!hold && fromFirst) {
    if (count - i - 1 > 1 && !MakeTail(c, i + 2, &p, i + 1)) return false;
    Cut(c, i + 1);
    ReportOld(c);
    DeleteIfShort(c);
    return true;
  }
  if (!hold) {
    if (count - i - 1 > 1 && !MakeTail(c, i + 1, nullptr)) return false;
    Cut(c, i + 1);
    if (DeleteIfShort(c)) return true;
    MovePoint(c, i, p);
    ReportOld(c);
    return true;
  }
  if (fromFirst) {
    if (count - i > 1 && !MakeTail(c, i + 1, &p)) return false;
    Cut(c, i + 1);
    ReportOld(c);
    DeleteIfShort(c);
    return true;
  }
  const bool tail = count - i - 1 > 1;
  if (tail && !MakeTail(c, i + 1, nullptr)) return false;
  Cut(c, i + 2);
  if (tail) SigStringPoint(s, i + 1)->taperPage = MakeDAMPageNo(0, 0);  // the tail's first point has it
  ReportOld(c);
  MovePoint(c, i + 1, p);
  ReportOld(c);
  if (c.b.found && c.b.pending)
    return PlaceTaper(c, c.b, s, i, fromFirst ? kTaperStsAtSecond : kTaperStsAtFirst, At(s, i + 1));
  return true;
}

// Takes the picked segment's end tapers into the slots, each announced as
// deleted; the slots then name the route's start and far end.
void TakeTapers(Commit& c, int startEnd) {
  SigStringData* s = c.pick.string;
  const int32_t i = c.pick.point;
  auto take = [&](TaperSlot& slot, int32_t k, uint32_t side) {
    slot.point = k;
    if (DDM_SigTaper_RemoveFromPoint(c.ctx, c.pick.net, SigStringPoint(s, k), side, &slot.rec) != 1) return;
    slot.found = true;
    Report(kTzmcDelete, kPageCodeSigTaper, c.net, slot.rec.elementNo, s->elementNo, k, int32_t(side),
           kSigTaperBytes, &slot.rec);
  };
  take(c.a, i, kTaperStsAtFirst);
  take(c.b, i + 1, kTaperStsAtSecond);
  if (startEnd == 2) std::swap(c.a, c.b);
}

// A taper store failed: the taken tapers not yet placed go back where they
// were, announced, so that none is lost.
void PutBack(Commit& c) {
  SigStringData* s = c.pick.string;
  for (TaperSlot* slot : {&c.a, &c.b}) {
    if (!slot->found || !slot->pending || slot->point >= s->used) continue;
    if (DDM_RegistorSigTaper(c.ctx, &slot->rec, c.net, &SigStringPoint(s, slot->point)->taperPage))
      Report(kTzmcRegister, kPageCodeSigTaper, c.net, s->elementNo, 0, slot->point, 0, kSigTaperBytes, &slot->rec);
  }
}

void ClearTaperMarks(DDMContext* ctx, SigStringData* s, int32_t i) {
  if (SigTaper* t = DDM_SigTaper_GetTaperData(ctx, SigStringPoint(s, i), kTaperStsAtFirst)) t->status &= ~kTaperPickMarks;
  if (SigTaper* t = DDM_SigTaper_GetTaperData(ctx, SigStringPoint(s, i + 1), kTaperStsAtSecond))
    t->status &= ~kTaperPickMarks;
}

// The hold buffer's vias become signal vias.
void HoldVias(DDMContext* ctx, const SigPlaceTmp* hold) {
  for (int32_t k = 0; hold && k < hold->count; ++k)
    if (SigPlaceTmpItems(hold)[k].type == kPlaceItemVia) RegistVia(ctx, SigPlaceTmpItems(hold)[k], SigPlaceTmpItems(hold)[k].number);
}

}  // namespace

int DDM_Makeup_UpdateData(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int startEnd, SigPlaceTmp* route,
                          int hold, const SigPlaceTmp* holdBuffer, int32_t farX, int32_t farY) {
  const RoutePick pick = RoutePickOf(ctx, sel);
  if (!pick.net || !pick.page || (!pick.rats && !pick.string)) return kCommitNoPage;
  Commit c{ctx, view, pick, pick.net->netNo, {farX, farY}, {}, {}};
  if (!route || route->count < 1) {
    if (pick.string) ClearTaperMarks(ctx, pick.string, pick.point);
    HoldVias(ctx, holdBuffer);
    return 0;
  }
  if (pick.string) TakeTapers(c, startEnd);
  FmtXY p = c.far;
  if (route->count > 0) {
    const SigPlaceTmpItem& first = SigPlaceTmpItems(route)[0];
    p = first.type == kPlaceItemVia ? FmtXY{first.u.via.x, first.u.via.y} : FmtXY{first.u.line.x1, first.u.line.y1};
  }
  if (!WriteRoute(c, route, &p)) {
    PutBack(c);
    return kCommitTaperNotStored;
  }
  if (pick.rats) {
    if (!hold || Same(p, c.far)) {
      DDM_NetSelDataDelete(ctx, view, sel, 1, 1);
      return 1;
    }
    Rats* r = pick.rats;
    r->x1 = p.x;
    r->y1 = p.y;
    r->x2 = c.far.x;
    r->y2 = c.far.y;
    r->len = Distance_Pnt_to_Pnt(p.x, p.y, c.far.x, c.far.y);
    Report(kTzmcUpdate, kPageCodeRats, 1, r->elementNo, 0, 0, 0, kRatsBytes, r);
  } else if (!ReplaceSegment(c, startEnd, hold != 0, p)) {
    PutBack(c);
    return kCommitTaperNotStored;
  }
  HoldVias(ctx, holdBuffer);
  return 0;
}
