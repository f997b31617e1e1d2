/*
 * Finds figure lines and vias by point and level, and stores new straight lines. A level table
 * says which levels take part; the catches run one callback either over a walk of the pages or
 * over the short list a PointIndex holds for the point. The index keeps Places instead of
 * pointers, and At turns each back into a record when it is used. Status bits are therefore read
 * fresh, so marks may change under an index, but lines stored after it was built are not in it.
 */
#include "core/db/figures/bundle_internal.h"

#include <algorithm>

#include "core/concurrent/member_client.h"

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/tables/level_table.h"

namespace bundle {

LevelTable Only(int16_t level) {
  LevelTable t{};
  // A level out of range leaves the table all zero, which takes no level. Level 3 sets only entry
  // 3, to a value Takes accepts.
  if (level >= 0 && level < kAptNoTblEntries) t[level] = -2;
  return t;
}

LevelTable OfVia(DDMContext* ctx, int32_t viaNo) {
  LevelTable t{};
  DDM_Get_AptNoTbl(ctx, 0, viaNo, t.data());
  return t;
}

bool Takes(const LevelTable& t, int32_t level) {
  return level >= 0 && level < kAptNoTblEntries && t[level] != 0 && t[level] != -1;
}

bool Share(const LevelTable& a, const LevelTable& b) {
  for (int32_t k = 0; k < kAptNoTblEntries; ++k)
    if (Takes(a, k) && Takes(b, k)) return true;
  return false;
}

bool Locked(DDMContext* ctx, int16_t level) {
  DataPH* t = DDM_Open_LevelTable(ctx);
  // Without a level table a level counts as not locked here, and as not shown in Shown.
  return t && TLV_CheckLevelLock(t, level);
}

bool Shown(DDMContext* ctx, int16_t level) {
  DataPH* t = DDM_Open_LevelTable(ctx);
  return t && !(TLV_Get_DispSts(t, level) & 0x8000);
}

bool Passes(uint32_t status, uint32_t mark, int filter) {
  // One common bit is enough: with mark 0x30, status 0x10 passes kMarked and fails kUnmarked.
  if (filter == kMarked) return (status & mark) != 0;
  if (filter == kUnmarked) return (status & mark) == 0;
  return true;
}

QNFigRec* At(const Place& at) {
  DataPH* p = at.serial < 0 ? nullptr : dam_GetDataInPage(at.kind, at.serial);
  // The index is checked against the page's present count, so a Place beyond it gives null.
  if (!p || at.index < 0 || at.index >= dam_Get_cnt_of_DataPH(p)) return nullptr;
  return static_cast<QNFigRec*>(DAM_GetPageData(p)) + at.index;
}

PointIndex::PointIndex(DDMContext* ctx, int kind) {
  // The qualifier is needed: inside the class, the member ForEachAt hides the namespace function.
  bundle::ForEachAt(ctx, kind, [&](int16_t level, QNFigRec& r, const Place& place) {
    if (kind == kKindFigVias) {
      at_[Key({r.p.pos.x, r.p.pos.y})].push_back({level, place});
    } else if (FigKindIsLineOrArc(r.kind)) {
      at_[Key(Start(r))].push_back({level, place});
      // A line whose ends coincide is filed once; filed twice, it would be counted twice by
      // CatchLine.
      if (!Same(Start(r), End(r))) at_[Key(End(r))].push_back({level, place});
    }
    return true;
  });
}

namespace {

// fn(level, record, place) over the records of the kind that may be at p.
template <typename Fn>
void Candidates(DDMContext* ctx, int kind, FmtXY p, const PointIndex* index, Fn fn) {
  // Without an index, records anywhere in the design reach fn, so the callbacks must compare the
  // point themselves.
  if (index)
    index->ForEachAt(p, fn);
  else
    ForEachAt(ctx, kind, fn);
}

}  // namespace

int32_t CatchVia(DDMContext* ctx, uint32_t mark, int filter, FmtXY p, const LevelTable& t, QNFigRec** first,
                 Place* place, const PointIndex* vias) {
  int32_t n = 0;
  *first = nullptr;
  Candidates(ctx, kKindFigVias, p, vias, [&](int16_t, QNFigRec& v, const Place& at) {
    if (v.kind != kFigKindVia || (v.status & kFigDeleted) || !Passes(v.status, mark, filter)) return true;
    if (!Same({v.p.pos.x, v.p.pos.y}, p)) return true;
    const LevelTable own = OfVia(ctx, v.tableNo);
    int32_t shared = 0;
    // Each shared level adds 1, so a via sharing levels 1 and 2 with the table adds 2 to the
    // result: levels are counted, not vias.
    for (int32_t k = 0; k < kAptNoTblEntries; ++k) shared += Takes(own, k) && Takes(t, k);
    if (shared && !*first) {
      *first = &v;
      if (place) *place = at;
    }
    n += shared;
    return true;
  });
  return n;
}

int32_t CatchLine(DDMContext* ctx, uint32_t mark, int filter, FmtXY p, const LevelTable& t, QNFigRec** first,
                  int* end, Place* place, const PointIndex* lines) {
  int32_t n = 0;
  *first = nullptr;
  *end = 0;
  Candidates(ctx, kKindFigLines, p, lines, [&](int16_t level, QNFigRec& r, const Place& at) {
    if (!FigKindIsLineOrArc(r.kind) || (r.status & (kFigDeleted | kBundleVisited)) || !Passes(r.status, mark, filter))
      return true;
    if (!Takes(t, level) || Locked(ctx, level)) return true;
    // Bit 1 stands for the start and bit 2 for the end. An arc with both ends at p gives 3 but
    // still counts as one line.
    const int e = (Same(Start(r), p) ? 1 : 0) | (Same(End(r), p) ? 2 : 0);
    if (!e) return true;
    if (!*first) {
      *first = &r, *end = e;
      if (place) *place = at;
    }
    ++n;
    return true;
  });
  return n;
}

bool StoreLine(int16_t level, int32_t lineNo, FmtXY a, FmtXY b, uint32_t bits) {
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, lineNo, -1, -1, -1, a.x, a.y, b.x, b.y);
  r.status |= bits;
  DataPH* page = nullptr;
  QNFigRec* slot = PDL_AllocNewDataArea(level, &page);
  // Leaves before an element number is requested, so a failed store uses none up.
  if (!slot) return false;
  // Numbered now; the commands report it with the records they changed.
  TZMC_ReqElementNo(TZMC_GetClient(), &r.elementNo, 1);
  *slot = r;
  // The new record is counted only after its slot has been filled.
  ++page->cnt;
  return true;
}

}  // namespace bundle

int32_t DDM_Bundle_CatchViaFromPntFls(DDMContext* ctx, uint32_t mark, int filter, FmtXY p, const int32_t* levels,
                                      DataPH** page, QNFigRec** rec) {
  bundle::LevelTable t{};
  // A null table stays all zero, so no via can share a level and the result is 0.
  if (levels) std::copy(levels, levels + kAptNoTblEntries, t.begin());
  QNFigRec* first = nullptr;
  bundle::Place at{};
  const int32_t n = bundle::CatchVia(ctx, mark, filter, p, t, &first, &at);
  if (page) *page = first ? dam_GetDataInPage(at.kind, at.serial) : nullptr;
  if (rec) *rec = first;
  return n;
}
