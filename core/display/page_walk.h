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

// Calls f(header) for each listed page that resolves, in list order.
template <typename F>
void DDM_ForListedPages(DDMContext* ctx, const void* data, size_t at, int32_t count, F&& f) {
  for (int32_t i = 0; i < count; ++i) {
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
