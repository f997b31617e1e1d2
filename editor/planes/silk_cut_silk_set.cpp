/*
 * Keeps an index of the silk records a pass may cut, so that an obstacle gets only those near it,
 * in page walk order. Sync reads the pages and Add files each qualifying record under the grid
 * cells its box touches. While a set lives, a hook reports new pieces: one that simply follows its
 * page's last known record is added at once, any other case flags the pages to be read again.
 * Reached then collects, filters and orders the candidates for an area.
 */
#include "editor/planes/silk_cut_silk_set.h"

#include "core/db/figures/figure_line.h"
#include "core/db/figures/figure_record_kinds.h"
#include "core/db/figures/line_list.h"
#include "core/tables/level_table.h"
#include "editor/planes/silk_cut_passes.h"

namespace {

constexpr uint32_t kSilkMark = 2;
constexpr uint32_t kSilkDataType = 5;
constexpr int32_t kCell = 400000;  // grid cell side (4 mm)
// A box over more cells than this goes to a list that each query looks through: 64 by 64 cells is
// 4096 and stays in the grid, 65 by 64 does not.
constexpr int64_t kMaxCellsPerRecord = 4096;

// While this is on, no entries are added but the page counts still advance, so it must not change
// during the life of a set.
bool g_literal = false;

MinMaxRect RecordBox(DDMContext* ctx, const QNFigRec& r) {
  FmtXY lo, hi;
  if (r.kind == kFigKindLine) PDL_Lin_MinMaxPointGet(&r, &lo, &hi);
  else PDL_Arc_MinMaxPointGet(&r, &lo, &hi);
  // The width, not half of it: a text frame's rotation widens the reach.
  return silk_cut::Grow({lo.x, lo.y, hi.x, hi.y}, SilkCut_LineWidth(ctx, r) + 2);
}

// Rounds down, also below zero: -1 and -400000 give cell -1, -400001 gives -2. The 64-bit step
// keeps the lowest coordinates from overflowing.
int64_t Cell(int32_t v) { return v >= 0 ? v / kCell : (int64_t{v} - kCell + 1) / kCell; }
// Cell numbers of 32-bit coordinates fit in 32 bits, so negative ones wrap without two cells
// sharing a key.
uint64_t Key(int64_t x, int64_t y) { return (uint64_t(uint32_t(x)) << 32) | uint32_t(y); }

}  // namespace

void SilkCut_SetLiteralWalk(bool on) { g_literal = on; }

namespace silk_cut {

bool LiteralWalk() { return g_literal; }

SilkSet::SilkSet(DDMContext* ctx, int mode) : ctx_(ctx), mode_(mode) {
  Sync();
  SilkCut_SetPieceHook(&SilkSet::OnPiece, this);
}

// The hook is cleared, not put back to an earlier one, so the lives of two sets must not overlap.
SilkSet::~SilkSet() { SilkCut_SetPieceHook(nullptr, nullptr); }

// With a count of 12, a piece at index 12 is added and the count becomes 13, while index 14 only
// sets the flag. The count also advances past a piece that does not qualify, so Sync will not look
// at it again.
void SilkSet::OnPiece(void* self, DataPH* page, int32_t index) {
  auto* set = static_cast<SilkSet*>(self);
  auto it = set->slotOf_.find(dam_GetPageNo(page));
  if (it == set->slotOf_.end()) {
    set->newPages_ = true;  // or a page the set does not walk: Sync tells
    return;
  }
  Page& p = set->pages_[it->second];
  if (index != p.count) {  // not the next record: read the pages again
    set->newPages_ = true;
    return;
  }
  const QNFigRec& r = static_cast<const QNFigRec*>(DAM_GetPageData(page))[index];
  if (!g_literal && set->Qualifies(r)) set->Add(p.serial, index, r);
  p.count = index + 1;
}

bool SilkSet::Qualifies(const QNFigRec& r) const {
  return !(r.status & kFigDeleted) && FigKindIsLineOrArc(r.kind) && (mode_ == 0 || (r.status & kSilkMark));
}

// Reads the pages and not the entries, so it also works in the literal walk and passes over
// records deleted since they were added. A skipLevel of 0 skips nothing.
int32_t SilkSet::FirstWidth(int16_t skipLevel) {
  for (const Page& p : pages_) {
    const DataPH* page = dam_GetDataInPage(kKindFigLines, p.serial);
    if (!page || (skipLevel != 0 && dam_Get_key_of_DataPH(page, 1) == skipLevel)) continue;
    const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(page));
    for (int32_t i = 0, n = dam_Get_cnt_of_DataPH(page); i < n; ++i)
      if (Qualifies(recs[i])) return SilkCut_LineWidth(ctx_, recs[i]);
  }
  return -1;
}

// Entries are not taken out when their records are deleted and the status is not tested here, so
// the list can name a deleted record.
std::vector<std::pair<int16_t, int32_t>> SilkSet::Reached(const MinMaxRect& reach) {
  const uint32_t epoch = born_;
  std::vector<uint32_t> ids;
  ForCells(reach, [&](std::vector<uint32_t>& cell) { ids.insert(ids.end(), cell.begin(), cell.end()); });
  ids.insert(ids.end(), wide_.begin(), wide_.end());
  // A record lies in every cell its box touches, so its id can come up several times; unique needs
  // the sort to drop the repeats.
  std::sort(ids.begin(), ids.end());
  ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  std::vector<const Entry*> hits;
  for (uint32_t id : ids)
    if (entries_[id].born < epoch && Meets(entries_[id].box, reach)) hits.push_back(&entries_[id]);
  // Ids follow the order of adding, not the walk. A late piece at index 40 of the first page must
  // still come before an old record on the second.
  std::sort(hits.begin(), hits.end(), [&](const Entry* a, const Entry* b) {
    const int oa = ordinalOf_[uint16_t(a->serial)], ob = ordinalOf_[uint16_t(b->serial)];
    return oa != ob ? oa < ob : a->index < b->index;
  });
  std::vector<std::pair<int16_t, int32_t>> order;
  for (const Entry* e : hits) order.push_back({e->serial, e->index});
  return order;
}

template <typename Fn>
void SilkSet::ForCells(const MinMaxRect& r, Fn fn) {
  const int64_t x0 = Cell(r.minx), x1 = Cell(r.maxx), y0 = Cell(r.miny), y1 = Cell(r.maxy);
  for (int64_t x = x0; x <= x1; ++x)
    for (int64_t y = y0; y <= y1; ++y)
      if (auto it = grid_.find(Key(x, y)); it != grid_.end()) fn(it->second);
}

// Pages already known are read on from their last count. Ordinals are given afresh, because a new
// page can come ahead of the others.
void SilkSet::Sync() {
  newPages_ = false;
  DataPH* levels = TLV_Of(ctx_);
  int ordinal = 0;
  bool reordered = false;
  for (DataPH* p = dam_PrevPage(nullptr, kKindFigLines, 0, 0); p; p = dam_PrevPage(p, kKindFigLines, 0, 0)) {
    const int o = ordinal++;
    const int16_t serial = dam_GetPageNo(p);
    auto it = slotOf_.find(serial);
    if (it == slotOf_.end()) {
      const auto level = static_cast<int16_t>(dam_Get_key_of_DataPH(p, 1));
      if (!levels || TLV_GetLevCode_DatType(levels, level) != kSilkDataType ||
          (TLV_Get_DispSts(levels, level) & kLevDispHidden))
        continue;
      it = slotOf_.emplace(serial, static_cast<int>(pages_.size())).first;
      pages_.push_back({serial, 0, o});
    }
    Page& page = pages_[it->second];
    page.ordinal = o;
    if (ordinalOf_[uint16_t(serial)] != o) ordinalOf_[uint16_t(serial)] = o, reordered = true;
    const int32_t n = dam_Get_cnt_of_DataPH(p);
    const auto* recs = static_cast<const QNFigRec*>(DAM_GetPageData(p));
    // A record that does not qualify now never will: marks stay during a
    // pass and deleted records stay deleted.
    for (int32_t i = page.count; i < n && !g_literal; ++i)
      if (Qualifies(recs[i])) Add(serial, i, recs[i]);
    page.count = n;
  }
  if (!reordered) return;
  // Sorting moves the pages, so the slots that point into them are rebuilt: A, B and a new C found
  // in front become C, A, B.
  std::sort(pages_.begin(), pages_.end(), [](const Page& a, const Page& b) { return a.ordinal < b.ordinal; });
  for (size_t i = 0; i < pages_.size(); ++i) slotOf_[pages_[i].serial] = static_cast<int>(i);
}

void SilkSet::Add(int16_t serial, int32_t index, const QNFigRec& r) {
  const uint32_t id = static_cast<uint32_t>(entries_.size());
  const MinMaxRect box = RecordBox(ctx_, r);
  entries_.push_back({serial, index, born_++, box});
  const int64_t cells = (Cell(box.maxx) - Cell(box.minx) + 1) * (Cell(box.maxy) - Cell(box.miny) + 1);
  if (cells > kMaxCellsPerRecord) {
    wide_.push_back(id);
    return;
  }
  for (int64_t x = Cell(box.minx); x <= Cell(box.maxx); ++x)
    for (int64_t y = Cell(box.miny); y <= Cell(box.maxy); ++y) grid_[Key(x, y)].push_back(id);
}

}  // namespace silk_cut
