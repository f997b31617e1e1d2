// The signal-line copy and its operation back.
//
// NOTES ON THE DESIGN
//
// (1) Every change is made in the open design and reported at once, so the
//     other members repeat it in the same order.
// (2) The operation back reports what it puts back too: a moved rats end as
//     an update of mode 2 (receivers copy the record whole), a restored rats
//     as an update of mode 1, so every member's rats end equal.
// (3) A failed registration or list append ends the whole copy; the result
//     word gathered so far is returned and the lists keep what was made.
#include "core/editops/sig_copy_run.h"

#include "core/base/geometry/distance.h"
#include "core/concurrent/member_client.h"
#include "core/editops/sig_copy_build.h"
#include "core/editops/sig_copy_common.h"
#include "core/editops/sig_copy_place.h"
#include "core/nets/net_group.h"
#include "core/nets/net_group_display.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats.h"
#include "core/nets/rats_flash.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_lin_nets.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "core/select/same_point_catch.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"

namespace {


constexpr int kRatsUpdateKeepStatus = 0;  // receivers keep their status word
constexpr int kRatsUpdateRestore = 1;
constexpr int kRatsUpdateWhole = 2;       // receivers copy the record whole

// For strings, vias and rats the callers set the new status or ends before calling, so the payload
// carries the state the other members are to take over.
void Report(int op, uint32_t code, int32_t level, int32_t elementNo, int32_t v1, int32_t v2, int32_t v3, int32_t bytes,
            const void* payload) {
  TZMC_UpdateData(TZMC_GetClient(), op, code, 0, level, elementNo, v1, v2, v3, bytes, payload);
}

// The result points at the stored record, so writing through it changes the design. It is null
// when the entry leads to no record or to one of another kind, and callers skip such entries.
Rats* RatsOf(DDMContext* ctx, const SelectGrpData& e) {
  uint32_t code = 0;
  auto* r = static_cast<Rats*>(SelEntryRecord(ctx, &e, &code));
  return r && code == kPageCodeRats ? r : nullptr;
}

int32_t NetOf(DDMContext* ctx, const SelectGrpData& e) {
  const NetGrpData* grp = SelEntryNet(ctx, &e);
  return grp ? grp->netNo : -1;
}

// On failure *list keeps its old value, so the entries gathered so far can still be taken back and
// freed.
bool Append(DDMContext* ctx, SelectObj** list, int32_t flags, DAMPageNo page, int32_t index, DAMPageNo owner) {
  SelectObj* out = DDM_SelectObj_AddData(ctx, *list, flags, int32_t(page), index, 0, 0, 0, int32_t(owner), 0, 0, 0, 0);
  if (out) *list = out;
  return out != nullptr;
}

// The rats of the net at 'at' whose far end is nearest to 'toward'.
struct NearRats {
  SelectGrpData entry{};
  int end = -1;  // 0: its first end lies at the point, 1: its second
};

// Looks at each rats of the net that touches 'at' and compares the distance from its other end to
// 'toward'; on a tie the earlier one stays. For a rats from (0,0) to (100,0) with 'at' (100,0),
// end is 1 and the far end is (0,0). With no rats there, end stays -1.
NearRats NearestRats(DDMContext* ctx, int32_t net, FmtXY at, FmtXY toward) {
  NearRats best;
  SelectObj* list = DDM_SamePointRatsCatch(ctx, at.x, at.y, net, 0);
  int32_t bestDist = 0x7FFFFFFF;
  for (int32_t i = 0; i < SigCopyCount(list); ++i) {
    const Rats* r = RatsOf(ctx, list->grp[0]->data[i]);
    if (!r) continue;
    const int end = SigCopySame({r->x1, r->y1}, at) ? 0 : 1;
    const FmtXY far = end == 0 ? FmtXY{r->x2, r->y2} : FmtXY{r->x1, r->y1};
    const int32_t d = Distance_Pnt_to_Pnt(far.x, far.y, toward.x, toward.y);
    if (d < bestDist) {
      bestDist = d;
      best = {list->grp[0]->data[i], end};
    }
  }
  DDM_SelectObjFree(ctx, list);
  return best;
}

// The pin of the net nearest to 'target' other than one at 'excluded'.
bool NearestOtherPin(DDMContext* ctx, int32_t net, FmtXY excluded, FmtXY target, FmtXY* found) {
  // Walks the pin reference pages of the net. *found is written only when a pin qualifies, so it
  // may be used only after a true result.
  const NetGrpData* grp = NetGrpFind(ctx, net);
  bool any = false;
  int64_t best = 0;
  for (int32_t pg = 0; grp && pg < NetGrpListRoom(grp); ++pg) {
    void* page = NetGrpDataPage(ctx, grp, pg, kPageCodePinRef);
    for (int32_t r = 0; page && r < SigPageCount(ctx, page); ++r) {
      const auto* ref = static_cast<const PinRef*>(SigFixedSlot(page, kPinRefBytes, r));
      // The first slot of another kind ends this page only; the outer loop goes on with the next
      // page.
      if (!ref || ref->kind != kSigKindPinRef) break;
      if (ref->status & kSigStsDeleted) continue;
      const FmtXY p = DDM_GetSymPinPoint(ctx, *ref);
      // Pins are told apart by position, so a second pin at the excluded point is passed over too.
      if (SigCopySame(p, excluded)) continue;
      const int64_t d = Distance_Pnt_to_Pnt(p.x, p.y, target.x, target.y);
      if (!any || d < best) {
        any = true;
        best = d;
        *found = p;
      }
    }
  }
  return any;
}

void Redraw(plat::Hwnd owner, DDMContext* ctx, const void* rec, int32_t net) { DDM_DspNetGrpData(ctx, owner, rec, 0, 0, net); }

// The list entry is made before the rats is touched: if the append fails, nothing has changed and
// there is nothing to take back. The moved end goes into the entry's flag word, which Oback reads
// to know which end to restore.
void MoveRatsEnd(plat::Hwnd owner, DDMContext* ctx, const NearRats& nr, FmtXY to, SigCopyUndo* undo) {
  Rats* r = RatsOf(ctx, nr.entry);
  if (!r || !Append(ctx, &undo->movedRats, nr.end, nr.entry.pageNo, nr.entry.index, nr.entry.ownerPageNo)) return;
  const int32_t net = NetOf(ctx, nr.entry);
  // Pushed only after a successful append, so oldEnds[i] keeps belonging to entry i of movedRats.
  undo->oldEnds.push_back(nr.end == 0 ? FmtXY{r->x1, r->y1} : FmtXY{r->x2, r->y2});
  // Redrawn as hidden while it still has its old ends, so that the old line is the one taken off
  // the screen. Changing the coordinates first would leave Redraw with the new line only.
  r->status |= kSigStsHidden;
  Redraw(owner, ctx, r, net);
  // Sent in the mode that keeps the receivers' status word, so the hidden bit set here for the
  // redraw is not taken over by them.
  Report(kTzmcUpdate, kPageCodeRats, kRatsUpdateKeepStatus, r->elementNo, 0, 0, 0, kRatsBytes, r);
  (nr.end == 0 ? r->x1 : r->x2) = to.x;
  (nr.end == 0 ? r->y1 : r->y2) = to.y;
  r->status &= ~kSigStsHidden;
  Redraw(owner, ctx, r, net);
  Report(kTzmcUpdate, kPageCodeRats, kRatsUpdateWhole, r->elementNo, 0, 0, 0, kRatsBytes, r);
}

// Adds nothing when a and b each have exactly one rats and it is the same record, since the two
// points are then joined already. It also gives up when the net yields no level or line number of
// at least 1.
void NewRats(plat::Hwnd owner, DDMContext* ctx, int32_t net, FmtXY a, FmtXY b, SigCopyUndo* undo) {
  SelectObj* atA = DDM_SamePointRatsCatch(ctx, a.x, a.y, net, 0);
  SelectObj* atB = DDM_SamePointRatsCatch(ctx, b.x, b.y, net, 0);
  const bool joined = SigCopyCount(atA) == 1 && SigCopyCount(atB) == 1 && atA->grp[0]->data[0].pageNo == atB->grp[0]->data[0].pageNo &&
                      atA->grp[0]->data[0].index == atB->grp[0]->data[0].index;
  DDM_SelectObjFree(ctx, atA);
  DDM_SelectObjFree(ctx, atB);
  if (joined) return;
  const int16_t level = SigLin_GetRatsLevelFromNetNo(ctx, net);
  const int32_t lineNo = SigLin_GetRatsLineNoFromNetNo(ctx, net);
  if (level < 1 || lineNo < 1) return;
  DDM_SetRatsLevelFlash(ctx, net, a.x, a.y, level, 0);
  DDM_SetRatsLevelFlash(ctx, net, b.x, b.y, level, 0);
  Rats r{};
  TZMC_ReqElementNo(TZMC_GetClient(), &r.elementNo, 1);
  // The element number is put aside and written back because DDM_MakeFmtRats fills the same
  // record. The report below has to carry the number that was requested for this rats.
  const int32_t elementNo = r.elementNo;
  DDM_MakeFmtRats(ctx, level, lineNo, a.x, a.y, b.x, b.y, 0, 0, &r);
  r.elementNo = elementNo;
  const NetGrpData* grp = NetGrpFind(ctx, net);
  DAMPageNo page{};
  const int32_t index = DDM_RegistorRats2(ctx, &r, net, grp ? grp->netName : "", "", &page);
  if (index < 0) return;
  Report(kTzmcRegister, kPageCodeRats, net, elementNo, 0, 0, 0, kRatsBytes, &r);
  // r is only the local record. This entry, made from the returned page and index, finds the
  // stored one for the redraw.
  SelectGrpData e{};
  e.pageNo = page;
  e.index = index;
  if (const Rats* stored = RatsOf(ctx, e)) Redraw(owner, ctx, stored, net);
  Append(ctx, &undo->newRats, 0, page, index, MakeDAMPageNo(0, 0));
}

// After a copy joined one end to a pin of net 'pinNet' at 'pinEnd': the rats
// that left that pin now leaves the free end, else a new rats runs from the
// free end to the net's nearest other pin.
void ReconnectFreeEnd(plat::Hwnd owner, DDMContext* ctx, int32_t q, int32_t pinNet, FmtXY pinEnd, FmtXY freeEnd,
                      SigCopyUndo* undo) {
  // Called after the copy is registered. An end of -1 means that no rats touches the pin end, and
  // only then is a new one looked for; if the net has no other pin either, the ratsnest stays as
  // it is.
  const NearRats nr = NearestRats(ctx, q, pinEnd, freeEnd);
  if (nr.end >= 0) {
    MoveRatsEnd(owner, ctx, nr, freeEnd, undo);
    return;
  }
  FmtXY pin{};
  if (NearestOtherPin(ctx, pinNet, pinEnd, freeEnd, &pin)) NewRats(owner, ctx, pinNet, freeEnd, pin, undo);
}

}  // namespace

// Each copy is built, tested and only then registered. A refused copy is skipped with continue, so
// later copies and chains still get their turn, whereas a failed registration in the net-bound
// part returns at once.
uint32_t DDM_SigLineCopy_Copy(plat::Hwnd owner, DDMContext* ctx, const SigCopyChainObj* obj, int32_t dx, int32_t dy,
                              int32_t n, SigCopyUndo* undo, int mode) {
  uint32_t result = 0;
  if (!ctx || !obj || !undo) return result;
  const FmtXY offset{dx, dy};
  for (int32_t i = 0; i < obj->count && i < int32_t(obj->chains.size()); ++i) {
    for (int32_t k = 1; k <= n; ++k) {
      FmtXY p1{}, p2{};
      int32_t netP1 = -1, netP2 = -1;
      int pin1 = 0, pin2 = 0;
      DDM_SigLineCopy_GetCopyEnds(ctx, obj, i, k, offset, &p1, &p2, &netP1, &netP2, &pin1, &pin2);
      SigCopyBuilt built;
      SigCopyNewData data;
      if (!DDM_SigLineCopy_BuildCopy(owner, ctx, obj, i, k, offset, &built, &data, &result)) continue;
      if (!DDM_SigLineCopy_WorkAreaTest(ctx, data)) {
        result |= kSigCopyOutside;
        continue;
      }
      // A copy made as a figure takes no part in the net logic: it needs only to pass the work
      // area test, and neither the crossing test nor the ratsnest update is run for it.
      if (mode == kSigCopyAsFigure) {
        DDM_SigLineCopy_RegistCopy(owner, ctx, built.net, &data, &undo->newStrings, &undo->newVias, mode);
        continue;
      }
      const int32_t q = built.net;
      if (!DDM_SigLineCopy_CrossTest(owner, ctx, q, data, &result)) continue;
      // A value above 0 means that the end lies on a pin with a net. The four combinations of nS
      // and nE decide below what happens to the ratsnest.
      const int32_t nS = DDM_SigLineCopy_PinNetAt(ctx, built.startLevel, built.start);
      const int32_t nE = DDM_SigLineCopy_PinNetAt(ctx, built.endLevel, built.end);
      const auto regist = [&] {
        return DDM_SigLineCopy_RegistCopy(owner, ctx, q, &data, &undo->newStrings, &undo->newVias, mode) != 0;
      };
      if (nS > 0 && nE > 0) {
        // Pins of two different nets would be connected by this copy, so it is not placed.
        if (nS != nE) continue;
        // The new traces will join the two pins, so the rats leading from p1 to p2 are no longer
        // needed. They are only marked deleted and stay in their pages, which lets Oback restore
        // them by clearing the bit.
        SelectObj* path = DDM_SigLineCopy_RatsPath(owner, ctx, p1, p2, nS);
        bool ok = true;
        for (int32_t r = 0; ok && r < SigCopyCount(path); ++r) {
          const SelectGrpData& e = path->grp[0]->data[r];
          Rats* rats = RatsOf(ctx, e);
          if (!rats) continue;
          rats->status |= kSigStsDeleted;
          Report(kTzmcDelete, kPageCodeRats, 0, rats->elementNo, 0, 0, 0, kRatsBytes, rats);
          Redraw(owner, ctx, rats, NetOf(ctx, e));
          ok = Append(ctx, &undo->deletedRats, 0, e.pageNo, e.index, e.ownerPageNo);
        }
        DDM_SelectObjFree(ctx, path);
        if (!ok || !regist()) return result;
      } else if (nS > 0) {
        // Registration comes first, so a failure ends the copy before the ratsnest has been
        // touched.
        if (!regist()) return result;
        ReconnectFreeEnd(owner, ctx, q, nS, built.start, built.end, undo);
      } else if (nE > 0) {
        if (!regist()) return result;
        ReconnectFreeEnd(owner, ctx, q, nE, built.end, built.start, undo);
      } else {
        // Neither end reaches a pin with a net, so nothing is placed and each end adds its own
        // reason. With pin1 set and pin2 0 the result gains both kSigCopyPinWithoutNet and
        // kSigCopyEndNoPin.
        result |= pin1 ? kSigCopyPinWithoutNet : kSigCopyEndNoPin;
        result |= pin2 ? kSigCopyPinWithoutNet : kSigCopyEndNoPin;
      }
    }
  }
  return result;
}

// Works from the undo lists alone and leaves them filled; DDM_SigLineCopy_FreeUndo empties them.
// Entries whose record can't be found, or is of another kind, are passed over.
int DDM_SigLineCopy_Oback(plat::Hwnd owner, DDMContext* ctx, SigCopyUndo* undo) {
  if (!ctx || !undo) return 0;
  for (int32_t i = 0; i < SigCopyCount(undo->newStrings); ++i) {
    const SelectGrpData& e = undo->newStrings->grp[0]->data[i];
    uint32_t code = 0;
    auto* s = static_cast<SigStringData*>(SelEntryRecord(ctx, &e, &code));
    NetGrpData* grp = SelEntryNet(ctx, &e);
    // A string that is already deleted is skipped, so it isn't reported a second time.
    if (!s || code != kPageCodeSigString || (s->status & kSigStsDeleted)) continue;
    const int32_t net = grp ? grp->netNo : -1;
    const int32_t used = StringUsed(s);
    for (int32_t j = 0; j < used; ++j) {
      SigPoint* p = SigStringPoint(s, j);
      // A string has one segment fewer than points: with used 4, segments 0 to 2 are hidden one by
      // one, while tapers are removed at all four points.
      if (j + 1 < used) {
        p->marks |= kSigPtMarkHidden;
        DDM_DspNetGrpData(ctx, owner, s, j, 0, net);
      }
      SigTaper taken[2]{};
      const int32_t n = grp ? DDM_SigTaper_RemoveFromPoint(ctx, grp, p, kTaperStsBothSides, taken) : 0;
      if (n <= 0) continue;
      // One report covers both sides of the point: it names the string by element number and gives
      // the point index and the side mask.
      Report(kTzmcDelete, kPageCodeSigTaper, net, taken[0].elementNo, s->elementNo, j, int32_t(kTaperStsBothSides),
             kSigTaperBytes, &taken[0]);
      for (int32_t t = 0; t < n && t < 2; ++t) {
        taken[t].status |= kSigStsHidden;
        DDM_DspNetGrpData(ctx, owner, &taken[t], 0, 0, net);
      }
    }
    // Set after the loop, when the tapers are gone and reported. The string then goes out as an
    // update whose payload contains the deleted bit.
    s->status |= kSigStsDeleted;
    Report(kTzmcUpdate, kPageCodeSigString, 0, s->elementNo, 0, 0, 0, SigStringBytes(used), s);
  }
  for (int32_t i = 0; i < SigCopyCount(undo->newVias); ++i) {
    const SelectGrpData& e = undo->newVias->grp[0]->data[i];
    uint32_t code = 0;
    auto* v = static_cast<SigVia*>(SelEntryRecord(ctx, &e, &code));
    if (!v || code != kPageCodeSigVia) continue;
    v->status |= kSigStsDeleted;
    Report(kTzmcUpdate, kPageCodeSigVia, 0, v->elementNo, 0, 0, 0, kSigViaBytes, v);
    Redraw(owner, ctx, v, -1);
  }
  for (int32_t i = 0; i < SigCopyCount(undo->newRats); ++i) {
    Rats* r = RatsOf(ctx, undo->newRats->grp[0]->data[i]);
    if (!r) continue;
    r->status |= kSigStsDeleted;
    Report(kTzmcDelete, kPageCodeRats, 0, r->elementNo, 0, 0, 0, kRatsBytes, r);
    Redraw(owner, ctx, r, -1);
  }
  // Entry i is paired with oldEnds[i], and the second bound keeps the index inside the vector. As
  // in MoveRatsEnd, the rats is hidden and redrawn before its end changes, then shown again.
  for (int32_t i = 0; i < SigCopyCount(undo->movedRats) && i < int32_t(undo->oldEnds.size()); ++i) {
    const SelectGrpData& e = undo->movedRats->grp[0]->data[i];
    Rats* r = RatsOf(ctx, e);
    if (!r) continue;
    const int32_t net = NetOf(ctx, e);
    r->status |= kSigStsHidden;
    Redraw(owner, ctx, r, net);
    (e.flags == 0 ? r->x1 : r->x2) = undo->oldEnds[size_t(i)].x;
    (e.flags == 0 ? r->y1 : r->y2) = undo->oldEnds[size_t(i)].y;
    r->status &= ~kSigStsHidden;
    Redraw(owner, ctx, r, net);
    Report(kTzmcUpdate, kPageCodeRats, kRatsUpdateWhole, r->elementNo, 0, 0, 0, kRatsBytes, r);
  }
  for (int32_t i = 0; i < SigCopyCount(undo->deletedRats); ++i) {
    const SelectGrpData& e = undo->deletedRats->grp[0]->data[i];
    Rats* r = RatsOf(ctx, e);
    if (!r) continue;
    // Clearing the bit is enough, since the record kept its ends and its place while it was
    // deleted.
    r->status &= ~kSigStsDeleted;
    Redraw(owner, ctx, r, NetOf(ctx, e));
    Report(kTzmcUpdate, kPageCodeRats, kRatsUpdateRestore, r->elementNo, 0, 0, 0, kRatsBytes, r);
  }
  return 0;
}

void DDM_SigLineCopy_FreeUndo(DDMContext* ctx, SigCopyUndo* undo) {
  if (!undo) return;
  for (SelectObj** l : {&undo->newStrings, &undo->newVias, &undo->newRats, &undo->deletedRats, &undo->movedRats}) {
    DDM_SelectObjFree(ctx, *l);
    *l = nullptr;
  }
  // Has to be emptied together with movedRats; leftover points would shift the pairing of the next
  // copy made with the same undo record.
  undo->oldEnds.clear();
}
