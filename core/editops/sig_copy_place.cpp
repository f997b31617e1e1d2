// Placement tests of a chain copy: pins and nets at its ends, the rats path
// between them, overlap with the destination net and the work area. The
// crossing test with other nets is in sig_copy_cross.cpp.
//
// The rats path search keeps the rats it walked in a local set instead of
// marking them in the design, so the search changes, redraws and reports
// nothing and every member's rats stay as they were.
#include "core/editops/sig_copy_place.h"

#include <algorithm>
#include <set>
#include <utility>

#include "core/base/geometry/coordinates.h"
#include "core/db/figures/via_kind.h"
#include "core/db/figures/work_area.h"
#include "core/editops/sig_copy_catch.h"
#include "core/editops/sig_copy_common.h"
#include "core/nets/net_index_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/rats.h"
#include "core/select/net_sel_netno.h"
#include "core/select/same_point_catch.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"
#include "core/tables/via_table.h"

namespace {


// The net of a pin catch: its pin reference (third entry) names the net group.
int32_t PinNet(DDMContext* ctx, const SelectObj* pin) {
  // The net stays -1 when the catch has fewer than three entries, so a pin without a net group
  // reads like no net.
  int32_t net = -1, netWord = -1;
  char name[32], name2[32];
  if (SigCopyCount(pin) >= 3) DDM_NetSelDataNetno(ctx, pin, 0, 2, &net, &netWord, name, name2);
  return net;
}

// The pin at *p on the level: its net (-1 without) and true; p snapped.
bool PinAt(DDMContext* ctx, int16_t level, FmtXY* p, int32_t* net) {
  SelectObj* pin = DDM_SigLineCopy_CatchPin(ctx, level, p);
  *net = PinNet(ctx, pin);
  // The net has been read by now, and the return value needs only whether the pointer was null.
  DDM_SelectObjFree(ctx, pin);
  return pin != nullptr;
}

const Rats* RatsOf(DDMContext* ctx, const SelectGrpData& e) {
  uint32_t code = 0;
  const auto* r = static_cast<const Rats*>(SelEntryRecord(ctx, &e, &code));
  // An entry that is not on a rats page gives null, which ends the path walk in
  // DDM_SigLineCopy_RatsPath.
  return r && code == kPageCodeRats ? r : nullptr;
}

}  // namespace

// The point is passed by value, so the snap to the pin stays in here. A result of -1 does not tell
// a missing pin from a pin without a net.
int32_t DDM_SigLineCopy_PinNetAt(DDMContext* ctx, int16_t level, FmtXY p) {
  int32_t net = -1;
  PinAt(ctx, level, &p, &net);
  return net;
}

int32_t DDM_SigLineCopy_CopyEndsNet(DDMContext* ctx, int16_t startLevel, FmtXY start, int16_t endLevel, FmtXY end,
                                    FmtXY offset, int32_t k) {
  const int32_t s = DDM_SigLineCopy_PinNetAt(ctx, startLevel, SigCopyMoved(start, offset, k));
  // The start pin wins and the end is then not looked up, so two pins of different nets go
  // unnoticed here. Net 0 counts as no net.
  if (s >= 1) return s;
  const int32_t e = DDM_SigLineCopy_PinNetAt(ctx, endLevel, SigCopyMoved(end, offset, k));
  return e >= 1 ? e : -1;
}

void DDM_SigLineCopy_GetCopyEnds(DDMContext* ctx, const SigCopyChainObj* obj, int32_t i, int32_t k, FmtXY offset,
                                 FmtXY* start, FmtXY* end, int32_t* netS, int32_t* netE, int* pinS, int* pinE) {
  // With a bad chain index none of the six outputs is written, so the caller must set them
  // beforehand or check the index itself.
  if (!obj || i < 0 || i >= int32_t(obj->chains.size())) return;
  *start = SigCopyMoved(obj->chains[size_t(i)].start, offset, k);
  *end = SigCopyMoved(obj->chains[size_t(i)].end, offset, k);
  *pinS = PinAt(ctx, 0, start, netS) ? 1 : 0;
  *pinE = PinAt(ctx, 0, end, netE) ? 1 : 0;
}

int16_t DDM_SigLineCopy_ChainLevel(DDMContext* ctx, const SigCopyChainObj* obj, int32_t i, SigStringData** string) {
  if (string) *string = nullptr;
  if (!obj || i < 0 || i >= int32_t(obj->chains.size()) || SigCopyCount(obj->chains[size_t(i)].lines) == 0) return 0;
  // Only the first line entry is read; the chain's other lines may lie on other levels without
  // this showing it.
  const SelectGrpData& e = obj->chains[size_t(i)].lines->grp[0]->data[0];
  int16_t level = 0;
  SigStringData* s = DDM_SigLineCopy_GetDDMSlinedata(ctx, e.pageNo, e.index, nullptr, nullptr, &level, nullptr, nullptr);
  if (!s) return 0;
  if (string) *string = s;
  return level;
}

// Tries each rats at a in turn and follows it from end to end while exactly one unwalked rats
// leads on. The caller owns the returned path and must free it.
SelectObj* DDM_SigLineCopy_RatsPath(plat::Hwnd, DDMContext* ctx, FmtXY a, FmtXY b, int32_t net) {
  SelectObj* first = DDM_SamePointRatsCatch(ctx, a.x, a.y, net, 0);
  using Id = std::pair<DAMPageNo, int32_t>;
  for (int32_t c = 0; c < SigCopyCount(first); ++c) {
    const SelectGrpData& start = first->grp[0]->data[c];
    SelectObj* path = nullptr;
    // Starts empty for each first rats, so a failed attempt does not block rats that a later one
    // needs.
    std::set<Id> walked;
    bool found = false;
    const SelectGrpData* step = &start;
    FmtXY at = a;
    SelectObj* here = nullptr;
    for (;;) {
      const Rats* r = RatsOf(ctx, *step);
      if (!r || !SigCopyAppendEntry(ctx, &path, *step)) break;
      // Recorded before the next catch, which finds this same rats again at its other end. As each
      // step adds a new rats to the set, a closed loop of rats cannot keep the walk going.
      walked.insert({step->pageNo, step->index});
      // Goes on to the end opposite the one reached: for a rats from (0,0) to (50,0), arriving at
      // (50,0) leads to (0,0).
      at = SigCopySame(at, {r->x1, r->y1}) ? FmtXY{r->x2, r->y2} : FmtXY{r->x1, r->y1};
      // Tested before the pin check below, because b may itself lie on a pin and would otherwise
      // count as a failure.
      if (SigCopySame(at, b)) {
        found = true;
        break;
      }
      if (DDM_SigLineCopy_PinExistCheck(ctx, 0, at.x, at.y)) break;
      // The current step points into this catch, so it may be freed only now that its record has
      // been read; step is set again from the new catch below.
      DDM_SelectObjFree(ctx, here);
      here = DDM_SamePointRatsCatch(ctx, at.x, at.y, net, 0);
      const SelectGrpData* next = nullptr;
      int32_t open = 0;
      for (int32_t i = 0; i < SigCopyCount(here); ++i)
        if (!walked.count({here->grp[0]->data[i].pageNo, here->grp[0]->data[i].index})) {
          next = &here->grp[0]->data[i];
          ++open;
        }
      // None open is a dead end, more than one a branch. With three rats at the point, one of them
      // just walked, two are open and the attempt fails.
      if (open != 1) break;
      step = next;
    }
    DDM_SelectObjFree(ctx, here);
    if (found) {
      DDM_SelectObjFree(ctx, first);
      return path;
    }
    // A failed attempt leaves a partial path, which is dropped before the next first rats is
    // tried.
    DDM_SelectObjFree(ctx, path);
  }
  DDM_SelectObjFree(ctx, first);
  return nullptr;
}

int DDM_SigLineCopy_RatsPathExists(plat::Hwnd owner, DDMContext* ctx, FmtXY a, FmtXY b, int32_t net) {
  SelectObj* path = DDM_SigLineCopy_RatsPath(owner, ctx, a, b, net);
  DDM_SelectObjFree(ctx, path);
  return path ? 1 : 0;
}

int DDM_SigLineCopy_OverlapTest(DDMContext* ctx, int32_t net, const SelectGrpData& source, FmtXY offset, int32_t k) {
  SigCopySegment src{};
  // A source entry that cannot be read counts as no overlap.
  if (!SigCopyEntrySegment(ctx, source, &src)) return 0;
  const FmtXY a = SigCopyMoved(src.first.nearP, offset, k), b = SigCopyMoved(src.second.nearP, offset, k);
  const FmtXY aFar = SigCopyMoved(src.first.farP, offset, k);
  const DAMPageNo sourcePage = source.pageNo;
  bool found = false;
  ForEachGroupOfNet(ctx, net, [&](NetGrpData* grp) {
    for (int32_t pg = 0; pg < NetGrpListRoom(grp) && !found; ++pg) {
      void* page = NetGrpDataPage(ctx, grp, pg, kPageCodeSigString);
      if (!page) continue;
      const DAMPageNo pageNo = DDM_GetPageNo(ctx, page);
      // The callback returns nothing and so cannot stop the record walk; once found is set, the
      // remaining records are passed over.
      SigCopyEachRecord(page, [&](SigStringData* str, int32_t s) {
        if (found || str->kind != kSigKindString || (str->status & kSigStsDeleted) || str->level != src.level) return;
        for (int32_t i = 0; i + 1 < StringUsed(str) && !found; ++i) {
          // The source segment itself is skipped, since it would match whenever the shift is zero.
          if (pageNo == sourcePage && s == source.index && i == source.pointIndex) continue;
          SigCopySegment o{};
          DDM_SigLineCopy_GetDDMPointdata(ctx, str, i, &o);
          // Only equal end points count, not a partial cover. A source (0,0)-(100,0) moved by
          // (0,50) matches a trace stored as (100,50)-(0,50), but not one from (0,50) to (200,50).
          const bool on = (SigCopySame(o.first.nearP, a) && SigCopySame(o.second.nearP, b)) ||
                          (SigCopySame(o.first.nearP, b) && SigCopySame(o.second.nearP, a));
          // At a fillet the near points alone do not fix the arc, so its far end must match the
          // moved far point too.
          found = on && (o.first.kind != kSigPointFillet || SigCopySame(o.first.farP, aFar));
        }
      });
    }
    return found;
  });
  return found ? 1 : 0;
}

int DDM_SigLineCopy_WorkAreaTest(DDMContext* ctx, const SigCopyNewData& data) {
  const auto in = [](FmtXY p) { return InWorkArea(p); };
  // Vias are tested by their centre; the pad may reach beyond the work area.
  for (const SigCopyNewVia& v : data.vias)
    if (!in({v.record.x, v.record.y})) return 0;
  for (const SigCopyNewString& ns : data.strings) {
    // The cast is there because the point reader takes a non-const string; the test itself writes
    // nothing to it.
    auto* s = const_cast<SigStringData*>(ns.head());
    for (int32_t i = 0; i + 1 < s->used; ++i) {
      SigCopySegment seg{};
      DDM_SigLineCopy_GetDDMPointdata(ctx, s, i, &seg);
      if (!in(seg.first.nearP) || !in(seg.second.nearP)) return 0;
      // The far point is the other end of the fillet arc and is not among the near points tested
      // above.
      if (seg.first.kind == kSigPointFillet && !in(seg.first.farP)) return 0;
    }
  }
  return 1;
}

FmtXY DDM_SigLineCopy_GetViaMaxSize(DDMContext* ctx) {
  FmtXY best{0, 0};
  void* vias = DDM_Open_ViaTable(ctx);
  const int32_t rows = vias ? TVT_Get_ViaTbl_UseNum(vias) : 0;
  // Row numbers run from 0 up to and including the used count. Without a via table only number 0
  // is asked for.
  for (int32_t v = 0; v <= rows; ++v) {
    const FmtXY wh = PDV_GetViaMaxSize(ctx, v);
    // Width and height are taken apart, so the result need not be the size of one via: 10 x 40 and
    // 30 x 20 give 30 x 40.
    best.x = std::max(best.x, wh.x);
    best.y = std::max(best.y, wh.y);
  }
  return best;
}
