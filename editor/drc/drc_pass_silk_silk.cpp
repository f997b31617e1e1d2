// The silk-against-silk pass: texts against silk lines and fills, silk lines
// against silk fills, silk lines among themselves (each unordered pair
// once, whatever silk level either lies on) and the silk fills of one level
// of one fill set among themselves (each pair once).
//
// As in the silk-text pass the candidates come from indexes asked in
// ascending order, and the marks and the check area end as the walk over
// every pair leaves them (DrcIndex_SetLiteral(1) is that walk).
#include "editor/drc/drc_pass_silk_silk.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "core/base/progress/progress.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/text_line_rect.h"
#include "core/tables/level_table.h"
#include "editor/drc/drc_check_pads.h"
#include "editor/drc/drc_conv_lines.h"
#include "editor/drc/drc_conv_run.h"
#include "editor/drc/drc_index.h"
#include "editor/drc/drc_log.h"
#include "editor/drc/drc_pass_silk_text.h"
#include "editor/drc/drc_recorders.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_silk_levels.h"
#include "editor/drc/drc_state.h"

namespace {

enum : int16_t {
  kKindSilkLine = kDrcElemSilkLine,
  kKindSilkFill = kDrcElemSilkFill,
  kKindTextLine = kDrcElemSilkTextLine,
};
enum : int16_t { kLogText = 21, kLogResist = 22 };

DrcShapeTables& T() { return DrcRun_State().shapes; }
DrcCheckArea& Area() { return DrcRun_State().area; }

int32_t Clearance(DDMContext* ctx, int32_t a, int32_t b) {
  return DrcSilk_Clearance(ctx, DrcConv_Run().currentLevel, a, b);
}

bool Cancelled(ProgressPort* window) { return PROGRESS_Send(window, WM_DOING_ISCANCEL, 0, 0) != 0; }

void GrowArea(int64_t m) {
  auto clamp = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  DrcCheckArea& a = Area();
  a = {clamp(a.minX - m), clamp(a.minY - m), clamp(a.maxX + m), clamp(a.maxY + m)};
}

bool OnSilk(int32_t level) { return DrcSilk_IsSilk(level); }

// Step 4: every silk piece of the layer's fill sets marks the line items
// its grown box meets; the marked silk lines are measured against it.
void LinesAgainstFills(DDMContext* ctx, DrcSilkScope& s, ProgressPort* window, int32_t rule) {
  const int32_t c = Clearance(ctx, 51, 33);
  if (c < 0) return;
  DrcScheme_ProgressText(window);
  const int32_t m = c + T().maxLineWidth;
  DrcSilkMarker& marker = s->LineItems();
  for (DrcSilkPieces& pieces : s->LayerPieces()) {
    DrcFillSet& set = *pieces.Set();
    if (set.Last() < 0) continue;
    const int32_t n = set.Last() + 1;
    for (int32_t k = 0; k < n; ++k) {
      DrcFillPiece& piece = set.pieces[static_cast<size_t>(k)];
      if (!OnSilk(piece.level)) continue;
      DrcScheme_ProgressStep(window, k, n);
      pieces.SetArea(k, m);
      if (marker.Mark(m) == 0) continue;
      for (int32_t i : marker.Marked()) {
        DRCLA& a = T().lineItems[i];
        if (!OnSilk(a.level)) continue;
        DrcPairRec p = DrcSilk_Pair(a.level, c, rule, 41);
        DrcSilk_SetLineSide(&p, 0, &a, kKindSilkLine, false);
        DrcSilk_SetFillSide(&p, 1, &piece, kKindSilkFill, false);
        DrcPlain_LineFill(&a, &piece, &p);
      }
    }
  }
}

// Step 5: each silk line against the later silk lines its grown box meets.
void LinesAgainstLines(DDMContext* ctx, ProgressPort* window, int32_t rule) {
  const int32_t c = Clearance(ctx, 33, 33);
  if (c < 0) return;
  DrcScheme_ProgressText(window);
  const int32_t m = c + T().maxLineWidth;
  DrcTable<DRCLA>& items = T().lineItems;
  DrcIndex index;
  DrcIndex_BuildLines(&index, items.data(), items.count, 0);
  std::vector<int32_t> candidates;
  for (int32_t i = 0; i + 1 < items.count; ++i) {
    DRCLA& a = items[i];
    if (!OnSilk(a.level)) continue;
    DrcScheme_ProgressStep(window, i, items.count);
    DrcArea_SetLine(m, &a);
    const DrcCheckArea& area = Area();
    // DrcArea_HitLine admits ends moved by half the margin.
    const int64_t h = std::abs(m / 2);
    index.Query({static_cast<int32_t>(std::max<int64_t>(INT32_MIN, area.minX - h)),
                 static_cast<int32_t>(std::max<int64_t>(INT32_MIN, area.minY - h)),
                 static_cast<int32_t>(std::min<int64_t>(INT32_MAX, area.maxX + h)),
                 static_cast<int32_t>(std::min<int64_t>(INT32_MAX, area.maxY + h))},
                &candidates);
    for (int32_t j : candidates) {
      if (j <= i) continue;
      DRCLA& b = items[j];
      if (!OnSilk(b.level)) continue;
      const int hit = (b.flags & kDrclaFlagArc) != 0 ? DrcArea_HitFlash(b) : DrcArea_HitLine(b, m);
      if (hit == 0) continue;
      DrcPairRec p = DrcSilk_Pair(b.level, c, rule, 49);
      DrcSilk_SetLineSide(&p, 0, &a, kKindSilkLine, false);
      DrcSilk_SetLineSide(&p, 1, &b, kKindSilkLine, false);
      DrcPlain_LineLine(&a, &b, &p);
    }
  }
}

// Step 6: within each fill set, each silk piece against the later pieces of
// its own level that are not apart from its grown box.
void FillsAgainstFills(DrcSilkScope& s, ProgressPort* window, int32_t rule, int32_t c) {
  DrcScheme_ProgressText(window);
  const int32_t m = c + T().maxLineWidth;
  for (DrcSilkPieces& pieces : s->LayerPieces()) {
    DrcFillSet& set = *pieces.Set();
    if (set.Last() < 0) continue;
    for (int32_t i = 0; i < set.Last(); ++i) {
      DrcFillPiece& a = set.pieces[static_cast<size_t>(i)];
      if (!OnSilk(a.level)) continue;
      DrcScheme_ProgressStep(window, i, set.Last() + 1);
      pieces.SetArea(i, m);
      for (int32_t j : pieces.NotApart()) {
        DrcFillPiece& b = set.pieces[static_cast<size_t>(j)];
        if (j <= i || b.level != a.level) continue;
        DrcPairRec p = DrcSilk_Pair(a.level, c, rule, kDrcSilkFillFillCheck);
        DrcSilk_SetFillSide(&p, 0, &a, kKindSilkFill, false);
        DrcSilk_SetFillSide(&p, 1, &b, kKindSilkFill, false);
        DrcPlain_FillFill(&a, &b, &p);
      }
    }
  }
}

}  // namespace

int DrcChk_TextSilkLine(DDMContext* ctx, int32_t rule, ProgressPort*) {
  const int32_t c = Clearance(ctx, 33, 65);
  if (c < 0) return 0;
  DrcSilkScope s;
  const int32_t m = T().maxLineWidth / 2 + c + DrcSilk_MaxTextWidth() / 2;
  GrowArea(m);
  DrcSilkMarker& marker = s->LineItems();
  if (marker.Mark(m) == 0) return 0;
  DrcTable<DRCLA>& strokes = T().textStrokes;
  for (int32_t i : marker.Marked()) {
    DRCLA& a = T().lineItems[i];
    if (!OnSilk(a.level) || a.part != 0) continue;
    for (int32_t j = 0; j < strokes.count; ++j) {
      DRCLA& b = strokes[j];
      DrcPairRec p = DrcSilk_Pair(b.level, c, rule, 45);
      DrcSilk_SetLineSide(&p, 0, &a, kKindSilkLine, false);
      DrcSilk_SetLineSide(&p, 1, &b, kKindTextLine, false);
      DrcPlain_LineLine(&a, &b, &p);
    }
  }
  return 0;
}

int DrcChk_TextSilkFill(DDMContext* ctx, int32_t rule, ProgressPort*) {
  const int32_t c = Clearance(ctx, 51, 65);
  if (c < 0) return 0;
  DrcSilkScope s;
  const int32_t m = T().maxLineWidth / 2 + c + DrcSilk_MaxTextWidth() / 2;
  GrowArea(2 * int64_t{m});
  DrcTable<DRCLA>& strokes = T().textStrokes;
  for (DrcSilkPieces& pieces : s->LayerPieces()) {
    DrcFillSet& set = *pieces.Set();
    if (set.Last() < 0) continue;
    for (int32_t k : pieces.NotApart()) {
      DrcFillPiece& piece = set.pieces[static_cast<size_t>(k)];
      if (!OnSilk(piece.level)) continue;
      for (int32_t j = 0; j < strokes.count; ++j) {
        DRCLA& a = strokes[j];
        DrcPairRec p = DrcSilk_Pair(a.level, c, rule, 46);
        DrcSilk_SetLineSide(&p, 0, &a, kKindTextLine, false);
        DrcSilk_SetFillSide(&p, 1, &piece, kKindSilkFill, false);
        DrcPlain_LineFill(&a, &piece, &p);
      }
    }
  }
  return 0;
}

int DrcPass_SilkSilk(DDMContext* ctx, ProgressPort* window, int, int16_t layer, int16_t, const char* reportPath) {
  DrcSilkScope scope;
  DrcLog_ConnectCheck(kLogText, kLogResist, DrcSilk_FirstSilk(), DrcSilk_FirstResist(), 0, 0, reportPath);
  DrcScheme_ProgressText(window);
  // Without a silk level on the layer there is no silk object to compare
  // and no level to expand the texts at.
  const int16_t S = DrcSilk_TextLevel(ctx, layer);
  if (S == 0) return 1;
  const int32_t R = TLV_Get_DrcRule(TLV_Of(ctx), S);
  int32_t& widest = DrcSilk_MaxTextWidth();
  widest = 0;
  const std::vector<DrcSilkText> texts = DrcSilk_LayerTexts(ctx, layer);
  for (const DrcSilkText& t : texts) widest = std::max(widest, Get_TextLine_Size(ctx, t.Rec()->textLineNo));

  DrcTable<DRCLA>& strokes = T().textStrokes;
  strokes.Clear();
  int32_t bar = -1;
  const auto count = static_cast<int32_t>(texts.size());
  for (int32_t i = 0; i < count; ++i) {
    DrcSilk_TextProgress(window, i, count, &bar);
    const TextRec& text = *texts[static_cast<size_t>(i)].Rec();
    strokes.Clear();
    DrcText_ToLines(ctx, S, text, &strokes);
    if (strokes.count == 0) continue;
    DrcArea_SetText(text);
    DrcChk_TextSilkLine(ctx, R, window);
    if (Cancelled(window)) return 0;
    DrcArea_SetText(text);
    DrcChk_TextSilkFill(ctx, R, window);
    if (Cancelled(window)) return 0;
  }

  LinesAgainstFills(ctx, scope, window, R);
  LinesAgainstLines(ctx, window, R);
  const int32_t c = Clearance(ctx, 51, 51);
  if (c < 0) return 1;
  FillsAgainstFills(scope, window, R, c);
  return 1;
}
