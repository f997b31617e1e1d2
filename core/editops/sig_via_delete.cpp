/*
 * Deletes and restores vias and rats through a status bit, and reconnects what a deleted via had
 * joined. DDM_SigViaDel_RatsUpdate catches the rats ending at the via, marks them deleted and
 * passes them to the rebuild, which collects their far ends, optimises these into connections and
 * stores new rats for them. The two lists it fills are what the reverse call works from, so the
 * caller has to keep both until then. The via's own bit is not touched on that path;
 * DDM_SigViaDelete does that when given the via selection.
 */
#include "core/editops/sig_via_delete.h"

#include "core/base/heap/heap.h"
#include "core/db/pages/environ_lookup.h"
#include "core/editops/sig_sel_entry_internal.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_table.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/rats_store_internal.h"
#include "core/nets/sel_data_net.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_via.h"
#include "core/select/same_point_catch.h"
#include "core/select/sel_getters.h"

namespace {

int32_t Entries(DDMContext* ctx, const SelectObj* sel) { return SelGroup0Count(ctx, sel); }

// The payload is the pointer handed in, not a copy, so the record must still be in place when the
// sink reads it.
EditNote RecordNote(uint32_t code, int32_t level, int32_t elementNo, int32_t bytes, const void* record) {
  EditNote n;
  n.code = code, n.level = level, n.elementNo = elementNo, n.bytes = bytes, n.payload = record;
  return n;
}

}  // namespace

int DDM_SigViaDelete(DDMContext* ctx, EditSink& sink, const SelectObj* sel, int deleteFlag) {
  if (!ctx) return 1;
  for (int32_t c = 0, n = Entries(ctx, sel); c < n; ++c) {
    const SelectGrpData& e = sel->grp[0]->data[c];
    void* page = DAM_GetPage(ctx->dam, e.pageNo);
    if (!page) return 0;
    const uint32_t code = DAM_GetPageCode(page);
    if (code == kPageCodeSigVia) {
      auto* via = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, e.index));
      // A missing slot is passed over, whereas a missing page ends the whole call with 0.
      if (!via) continue;
      if (deleteFlag)
        via->status |= kSigStsDeleted;
      else
        via->status &= ~kSigStsDeleted;
      sink.Changed(RecordNote(kPageCodeSigVia, 0, via->elementNo, kSigViaBytes, via));
    } else if (code == kPageCodeRats) {
      auto* rats = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, e.index));
      if (!rats) continue;
      if (deleteFlag)
        rats->status |= kSigStsDeleted;
      else
        rats->status &= ~kSigStsDeleted;
      // For rats the note's level field carries the mode, 0 deleted or 1 restored, and not a
      // layer.
      const EditNote n = RecordNote(kPageCodeRats, deleteFlag ? 0 : 1, rats->elementNo, kRatsBytes, rats);
      if (deleteFlag)
        sink.Deleted(n);
      else
        sink.Changed(n);
    }
  }
  return 1;
}

int DDM_SigViaDel_RatsUpdate(plat::Hwnd view, DDMContext* ctx, EditSink& sink, const SelectObj* viaSel, SelectObj** ratsSel,
                             SelectObj** newRatsSel, int doFlag) {
  if (!ctx || Entries(ctx, viaSel) < 1 || !ratsSel || !newRatsSel) return 1;
  if (!doFlag) {
    DDM_SigViaDelete(ctx, sink, *ratsSel, 0);
    DDM_SigViaDelete(ctx, sink, *newRatsSel, 1);
    return 1;
  }
  const int32_t net = DDM_Get_SelDataNetNo(ctx, viaSel, 0, 0);
  const FmtXY at = DDM_GetSelViaPoint(ctx, viaSel, 0, 0);
  *ratsSel = DDM_SamePointRatsCatch(ctx, at.x, at.y, net, 0);
  // When no rats end at the via, *newRatsSel is not written, so the caller has to initialise it.
  if (Entries(ctx, *ratsSel) > 0) {
    // Deleting only sets a bit, so the rebuild can still read the ends and pins of these rats
    // afterwards.
    DDM_SigViaDelete(ctx, sink, *ratsSel, 1);
    DDM_SigViaDel_RatsRebuild(view, ctx, viaSel, *ratsSel, newRatsSel);
  }
  return 1;
}

int DDM_SigViaDel_RatsRebuild(plat::Hwnd view, DDMContext* ctx, const SelectObj* viaSel, const SelectObj* ratsSel,
                              SelectObj** newRatsSel) {
  if (!ctx || Entries(ctx, viaSel) < 1 || Entries(ctx, ratsSel) < 1) return 1;
  RatsPntObj* set = DDM_SigViaDel_RatsPointSet(ctx, viaSel, ratsSel);
  if (!set) return 1;
  // Starting at -1 means that rats are made only if the optimiser itself reports 0.
  int status = -1;
  // The returned set replaces the one passed in; only this pointer is used and freed from here on.
  set = DDM_RatsPntOptimaize(ctx, set, &status);
  if (status == 0) {
    // Net, level and line number come from the first old rats and apply to all the new ones.
    const int32_t net = DDM_Get_SelDataNetNo(ctx, ratsSel, 0, 0);
    const int16_t level = DDM_GetSelLineLevel(ctx, ratsSel, 0, 0);
    const int32_t lineNo = DDM_GetSelLineLineNo(ctx, ratsSel, 0, 0);
    if (newRatsSel) *newRatsSel = DDM_SelectObjCreate(ctx);
    DDM_SigViaDel_MakeRats(view, ctx, net, level, lineNo, set, newRatsSel);
  }
  MemFree(ctx->owner, set, "DDM_SigViaDel_RatsRebuild");
  return 1;
}

RatsPntObj* DDM_SigViaDel_RatsPointSet(DDMContext* ctx, const SelectObj* viaSel, const SelectObj* ratsSel) {
  const int32_t n = ctx ? Entries(ctx, ratsSel) : 0;
  if (n < 1 || Entries(ctx, viaSel) < 1) return nullptr;
  RatsPntObj* set = RatsPntObjCreate(ctx->owner, n);
  if (!set) return nullptr;
  const FmtXY via = DDM_GetSelViaPoint(ctx, viaSel, 0, 0);
  for (int32_t c = 0; c < n; ++c) {
    FmtXY a{}, b{};
    DDM_GetSelSigLinPoint(ctx, ratsSel, 0, c, &a, &b);
    // With the via at (0, 0), a rats from (0, 0) to (50, 20) yields (50, 20). If its first end is
    // not exactly at the via, that first end is taken.
    const FmtXY far = a.x == via.x && a.y == via.y ? b : a;
    RatsPntObjAdd(set, far.x, far.y, DDM_GetSelRatsLgpin(ctx, ratsSel, 0, c));
  }
  return set;
}

int DDM_SigViaDel_MakeRats(plat::Hwnd view, DDMContext* ctx, int32_t netNo, int16_t level, int32_t lineNo,
                           RatsPntObj* set, SelectObj** newRatsSel) {
  // Fewer than two far ends leave nothing to join, so a via with a single rats gets no
  // replacement.
  if (!ctx || !set || set->count < 2) return 1;
  NetGrpData* grp = DDM_GetNetGrpData(ctx, netNo);
  if (!grp) return 1;
  const DAMPageNo grpPage = DAM_GetPageNo(ctx->dam, grp);
  const int32_t minLength = ENV_GetLineLenMin(ENV_Of(ctx));
  // Entry k holds one connection, and the last entry is not read: 4 points give 3 connections.
  for (int32_t k = 0; k + 1 < set->count; ++k) {
    RatsPntEntry& e = RatsPntEntries(set)[k];
    e.edgeStart.status &= ~int32_t(kRatsPntNetinMark);
    e.edgeEnd.status &= ~int32_t(kRatsPntNetinMark);
    Rats r{};
    DDM_MakeFmtRats(ctx, level, lineNo, e.edgeStart.x, e.edgeStart.y, e.edgeEnd.x, e.edgeEnd.y, e.edgeStart.pinIndex,
                    e.edgeEnd.pinIndex, &r);
    // With a minimum of 10, a length of 9 is left out and 10 is kept.
    if (r.len < minLength) continue;
    const RatsAt at = RatsStoreNew(ctx, view, netNo, r, true, RatsPaint::kTempLine);
    if (at.index < 0) return 0;
    if (newRatsSel)
      if (SelectObj* grown = DDM_SelectObj_AddData(ctx, *newRatsSel, 0, int32_t(at.page), at.index, 0, 0, 0,
                                                   int32_t(grpPage), 0, 0, 0, 0))
        *newRatsSel = grown;
  }
  return 1;
}
