// Reading the page lists the drawing passes walk (the root's lists, level
// pages, net groups, placed parts): each page number read within the page,
// each listed page resolved by number, missing ones passed over.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_group.h"

// Entry i of a list of page numbers at byte 'at' of a page's data; 0 when it
// lies beyond the page.
inline DAMPageNo DDM_ListedPageNo(const void* data, size_t at, int32_t i) {
  const DataPH* h = DAM_GetPageHeader(data);
  const uint64_t end = h->pageSize > kDataPHBytes ? h->pageSize - kDataPHBytes : 0;
  const uint64_t where = at + uint64_t(i) * sizeof(DAMPageNo);
  if (i < 0 || where + sizeof(DAMPageNo) > end) return 0;
  DAMPageNo no;
  std::memcpy(&no, static_cast<const char*>(data) + where, sizeof no);
  return no;
}

// Fetches the first lines of a listed page ahead of its use: a list of
// small pages spread over the store (a string each) otherwise waits on
// memory page by page. Only a hint; the page is found again when used.
inline void DDM_FetchListedPage(DDMContext* ctx, const void* data, size_t at, int32_t i) {
  const DAMPageNo no = DDM_ListedPageNo(data, at, i);
  const DataPH* page = no ? dAM_GetPage(ctx->dam, no) : nullptr;
  for (int line = 0; page && line < 5; ++line) __builtin_prefetch(reinterpret_cast<const char*>(page) + 64 * line);
}

// Calls f(header) for each listed page that resolves, in list order.
template <typename F>
void DDM_ForListedPages(DDMContext* ctx, const void* data, size_t at, int32_t count, F&& f) {
  constexpr int32_t kAhead = 4;
  for (int32_t i = 0; i < count; ++i) {
    if (i + kAhead < count) DDM_FetchListedPage(ctx, data, at, i + kAhead);
    const DAMPageNo no = DDM_ListedPageNo(data, at, i);
    if (DataPH* page = no ? dAM_GetPage(ctx->dam, no) : nullptr) f(page);
  }
}

struct TablePageList;
// The table page list without making one: null when the design has none.
TablePageList* DDM_FindTablePageList(DDMContext* ctx);
// Whether every page code of 'codes' is among the listed table pages.
bool DDM_TablesListed(DDMContext* ctx, TablePageList* list, const uint32_t* codes, size_t n);

// The root page without making one: null when the design has none.
PCBInfData* DDM_FindRootPage(DDMContext* ctx);
// Calls f(header) for each resolving page of root list 1 (parts), 2 (net
// groups) or 3 (level pages).
template <typename F>
void DDM_ForRootList(DDMContext* ctx, const PCBInfData* root, int list, F&& f) {
  for (int32_t i = 0, n = root->lists[list - 1].count; i < n; ++i) {
    const DAMPageNo no = DDM_PCBInf_GetEntry(root, list - 1, i);
    if (DataPH* page = no ? dAM_GetPage(ctx->dam, no) : nullptr) f(page);
  }
}

// The level walk of the redraw and the print passes: each data page of each
// level page walked, as f(level, page). Outside ignore mode 2 a level page is
// walked only for level 0 or a shown level; with 'repair' a level number
// above 1000 or negative is first rewritten to 0 in the page.
void DDM_LevelWalkLevel(DDMContext* ctx, LevelPage* lp, bool ignore, bool repair, bool* walk);
// The walk over the level pages whose level 'keep(level)' accepts.
// The level pages of that walk, as g(level, header, level page).
template <typename K, typename G>
void DDM_ForLevelPagesOf(DDMContext* ctx, const PCBInfData* root, bool ignore, bool repair, K&& keep, G&& g) {
  DDM_ForRootList(ctx, root, 3, [&](DataPH* header) {
    if (header->pageSize < kDataPHBytes + sizeof(LevelPage)) return;
    auto* lp = static_cast<LevelPage*>(DAM_GetPageData(header));
    bool walk = true;
    DDM_LevelWalkLevel(ctx, lp, ignore, repair, &walk);
    if (!walk) return;
    const int16_t level = lp->level;
    if (!keep(level)) return;
    g(level, header, lp);
  });
}
template <typename K, typename F>
void DDM_ForLevelDataPagesOf(DDMContext* ctx, const PCBInfData* root, bool ignore, bool repair, K&& keep, F&& f) {
  DDM_ForLevelPagesOf(ctx, root, ignore, repair, keep, [&](int16_t level, DataPH*, LevelPage* lp) {
    DDM_ForListedPages(ctx, lp, sizeof(LevelPage), lp->count, [&](DataPH* page) { f(level, page); });
  });
}
template <typename F>
void DDM_ForLevelDataPages(DDMContext* ctx, const PCBInfData* root, bool ignore, bool repair, F&& f) {
  DDM_ForLevelDataPagesOf(ctx, root, ignore, repair, [](int16_t) { return true; }, f);
}

// The net walk: each data page of each net group, as f(net group, page).
template <typename F>
void DDM_ForNetDataPages(DDMContext* ctx, const PCBInfData* root, F&& f) {
  DDM_ForRootList(ctx, root, 2, [&](DataPH* header) {
    if (header->pageSize < kDataPHBytes + sizeof(NetGrpData)) return;
    auto* net = static_cast<NetGrpData*>(DAM_GetPageData(header));
    DDM_ForListedPages(ctx, net, kNetGrpListOffset, net->count, [&](DataPH* page) { f(net, page); });
  });
}
