// The obstacles of the ordinary passes, each against the silk records of a
// SilkSet.
#include "editor/planes/silk_cut_passes.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

#include "core/base/geometry/rotation.h"
#include "core/base/heap/heap.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/text_line_rect.h"
#include "core/db/store/page_lists.h"
#include "core/nets/net_group_query.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_status.h"
#include "core/select/select_obj.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_paint.h"
#include "editor/parts/text_draw.h"
#include "editor/planes/silk_cut_geometry.h"
#include "editor/planes/silk_cut_silk_set.h"

namespace {

constexpr uint32_t kObstacleMark = 2;
constexpr uint32_t kSigViaMark = 4;
using silk_cut::Grow;
using silk_cut::SilkSet;

// Without a level table no level counts as shown, so the text pass then finds no page and cuts
// nothing.
bool LevelShown(DataPH* levels, int16_t level) {
  return levels && !(TLV_Get_DispSts(levels, level) & kLevDispHidden);
}

// One pad against the silk; the number of records cut.
int32_t CutAtPad(SilkSet& silk, FmtXY at, const SilkPad& pad, int32_t c) {
  // Half the pad plus the clearance goes on each side of the centre, halves rounded down: a pad
  // 1001 wide at x 10000 with clearance 200 gives 9300 to 10700.
  const MinMaxRect rect{at.x - (pad.w / 2 + c), at.y - (pad.h / 2 + c), at.x + (pad.w / 2 + c),
                        at.y + (pad.h / 2 + c)};
  if (pad.shape == 1) {
    // Grown once, by the width of the first record examined for the pad.
    const int32_t first = silk.FirstWidth();
    // FirstWidth gives -1 when no record qualifies, and then there is nothing to cut; a width of 0
    // is valid and goes on.
    if (first < 0) return 0;
    // The records are all cut against this one area, whatever their own widths: a first width of
    // 120 adds 60 on each side.
    const MinMaxRect area = Grow(rect, first / 2);
    return silk.ForArea(area, [&](SilkCutTarget& t) { return SilkCut_RectCut(t, area) == 1; });
  }
  // The square takes the pad's longer side, so an oblong pad lies inside it. Silk width is left
  // out because the boxes in the set are already grown by it.
  const int32_t half = std::max(pad.w, pad.h) / 2 + c;
  const MinMaxRect reach{at.x - half, at.y - half, at.x + half, at.y + half};
  return silk.ForArea(reach, [&](SilkCutTarget& t) {
    const int32_t lw = SilkCut_LineWidth(silk.Ctx(), t.shape);
    return SilkCut_CircleCut(t, at, c + pad.w / 2 + lw / 2, rect, lw) == 1;
  });
}

// The pad level of a figure VIA or pin: mirrored ones below via 1024 show
// their pad on the swap level.
int16_t PadLevel(DDMContext* ctx, const QNFigRec& r, int16_t level) {
  if ((r.status & kFigMirrored) && r.tableNo < 1024) return TLV_GetSwapLevel(TLV_Of(ctx), level);
  return level;
}

// The text's frame: the word that maps design points into it, and its
// inverse (the text's own word).
PlaceFlags IntoTextFrame(uint32_t w) {
  // A word with bit 0 set serves as its own inverse, since a mirror combined with a turn undoes
  // itself when applied twice. Otherwise the turn is reversed in thousandths of a degree and the
  // low byte is kept: 90000 becomes 270000.
  if (w & 1) return w;
  return (static_cast<uint32_t>(360000 - PlaceRotation(w)) << 8) + (w & 0xFF);
}

// Instead of cutting against a turned box, the silk record is carried into the text's frame, where
// the text is an upright rectangle. The target keeps the text's own word, which is the way back to
// design coordinates. The caller counts only a result of 1 as a cut.
int CutUnderText(DDMContext* ctx, const TextRec& text, int32_t c, SilkCutTarget& t) {
  const PlaceFlags into = IntoTextFrame(text.flags);
  auto map = [&](int32_t& x, int32_t& y) {
    const FmtXY p = MrrAndRotAtGenten(x, y, into);
    x = p.x, y = p.y;
  };
  FmtXY a{text.corner[1].x, text.corner[1].y}, b{text.corner[2].x, text.corner[2].y};
  map(a.x, a.y), map(b.x, b.y);
  const int32_t g = c + SilkCut_LineWidth(ctx, t.shape) / 2 + Get_TextLine_Size(ctx, text.textLineNo) / 2;
  const MinMaxRect area{std::min(a.x, b.x) - g, std::min(a.y, b.y) - g, std::max(a.x, b.x) + g,
                        std::max(a.y, b.y) + g};
  t.frame = 1;
  t.word = text.flags;
  auto& e = t.shape.u.ends;
  map(e.x1, e.y1), map(e.x2, e.y2);
  if (t.shape.kind != kFigKindLine) {
    map(t.shape.p.centre.x, t.shape.p.centre.y);
    // Into counterclockwise form in the frame, whichever way the frame turns.
    const bool cw = (t.shape.kind == kFigKindArcCw) != SilkCut_FrameReflects(into);
    if (cw) std::swap(e.x1, e.x2), std::swap(e.y1, e.y2);
    t.shape.kind = kFigKindArcCcw;
  }
  return SilkCut_RectCut(t, area);
}

}  // namespace

// Returns 0 when there is no via table or both slots are 0, and the pad passes then cut nothing.
int16_t SilkCut_ViaLayerLevel(DDMContext* ctx) {
  void* vias = TVT_Of(ctx);
  if (!vias) return 0;
  const int16_t level = TVT_Get_QNVia_DspLevel(vias, 0);
  return level != 0 ? level : TVT_Get_QNVia_DspLevel(vias, 1);
}

int32_t SilkCut_LineWidth(DDMContext* ctx, const QNFigRec& rec) { return PDL_GetLineWidth(ctx, &rec); }

// Goes from the via row to its aperture number on the level and from there to the aperture's size
// and shape. The result is written only after the last check, so on false the caller's pad is
// unchanged.
bool SilkCut_ViaPadSize(DDMContext* ctx, int16_t level, int32_t viaNo, SilkPad* out) {
  void* vias = TVT_Of(ctx);
  DataPH* sizes = TSZ_Of(ctx);
  const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
  if (!row || !sizes) return false;
  const int32_t apt = TVT_Get_AptNo_Level(TVT_Get_TvtViaLayerTbl(vias), row, level);
  const TszTblRec* a = apt >= 1 ? TSZ_Get_TszTblRec(sizes, apt) : nullptr;
  if (!a) return false;
  const FmtXY size = TSZ_Get_OutWidthXY(a);
  // Only a pad with both sides zero is refused; a width of 300 with height 0 goes on and becomes
  // 300 by 300.
  if (size.x == 0 && size.y == 0) return false;
  out->w = size.x;
  out->h = size.y < 1 ? size.x : size.y;  // as the pad is drawn: no height is the width
  out->shape = TSZ_Get_ShpCode(a);
  return true;
}

int32_t SilkCut_ViaPins(DDMContext* ctx, int mode, int kind, int32_t clearance) {
  const int16_t level = SilkCut_ViaLayerLevel(ctx);
  if (level == 0) return 0;
  SilkSet silk(ctx, mode);
  if (silk.Empty()) return 0;
  int32_t cut = 0;
  // Page serials and counts are noted before any cut. Serials stay usable when pieces move pages,
  // which page pointers would not.
  std::vector<std::pair<int16_t, int32_t>> pages;
  for (DataPH* p = dam_PrevPage(nullptr, kind, 0, 0); p; p = dam_PrevPage(p, kind, 0, 0))
    pages.push_back({dam_GetPageNo(p), dam_Get_cnt_of_DataPH(p)});
  for (const auto& [serial, count] : pages) {
    DataPH* page = dam_GetDataInPage(kind, serial);
    for (int32_t i = 0; page && i < count; ++i) {
      // A copy, because the record is still needed while the cut may move the page it came from.
      const QNFigRec ob = static_cast<const QNFigRec*>(DAM_GetPageData(page))[i];
      if ((ob.status & kFigDeleted) || (mode == 1 && !(ob.status & kObstacleMark))) continue;
      SilkPad pad;
      if (!SilkCut_ViaPadSize(ctx, PadLevel(ctx, ob, level), ob.tableNo, &pad)) continue;
      const int32_t n = CutAtPad(silk, {ob.p.pos.x, ob.p.pos.y}, pad, clearance);
      page = dam_GetDataInPage(kind, serial);  // the pieces may have moved pages
      // The obstacle is painted from its address in the page just fetched again, not from the
      // copy, and only when it cut something.
      if (n > 0 && page) PdvPaintVia(page, static_cast<const QNFigRec*>(DAM_GetPageData(page)) + i, 1);
      cut += n;
    }
  }
  return cut;
}

namespace {

// The silk against one signal via; the number of records cut.
int32_t CutAtSigVia(SilkSet& silk, int16_t level, const QNFigRec& v, int32_t clearance) {
  SilkPad pad;
  if (!SilkCut_ViaPadSize(silk.Ctx(), level, v.tableNo, &pad)) return 0;
  const int32_t k = CutAtPad(silk, {v.p.pos.x, v.p.pos.y}, pad, clearance);
  // A signal via comes from a list and not from a figure page, so it is painted from the record
  // itself with no page.
  if (k > 0) PdvPaintVia(nullptr, &v, 1);
  return k;
}

}  // namespace

int32_t SilkCut_SigVias(DDMContext* ctx, int mode, int32_t clearance) {
  const int16_t level = SilkCut_ViaLayerLevel(ctx);
  if (level == 0 || !ctx) return 0;
  SilkSet silk(ctx, mode);
  if (silk.Empty()) return 0;
  // Each step depends on the one before: the condition selects the net groups, and these give the
  // via list. If one fails, the later ones stay null and the loop runs zero times. The condition
  // can go as soon as the groups are fetched.
  SelCondition* any = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  SelectObj* nets = any ? DDM_GetNetGroups(ctx, any) : nullptr;
  if (any) DDM_DelSelCondition(ctx, any);
  DDMLHead* vias = nets ? DDM_SigToDDMV2(ctx, nets) : nullptr;
  int32_t cut = 0;
  for (int32_t i = 0, n = vias ? DDM_GetDDMLDataNum(vias) : 0; i < n; ++i) {
    const QNFigRec v = DDML_Records(vias)[i].fig;
    if ((v.status & kSigStsDeleted) || (mode == 1 && !(v.status & kSigViaMark))) continue;
    cut += CutAtSigVia(silk, level, v, clearance);
  }
  // The list is read up to the last round of the loop, so both results are released only here,
  // each by its own call.
  if (vias) MemFree(nullptr, vias, nullptr);
  if (nets) DDM_SelectObjFree(ctx, nets);
  return cut;
}

// Neither the deleted status nor the mark of a via is tested here, so the caller must pass only
// vias that are to cut. The silk itself is still limited to marked records.
int32_t SilkCut_SigViaList(DDMContext* ctx, const std::vector<QNFigRec>& vias, int32_t clearance) {
  const int16_t level = SilkCut_ViaLayerLevel(ctx);
  if (level == 0 || !ctx) return 0;
  SilkSet silk(ctx, 1);
  if (silk.Empty()) return 0;
  int32_t cut = 0;
  for (const QNFigRec& v : vias) cut += CutAtSigVia(silk, level, v, clearance);
  return cut;
}

int32_t SilkCut_Texts(DDMContext* ctx, int mode, int32_t clearance) {
  SilkSet silk(ctx, mode);
  if (silk.Empty()) return 0;
  DataPH* levels = TLV_Of(ctx);
  int32_t cut = 0;
  std::vector<std::pair<int16_t, int32_t>> pages;
  for (DataPH* p = dam_PrevPage(nullptr, kKindTexts, 0, 0); p; p = dam_PrevPage(p, kKindTexts, 0, 0))
    if (LevelShown(levels, static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1))))
      pages.push_back({dam_GetPageNo(p), dam_Get_cnt_of_DataPH(p)});
  for (const auto& [serial, count] : pages) {
    DataPH* page = dam_GetDataInPage(kKindTexts, serial);
    for (int32_t i = 0; page && i < count; ++i) {
      const TextRec text = static_cast<const TextRec*>(DAM_GetPageData(page))[i];
      if ((text.status & kFigDeleted) || (mode == 1 && !(text.status & kObstacleMark))) continue;
      MinMaxRect box{text.corner[0].x, text.corner[0].y, text.corner[0].x, text.corner[0].y};
      for (const TextCorner& k : text.corner)
        box = {std::min(box.minx, k.x), std::min(box.miny, k.y), std::max(box.maxx, k.x), std::max(box.maxy, k.y)};
      const int32_t reach = (clearance + Get_TextLine_Size(ctx, text.textLineNo) / 2) * 3 / 2 + 4;
      const int32_t n = silk.ForArea(Grow(box, reach), [&](SilkCutTarget& t) { return CutUnderText(ctx, text, clearance, t) == 1; });
      page = dam_GetDataInPage(kKindTexts, serial);  // the pieces may have moved pages
      if (n > 0 && page) PdtDraw(page, static_cast<const TextRec*>(DAM_GetPageData(page)) + i, 1);
      cut += n;
    }
  }
  return cut;
}
