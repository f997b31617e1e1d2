// The walk of a design from its roots, shared by the design-file writer, the
// mark resets of initialisation and the release of held records.
//
// NOTES ON THE DESIGN
//
// (1) Each list is {capacity, count, entries} at offsets that its page's data
//     code fixes (list_places_internal.h). The count read is bounded by the
//     capacity and by the bytes of the page, so a list from a file never
//     leads a walker outside its page.
#include "core/db/files/design_walk.h"

#include <algorithm>
#include <cstring>

#include "core/db/files/list_places_internal.h"
#include "core/db/store/page_store_internal.h"
#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"

namespace {

uint32_t DataBytes(const DataPH* page) { return page->pageSize - kDataPHBytes; }
const char* Data(const DataPH* page) { return reinterpret_cast<const char*>(page) + kDataPHBytes; }

// The entries of a list, bounded by its capacity and by the page's bytes.
int32_t Bounded(const char* data, uint32_t bytes, const ListPlace& l) {
  if (l.entriesAt < 0 || bytes < l.entriesAt || bytes < l.countAt + 4) return 0;
  int32_t cap = RecGet<int32_t>(data, l.capacityAt);
  int32_t cnt = RecGet<int32_t>(data, l.countAt);
  int64_t room = (bytes - l.entriesAt) / 4;
  return static_cast<int32_t>(std::clamp<int64_t>(std::min<int64_t>(cnt, cap), 0, room));
}

const ListPlace* PlaceOf(const DataPH* page, ListPlace* place) {
  return page && DDM_ListPlaceOf(page->dataCode, place) ? place : nullptr;
}

int32_t Bounded(const DataPH* page, const ListPlace& l) { return Bounded(Data(page), DataBytes(page), l); }

DAMPageNo RootEntry(const DataPH* root, int lists, int list, int32_t i, int32_t* count) {
  *count = 0;
  ListPlace l;
  if (!root || !DDM_RootListPlace(Data(root), DataBytes(root), lists, list, &l)) return 0;
  *count = Bounded(root, l);
  if (i < 0 || i >= *count) return 0;
  return RecGet<DAMPageNo>(Data(root), static_cast<size_t>(l.entriesAt + int64_t{i} * 4));
}

DataPH* RootHeader(void* data) { return data ? DAM_GetPageHeader(data) : nullptr; }

}  // namespace

int32_t DDM_WalkRootCount(DDMContext* ctx, int list) {
  int32_t n = 0;
  RootEntry(RootHeader(DDM_Open_PCBInfData(ctx)), 4, list, -1, &n);
  return n;
}

DAMPageNo DDM_WalkRootEntry(DDMContext* ctx, int list, int32_t i) {
  int32_t n = 0;
  return RootEntry(RootHeader(DDM_Open_PCBInfData(ctx)), 4, list, i, &n);
}

int32_t DDM_WalkShapeLibCount(DDMContext* ctx, int list) {
  int32_t n = 0;
  RootEntry(RootHeader(DDM_Open_SLIBInfData(ctx)), 2, list, -1, &n);
  return n;
}

DAMPageNo DDM_WalkShapeLibEntry(DDMContext* ctx, int list, int32_t i) {
  int32_t n = 0;
  return RootEntry(RootHeader(DDM_Open_SLIBInfData(ctx)), 2, list, i, &n);
}

int32_t DDM_WalkListCount(const DataPH* page) {
  ListPlace place;
  const ListPlace* l = PlaceOf(page, &place);
  return l ? Bounded(page, *l) : 0;
}

DAMPageNo DDM_WalkListEntry(const DataPH* page, int32_t i) {
  ListPlace place;
  const ListPlace* l = PlaceOf(page, &place);
  if (!l || i < 0 || i >= Bounded(page, *l)) return 0;
  return RecGet<DAMPageNo>(Data(page), static_cast<size_t>(l->entriesAt + 4 * int64_t{i}));
}

int32_t DDM_WalkCompactLevelPage(DataPH* page) {
  ListPlace place;
  const ListPlace* l = PlaceOf(page, &place);
  if (!l || page->dataCode != 0x3040) return 0;
  int32_t n = Bounded(page, *l);
  char* data = reinterpret_cast<char*>(page) + kDataPHBytes;
  int32_t kept = 0;
  for (int32_t i = 0; i < n; ++i) {
    DAMPageNo no = RecGet<DAMPageNo>(data, static_cast<size_t>(l->entriesAt + 4 * int64_t{i}));
    if (no == 0) continue;
    RecPut<DAMPageNo>(data, static_cast<size_t>(l->entriesAt + 4 * int64_t{kept++}), no);
  }
  for (int32_t i = kept; i < n; ++i) RecPut<DAMPageNo>(data, static_cast<size_t>(l->entriesAt + 4 * int64_t{i}), 0);
  if (kept != n) RecPut<int32_t>(data, l->countAt, kept);
  return n - kept;
}

DataPH* DDM_WalkPage(DDMContext* ctx, DAMPageNo no) {
  if (!ctx || no == 0) return nullptr;
  return DAM_LookupPage(DDM_GetDamHandle(ctx)->store, no);
}

DataPH* DDM_WalkPartRecordPage(DDMContext* ctx, const DataPH* part) {
  if (!part || part->dataCode != kDwPageCodePart || DataBytes(part) < 184) return nullptr;
  DataPH* rec = DDM_WalkPage(ctx, RecGet<DAMPageNo>(Data(part), 180));
  return rec && rec->dataCode == kDwPageCodePartRecord ? rec : nullptr;
}

DataPH* DDM_WalkShapePage(DDMContext* ctx, const DataPH* shapeIndex) {
  if (!shapeIndex || shapeIndex->dataCode != kDwPageCodeShapeIndex || DataBytes(shapeIndex) < 108) return nullptr;
  return DDM_WalkPage(ctx, RecGet<DAMPageNo>(Data(shapeIndex), 104));
}
