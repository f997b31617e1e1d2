// Removing a shape from the design.
#include "core/db/parts/shape_delete.h"

#include <algorithm>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/db/parts/part_records.h"
#include "core/db/parts/shape_index.h"
#include "core/db/store/root_pages.h"

// Takes a shape out in a fixed order: the page numbers are copied out of the index page, the
// listed pages and the shape page are deleted, then the index page, and last its slot in the
// library root is emptied and the member client told. ChiShapeDelete reaches the same path from a
// shape page by looking up the index page through the name.
int DDM_SymUpdate_SymShapeDelete(DDMContext* ctx, DAMPageNo indexPage) {
  if (!ctx || !DDM_Open_SLIBInfData(ctx) || indexPage == DAMPageNo{}) return 0;
  auto* index = static_cast<FmtSymShape*>(DAM_GetPage(ctx->dam, indexPage));
  if (!index || DAM_GetPageCode(index) != kPageCodeShapeIndex) return 0;
  // The list is read within the page's own bytes before anything is deleted.
  const DataPH* head = DAM_GetPageHeader(index);
  const int64_t room = (int64_t(head->pageSize) - kDataPHBytes - int64_t(sizeof(FmtSymShape))) / int64_t(sizeof(DAMPageNo));
  const int32_t n = int32_t(std::clamp<int64_t>(index->count, 0, std::max<int64_t>(room, 0)));
  const auto* listed = reinterpret_cast<const DAMPageNo*>(index + 1);
  std::vector<DAMPageNo> pages(listed, listed + n);
  pages.push_back(index->shapePage);
  // Read now, because the index page is already deleted when the member client is told.
  const int32_t elementNo = index->elementNo;
  // The index page is passed over even if its own list names it; it goes last, below.
  for (DAMPageNo no : pages)
    if (no != DAMPageNo{} && no != indexPage && DAM_GetPage(ctx->dam, no)) DAM_DeletePage(ctx->dam, no);
  DAM_DeletePage(ctx->dam, indexPage);
  for (int32_t i = 0, count = DDM_SLIB_GetCount(ctx, 0); i < count; ++i) {
    if (DDM_SLIB_GetEntry(ctx, 0, i) != indexPage) continue;
    // The slot is emptied, not closed up, so later entries keep their positions; the shape lookups
    // skip empty numbers.
    DDM_SLIB_SetEntry(ctx, 0, i, DAMPageNo{});
    break;
  }
  TZMC_UpdateData(TZMC_GetClient(), kTzmcDelete, kPageCodeShapeIndex, 0, 0, elementNo, 0, 0, 0, 0, nullptr);
  return 1;
}

int ChiShapeDelete(DDMContext* ctx, DataPH* shape) {
  if (!shape) return 0;
  const DAMPageNo no = DDM_GetSymShapePageNo_name(ctx, PdpRecords<ShapeRec>(shape)->name);
  return no == DAMPageNo{} ? 0 : DDM_SymUpdate_SymShapeDelete(ctx, no);
}
