// The in-use and highlight marks of the parallel move's selections and
// their redraw while the command shows them.
#include "core/editops/parallel_move.h"
#include "core/editops/parallel_move_catch.h"
#include "core/editops/parallel_move_entry_internal.h"
#include "core/editops/parallel_move_split_internal.h"
#include "core/nets/net_group_display.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_taper.h"
#include "core/select/net_sel_inuse.h"

namespace {

// Sets or clears the in-use and highlight marks on the strings, vias, rats and tapers a selection
// names, and redraws them. DDM_ParallelMoveLine_Disp splits the lines by net and hands each part
// to DDM_ParallelMoveLine_SelInuse, which goes entry by entry through
// DDM_ParallelMoveLine_GrpInuse or, once a string has been replaced, string by string. Marks are
// written before the draw call, which is given the same record. A deleted record that is reached
// gets its marks too, but is drawn only when redrawDeleted is set.
template <typename Word>
void Mark(Word& word, int inUse, int highlight) {
  // inUse drives the kSigStsHidden bit and highlight the kSigStsInUse bit, so parameter and bit
  // names do not pair up. Zero clears: (0, 1) leaves Hidden off and InUse on, with the other bits
  // kept.
  word = Word(inUse ? (word | kSigStsHidden) : (word & ~Word(kSigStsHidden)));
  word = Word(highlight ? (word | kSigStsInUse) : (word & ~Word(kSigStsInUse)));
}

void* TaperPageOf(DDMContext* ctx, const SigPoint* p) {
  if (IsPagenoEmpty(p->taperPage)) return nullptr;
  void* page = DAM_GetPage(ctx->dam, p->taperPage);
  return page && DAM_GetPageCode(page) == kPageCodeSigTaper ? page : nullptr;
}

// Point i of the string and the tapers of its segment; false when a taper
// page is named but cannot be had.
bool MarkPoint(DDMContext* ctx, plat::Hwnd owner, SigStringData* s, int32_t i, int32_t net, int inUse, int highlight,
               int redrawDeleted) {
  SigPoint* p = SigStringPoint(s, i);
  Mark(p->marks, inUse, highlight);
  if (redrawDeleted || !(s->status & kSigStsDeleted)) DDM_DspNetGrpData(ctx, owner, s, i, 0, net);
  // The taper at the segment's first end hangs on point i, the one at its second end on point i +
  // 1. The last point has no second side: with 4 used points, i = 3 gives null there.
  const SigPoint* sides[2] = {p, i + 1 < StringUsedPoints(s) ? SigStringPoint(s, i + 1) : nullptr};
  const uint32_t masks[2] = {kTaperStsAtFirst, kTaperStsAtSecond};
  for (int k = 0; k < 2; ++k) {
    if (!sides[k] || IsPagenoEmpty(sides[k]->taperPage)) continue;
    void* page = TaperPageOf(ctx, sides[k]);
    if (!page) return false;
    DDM_ParallelMoveLine_TaperPageInuse(ctx, owner, page, masks[k], inUse, highlight, redrawDeleted);
  }
  return true;
}

}  // namespace

void DDM_ParallelMoveLine_Disp(DDMContext* ctx, plat::Hwnd owner, int32_t n, SelectObj* lines, int inUse,
                               int highlight, int redrawDeleted) {
  for (int32_t i = 0; ctx && i < n && i < PmvCount(lines); ++i) {
    // Each pass works on one net's part of the selection, and WriteBack then returns that part to
    // the caller's list. A failed split ends the loop, leaving the later nets as they were.
    PmvNetSplit split(ctx, n, i, lines, nullptr, nullptr);
    if (!split.ok()) return;
    DDM_ParallelMoveLine_SelInuse(ctx, owner, split.lines, inUse, highlight, redrawDeleted);
    split.WriteBack(lines, nullptr, nullptr);
  }
}

void DDM_ParallelMoveLine_SelInuse(DDMContext* ctx, plat::Hwnd owner, SelectObj* sel, int inUse, int highlight,
                                   int redrawDeleted) {
  const int32_t n = PmvCount(sel);
  bool replaced = false;
  for (int32_t c = 0; c < n; ++c) replaced = replaced || (PmvEntry(sel, c).flags & kPmvReplaced);
  if (!replaced) {
    DDM_ParallelMoveLine_GrpInuse(ctx, owner, sel, 0, inUse, highlight, redrawDeleted);
    return;
  }
  for (int32_t c = 0; ctx && c < n; ++c) {
    const SelectGrpData& e = PmvEntry(sel, c);
    // Whole strings are walked here, so one entry must stand for each: a replacement, or the first
    // entry of a string that was not replaced. Replaced strings are passed over, neither marked
    // nor drawn.
    const bool shown = (e.flags & kPmvReplacement) || ((e.flags & kPmvFirstOfString) && !(e.flags & kPmvReplaced));
    SigStringData* s = shown ? PmvStringAt(ctx, e.pageNo, e.index) : nullptr;
    const NetGrpData* grp = s ? PmvEntryNet(ctx, e) : nullptr;
    for (int32_t i = 0; grp && i < StringUsedPoints(s); ++i)
      if (!MarkPoint(ctx, owner, s, i, grp->netNo, inUse, highlight, redrawDeleted)) break;
  }
}

void DDM_ParallelMoveLine_GrpInuse(DDMContext* ctx, plat::Hwnd owner, SelectObj* sel, int32_t group, int inUse,
                                   int highlight, int redrawDeleted) {
  if (!ctx || group != 0) return;
  for (int32_t c = 0, n = PmvCount(sel); c < n; ++c) {
    const SelectGrpData& e = PmvEntry(sel, c);
    const NetGrpData* grp = PmvEntryNet(ctx, e);
    const int32_t net = grp ? grp->netNo : -1;
    // The page code decides which record an entry names, so at most one of these three reads
    // succeeds. A missing net group does not stop the marking; the net number is then -1.
    if (Rats* r = PmvEntryRats(ctx, e)) {
      Mark(r->status, inUse, highlight);
      if (redrawDeleted || !(r->status & kSigStsDeleted)) DDM_DspNetGrpData(ctx, owner, r, 0, 0, net);
    } else if (SigVia* v = PmvEntryVia(ctx, e)) {
      Mark(v->status, inUse, highlight);
      if (redrawDeleted || !(v->status & kSigStsDeleted)) DDM_DspNetGrpData(ctx, owner, v, 0, 0, net);
    } else if (SigStringData* s = PmvStringAt(ctx, e.pageNo, e.index)) {
      if (e.pointIndex >= 0 && e.pointIndex < StringUsedPoints(s))
        MarkPoint(ctx, owner, s, e.pointIndex, net, inUse, highlight, redrawDeleted);
    }
  }
}

void DDM_ParallelMoveLine_TaperPageInuse(DDMContext* ctx, plat::Hwnd owner, void* taperPage, uint32_t side, int inUse,
                                         int highlight, int redrawDeleted) {
  DDM_NetSelTDPageInuse(ctx, owner, taperPage, side, inUse, highlight, redrawDeleted);
}
