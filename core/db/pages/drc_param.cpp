// The check parameter page: creation, defaults, re-sizing and the editable
// copy of the option dialogs.
//
// NOTES ON THE DESIGN
//
// (1) The page comes from design files: its capacity is believed only as far
//     as the page's size holds entries, and its entry count only up to that
//     capacity. Output paths are kept exactly as given.
// (2) An editable copy has room for the page's capacity; the write-back copies
//     no more entries than both the page and the copy hold.
// (3) Defaults are applied at creation and on every re-size, so a re-size
//     returns every setting to its default.
#include "core/db/pages/drc_param.h"

#include <algorithm>
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/db/pages/drc_param_internal.h"
#include "core/db/pages/table_page_find_internal.h"
#include "core/tables/level_table.h"

namespace {

// Entries the block really holds, by its size.
int32_t EntryRoom(uint32_t bytes) {
  return bytes > kDrcFixedBytes ? static_cast<int32_t>((bytes - kDrcFixedBytes) / sizeof(DrcLevelEntry)) : 0;
}

// Values, not references: the fields are packed.
int32_t Clamped(int32_t v, int32_t hi) { return std::clamp(v, 0, hi); }

int32_t Capacity(const DRCParam* p, uint32_t bytes) { return Clamped(p->capacity, EntryRoom(bytes)); }

int32_t EntriesInUse(const DRCParam* p, int32_t capacity) { return Clamped(p->entryCount, capacity); }

void ExchangeSortByLevel(DrcLevelEntry* e, int32_t n) {
  for (int32_t j = 0; j + 1 < n; ++j)
    for (int32_t k = j + 1; k < n; ++k)
      if (e[k].level < e[j].level) std::swap(e[j], e[k]);
}

// Levels in use by the design's level table, as far as its page holds rows
// for them (the count comes from design files); 0 without a table.
int32_t LevelsInUse(DDMContext* ctx) {
  DataPH* t = DDM_Open_LevelTable(ctx);
  if (!t) return 0;
  uint32_t bytes = PGS_DataBytes(DAM_GetPageData(t));
  int32_t held = bytes > kLevelFixedBytes ? static_cast<int32_t>((bytes - kLevelFixedBytes) / kLevelRowBytes) : 0;
  return Clamped(TLV_Get_Level_UseNum(t), held);
}

void FillNew(void* data, void* levels) {
  auto* p = static_cast<DRCParam*>(data);
  p->entryCount = 0;
  p->capacity = *static_cast<int32_t*>(levels);
  DrcApplyDefaults(p);
}

}  // namespace

void DrcApplyDefaults(DRCParam* p) {
  p->errorMax = 5000;
  p->errorCount = 0;
  p->errorLine = 1;
  p->netListDigits = 70;
  p->lineLenMin = 0;
  p->flags = kDrcDefaultFlags | (p->flags & kDrcKeptFlags);
  p->commonErrorLevel = 0;
  p->netCompareErrorLevel = 0;
  for (DrcOutputSlot& s : p->outputs) {
    s.on = 1;
    std::memset(s.path, 0, sizeof s.path);
  }
  for (int32_t& t : p->tolerance) t = 5000;
  int32_t n = EntriesInUse(p, Capacity(p, PGS_DataBytes(p)));
  for (int32_t i = 0; i < n; ++i) p->entries[i] = {i, 0};
}

DRCParam* DDM_Open_DRCParam(DDMContext* ctx) {
  return static_cast<DRCParam*>(PGS_OpenCachedTable(ctx, kDdmDRCParam, kPageCodeDRCParam, false, kDrcFixedBytes));
}

DRCParam* DrcCreatePage(DDMContext* ctx, int32_t levels) {
  if (levels < 0) levels = 0;
  return static_cast<DRCParam*>(PGS_CreateTablePage(ctx, kDdmDRCParam, kPageCodeDRCParam, DrcParamBytes(levels),
                                                    false, FillNew, &levels));
}

int DrcInitPage(DDMContext* ctx, int32_t levels) {
  return DDM_Open_DRCParam(ctx) || DrcCreatePage(ctx, levels) ? 1 : 0;
}

DRCParam* DrcResizePage(DDMContext* ctx, int32_t levels) {
  DRCParam* p = DDM_Open_DRCParam(ctx);
  if (!p) return nullptr;
  if (levels < 0) levels = 0;
  p = static_cast<DRCParam*>(DAM_ReSizePage(ctx->dam, p, DrcParamBytes(levels), nullptr));
  if (!p) return nullptr;
  p->capacity = levels;
  p->entryCount = Clamped(p->entryCount, levels);
  DDM_SetCachedPage(ctx, kDdmDRCParam, p, false);
  DrcApplyDefaults(p);
  return p;
}

DRCParam* DDM_OpenDRCParam(DDMContext* ctx) {
  if (!ctx) return nullptr;
  if (ctx->copies[kDdmCopyDRCParam]) return static_cast<DRCParam*>(ctx->copies[kDdmCopyDRCParam]);
  const DRCParam* p = DDM_Open_DRCParam(ctx);
  if (!p) return nullptr;
  int32_t capacity = Capacity(p, PGS_DataBytes(p));
  if (capacity == 0) return nullptr;
  auto* copy = static_cast<DRCParam*>(MemAlloc(DDM_GetOwnerWnd(ctx), DrcParamBytes(capacity), "DDM_OpenDRCParam"));
  if (!copy) return nullptr;
  int32_t n = EntriesInUse(p, capacity);
  std::memcpy(copy, p, kDrcFixedBytes);
  copy->capacity = capacity;
  copy->entryCount = n;
  std::memcpy(copy->entries, p->entries, sizeof(DrcLevelEntry) * n);
  ExchangeSortByLevel(copy->entries, n);
  ctx->copies[kDdmCopyDRCParam] = copy;
  return copy;
}

int DDM_UpdateDRCParam(DDMContext* ctx, const DRCParam* copy) {
  DRCParam* p = DDM_Open_DRCParam(ctx);
  if (!p || !copy) return 1;
  int32_t capacity = Capacity(p, PGS_DataBytes(p));
  int32_t entries = std::min(capacity, Capacity(copy, static_cast<uint32_t>(MemSize(copy))));
  std::memcpy(p, copy, offsetof(DRCParam, capacity));
  p->entryCount = Clamped(copy->entryCount, capacity);
  std::memcpy(p->entries, copy->entries, sizeof(DrcLevelEntry) * entries);
  return 1;
}

int DDM_CloseDRCParam(DDMContext* ctx, DRCParam* copy) {
  if (ctx && ctx->copies[kDdmCopyDRCParam] == copy) ctx->copies[kDdmCopyDRCParam] = nullptr;
  return MemFree(ctx ? DDM_GetOwnerWnd(ctx) : nullptr, copy, "DDM_CloseDRCParam");
}

int DDM_Init_DRCParam(DDMContext* ctx) { return DrcInitPage(ctx, LevelsInUse(ctx)); }

DRCParam* DDM_ReSize_FmtDrcTable(DDMContext* ctx) { return DrcResizePage(ctx, LevelsInUse(ctx)); }
