// The plane steps of the plot output (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The frame of the pass leaves the file of a failed step alone, as a
//     failed write has closed it; a plane that cannot be drawn fails without
//     a write, so its step closes the file itself.
// (2) The inward copy of a plane is freed once the plane is drawn, on every
//     path.
// (3) A board plane's pen is cleared once it is drawn, so an output level
//     listed twice draws it once; a shape plane keeps its pen, as every part
//     of the shape draws it again.
#include "editor/plot/hp_planes.h"

#include <utility>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_hatch.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/plane_line_table.h"
#include "core/void/plane_offset.h"
#include "editor/plot/hp_chains.h"
#include "editor/plot/hp_draw.h"
#include "editor/plot/hp_pass.h"
#include "editor/plot/hp_texts.h"
#include "editor/plot/out_run_state.h"
#include "editor/plot/plane_outline.h"

namespace {

struct StopLines {
  const char* tooWide;
  const char* zeroWidth;
};
constexpr StopLines kSingle{"単体塗込み(レベル[%d]、塗込みライン番号[%d])のライン幅が太すぎる為、出力できません%s",
                            "単体塗込み(レベル[%d]、塗込みライン番号[%d])のライン幅がゼロの為、出力できません%s"};
constexpr StopLines kPart{"部品塗込み(レベル[%d]、塗込みライン番号[%d])のライン幅が太すぎる為、出力できません%s",
                          "部品塗込み(レベル[%d]、塗込みライン番号[%d])のライン幅がゼロの為、出力できません%s"};

bool Live(const DataPH* h) { return !(h->status & kPlanePageDeleted) && FigPageRecordCount(h, sizeof(PzbRec)) > 0; }

int32_t LineNo(const DataPH* h) { return static_cast<const PzbRec*>(DAM_GetPageData(h))[0].head.lineNo; }

int32_t OuterX(const PlotSizeTbl* t, int32_t s) { return t && s >= 0 && s <= t->count ? t->rows[s].outX : 0; }

// The summary's two lines; the file is closed (see note (1)).
int Stop(HpRunState& run, OutHandle file, plat::Hwnd owner, const char* line, int16_t level, int32_t lineNo) {
  const OutRunState& r = run;
  OutSummaryAppend(run, OutFormat(line, static_cast<int>(level), static_cast<int>(lineNo), r.outEol), 1);
  OutSummaryAppend(run, OutFormat("処理中止%s", r.outEol), 1);
  OutCloseFile(run, owner, file, 1);
  return 0;
}

// Owns the heap blocks of one plane (see note (2)).
struct PlaneBlocks {
  DataPH* page;
  DataPH* drawn = nullptr;
  OutlineList* outline = nullptr;
  HatchLineList* hatch = nullptr;
  explicit PlaneBlocks(DataPH* h) : page(h) {}
  PlaneBlocks(const PlaneBlocks&) = delete;
  PlaneBlocks& operator=(const PlaneBlocks&) = delete;
  ~PlaneBlocks() {
    if (drawn && drawn != page) MemFree(nullptr, drawn, nullptr);
    if (outline) MemFree(nullptr, outline, nullptr);
    if (hatch) MemFree(nullptr, hatch, nullptr);
  }
};

}  // namespace

int HpPlaneDraw(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* p, PlotCountTbl* counts, DDMContext* ctx,
                DataPH* h, int16_t level, const GbPart* part) {
  const PlotSet& set = p->cur;
  const StopLines& lines = part ? kPart : kSingle;
  const int32_t lineNo = LineNo(h);
  void* table = ctx ? DDM_Open_PlaneLineTable(ctx) : nullptr;
  const int32_t s = table ? TPL_Get_AptNo(table, lineNo) : 0;
  HpSizeSelect(run, p->sizeTbl, s);
  PlaneBlocks b(h);
  b.drawn = set.fillOutline == 0 && run.gbFigPlaneOffset == 1 ? (ctx ? OFFSET(ctx, owner, h, 1) : nullptr) : h;
  if (!b.drawn)
    return Stop(run, file, owner, OuterX(p->sizeTbl, s) != 0 ? lines.tooWide : lines.zeroWidth, level, lineNo);
  b.outline = PlaneToOutlineLines(nullptr, level, b.drawn);
  if (!b.outline || b.outline->count == 0) return Stop(run, file, owner, lines.tooWide, level, lineNo);

  const auto place = [&](int32_t x, int32_t y) { return part ? part->Place(x, y) : FmtXY{x, y}; };
  for (int32_t k = 0; k < b.outline->count; ++k) {
    const QNFigRec& q = OutlineRecords(b.outline)[k];
    FmtXY a = place(q.u.ends.x1, q.u.ends.y1), e = place(q.u.ends.x2, q.u.ends.y2);
    if (q.kind == kFigKindLine) {
      if (!HpPolyAdd(run, file, owner, set, a.x, a.y, 1) || !HpPolyAdd(run, file, owner, set, e.x, e.y, 0)) return 0;
      continue;
    }
    if (part && part->Mirrored()) std::swap(a, e);
    const FmtXY c = place(q.p.centre.x, q.p.centre.y);
    const HpArc arc{q.status, q.kind, q.tableNo, q.length, c.x, c.y, a.x, a.y, e.x, e.y};
    if (!HpArcElem(run, file, owner, set, arc)) return 0;
  }

  if (set.fillOutline == 0 && (b.hatch = PZB_Hatching(b.drawn)) != nullptr) {
    HpRunState& r = run;
    const int32_t halfX = r.hpHalfX;
    if (!(set.format == 1 && set.hatch == 1)) r.hpHalfX = 0;  // stripes and HPGL fills are thin
    for (int32_t k = 0; k <= b.hatch->last; ++k) {
      const HatchLine& l = b.hatch->line[k];
      const FmtXY a = place(l.x1, l.y1), e = place(l.x2, l.y2);
      if (!HpPolyAdd(run, file, owner, set, a.x, a.y, 1) || !HpPolyAdd(run, file, owner, set, e.x, e.y, 0)) return 0;
    }
    r.hpHalfX = halfX;
  }
  HpCountAdd(run, counts, s, 4);
  return 1;
}

int HpPlanesSingle(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* p, PlotCountTbl* counts) {
  GbDesign design;
  return HpEachLevelPage(run, p, kKindPlanes, [&](int16_t level, DataPH* h) {
    if (!Live(h) || !HpIsCurrentPen(run, HpPassPenOf(run, kKindPlanes, h, 0))) return 1;
    if (!HpPlaneDraw(run, file, owner, p, counts, design.ctx(), h, level, nullptr)) return 0;
    run.hpPassPens[{kKindPlanes, dam_GetPageNo(h), 0}] = 0;  // see note (3)
    return 1;
  });
}

int HpPlanesPart(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* p, PlotCountTbl* counts) {
  GbDesign design;
  return HpEachPartPage(run, p, kKindShapePlane, [&](const GbPart& part, int16_t level, DataPH* h) {
    if (!Live(h) || !HpIsCurrentPen(run, HpPassPenOf(run, kKindShapePlane, h, 0))) return 1;
    return HpPlaneDraw(run, file, owner, p, counts, design.ctx(), h, level, &part);
  });
}
