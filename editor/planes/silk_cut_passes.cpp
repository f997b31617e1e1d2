// The silk records live in SilkSet: the shown silk pages in walk order and,
// unless the literal walk is asked for, a grid of the records' boxes.
// Records are kept as {page serial, index}: every piece is an insertion,
// which may append pages.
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

namespace {

constexpr uint32_t kSilkMark = 2;
constexpr uint32_t kObstacleMark = 2;
constexpr uint32_t kSigViaMark = 4;
constexpr uint32_t kSilkDataType = 5;
constexpr int32_t kCell = 400000;       // grid cell side (4 mm)
constexpr int64_t kMaxCellsPerRecord = 4096;

bool g_literal = false;

bool SilkKind(int16_t k) { return k == kFigKindLine || k == kFigKindArcCw || k == kFigKindArcCcw; }
bool Meets(const MinMaxRect& a, const MinMaxRect& b) {
  return a.minx <= b.maxx && b.minx <= a.maxx && a.miny <= b.maxy && b.miny <= a.maxy;
}
MinMaxRect Grow(MinMaxRect r, int32_t g) { return {r.minx - g, r.miny - g, r.maxx + g, r.maxy + g}; }

bool LevelShown(DataPH* levels, int16_t level) {
  return levels && !(TLV_Get_DispSts(levels, level) & kLevDispHidden);
}

MinMaxRect RecordBox(const QNFigRec& r) {
  FmtXY lo, hi;
  if (r.kind == kFigKindLine) PDL_Lin_MinMaxPointGet(&r, &lo, &hi);
  else PDL_Arc_MinMaxPointGet(&r, &lo, &hi);
  // The width, not half of it: a text frame's rotation widens the reach.
  return Grow({lo.x, lo.y, hi.x, hi.y}, SilkCut_LineWidth(r) + 2);
}

// The shown silk pages and their records for one pass.
class SilkSet {
 public:
  explicit SilkSet(int mode) : mode_(mode) { Sync(); }
  bool Empty() const { return pages_.empty(); }

  bool Qualifies(const QNFigRec& r) const {
    return !(r.status & kFigDeleted) && SilkKind(r.kind) && (mode_ == 0 || (r.status & kSilkMark));
  }

  // The width of the first record of the mode in walk order, -1 when none.
  int32_t FirstWidth() {
    for (const Page& p : pages_) {
      const DataPH* page = dam_GetDataInPage(kKindFigLines, p.serial);
      const auto* recs = page ? static_cast<const QNFigRec*>(DAM_GetPageData(page)) : nullptr;
      for (int32_t i = 0, n = page ? dam_Get_cnt_of_DataPH(page) : 0; i < n; ++i)
        if (Qualifies(recs[i])) return SilkCut_LineWidth(recs[i]);
    }
    return -1;
  }

  // fn(target) for every record of the mode that the area may reach, in walk
  // order, as the records stood on entry. fn answers whether it cut.
  template <typename Fn>
  int32_t ForArea(const MinMaxRect& reach, Fn fn) {
    int32_t cut = 0;
    auto visit = [&](int16_t serial, int32_t index) {
      DataPH* page = dam_GetDataInPage(kKindFigLines, serial);
      if (!page || index >= dam_Get_cnt_of_DataPH(page)) return;
      const QNFigRec& r = static_cast<const QNFigRec*>(DAM_GetPageData(page))[index];
      if (!Qualifies(r)) return;
      SilkCutTarget t = SilkCut_Target(page, index);
      if (fn(t)) {
        ++cut;
        Sync();
      }
    };
    if (g_literal) {
      std::vector<std::pair<int16_t, int32_t>> counts;
      for (const Page& p : pages_) counts.push_back({p.serial, p.count});
      for (const auto& [serial, count] : counts)
        for (int32_t i = 0; i < count; ++i) visit(serial, i);
      return cut;
    }
    const uint32_t epoch = born_;
    std::vector<uint32_t> ids;
    ForCells(reach, [&](std::vector<uint32_t>& cell) { ids.insert(ids.end(), cell.begin(), cell.end()); });
    ids.insert(ids.end(), wide_.begin(), wide_.end());
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    std::vector<const Entry*> hits;
    for (uint32_t id : ids)
      if (entries_[id].born < epoch && Meets(entries_[id].box, reach)) hits.push_back(&entries_[id]);
    std::sort(hits.begin(), hits.end(), [&](const Entry* a, const Entry* b) {
      const int oa = ordinalOf_[uint16_t(a->serial)], ob = ordinalOf_[uint16_t(b->serial)];
      return oa != ob ? oa < ob : a->index < b->index;
    });
    std::vector<std::pair<int16_t, int32_t>> order;
    for (const Entry* e : hits) order.push_back({e->serial, e->index});
    for (const auto& [serial, index] : order) visit(serial, index);
    return cut;
  }

 private:
  struct Page {
    int16_t serial;
    int32_t count;  // records taken in so far
    int ordinal;    // position among the figure-line pages
  };
  struct Entry {
    int16_t serial;
    int32_t index;
    uint32_t born;
    MinMaxRect box;
  };

  template <typename Fn>
  void ForCells(const MinMaxRect& r, Fn fn) {
    const int64_t x0 = Cell(r.minx), x1 = Cell(r.maxx), y0 = Cell(r.miny), y1 = Cell(r.maxy);
    for (int64_t x = x0; x <= x1; ++x)
      for (int64_t y = y0; y <= y1; ++y)
        if (auto it = grid_.find(Key(x, y)); it != grid_.end()) fn(it->second);
  }
  static int64_t Cell(int32_t v) { return v >= 0 ? v / kCell : (int64_t{v} - kCell + 1) / kCell; }
  static uint64_t Key(int64_t x, int64_t y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }

  // Takes in the pages and records added since the last call.
  void Sync() {
    DataPH* levels = TLV_Get_TlvClass();
    int ordinal = 0;
    bool reordered = false;
    for (DataPH* p = dam_PrevPage(nullptr, kKindFigLines, 0, 0); p; p = dam_PrevPage(p, kKindFigLines, 0, 0)) {
      const int o = ordinal++;
      const int16_t serial = dam_GetPageNo(p);
      auto it = slotOf_.find(serial);
      if (it == slotOf_.end()) {
        const auto level = static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1));
        if (!levels || TLV_GetLevCode_DatType(levels, level) != kSilkDataType || !LevelShown(levels, level)) continue;
        it = slotOf_.emplace(serial, static_cast<int>(pages_.size())).first;
        pages_.push_back({serial, 0, o});
      }
      Page& page = pages_[it->second];
      page.ordinal = o;
      if (ordinalOf_[uint16_t(serial)] != o) ordinalOf_[uint16_t(serial)] = o, reordered = true;
      const int32_t n = dam_Get_cnt_of_DataPH(p);
      const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(p));
      for (int32_t i = page.count; i < n && !g_literal; ++i) Add(serial, i, recs[i]);
      page.count = n;
    }
    if (!reordered) return;
    std::sort(pages_.begin(), pages_.end(), [](const Page& a, const Page& b) { return a.ordinal < b.ordinal; });
    for (size_t i = 0; i < pages_.size(); ++i) slotOf_[pages_[i].serial] = static_cast<int>(i);
  }

  void Add(int16_t serial, int32_t index, const QNFigRec& r) {
    const uint32_t id = static_cast<uint32_t>(entries_.size());
    const MinMaxRect box = SilkKind(r.kind) ? RecordBox(r) : MinMaxRect{};
    entries_.push_back({serial, index, born_++, box});
    if (!SilkKind(r.kind)) return;
    const int64_t cells = (Cell(box.maxx) - Cell(box.minx) + 1) * (Cell(box.maxy) - Cell(box.miny) + 1);
    if (cells > kMaxCellsPerRecord) {
      wide_.push_back(id);
      return;
    }
    for (int64_t x = Cell(box.minx); x <= Cell(box.maxx); ++x)
      for (int64_t y = Cell(box.miny); y <= Cell(box.maxy); ++y) grid_[Key(x, y)].push_back(id);
  }

  int mode_;
  uint32_t born_ = 0;
  std::vector<Page> pages_;
  std::unordered_map<int16_t, int> slotOf_;
  std::vector<Entry> entries_;
  std::vector<int> ordinalOf_ = std::vector<int>(65536, -1);  // by page serial
  std::vector<uint32_t> wide_;
  std::unordered_map<uint64_t, std::vector<uint32_t>> grid_;
};

// One pad against the silk; the number of records cut.
int32_t CutAtPad(SilkSet& silk, FmtXY at, const SilkPad& pad, int32_t c) {
  const MinMaxRect rect{at.x - (pad.w / 2 + c), at.y - (pad.h / 2 + c), at.x + (pad.w / 2 + c),
                        at.y + (pad.h / 2 + c)};
  if (pad.shape == 1) {
    // Grown once, by the width of the first record examined for the pad.
    const int32_t first = silk.FirstWidth();
    if (first < 0) return 0;
    const MinMaxRect area = Grow(rect, first / 2);
    return silk.ForArea(area, [&](SilkCutTarget& t) { return SilkCut_RectCut(t, area) == 1; });
  }
  const int32_t half = std::max(pad.w, pad.h) / 2 + c;
  const MinMaxRect reach{at.x - half, at.y - half, at.x + half, at.y + half};
  return silk.ForArea(reach, [&](SilkCutTarget& t) {
    const int32_t lw = SilkCut_LineWidth(t.shape);
    return SilkCut_CircleCut(t, at, c + pad.w / 2 + lw / 2, rect, lw) == 1;
  });
}

// The pad level of a figure VIA or pin: mirrored ones below via 1024 show
// their pad on the swap level.
int16_t PadLevel(const QNFigRec& r, int16_t level) {
  if ((r.status & kFigMirrored) && r.tableNo < 1024) return TLV_GetSwapLevel(TLV_Get_TlvClass(), level);
  return level;
}

// The text's frame: the word that maps design points into it, and its
// inverse (the text's own word).
PlaceFlags IntoTextFrame(uint32_t w) {
  if (w & 1) return w;
  return (static_cast<uint32_t>(360000 - PlaceRotation(w)) << 8) + (w & 0xFF);
}

int CutUnderText(const TextRec& text, int32_t c, SilkCutTarget& t) {
  const PlaceFlags into = IntoTextFrame(text.flags);
  auto map = [&](int32_t& x, int32_t& y) {
    const FmtXY p = MrrAndRotAtGenten(x, y, into);
    x = p.x, y = p.y;
  };
  FmtXY a{text.corner[1].x, text.corner[1].y}, b{text.corner[2].x, text.corner[2].y};
  map(a.x, a.y), map(b.x, b.y);
  const int32_t g = c + SilkCut_LineWidth(t.shape) / 2 + Get_TextLine_Size(text.textLineNo) / 2;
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

void SilkCut_SetLiteralWalk(bool on) { g_literal = on; }

int16_t SilkCut_ViaLayerLevel() {
  void* vias = TVT_Get_TvtClass();
  if (!vias) return 0;
  const int16_t level = TVT_Get_QNVia_DspLevel(vias, 0);
  return level != 0 ? level : TVT_Get_QNVia_DspLevel(vias, 1);
}

int32_t SilkCut_LineWidth(const QNFigRec& rec) { return PDL_GetLineWidth(&rec); }

bool SilkCut_ViaPadSize(int16_t level, int32_t viaNo, SilkPad* out) {
  void* vias = TVT_Get_TvtClass();
  DataPH* sizes = TSZ_Get_TszClass();
  const QNViaTblRec* row = vias ? TVT_Get_QNViaTblRec(vias, viaNo) : nullptr;
  if (!row || !sizes) return false;
  const int32_t apt = TVT_Get_AptNo_Level(TVT_Get_TvtViaLayerTbl(vias), row, level);
  const TszTblRec* a = apt >= 1 ? TSZ_Get_TszTblRec(sizes, apt) : nullptr;
  if (!a) return false;
  const FmtXY size = TSZ_Get_OutWidthXY(a);
  if (size.x == 0 && size.y == 0) return false;
  out->w = size.x;
  out->h = size.y < 1 ? size.x : size.y;  // as the pad is drawn: no height is the width
  out->shape = TSZ_Get_ShpCode(a);
  return true;
}

int32_t SilkCut_ViaPins(int mode, int kind, int32_t clearance) {
  const int16_t level = SilkCut_ViaLayerLevel();
  if (level == 0) return 0;
  SilkSet silk(mode);
  if (silk.Empty()) return 0;
  int32_t cut = 0;
  std::vector<std::pair<int16_t, int32_t>> pages;
  for (DataPH* p = dam_PrevPage(nullptr, kind, 0, 0); p; p = dam_PrevPage(p, kind, 0, 0))
    pages.push_back({dam_GetPageNo(p), dam_Get_cnt_of_DataPH(p)});
  for (const auto& [serial, count] : pages)
    for (int32_t i = 0; i < count; ++i) {
      DataPH* page = dam_GetDataInPage(kind, serial);
      if (!page) break;
      const QNFigRec ob = static_cast<const QNFigRec*>(DAM_GetPageData(page))[i];
      if ((ob.status & kFigDeleted) || (mode == 1 && !(ob.status & kObstacleMark))) continue;
      SilkPad pad;
      if (!SilkCut_ViaPadSize(PadLevel(ob, level), ob.tableNo, &pad)) continue;
      const int32_t n = CutAtPad(silk, {ob.p.pos.x, ob.p.pos.y}, pad, clearance);
      if (n > 0 && (page = dam_GetDataInPage(kind, serial)) != nullptr)
        PdvPaintVia(page, static_cast<const QNFigRec*>(DAM_GetPageData(page)) + i, 1);
      cut += n;
    }
  return cut;
}

int32_t SilkCut_SigVias(DDMContext* ctx, int mode, int32_t clearance) {
  const int16_t level = SilkCut_ViaLayerLevel();
  if (level == 0 || !ctx) return 0;
  SilkSet silk(mode);
  if (silk.Empty()) return 0;
  SelCondition* any = DDM_CleateSelCondition(ctx, nullptr, 0, 0, 0, 0, nullptr, nullptr, 0);
  SelectObj* nets = any ? DDM_GetNetGroups(ctx, any) : nullptr;
  if (any) DDM_DelSelCondition(ctx, any);
  DDMLHead* vias = nets ? DDM_SigToDDMV2(ctx, nets) : nullptr;
  int32_t cut = 0;
  for (int32_t i = 0, n = vias ? DDM_GetDDMLDataNum(vias) : 0; i < n; ++i) {
    const QNFigRec v = DDML_Records(vias)[i].fig;
    if ((v.status & kSigStsDeleted) || (mode == 1 && !(v.status & kSigViaMark))) continue;
    SilkPad pad;
    if (!SilkCut_ViaPadSize(level, v.tableNo, &pad)) continue;
    const int32_t k = CutAtPad(silk, {v.p.pos.x, v.p.pos.y}, pad, clearance);
    if (k > 0) PdvPaintVia(nullptr, &v, 1);
    cut += k;
  }
  if (vias) MemFree(nullptr, vias, nullptr);
  if (nets) DDM_SelectObjFree(ctx, nets);
  return cut;
}

int32_t SilkCut_Texts(int mode, int32_t clearance) {
  SilkSet silk(mode);
  if (silk.Empty()) return 0;
  DataPH* levels = TLV_Get_TlvClass();
  int32_t cut = 0;
  std::vector<std::pair<int16_t, int32_t>> pages;
  for (DataPH* p = dam_PrevPage(nullptr, kKindTexts, 0, 0); p; p = dam_PrevPage(p, kKindTexts, 0, 0))
    if (LevelShown(levels, static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1))))
      pages.push_back({dam_GetPageNo(p), dam_Get_cnt_of_DataPH(p)});
  for (const auto& [serial, count] : pages)
    for (int32_t i = 0; i < count; ++i) {
      DataPH* page = dam_GetDataInPage(kKindTexts, serial);
      if (!page) break;
      const TextRec text = static_cast<const TextRec*>(DAM_GetPageData(page))[i];
      if ((text.status & kFigDeleted) || (mode == 1 && !(text.status & kObstacleMark))) continue;
      MinMaxRect box{text.corner[0].x, text.corner[0].y, text.corner[0].x, text.corner[0].y};
      for (const TextCorner& k : text.corner)
        box = {std::min(box.minx, k.x), std::min(box.miny, k.y), std::max(box.maxx, k.x), std::max(box.maxy, k.y)};
      const int32_t reach = (clearance + Get_TextLine_Size(text.textLineNo) / 2) * 3 / 2 + 4;
      const int32_t n = silk.ForArea(Grow(box, reach), [&](SilkCutTarget& t) { return CutUnderText(text, clearance, t) == 1; });
      if (n > 0 && (page = dam_GetDataInPage(kKindTexts, serial)) != nullptr)
        PdtDraw(page, static_cast<const TextRec*>(DAM_GetPageData(page)) + i, 1);
      cut += n;
    }
  return cut;
}
