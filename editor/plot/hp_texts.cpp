// The text steps of the plot output (see the header).
//
// NOTES ON THE DESIGN
//
// (1) A figure text's pen is cleared once it is drawn, so an output level
//     listed twice draws it once; a shape text keeps its pen, as every part
//     of the shape draws it again.
// (2) Characters without a glyph were reported by the pre-pass; the stroke
//     font leaves them out, and a text left with no strokes is still counted.
// (3) A stroke of a single point (a first point followed by another first
//     point or by nothing) draws nothing: buffered as a chain start it would
//     be joined to the next stroke by a line the glyphs do not have.
#include "editor/plot/hp_texts.h"

#include <algorithm>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/tables/text_line_table.h"
#include "editor/plot/hp_chains.h"
#include "editor/plot/hp_draw.h"
#include "editor/plot/hp_pass.h"
#include "editor/plot/out_run_state.h"

namespace {

std::vector<int16_t> OutputLevels(HpRunState& run, const PlotParam* p) {
  std::vector<int16_t> levels;
  const PlotFile& f = p->files[run.gbFileIndex];
  for (int i = 0; i < kPlotFileLevels && f.levels[i] != 0; ++i) levels.push_back(f.levels[i]);
  return levels;
}

int16_t PageLevel(const PlotParam* p, const GbPart& part, const DataPH* h) {
  const auto level = static_cast<int16_t>(dam_Get_key_of_DataPH(h, 1));
  if (!part.Mirrored()) return level;
  const GbLevelTbl* t = p->levelTbl;
  return t && level >= 0 && level <= t->count ? t->rows[level].swapLevel : level;
}

class TextStep {
 public:
  TextStep(OutHandle file, plat::Hwnd owner, PlotParam* p, PlotCountTbl* counts)
      : file_(file), owner_(owner), p_(p), counts_(counts),
        table_(design_.ctx() ? DDM_Open_TextLineTable(design_.ctx()) : nullptr) {}

  int Page(HpRunState& run, DataPH* h, const GbPart* part) {
    const auto* recs = static_cast<const TextRec*>(DAM_GetPageData(h));
    const int kind = part ? static_cast<int>(kKindShapeText) : static_cast<int>(kKindTexts);
    for (int32_t i = 0, n = FigPageRecordCount(h, sizeof(TextRec)); i < n; ++i) {
      const TextRec& t = recs[i];
      if (t.status & kTextDeleted) continue;
      const int32_t pen = HpPassPenOf(run, kind, h, i);
      if (!HpIsCurrentPen(run, pen)) continue;
      if (!Draw(run, t, pen, part)) return 0;
      if (!part) run.hpPassPens[{kind, dam_GetPageNo(h), i}] = 0;  // see note (1)
    }
    return 1;
  }

 private:
  int Draw(HpRunState& run, const TextRec& t, int32_t pen, const GbPart* part) {
    DDMContext* ctx = design_.ctx();
    const int gap = ctx ? TTL_GetFontGap(ctx, t.textLineNo) : kFntDefaultGap;
    const double scale = ctx ? TTL_GetWidthScale(ctx, t.textLineNo) : 1.0;
    const int32_t s = table_ ? TTL_Get_AptNo(table_, t.textLineNo) : 0;
    HpRunState& r = run;
    if (pen < 1001)
      r.hpHalfX = r.hpHalfY = 0;
    else
      HpSizeSelect(run, p_->sizeTbl, s);
    FntStrokeList* strokes =
        FNT_Text2Line(t.codes, t.width, t.height, scale, std::clamp<int>(t.count, 0, kTextMaxCodes), t.x, t.y,
                      t.flags, gap, part ? part->placement : 0, part ? part->x : 0, part ? part->y : 0);
    const int ok = HpStrokes(run, file_, owner_, p_->cur, strokes);
    MemFree(nullptr, strokes, nullptr);
    if (!ok) return 0;
    HpCountAdd(run, counts_, s, 3);  // see note (2)
    return 1;
  }

  OutHandle file_;
  plat::Hwnd owner_;
  PlotParam* p_;
  PlotCountTbl* counts_;
  GbDesign design_;
  void* table_;
};

}  // namespace

int HpEachLevelPage(HpRunState& run, const PlotParam* p, int kind, const std::function<int(int16_t, DataPH*)>& fn) {
  for (const int16_t level : OutputLevels(run, p))
    for (DataPH* h : GbPagesByKey(kind, 1, level))
      if (!fn(level, h)) return 0;
  return 1;
}

int HpEachPartPage(HpRunState& run, const PlotParam* p, int kind,
                   const std::function<int(const GbPart&, int16_t, DataPH*)>& fn) {
  const std::vector<int16_t> levels = OutputLevels(run, p);
  if (levels.empty()) return 1;
  const std::vector<GbPart> parts = GbLiveParts();
  const GbPagesByOwner pages(kind);
  for (const int16_t level : levels)
    for (const GbPart& part : parts)
      for (DataPH* h : pages.Of(part.shapeKey))
        if (PageLevel(p, part, h) == level && !fn(part, level, h)) return 0;
  return 1;
}

int HpStrokes(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set, const FntStrokeList* strokes) {
  const int32_t n = strokes ? strokes->count : 0;
  if (n <= 1) return 1;
  for (int32_t i = 0; i < n; ++i) {
    const SigPoint& pt = strokes->points[i];
    const bool last = i == n - 1;
    if (pt.kind == kSigPointFirst && (last || strokes->points[i + 1].kind == kSigPointFirst)) continue;  // note (3)
    int more = -1;
    if (last) more = 0;
    else if (pt.kind == kSigPointFirst) more = 1;
    else if (pt.kind == kSigPointLine) more = strokes->points[i + 1].kind == kSigPointFirst ? 0 : 2;
    if (more >= 0 && !HpPolyAdd(run, file, owner, set, pt.x, pt.y, more)) return 0;
  }
  return 1;
}

int HpTextsFig(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* p, PlotCountTbl* counts) {
  TextStep step(file, owner, p, counts);
  return HpEachLevelPage(run, p, kKindTexts, [&](int16_t, DataPH* h) { return step.Page(run, h, nullptr); });
}

int HpTextsPart(HpRunState& run, OutHandle file, plat::Hwnd owner, PlotParam* p, PlotCountTbl* counts) {
  TextStep step(file, owner, p, counts);
  return HpEachPartPage(run, p, kKindShapeText,
                        [&](const GbPart& part, int16_t, DataPH* h) { return step.Page(run, h, &part); });
}
