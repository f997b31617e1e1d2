// Pages and slots for figure records, and the storing of a line list as
// figure records of their levels.
//
// NOTES ON THE DESIGN
//
// (1) Only the most recently registered figure page of a level is examined
//     for a slot: its first deleted record is reused, else the slot at its
//     count; a full page means a new page. So storing stays O(1) per record.
// (2) A page's max and count come from design files: a page whose max does
//     not fit its data area, or whose count is outside 0..max, counts as full.
// (3) Record fills leave bytes 52-59 (work word and element number) as the
//     slot held them; element numbers and change reports are the callers'.
#include <cmath>
#include <cstring>
#include <limits>

#include "core/db/store/level_pages_internal.h"
#include "core/db/store/root_pages.h"

namespace {

constexpr int16_t kKindLine = 1297;
constexpr int16_t kKindArcCw = 1313;
constexpr int16_t kKindArcCcw = 1314;
constexpr int16_t kKindVia = 1328;
constexpr int32_t kLineListEntryBytes = 62;
constexpr uint32_t kFigPageDataBytes = kFigPageRecords * kFigRecBytes;  // 30,000

template <typename T>
void Put(void* rec, size_t offset, T v) {
  std::memcpy(static_cast<char*>(rec) + offset, &v, sizeof v);
}

template <typename T>
T Get(const void* rec, size_t offset) {
  T v;
  std::memcpy(&v, static_cast<const char*>(rec) + offset, sizeof v);
  return v;
}

// The rounded distance of two points. Same formula as the geometry kernel's
// Distance_Pnt_to_Pnt (rounded half away from zero, clamped to 32 bits),
// which this call is to use once the kernel is in the library.
int32_t PointDistance(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  double dx = double(x2) - x1, dy = double(y2) - y1;
  double r = std::sqrt(dx * dx + dy * dy) + 0.5;
  if (r >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(r);
}

bool PageIsSound(const void* page) {
  const DataPH* h = DAM_GetPageHeader(page);
  return h->max >= 0 && h->cnt >= 0 && h->cnt <= h->max &&
         int64_t{h->max} * kFigRecBytes <= int64_t{h->pageSize} - kDataPHBytes;
}

// A free slot in the newest figure page of the level page, or -1.
int32_t SlotInNewestPage(DDMContext* ctx, LevelPage* lp, uint32_t code, void** page) {
  for (int32_t i = lp->count - 1; i >= 0; --i) {
    void* p = DAM_GetPage(ctx->dam, DDM_LevelPage_GetEntry(lp, i));
    if (!p || DAM_GetPageCode(p) != code) continue;
    *page = p;
    if (!PageIsSound(p)) return -1;
    const DataPH* h = DAM_GetPageHeader(p);
    for (int32_t r = 0; r < h->cnt; ++r)
      if (Get<uint32_t>(p, size_t(r) * kFigRecBytes) & 0x80000000u) return r;
    return h->cnt < h->max ? h->cnt : -1;
  }
  return -1;
}

void* NewFigurePage(DDMContext* ctx, int32_t level) {
  bool vias = level == 0;
  const int32_t keys[4] = {static_cast<int16_t>(level), 0, 0, 0};
  void* p = DAM_CreateKeyedPage(ctx->dam, vias ? kDamFigVias : kDamFigLines, vias ? kPageCodeFigVias : kPageCodeFigLines,
                                kFigPageDataBytes, keys);
  if (!p) return nullptr;
  DAM_SetMax(ctx->dam, p, kFigPageRecords);
  if (!DDM_AddPageToLevelPage(ctx, p, level)) {  // an unlisted page would never be walked
    DAM_DeletePage(ctx->dam, DAM_GetPageNo(ctx->dam, p));
    return nullptr;
  }
  return p;
}

}  // namespace

void* DDM_FigureRecordSlot(DDMContext* ctx, int32_t level) {
  uint32_t code = level == 0 ? kPageCodeFigVias : kPageCodeFigLines;
  void* page = nullptr;
  int32_t slot = -1;
  LevelPage* lp = DDM_FindLevelPage(ctx, level, true);
  if (!lp && !DDM_CreateLevelPage(ctx, level)) return nullptr;
  if (lp) slot = SlotInNewestPage(ctx, lp, code, &page);
  if (slot < 0) {
    page = NewFigurePage(ctx, level);
    if (!page) return nullptr;
    slot = 0;
  }
  DataPH* h = DAM_GetPageHeader(page);
  if (slot >= h->cnt) h->cnt = slot + 1;
  return static_cast<char*>(page) + int64_t{slot} * kFigRecBytes;
}

DAMPageNo PDL_SetQNLineRec(DDMContext*, uint32_t head, int32_t tableNo, int32_t x1, int32_t y1, int32_t x2,
                           int32_t y2, int32_t physNet, int32_t logNet, int16_t pinNo, void* rec) {
  Put<uint32_t>(rec, 0, head);
  Put<int16_t>(rec, 4, kKindLine);
  Put<int32_t>(rec, 6, tableNo);
  Put<int32_t>(rec, 10, PointDistance(x1, y1, x2, y2));
  Put<int32_t>(rec, 14, x2 - x1);
  Put<int32_t>(rec, 18, y2 - y1);
  Put<int32_t>(rec, 22, x1);
  Put<int32_t>(rec, 26, y1);
  Put<int32_t>(rec, 30, x2);
  Put<int32_t>(rec, 34, y2);
  Put<int32_t>(rec, 38, physNet);
  Put<int32_t>(rec, 42, logNet);
  Put<int16_t>(rec, 46, pinNo);
  Put<uint32_t>(rec, 48, 0);
  return 0;
}

DAMPageNo PDL_SetQNArcRec(DDMContext*, uint32_t head, int32_t tableNo, int32_t cx, int32_t cy, int32_t r,
                          int clockwise, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t physNet,
                          int32_t logNet, int16_t pinNo, void* rec) {
  Put<uint32_t>(rec, 0, head);
  Put<int16_t>(rec, 4, clockwise ? kKindArcCw : kKindArcCcw);
  Put<int32_t>(rec, 6, tableNo);
  Put<int32_t>(rec, 10, r);
  Put<int32_t>(rec, 14, cx);
  Put<int32_t>(rec, 18, cy);
  Put<int32_t>(rec, 22, x1);
  Put<int32_t>(rec, 26, y1);
  Put<int32_t>(rec, 30, x2);
  Put<int32_t>(rec, 34, y2);
  Put<int32_t>(rec, 38, physNet);
  Put<int32_t>(rec, 42, logNet);
  Put<int16_t>(rec, 46, pinNo);
  Put<uint32_t>(rec, 48, 0);
  return 0;
}

void PDL_SetQNViaRec(DDMContext*, uint32_t head, int32_t tableNo, int32_t x, int32_t y, const char* name,
                     int32_t defViaNo, int32_t logNet, int16_t pinNo, void* rec) {
  Put<uint32_t>(rec, 0, head);
  Put<int16_t>(rec, 4, kKindVia);
  Put<int32_t>(rec, 6, tableNo);
  Put<uint32_t>(rec, 48, 0);
  Put<int32_t>(rec, 14, x);
  Put<int32_t>(rec, 18, y);
  Put<int16_t>(rec, 22, 0);
  char* field = static_cast<char*>(rec) + 24;
  std::memset(field, 0, 14);
  if (name) std::memcpy(field, name, strnlen(name, 14));
  field[13] = 0;  // at most 13 characters stay
  Put<int32_t>(rec, 38, defViaNo);
  Put<int32_t>(rec, 42, logNet);
  Put<int16_t>(rec, 46, pinNo);
}

int DDM_RegistQNFigList(DDMContext* ctx, void* lineList) {
  if (!ctx || !lineList) return 1;
  int32_t capacity = Get<int32_t>(lineList, 0), count = Get<int32_t>(lineList, 4);
  if (count > capacity) count = capacity;
  for (int32_t i = 0; i < count; ++i) {
    char* entry = static_cast<char*>(lineList) + 8 + int64_t{i} * kLineListEntryBytes;
    int16_t level = Get<int16_t>(entry, 0);
    const char* e = entry + 2;  // the figure record of the entry
    int16_t kind = Get<int16_t>(e, 4);
    uint32_t head = Get<uint32_t>(e, 0);
    int32_t table = Get<int32_t>(e, 6);
    if (kind == kKindLine || kind == kKindArcCw || kind == kKindArcCcw) {
      void* rec = DDM_FigureRecordSlot(ctx, level);
      if (!rec) continue;
      if (kind == kKindLine)
        PDL_SetQNLineRec(ctx, head, table, Get<int32_t>(e, 22), Get<int32_t>(e, 26), Get<int32_t>(e, 30),
                         Get<int32_t>(e, 34), Get<int32_t>(e, 38), Get<int32_t>(e, 42), Get<int16_t>(e, 46), rec);
      else
        PDL_SetQNArcRec(ctx, head, table, Get<int32_t>(e, 14), Get<int32_t>(e, 18), Get<int32_t>(e, 10),
                        kind == kKindArcCw, Get<int32_t>(e, 22), Get<int32_t>(e, 26), Get<int32_t>(e, 30),
                        Get<int32_t>(e, 34), Get<int32_t>(e, 38), Get<int32_t>(e, 42), Get<int16_t>(e, 46), rec);
      Put<uint32_t>(rec, 48, Get<uint32_t>(e, 48));
    } else if (kind == kKindVia) {
      // The defined-via number comes from the via-table row of the record
      // once the via table exists; until then the entry's own field 38 is it.
      int32_t defVia = Get<int32_t>(e, 38);
      void* rec = DDM_FigureRecordSlot(ctx, 0);
      if (!rec) continue;
      char name[15] = {};
      std::memcpy(name, e + 24, 14);
      PDL_SetQNViaRec(ctx, head, table, Get<int32_t>(e, 14), Get<int32_t>(e, 18), name, defVia,
                      Get<int32_t>(e, 42), Get<int16_t>(e, 46), rec);
    }
  }
  return 1;
}
