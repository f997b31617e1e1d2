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

#include "core/base/geometry/distance.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/figure_slots.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/level_pages_internal.h"
#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"
#include "core/tables/via_table.h"

namespace {

constexpr uint32_t kFigPageDataBytes = kFigPageRecords * kFigRecBytes;  // 30,000

// The fields lines and arcs share: end points, nets, pin number, page link 0.
void PutEndsAndNets(void* rec, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t physNet, int32_t logNet,
                    int16_t pinNo) {
  RecPut<int32_t>(rec, 22, x1);
  RecPut<int32_t>(rec, 26, y1);
  RecPut<int32_t>(rec, 30, x2);
  RecPut<int32_t>(rec, 34, y2);
  RecPut<int32_t>(rec, 38, physNet);
  RecPut<int32_t>(rec, 42, logNet);
  RecPut<int16_t>(rec, 46, pinNo);
  RecPut<uint32_t>(rec, 48, 0);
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
      if (RecGet<uint32_t>(p, size_t(r) * kFigRecBytes) & 0x80000000u) return r;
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
  RecPut<uint32_t>(rec, 0, head);
  RecPut<int16_t>(rec, 4, kFigKindLine);
  RecPut<int32_t>(rec, 6, tableNo);
  RecPut<int32_t>(rec, 10, Distance_Pnt_to_Pnt(x1, y1, x2, y2));
  RecPut<int32_t>(rec, 14, x2 - x1);
  RecPut<int32_t>(rec, 18, y2 - y1);
  PutEndsAndNets(rec, x1, y1, x2, y2, physNet, logNet, pinNo);
  return 0;
}

DAMPageNo PDL_SetQNArcRec(DDMContext*, uint32_t head, int32_t tableNo, int32_t cx, int32_t cy, int32_t r,
                          int clockwise, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t physNet,
                          int32_t logNet, int16_t pinNo, void* rec) {
  RecPut<uint32_t>(rec, 0, head);
  RecPut<int16_t>(rec, 4, clockwise ? kFigKindArcCw : kFigKindArcCcw);
  RecPut<int32_t>(rec, 6, tableNo);
  RecPut<int32_t>(rec, 10, r);
  RecPut<int32_t>(rec, 14, cx);
  RecPut<int32_t>(rec, 18, cy);
  PutEndsAndNets(rec, x1, y1, x2, y2, physNet, logNet, pinNo);
  return 0;
}

void PDL_SetQNViaRec(DDMContext*, uint32_t head, int32_t tableNo, int32_t x, int32_t y, const char* name,
                     int32_t defViaNo, int32_t logNet, int16_t pinNo, void* rec) {
  RecPut<uint32_t>(rec, 0, head);
  RecPut<int16_t>(rec, 4, kFigKindVia);
  RecPut<int32_t>(rec, 6, tableNo);
  RecPut<uint32_t>(rec, 48, 0);
  RecPut<int32_t>(rec, 14, x);
  RecPut<int32_t>(rec, 18, y);
  RecPut<int16_t>(rec, 22, 0);
  char* field = static_cast<char*>(rec) + 24;
  std::memset(field, 0, 14);
  if (name) std::memcpy(field, name, strnlen(name, 14));
  field[13] = 0;  // at most 13 characters stay
  RecPut<int32_t>(rec, 38, defViaNo);
  RecPut<int32_t>(rec, 42, logNet);
  RecPut<int16_t>(rec, 46, pinNo);
}

void* DDM_RegistQNFigEntry(DDMContext* ctx, DDMLRec& r) {
  QNFigRec& e = r.fig;
  if (e.kind == kFigKindLine || e.kind == kFigKindArcCw || e.kind == kFigKindArcCcw) {
    void* rec = DDM_FigureRecordSlot(ctx, r.level);
    if (!rec) return nullptr;
    if (e.kind == kFigKindLine)
      PDL_SetQNLineRec(ctx, e.status, e.tableNo, e.u.ends.x1, e.u.ends.y1, e.u.ends.x2, e.u.ends.y2, e.phNet,
                       e.lgNet, e.pinNo, rec);
    else
      PDL_SetQNArcRec(ctx, e.status, e.tableNo, e.p.centre.x, e.p.centre.y, e.length, e.kind == kFigKindArcCw,
                      e.u.ends.x1, e.u.ends.y1, e.u.ends.x2, e.u.ends.y2, e.phNet, e.lgNet, e.pinNo, rec);
    static_cast<QNFigRec*>(rec)->taperPage = e.taperPage;
    return rec;
  }
  if (e.kind != kFigKindVia) return nullptr;
  // The defined-via number comes from the via-table row the record names
  // (none for a number no row holds) and goes back into the entry too.
  const QNViaTblRec* row = TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), e.tableNo);
  const int32_t defVia = row ? TVT_Get_DefViaNo(row) : 0;
  e.phNet = defVia;
  void* rec = DDM_FigureRecordSlot(ctx, 0);
  if (!rec) return nullptr;
  char name[15] = {};
  std::memcpy(name, e.u.via.name, sizeof e.u.via.name);
  PDL_SetQNViaRec(ctx, e.status, e.tableNo, e.p.pos.x, e.p.pos.y, name, e.phNet, e.lgNet, e.pinNo, rec);
  return rec;
}

int DDM_RegistQNFigList(DDMContext* ctx, DDMLHead* list) {
  if (!ctx) return 1;
  for (int32_t i = 0, n = DDM_GetDDMLDataNum(list); i < n; ++i) DDM_RegistQNFigEntry(ctx, DDML_Records(list)[i]);
  return 1;
}

void* PDL_AppendQNRec(DDMContext*, int16_t level, const void* record, DataPH** header) {
  if (header) *header = nullptr;
  DataPH* p = nullptr;
  QNFigRec* rec = record ? PDL_AllocNewDataArea(level, &p) : nullptr;
  if (!rec) return nullptr;
  std::memcpy(rec, record, sizeof *rec);
  ++p->cnt;
  if (header) *header = p;
  return rec;
}
