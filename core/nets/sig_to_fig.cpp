/*
 * Turns the routed data of net groups into figure records and removes the groups. For each group,
 * its pages are converted one by one: the new figures are stored, numbered and announced, then the
 * old records are announced as gone and the page is deleted. After that the net's copper fills are
 * released, and last the group page and its root entry go. The whole-design entry point runs this
 * for every group and then adds the outlines of the tapers that hang on figure lines. All changes
 * are told to the one sink the caller passes in.
 */
#include "core/nets/sig_to_fig.h"

#include <type_traits>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/concurrent/data_lock_check.h"
#include "core/concurrent/member_client.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/figure_slots.h"
#include "core/db/figures/level_walk_internal.h"
#include "core/db/figures/line_list.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/root_entry_set.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_maintenance_internal.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/select_obj.h"

namespace {

// A record stored anew (register) or gone (delete), told to the sink.
void Report(EditSink& sink, int operation, uint32_t code, int32_t level, int32_t elementNo, int32_t value1,
            int32_t bytes, const void* payload) {
  const EditNote n{code, 0, level, elementNo, value1, 0, 0, bytes, payload};
  if (operation == kTzmcDelete) sink.Deleted(n);
  else sink.Added(n);
}

int32_t NewElementNo() {
  int32_t no = 0;
  TZMC_ReqElementNo(TZMC_GetClient(), &no, 1);
  return no;
}

// Numbers and announces the figure tapers of a page not numbered yet.
void ReportNewTapers(DDMContext* ctx, EditSink& sink, DAMPageNo no) {
  void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
  if (!page || DAM_GetPageCode(page) != kPageCodeFigTaper) return;
  for (int32_t i = 0, n = FigTaperPageCount(ctx, page); i < n; ++i) {
    FigTaperRec* t = FigTaperPageRecord(page, i);
    // A taper that already has a number was announced before, so a page reached through a second
    // line does not report it twice.
    if (!t || t->elementNo != 0) continue;
    t->elementNo = NewElementNo();
    Report(sink, kTzmcRegister, kPageCodeFigTaper, t->level, t->elementNo, 0, sizeof *t, t);
  }
}

// Stores every entry as a figure record, numbered and announced with the
// figure tapers it carries.
void StoreReported(DDMContext* ctx, EditSink& sink, DDMLHead* list) {
  for (int32_t i = 0, n = DDM_GetDDMLDataNum(list); i < n; ++i) {
    DDMLRec& r = DDML_Records(list)[i];
    auto* rec = static_cast<QNFigRec*>(DDM_RegistQNFigEntry(ctx, r));
    // An entry for which no record comes back takes no element number and is not announced.
    if (!rec) continue;
    rec->elementNo = NewElementNo();
    const bool via = rec->kind == kFigKindVia;
    // Vias are announced on level 0, lines on the level of their list entry.
    Report(sink, kTzmcRegister, via ? kPageCodeFigViaPage : kPageCodeFigLinePage, via ? 0 : r.level,
           rec->elementNo, 0, sizeof *rec, rec);
    if (rec->taperPage != 0) ReportNewTapers(ctx, sink, rec->taperPage);
  }
}

// Announces that the live records of a rats, string or via page go.
void ReportGone(DDMContext* ctx, EditSink& sink, void* page, uint32_t code) {
  // The last argument is a null pointer that only carries the record type into the lambda; it is
  // never dereferenced.
  auto fixed = [&](int32_t bytes, uint16_t kind, auto* type) {
    using Rec = std::remove_pointer_t<decltype(type)>;
    for (int32_t r = 0, n = SigPageCount(ctx, page); r < n; ++r) {
      const auto* rec = static_cast<const Rec*>(SigFixedSlot(page, bytes, r));
      // A slot of another kind ends the walk of the page, not just this slot.
      if (!rec || rec->kind != kind) return;
      // A deleted record is passed over unless it also has the held bit; with both bits set its
      // removal is still announced.
      if ((rec->status & kSigStsDeleted) && !(rec->status & kSigStsHeld)) continue;
      Report(sink, kTzmcDelete, code, 0, rec->elementNo, 0, 0, nullptr);
    }
  };
  if (code == kPageCodeRats) fixed(kRatsBytes, kSigKindRats, static_cast<Rats*>(nullptr));
  else if (code == kPageCodeSigVia) fixed(kSigViaBytes, kSigKindVia, static_cast<SigVia*>(nullptr));
  else if (code == kPageCodeSigString)
    ForEachStringOf(ctx, page, [&](SigStringData* s) {
      if (!(s->status & kSigStsDeleted) || (s->status & kSigStsHeld))
        Report(sink, kTzmcDelete, code, s->level, s->elementNo, 0, 0, nullptr);
      return false;
    });
}

// The pages of the net group: converted, then deleted and their slots
// emptied. Taper pages go last: the string conversion takes their tapers.
void ConvertPages(DDMContext* ctx, EditSink& sink, NetGrpData* grp) {
  for (int pass = 0; pass < 2; ++pass)
    for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i) {
      const DAMPageNo no = NetGrpPageAt(grp, i);
      void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
      if (!page) continue;
      const uint32_t code = DAM_GetPageCode(page);
      // Pass 0 takes every page except taper pages, pass 1 only those. Slots emptied in pass 0 are
      // skipped in pass 1.
      if ((code == kPageCodeSigTaper) != (pass == 1)) continue;
      DDMLHead* list = nullptr;
      // Pin reference pages are only unlinked and taper pages match no branch: both leave the list
      // null, and they are deleted with no record announced.
      if (code == kPageCodePinRef) DDM_NetGrpUnlinkPins(ctx, grp, page);
      else if (code == kPageCodeRats) list = DDM_SigPageToDDML_Lines(ctx, nullptr, grp, page);
      else if (code == kPageCodeSigString) list = DDM_FigPageToDDML(ctx, sink, 0, nullptr, grp, page);
      else if (code == kPageCodeSigVia) list = DDM_SigViaPageToDDMV(ctx, nullptr, grp, page);
      if (list) {
        DDM_DDML_ClearLinks(ctx, list);
        StoreReported(ctx, sink, list);
        MemFree(ctx->owner, list, nullptr);
      }
      // Has to come before the delete, because the element numbers are read from the page itself.
      ReportGone(ctx, sink, page, code);
      DAM_DeletePage(ctx->dam, no);
      NetGrpSetPageAt(grp, i, 0);
    }
}

// Copper fills of the net lose their net, unless another designer holds them.
void ReleaseFills(DDMContext* ctx, int32_t netNo) {
  ForEachLevelEntry(ctx, [&](int16_t, DataPH*, void* page) {
    // A nonzero lock answer leaves the fill as it is, still carrying its net number in key 3.
    if (DAM_GetPageCode(page) != kPageCodePlanePage || DDM_DataLockCheck(ctx, nullptr, page) != 0) return;
    if (DAM_GetKey(ctx->dam, page, 3) == netNo) DAM_SetPageKey(ctx->dam, page, 3, -1);
  });
}

void DropNetGroup(DDMContext* ctx, EditSink& sink, DAMPageNo grpNo, int32_t netNo) {
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  for (int32_t g = 0, n = NetListCount(ctx); root && g < n; ++g)
    if (IsEqualPageNo(DDM_PCBInf_GetEntry(root, kRootNetList, g), grpNo)) {
      DAM_DeletePage(ctx->dam, grpNo);
      // The root is opened again after the page delete instead of going on with the earlier
      // pointer. The slot is emptied, not closed up, so the other groups keep their index.
      DDM_PCBInf_SetEntry(DDM_Open_PCBInfData(ctx), kRootNetList, g, 0);
      Report(sink, kTzmcDelete, kPageCodeNetGroup, 0, 0, netNo, 0, nullptr);
      return;
    }
}

}  // namespace

int DDM_SigToFig(plat::Hwnd, DDMContext* ctx, EditSink& sink, const SelectObj* sel) {
  if (!ctx || !sel) return 1;
  for (int32_t c = 0, n = DDM_GetSelectGrpDataNum(ctx, sel, 0); c < n; ++c) {
    const SelectGrpData* e = SelEntry(sel, 0, c);
    void* page = e && !IsPagenoEmpty(e->pageNo) ? DAM_GetPage(ctx->dam, e->pageNo) : nullptr;
    if (!page || DAM_GetPageCode(page) != kPageCodeNetGroup) continue;
    const DAMPageNo grpNo = e->pageNo;
    ConvertPages(ctx, sink, static_cast<NetGrpData*>(page));
    // The group page is fetched again by number, since storing figures and deleting pages came in
    // between. The net number must be read now: the fills and the closing report need it, and the
    // group page is deleted before that report.
    const int32_t netNo = static_cast<NetGrpData*>(DAM_GetPage(ctx->dam, grpNo))->netNo;
    ReleaseFills(ctx, netNo);
    DropNetGroup(ctx, sink, grpNo, netNo);
  }
  return 1;
}

int DDM_SigToFig_VB(DDMContext* ctx, EditSink& sink) {
  if (!ctx) return 1;
  if (SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, kPageCodeNetGroup, 0, 0, 0, nullptr, nullptr, 0)) {
    while (SelectObj* one = DDM_GetNextNetGrpData(ctx, cond)) {
      DDM_SigToFig(nullptr, ctx, sink, one);
      DDM_SelectObjFree(ctx, one);
    }
    DDM_DelSelCondition(ctx, cond);
  }
  // Copies first: storing the outlines adds figure pages while we look.
  std::vector<QNFigRec> withTapers;
  // Runs after the nets are converted, so lines just made from strings with tapers are found as
  // well.
  ForEachLevelEntry(ctx, [&](int16_t, DataPH* h, void* page) {
    if (DAM_GetPageCode(page) != kPageCodeFigLinePage) return;
    ForEachLive<QNFigRec>(h, kFigDeleted, [&](const QNFigRec& r) {
      if (r.taperPage != 0) withTapers.push_back(r);
    });
  });
  for (const QNFigRec& line : withTapers) {
    int32_t count = 0;
    void* tapers = drcLineTaperData(ctx, line, &count);
    for (int32_t i = 0; tapers && i < count; ++i) {
      const FigTaperRec* t = FigTaperPageRecord(tapers, i);
      DDMLHead* outline = t ? DDM_FigTaper2ddml(ctx, t, nullptr) : nullptr;
      if (!outline) continue;
      // Set before storing, so the outline records are already on the line's net when they are
      // announced.
      for (int32_t k = 0; k < outline->count; ++k) DDML_Records(outline)[k].fig.phNet = line.phNet;
      StoreReported(ctx, sink, outline);
      MemFree(ctx->owner, outline, nullptr);
      // If the page can no longer be had, the null result ends the loop for this line.
      tapers = drcLineTaperData(ctx, line, &count);  // the page may have moved
    }
  }
  return 1;
}
