// The page-number lists the pack compacts and orders: the lists of the two
// roots and the lists inside part pages, net groups, level pages and shape
// index pages.
//
// NOTES ON THE DESIGN
//
// (1) A list's slots are bounded by its capacity and by the bytes its page
//     holds, and its count by its slots, so a list read from a file never
//     leads the pack outside its page.
// (2) The sort is an exchange sort, not a stable one: pages of equal keys
//     end in the order the exchanges leave them, and the design file and
//     every later merge keep that order.
#include <algorithm>
#include <utility>
#include <vector>

#include "core/db/files/design_walk.h"
#include "core/db/files/list_places_internal.h"
#include "core/db/files/pack_internal.h"
#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"
#include "core/db/store/table_page_list.h"

namespace {

uint32_t DataBytes(const DataPH* page) { return page->pageSize - kDataPHBytes; }

PackList Make(char* data, uint32_t bytes, uint32_t capacityAt, uint32_t countAt, int64_t entriesAt) {
  PackList l;
  if (!data || entriesAt < 0 || entriesAt > bytes || countAt + 4 > bytes) return l;
  int64_t room = std::min<int64_t>(std::max(RecGet<int32_t>(data, capacityAt), 0), (bytes - entriesAt) / 4);
  l.data = data;
  l.countAt = countAt;
  l.entriesAt = static_cast<uint32_t>(entriesAt);
  l.room = static_cast<int32_t>(room);
  return l;
}

PackList RootList(void* rootData, int lists, int list) {
  if (!rootData) return {};
  uint32_t bytes = DataBytes(DAM_GetPageHeader(rootData));
  ListPlace l;
  if (!DDM_RootListPlace(static_cast<char*>(rootData), bytes, lists, list, &l)) return {};
  return Make(static_cast<char*>(rootData), bytes, l.capacityAt, l.countAt, l.entriesAt);
}

}  // namespace

PackList PACK_RootList(DDMContext* ctx, int list) { return RootList(DDM_Open_PCBInfData(ctx), 4, list); }

PackList PACK_ShapeLibList(DDMContext* ctx, int list) { return RootList(DDM_Open_SLIBInfData(ctx), 2, list); }

PackList PACK_PageList(DataPH* page) {
  if (!page) return {};
  ListPlace p;
  if (!DDM_ListPlaceOf(page->dataCode, &p)) return {};
  return Make(reinterpret_cast<char*>(page) + kDataPHBytes, DataBytes(page), p.capacityAt, p.countAt, p.entriesAt);
}

void PACK_ListsOf(DataPH* page, std::vector<PackList>* out) {
  if (!page) return;
  char* data = reinterpret_cast<char*>(page) + kDataPHBytes;
  switch (page->dataCode) {
    case kPageCodeTablePageList:
      out->push_back(Make(data, DataBytes(page), 0, 4, 8));
      return;
    case kPageCodePCBInf:
      for (int list = 0; list < 4; ++list) out->push_back(RootList(data, 4, list));
      return;
    case kPageCodeSLIBInf:
      for (int list = 0; list < 2; ++list) out->push_back(RootList(data, 2, list));
      return;
    default:
      out->push_back(PACK_PageList(page));
      return;
  }
}

int32_t PACK_Count(const PackList& l) {
  if (!l.data) return 0;
  return std::clamp(RecGet<int32_t>(l.data, l.countAt), 0, l.room);
}

DAMPageNo PACK_At(const PackList& l, int32_t i) {
  if (!l.data || i < 0 || i >= l.room) return 0;
  return RecGet<DAMPageNo>(l.data, l.entriesAt + 4u * static_cast<uint32_t>(i));
}

void PACK_Set(const PackList& l, int32_t i, DAMPageNo no) {
  if (!l.data || i < 0 || i >= l.room) return;
  RecPut<DAMPageNo>(l.data, l.entriesAt + 4u * static_cast<uint32_t>(i), no);
}

int32_t PACK_Compact(DDMContext* ctx, const PackList& l) {
  if (!l.data) return 0;
  int32_t n = PACK_Count(l);
  int32_t kept = 0;
  for (int32_t i = 0; i < n; ++i) {
    DAMPageNo no = PACK_At(l, i);
    if (DDM_WalkPage(ctx, no)) PACK_Set(l, kept++, no);
  }
  for (int32_t i = kept; i < n; ++i) PACK_Set(l, i, 0);
  RecPut<int32_t>(l.data, l.countAt, kept);
  return kept;
}

void PACK_ExchangeSort(DDMContext* ctx, const PackList& l, PackKey key) {
  int32_t n = PACK_Count(l);
  std::vector<std::pair<int64_t, DAMPageNo>> e(static_cast<size_t>(n));
  for (int32_t i = 0; i < n; ++i) {
    DAMPageNo no = PACK_At(l, i);
    const DataPH* page = DDM_WalkPage(ctx, no);
    e[static_cast<size_t>(i)] = {page ? key(page) : INT64_MAX, no};
  }
  for (size_t i = 0; i < e.size(); ++i) {
    for (size_t j = i + 1; j < e.size(); ++j) {
      if (e[j].first < e[i].first) std::swap(e[i], e[j]);
    }
  }
  for (int32_t i = 0; i < n; ++i) PACK_Set(l, i, e[static_cast<size_t>(i)].second);
}
