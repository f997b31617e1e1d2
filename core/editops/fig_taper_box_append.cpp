// NOTES ON THE DESIGN
//
// (1) Making a taper may add a taper page to a level page, so the line
//     search keeps its place as indexes and looks the pages up again on
//     every call, and the line box append collects its line pages first.
#include "core/editops/fig_taper_box_append.h"

#include <vector>

#include "core/base/geometry/arc.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/level_walk_internal.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/editops/edit_ops_state.h"
#include "core/editops/fig_taper_append_internal.h"
#include "core/editops/fig_taper_inuse.h"
#include "core/editops/flash_pad_box.h"
#include "core/editops/sig_walk_internal.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"

namespace {

// The line search takes only lines with this status bit; the callers' markMask picks the pads and
// wide lines instead.
constexpr uint32_t kBoxMarked = 0x2;

int32_t LineWidth(DDMContext* ctx, const QNFigRec& r) {
  return TLL_Get_ZLinWidth(DDM_Open_LineLineTable(ctx), r.tableNo);
}

// The box's edges count as inside.
bool InBox(int32_t x, int32_t y, const FlashPadBox& b) { return x >= b.x1 && x <= b.x2 && y >= b.y1 && y <= b.y2; }

// Tapers the lines the box line search finds around the pad on the level
// where end(line) names the end on the pad (1 first, 0 second, -1 none).
template <typename End>
void TaperLinesAtPad(DDMContext* ctx, plat::Hwnd view, int32_t wholeLine, int32_t length, const QNFigRec& flash,
                     const FlashPadBox& box, int16_t level, End end) {
  FigTaperLineRef ref{};
  MemberSink drawn(view);  // no batch: each taper told and drawn as it is made
  // Only the first pass rewinds the search. Its place lives in the one shared state, so a second
  // search started inside this loop would move the place this one goes on from.
  for (int restart = 1;
       DDM_FigTaperBoxLineSearch(ctx, restart, 0, 0, level, box.x1, box.y1, box.x2, box.y2, &ref); restart = 0) {
    const int at = end(*ref.line);
    // The search only promises one end inside the box around the pad; end() makes the finer test
    // and names the end.
    if (at < 0 || !FigTaperEndFree(ctx, *ref.line, at == 1)) continue;
    if (FigTaperRec* t = DDM_FigTaperMakeOne(ctx, drawn, wholeLine, length, &ref, &flash, at))
      FigTaperShown(ctx, drawn, t, 0);
  }
}

// Works level by level over the pads of one kind: each pad that passes the filters becomes a flash
// for that level, and the lines ending in its box are handed to the taper maker. The result tells
// nothing of how many were made; it is 1 even without a context or a level table.
int AppendAtPads(DDMContext* ctx, plat::Hwnd view, int kind, int32_t wholeLine, int32_t length, int32_t numberKind,
                 int32_t viaNo, int32_t defViaNo, uint32_t markMask) {
  if (!ctx) return 1;
  DataPH* levelTable = TLV_Of(ctx);
  const int32_t levels = levelTable ? TLV_Get_Level_UseNum(levelTable) : 0;
  for (int16_t level = 1; level <= levels; ++level) {
    if (SigLevelHidden(ctx, level)) continue;
    for (DataPH* page = dam_NextPage(nullptr, kind, 0, 0); page; page = dam_NextPage(page, kind, 0, 0)) {
      auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(page));
      for (int32_t i = 0, n = FigPageRecordCount(page, sizeof(QNFigRec)); i < n; ++i) {
        const QNFigRec& pad = recs[i];
        // All bits of the mask must be set, so a mask of 0 lets every live record through to the
        // number filter.
        if (FigIsDeleted(pad) || (pad.status & markMask) != markMask ||
            !FigTaperNumberPasses(ctx, pad, numberKind, viaNo, defViaNo))
          continue;
        QNFigRec flash{};
        // The flash is made anew for each level, because the conversion takes the level as well as
        // the pad.
        PDL_FigVia2Flash(&flash, &pad, 1, level);
        FlashPadBox box{};
        if (!FlashPadBoxOf(ctx, flash, &box)) continue;
        // Here an end counts when it lies anywhere in the pad's shape; it need not meet the
        // centre.
        TaperLinesAtPad(ctx, view, wholeLine, length, flash, box, level,
                        [&](const QNFigRec& line) { return FigTaperPadEnd(ctx, line, level, flash); });
      }
    }
  }
  return 1;
}

}  // namespace

int DDM_FigTaperBoxLineSearch(DDMContext* ctx, int restart, int32_t, int32_t, int16_t level, int32_t x1,
                              int32_t y1, int32_t x2, int32_t y2, FigTaperLineRef* out) {
  EditOpsState& st = EditOpsStateOf();
  // The rewind comes before the argument checks, so it takes effect even when the call then
  // returns 0.
  if (restart) st.boxLevelPage = st.boxDataPage = st.boxRecord = 0;
  PCBInfData* root = ctx && out ? DDM_Open_PCBInfData(ctx) : nullptr;
  if (!root) return 0;
  const FlashPadBox box{x1, y1, x2, y2, 0};
  // None of the three loops sets its index at the start, so a call without restart enters at the
  // record where the last one stopped. An inner index goes back to 0 only when the loop around it
  // steps on.
  for (; st.boxLevelPage < root->lists[2].count; ++st.boxLevelPage, st.boxDataPage = 0, st.boxRecord = 0) {
    auto* lp = static_cast<LevelPage*>(DAM_GetPage(ctx->dam, DDM_PCBInf_GetEntry(root, 2, st.boxLevelPage)));
    // A level of 0 or less searches the pages of all levels that are not hidden.
    if (!lp || DAM_GetPageCode(lp) != kPageCodeLevelPage || (level > 0 && lp->level != level) ||
        SigLevelHidden(ctx, lp->level))
      continue;
    for (; st.boxDataPage < FigLevelPageEntryCount(lp); ++st.boxDataPage, st.boxRecord = 0) {
      DataPH* h = dAM_GetPage(ctx->dam, DDM_LevelPage_GetEntry(lp, st.boxDataPage));
      if (!h || DAM_GetPageCode(DAM_GetPageData(h)) != kPageCodeFigLinePage) continue;
      auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(h));
      for (const int32_t n = FigPageRecordCount(h, sizeof(QNFigRec)); st.boxRecord < n; ++st.boxRecord) {
        QNFigRec& r = recs[st.boxRecord];
        if (FigIsDeleted(r) || !(r.status & kBoxMarked) || LineWidth(ctx, r) <= 0) continue;
        // Exactly one end must lie in the box. With a box from (0,0) to (10,10), a line from (5,5)
        // to (20,5) is found; one from (2,2) to (8,8) is passed over, and so is one that crosses
        // the box with both ends outside.
        if (InBox(r.u.ends.x1, r.u.ends.y1, box) == InBox(r.u.ends.x2, r.u.ends.y2, box)) continue;
        *out = FigTaperLineRef{lp->level, r.phNet, &r};
        // The return skips the loop's own step, so the place is moved on here; otherwise the next
        // call would find the same line again and the caller's loop would not end.
        ++st.boxRecord;
        return 1;
      }
    }
  }
  return 0;
}

int DDM_FigTaperAppendBoxPin(DDMContext* ctx, plat::Hwnd view, int32_t wholeLine, int32_t length,
                             int32_t numberKind, int32_t viaNo, int32_t defViaNo, int32_t, int32_t,
                             uint32_t markMask) {
  return AppendAtPads(ctx, view, kKindSymPin, wholeLine, length, numberKind, viaNo, defViaNo, markMask);
}

int DDM_FigTaperAppendBoxVia(DDMContext* ctx, plat::Hwnd view, int32_t wholeLine, int32_t length,
                             int32_t numberKind, int32_t viaNo, int32_t defViaNo, int32_t, int32_t,
                             uint32_t markMask) {
  return AppendAtPads(ctx, view, kKindFigVias, wholeLine, length, numberKind, viaNo, defViaNo, markMask);
}

// Each marked line serves as the pad: both its ends are turned into flashes in turn, and narrower
// lines that end on the same point are tapered there.
int DDM_FigTaperAppendBoxLine(DDMContext* ctx, plat::Hwnd view, int32_t wholeLine, int32_t length, int32_t,
                              int32_t, int32_t, int32_t, int32_t, uint32_t markMask) {
  if (!ctx) return 1;
  struct LinePage {
    int16_t level;
    DAMPageNo page;
  };
  std::vector<LinePage> pages;
  bool whole = true;
  ForEachLevelEntry(ctx, [&](int16_t level, DataPH* h, void* data) {
    if (!whole || DAM_GetPageCode(data) != kPageCodeFigLinePage) return;
    // A line page without records stops the collecting, on a hidden level too. The pages gathered
    // before it are still worked through, and the call then returns 0.
    if (FigPageRecordCount(h, sizeof(QNFigRec)) < 1) whole = false;
    else if (!SigLevelHidden(ctx, level)) pages.push_back({level, DAM_GetPageNo(ctx->dam, data)});
  });
  for (const LinePage& lp : pages) {
    DataPH* h = dAM_GetPage(ctx->dam, lp.page);
    for (int32_t i = 0, n = h ? FigPageRecordCount(h, sizeof(QNFigRec)) : 0; i < n; ++i) {
      // Taken as a copy, so that both ends are worked from the line as it stood before any taper
      // was made at the first.
      const QNFigRec wide = static_cast<QNFigRec*>(DAM_GetPageData(h))[i];
      if (FigIsDeleted(wide) || (wide.status & markMask) != markMask || LineWidth(ctx, wide) <= 0) continue;
      for (int atFirst = 1; atFirst >= 0; --atFirst) {
        QNFigRec flash{};
        PDL_FigLine2Flash(&flash, ctx, &wide, 0, atFirst);
        FlashPadBox box{};
        if (!FlashPadBoxOf(ctx, flash, &box)) continue;
        const FmtXY e{flash.p.pos.x, flash.p.pos.y};
        TaperLinesAtPad(ctx, view, wholeLine, length, flash, box, lp.level, [&](const QNFigRec& line) {
          const int32_t half = LineWidth(ctx, line) / 2;
          // The halves are compared after rounding down: a line of width 10 at a box width of 11
          // gives 5 against 5 and is left out, while width 9 gives 4 and goes on. A line of width
          // 1 has a half of 0 and is left out too.
          if (half <= 0 || half >= box.width / 2) return -1;
          // The end must meet the flash's centre exactly; lying within the wide line's box is not
          // enough.
          const bool first = line.u.ends.x1 == e.x && line.u.ends.y1 == e.y;
          const bool second = line.u.ends.x2 == e.x && line.u.ends.y2 == e.y;
          return first == second ? -1 : first ? 1 : 0;
        });
      }
    }
  }
  return whole ? 1 : 0;
}

int DDM_FigTaperLineLengthCheck(DDMContext* ctx, int32_t wholeLine, int32_t length, int32_t, int32_t, int32_t,
                                int32_t, int32_t, const FigTaperLineRef* ref, const QNFigRec* flash) {
  if (wholeLine) return 1;
  if (!ctx || !ref || !ref->line) return 0;
  const QNFigRec& l = *ref->line;
  const auto& e = l.u.ends;
  const bool arc = l.kind == kFigKindArcCw || l.kind == kFigKindArcCcw;
  // A straight line's length field is its run, but an arc's is its radius, so an arc is measured
  // along its curve between its two ends.
  const int32_t along = arc ? GetArcDistance2(e.x1, e.y1, e.x2, e.y2, l.kind == kFigKindArcCw ? 1 : 0, l.p.centre.x,
                                              l.p.centre.y, l.length)
                            : l.length;
  // A length of 0 or less asks for the pad's outer width instead: with length 0 and a pad of 60, a
  // line of 50 gives 0 and one of 60 gives 1. Without a flash the need is 0.
  const int32_t need = length > 0 ? length : flash ? FigTaperOuterWidth(ctx, flash->tableNo) : 0;
  return along >= need ? 1 : 0;
}
