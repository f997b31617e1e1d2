// The in-place steps of the pack: deleted parts and their pages go, net and
// level lists are compacted and ordered, deleted records leave their pages,
// half-empty pages of one kind are merged, empty pages and shapes no part
// uses are deleted.
//
// NOTES ON THE DESIGN
//
// (1) "Deleted" is what the element check says (DDM_DataLockCheck): a record
//     or page another designer still holds stays.
// (2) Only deleting pages happens here, never re-sizing, so a list located
//     once stays valid while the pages it names are deleted.
// (3) The taper links of signal strings are repaired once, after the empty
//     pages of every net are gone, so no link is left naming a taper page
//     that the pack itself deleted (a later page could get its number).
// (4) Merging takes records from the end of the following page and appends
//     them: the first page keeps its records in place, the records taken come
//     in reverse order. Pages are not resized, so only records move.
#include <algorithm>
#include <cstring>
#include <unordered_set>

#include "core/concurrent/data_lock_check.h"
#include "core/db/files/design_walk.h"
#include "core/db/files/design_walk_internal.h"
#include "core/db/files/pack_internal.h"
#include "core/db/files/page_records_internal.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_group.h"
#include "core/base/records/sig_point.h"
#include "core/nets/sig_string.h"
#include "core/nets/sym_place.h"

namespace {

constexpr uint32_t kPageCodePlane = 0x44030;

void Delete(DDMContext* ctx, const DataPH* page) {
  if (page) DAM_DeletePage(DDM_GetDamHandle(ctx), page->pageNo);
}

int64_t DataCodeKey(const DataPH* page) { return page->dataCode; }

int64_t NetNoKey(const DataPH* page) {
  if (page->dataCode != kPageCodeNetGroup || PageDataBytes(page) < offsetof(NetGrpData, netNo) + 4) return INT64_MAX;
  return RecGet<int32_t>(reinterpret_cast<const char*>(page) + kDataPHBytes, offsetof(NetGrpData, netNo));
}

int64_t LevelKey(const DataPH* page) {
  if (page->dataCode != kPageCodeLevelPage || PageDataBytes(page) < offsetof(LevelPage, level) + 2) return INT64_MAX;
  return RecGet<int16_t>(reinterpret_cast<const char*>(page) + kDataPHBytes, offsetof(LevelPage, level));
}

// Pages of the root list whose data code is 'code', in list order.
template <typename F>
void ForListed(DDMContext* ctx, const PackList& l, uint32_t code, F f) {
  for (int32_t i = 0, n = PACK_Count(l); i < n; ++i) {
    DataPH* page = DDM_WalkPage(ctx, PACK_At(l, i));
    if (page && page->dataCode == code) f(page);
  }
}

// Deletes the listed pages for which gone(page) holds; their entries become
// empty and the list is compacted.
template <typename F>
void DeleteListed(DDMContext* ctx, const PackList& l, F gone) {
  for (int32_t i = 0, n = PACK_Count(l); i < n; ++i) {
    DataPH* page = DDM_WalkPage(ctx, PACK_At(l, i));
    if (!page || !gone(page)) continue;
    Delete(ctx, page);
    PACK_Set(l, i, 0);
  }
  PACK_Compact(ctx, l);
}

// ---- Signal data -----------------------------------------------------------------

// A page on which the element check finds no live record counts 0 records.
void ZeroDeadPage(DDMContext* ctx, DataPH* page) {
  bool live = false;
  ForSigRecords(page, [&](char* rec, uint32_t) { live = live || !DDM_DataLockCheck(ctx, page, rec); });
  if (!live) page->cnt = 0;
}

// Line points of live strings lose taper links to pages that no longer exist.
void EmptyDanglingTaperLinks(DDMContext* ctx, DataPH* page) {
  if (page->dataCode != kPageCodeSigString) return;
  ForSigRecords(page, [&](char* str, uint32_t len) {
    if (DDM_DataLockCheck(ctx, page, str)) return;
    ForStringPoints(str, len, [&](char* pt) {
      uint16_t kind = RecGet<uint16_t>(pt, offsetof(SigPoint, kind));
      if (kind != kSigPointFirst && kind != kSigPointLine) return;
      DAMPageNo taper = RecGet<DAMPageNo>(pt, offsetof(SigPoint, taperPage));
      if (taper != 0 && !DDM_WalkPage(ctx, taper)) RecPut<DAMPageNo>(pt, offsetof(SigPoint, taperPage), 0);
    });
  });
}

template <typename F>
void ForNetPages(DDMContext* ctx, const PackList& nets, F f) {
  ForListed(ctx, nets, kPageCodeNetGroup, [&](DataPH* net) {
    PackList pages = PACK_PageList(net);
    for (int32_t j = 0, m = PACK_Count(pages); j < m; ++j) {
      if (DataPH* p = DDM_WalkPage(ctx, PACK_At(pages, j))) f(p);
    }
  });
}

// ---- Figure records and texts ------------------------------------------------------

uint32_t RecordBytes(uint32_t dataCode) {
  switch (dataCode) {
    case 0x14000: case 0x24010: case 0x840B0: case 0x840C0: return 60;
    case 0x34020: return 200;
    default: return 0;
  }
}

// The slots a record page holds: its capacity, bounded by its bytes.
int32_t Slots(const DataPH* page, uint32_t recBytes) {
  return static_cast<int32_t>(std::clamp<int64_t>(page->max, 0, PageDataBytes(page) / recBytes));
}

char* Slot(DataPH* page, uint32_t recBytes, int32_t i) { return PageDataOf(page) + int64_t{i} * recBytes; }

// Deleted records leave the page; the live ones keep their order.
void DropDeleted(DDMContext* ctx, DataPH* page, uint32_t recBytes) {
  int32_t n = static_cast<int32_t>(std::clamp<int64_t>(page->cnt, 0, PageDataBytes(page) / recBytes));
  int32_t kept = 0;
  for (int32_t i = 0; i < n; ++i) {
    char* rec = Slot(page, recBytes, i);
    if (DDM_DataLockCheck(ctx, page, rec)) continue;
    if (kept != i) std::memcpy(Slot(page, recBytes, kept), rec, recBytes);
    ++kept;
  }
  if (kept < n) std::memset(Slot(page, recBytes, kept), 0, size_t{recBytes} * static_cast<size_t>(n - kept));
  page->cnt = kept;
}

// Each page that is not full takes records from the end of the pages of its
// data code that follow it in the list.
void MergePages(DDMContext* ctx, const PackList& l) {
  int32_t n = PACK_Count(l);
  for (int32_t i = 0; i < n; ++i) {
    DataPH* to = DDM_WalkPage(ctx, PACK_At(l, i));
    uint32_t recBytes = to ? RecordBytes(to->dataCode) : 0;
    if (!recBytes) continue;
    int32_t room = Slots(to, recBytes);
    for (int32_t j = i + 1; j < n && to->cnt < room; ++j) {
      DataPH* from = DDM_WalkPage(ctx, PACK_At(l, j));
      if (!from) continue;
      if (from->dataCode != to->dataCode) break;
      from->cnt = std::min(from->cnt, Slots(from, recBytes));
      while (to->cnt < room && from->cnt > 0) {
        char* rec = Slot(from, recBytes, from->cnt - 1);
        std::memcpy(Slot(to, recBytes, to->cnt), rec, recBytes);
        std::memset(rec, 0, recBytes);
        ++to->cnt;
        --from->cnt;
      }
    }
  }
}

void PackLevel(DDMContext* ctx, DataPH* level) {
  PackList pages = PACK_PageList(level);
  PACK_Compact(ctx, pages);
  PACK_ExchangeSort(ctx, pages, DataCodeKey);
  for (int32_t j = 0, m = PACK_Count(pages); j < m; ++j) {
    DataPH* p = DDM_WalkPage(ctx, PACK_At(pages, j));
    if (uint32_t bytes = p ? RecordBytes(p->dataCode) : 0) DropDeleted(ctx, p, bytes);
  }
  MergePages(ctx, pages);
  DeleteListed(ctx, pages, [&](DataPH* p) {
    return p->dataCode == kPageCodePlane ? DDM_DataLockCheck(ctx, nullptr, PageDataOf(p)) != 0 : p->cnt == 0;
  });
}

}  // namespace

void PACK_Parts(DDMContext* ctx) {
  PackList parts = PACK_RootList(ctx, kDwParts);
  DeleteListed(ctx, parts, [&](DataPH* part) {
    if (part->dataCode != kPageCodeSymPlace || !DDM_WalkPartGone(ctx, part)) return false;
    Delete(ctx, DDM_WalkPartRecordPage(ctx, part));
    DeleteListed(ctx, PACK_PageList(part), [](DataPH* p) {
      return p->dataCode == kPageCodePinFigure || p->dataCode == kPageCodeSymPin;
    });
    return true;
  });
}

void PACK_Nets(DDMContext* ctx) {
  PackList nets = PACK_RootList(ctx, kDwNets);
  PACK_Compact(ctx, nets);
  PACK_ExchangeSort(ctx, nets, NetNoKey);
  ForListed(ctx, nets, kPageCodeNetGroup, [&](DataPH* net) {
    PackList pages = PACK_PageList(net);
    PACK_Compact(ctx, pages);
    PACK_ExchangeSort(ctx, pages, DataCodeKey);
  });
  ForNetPages(ctx, nets, [&](DataPH* page) { ZeroDeadPage(ctx, page); });
  ForListed(ctx, nets, kPageCodeNetGroup,
            [&](DataPH* net) { DeleteListed(ctx, PACK_PageList(net), [](DataPH* p) { return p->cnt == 0; }); });
  ForNetPages(ctx, nets, [&](DataPH* page) { EmptyDanglingTaperLinks(ctx, page); });
  PACK_Compact(ctx, nets);
  PACK_ExchangeSort(ctx, nets, NetNoKey);
}

void PACK_Levels(DDMContext* ctx) {
  PackList levels = PACK_RootList(ctx, kDwLevels);
  PACK_Compact(ctx, levels);
  PACK_ExchangeSort(ctx, levels, LevelKey);
  ForListed(ctx, levels, kPageCodeLevelPage, [&](DataPH* level) { PackLevel(ctx, level); });
  PACK_Compact(ctx, levels);
  PACK_ExchangeSort(ctx, levels, LevelKey);
}

void PACK_Shapes(DDMContext* ctx) {
  std::unordered_set<DAMPageNo> shapes, infos;
  ForListed(ctx, PACK_RootList(ctx, kDwParts), kPageCodeSymPlace, [&](DataPH* part) {
    if (PageDataBytes(part) < offsetof(SymPlace, shapeIndexPage) + 4) return;
    const char* data = PageDataOf(part);
    infos.insert(RecGet<DAMPageNo>(data, offsetof(SymPlace, shapeInfoPage)));
    shapes.insert(RecGet<DAMPageNo>(data, offsetof(SymPlace, shapeIndexPage)));
  });
  DeleteListed(ctx, PACK_ShapeLibList(ctx, kDwShapes), [&](DataPH* shape) {
    if (shapes.count(shape->pageNo)) return false;
    Delete(ctx, DDM_WalkShapePage(ctx, shape));
    DeleteListed(ctx, PACK_PageList(shape), [](DataPH*) { return true; });
    return true;
  });
  DeleteListed(ctx, PACK_ShapeLibList(ctx, kDwShapeInfos), [&](DataPH* info) { return !infos.count(info->pageNo); });
}
