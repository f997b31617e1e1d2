// One placed part line or arc painted straight into the view with a pen of
// its own: a part's pad lines are shape records, which the figure painters
// do not place, and the back side's levels are swapped here.
#include "core/db/figures/figure_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "editor/figure/fig_paint_scope.h"
#include "editor/planes/silk_cut_smd.h"

namespace {

constexpr plat::ColorRef kPalette = 0x1000000;
constexpr plat::ColorRef kHighlightColour = kPalette | 2, kEraseColour = kPalette | 255;
constexpr uint32_t kHighlight = 0x20000000, kInUse = 0x40000000;

}  // namespace

void SilkCut_SMDPaintLine(DDMContext* ctx, const DataPH* page, const QNFigRec* rec, int16_t level, int draw, bool backSide) {
  if (!rec) return;
  DataPH* levels = TLV_Of(ctx);
  // The page's own level wins; the argument counts only without a page. The swap comes before the
  // hidden test and the colour lookup, so both use the level on view.
  int16_t shown = page ? static_cast<int16_t>(dam_Get_key_of_DataPH(page, 1)) : level;
  if (backSide && levels) shown = TLV_GetSwapLevel(levels, shown);
  if (!levels || (TLV_Get_DispSts(levels, shown) & kLevDispHidden)) return;
  FigPaintScope scope;
  if (!scope.Ready()) return;
  void* rows = TLL_Of(ctx);
  const plat::ColorRef rowColour =
      kPalette | (rows ? static_cast<uint32_t>(TLL_Get_ZLinTbl_color(ctx, rows, rec->tableNo, shown)) & 0xFFFF : 0);
  plat::ColorRef colour = rowColour;
  int rop = plat::R2_COPYPEN;
  if (draw) {
    if (rec->status & kHighlight) colour = kHighlightColour;
  } else if (rec->status < kInUse) {
    // Below kInUse means that neither that bit nor the one above it is set. Such a line is merged
    // into the view in its row colour; otherwise the erase colour is painted over it.
    rop = plat::R2_MERGEPEN;
  } else {
    colour = kEraseColour;
  }
  // Only the value 1 gives square ends; any other value, or no line table, gives round ones.
  const bool square = rows && TLL_GetTantenKeijyou(ctx, rows, rec->tableNo) == 1;
  const unsigned style = plat::PS_GEOMETRIC | (square ? plat::PS_ENDCAP_SQUARE | plat::PS_JOIN_BEVEL
                                                      : plat::PS_ENDCAP_ROUND | plat::PS_JOIN_ROUND);
  DisplaySC* sc = scope.Sc();
  plat::Dc* dc = sc->dc;
  const plat::LogBrush desc{plat::BS_SOLID, colour, 0};
  const plat::GdiObject pen =
      DSP_ExtCreatePen(sc, style, rows ? TLL_Get_ZLinWidth(ctx, rows, rec->tableNo) : 0, desc, 0, nullptr);
  const plat::GdiObject brush = plat::CreateBrushIndirect(desc);
  const plat::GdiObject oldPen = dc->SelectObject(pen);
  const plat::GdiObject oldBrush = dc->SelectObject(brush);
  const int oldRop = dc->SetROP2(rop);
  const auto& e = rec->u.ends;
  if (rec->kind == kFigKindLine) {
    DSP_MoveToEx(sc, e.x1, e.y1, nullptr);
    DSP_LineTo(sc, e.x2, e.y2);
  } else if (rec->kind == kFigKindArcCw || rec->kind == kFigKindArcCcw) {
    // The box goes in as left, top, right, bottom with y upwards: centre (0, 0) and radius 10 give
    // -10, 10, 10, -10.
    const int32_t cx = rec->p.centre.x, cy = rec->p.centre.y, r = rec->length;
    // The view draws counterclockwise: a clockwise arc runs from its end.
    if (rec->kind == kFigKindArcCcw)
      DSP_Arc(sc, cx - r, cy + r, cx + r, cy - r, e.x1, e.y1, e.x2, e.y2);
    else
      DSP_Arc(sc, cx - r, cy + r, cx + r, cy - r, e.x2, e.y2, e.x1, e.y1);
  }
  // The old pen and brush go back before the new ones are deleted, since GDI objects must not be
  // deleted while selected.
  dc->SetROP2(oldRop);
  dc->SelectObject(oldBrush);
  dc->SelectObject(oldPen);
  plat::DeleteObject(brush);
  plat::DeleteObject(pen);
}
