// The via table (TVT): the page, its creation and growth, the session's lookup,
// the edit copy, and the rows the via-number maintenance builds and stores.
//
// NOTES ON THE DESIGN
//
// (1) Growth. TVT_AddViaTblRec holds the database lock from the search to the
//     store, so two threads never grow the page twice or take one free row.
//     The page store's re-size moves the page and tells its observers: every
//     open design context (the session's too) replaces its cached via slot.
//     Row addresses are stale after the call; callers hold via numbers, not
//     rows.
// (2) The data-size word at offset 0 keeps its value from creation (it holds
//     only 16 bits and nothing reads it); the page's own size is the bound of
//     every row access, never the row count stored in it.
// (3) Generated-row searches run from 1024 up to and including the highest
//     row: the last row of a grown page is a generated row like the others.
// (4) The edit copy keeps rows in page order: a row's via number is written
//     from its index before copying, so the copy is already sorted by number.
#include "core/tables/via_table.h"

#include <algorithm>
#include <cstring>

#include "core/base/heap/heap.h"
#include "core/db/store/db_lock.h"
#include "core/tables/level_via_layers.h"
#include "core/tables/system_table.h"
#include "core/db/store/design_session.h"
#include "core/db/store/table_page_list.h"
#include "core/tables/table_pattern.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table_internal.h"

namespace {

constexpr ViaDispSlot kDefaultSlots[kViaDispSlots] = {{1, 5}, {2, 6}, {3, 9}, {0, 0}, {0, 0}, {0, 0}};
constexpr int64_t kMaxPageBytes = 0xFFFFFFFFLL - kDataPHBytes;

int64_t DataBytesFor(int64_t rows) { return rows * int64_t(sizeof(QNViaTblRec)) + 8332; }

void FreeRows(QNViaTblRec* rows, int32_t first, int32_t last) {
  for (int32_t k = first; k <= last; ++k) {
    std::memset(&rows[k], 0, sizeof(QNViaTblRec));
    rows[k].viaNo = k;
    rows[k].setMode = kViaSetFree;
  }
}

// The first free generated row from 'from' to the highest row, or 0.
int32_t FreeGeneratedRow(void* t, int32_t from) {
  QNViaTblRec* rows = VT_Rows(t);
  for (int32_t k = std::max(from, kViaFirstGenerated); k <= VT_Last(t); ++k)
    if (rows[k].setMode == kViaSetFree) return k;
  return 0;
}

// Grows the page by 1024 rows; the new handle, or null (the page unchanged).
void* Grow(DDMContext* ctx, void* t) {
  int32_t u = VT_Last(t);
  int64_t g = int64_t{std::max(u, kViaFirstGenerated)} + kViaGrowRows;
  if (DataBytesFor(g) > kMaxPageBytes) return nullptr;
  void* data = DAM_ReSizePage(ctx->dam, DAM_GetPageData(static_cast<DataPH*>(t)), uint32_t(DataBytesFor(g)), nullptr);
  if (!data) return nullptr;
  void* moved = DAM_GetPageHeader(data);
  // The observers have refreshed every context; this one may not have cached it yet.
  DDM_SetCachedPage(ctx, kDdmViaTable, moved, true);
  FreeRows(VT_Rows(moved), u + 1, static_cast<int32_t>(g));
  VT_Head(moved)->useNum = static_cast<int32_t>(g);
  return moved;
}

}  // namespace

int32_t VT_LastHeld(void* t) {
  int64_t bytes = int64_t{static_cast<DataPH*>(t)->pageSize} - kDataPHBytes - int64_t(sizeof(ViaTableHead));
  return static_cast<int32_t>(bytes / int64_t(sizeof(QNViaTblRec)) - 1);
}

int32_t VT_Last(void* t) { return std::min(VT_Head(t)->useNum, VT_LastHeld(t)); }

int32_t VT_LevelViaLayer(DataPH* levelTable, int32_t level) {
  LevelRec row;
  if (!levelTable || level < 1 || level > INT16_MAX) return 0;
  return TLV_Get_LevTblRec(levelTable, static_cast<int16_t>(level), &row) ? row.viaLayerIdx : 0;
}

void* DDM_Open_ViaTable(DDMContext* ctx) { return TBL_OpenTable(ctx, kDdmViaTable, kPageCodeViaTable, true); }

int TVT_ModuleInit(DDMContext* ctx, int) {
  void* t = DDM_Open_ViaTable(ctx);
  if (!t && ctx) {
    int32_t n = std::max(SYS_GetTblMax(ctx, kPageCodeViaTable), 0);
    char* data = DataBytesFor(n) <= kMaxPageBytes
                     ? static_cast<char*>(DAM_CreatePage(ctx->dam, kDamTables, kPageCodeViaTable, uint32_t(DataBytesFor(n))))
                     : nullptr;
    if (data) {
      auto* head = reinterpret_cast<ViaTableHead*>(data);
      head->size = static_cast<uint16_t>(DataBytesFor(n));
      head->useNum = n;
      head->dispNum = 64;
      head->active = 1;
      std::memcpy(head->slots, kDefaultSlots, sizeof kDefaultSlots);
      TVT_ViaLayerInit_idx(ctx, DDM_Open_LevelTable(ctx), 0, 128, head->layers);
      auto* rows = reinterpret_cast<QNViaTblRec*>(data + sizeof(ViaTableHead));
      FreeRows(rows, 0, n);
      for (int32_t k = 0; k <= n; ++k) rows[k].setMode = kViaSetUser;
      DDM_TablePageList_Add(ctx, data);
      t = DDM_Open_ViaTable(ctx);
    }
  }
  return t ? 1 : 0;
}

void* TVT_Get_TvtClass() { return DDM_Open_ViaTable(DDM_SessionContext()); }
void* TVT_Of(DDMContext* ctx) { return DDM_Open_ViaTable(ctx); }

void* DDM_OpenViaTable(DDMContext* ctx) {
  if (!ctx) return nullptr;
  if (ctx->copies[kDdmCopyVia]) return ctx->copies[kDdmCopyVia];
  void* data = TBL_FindTablePage(ctx, kPageCodeViaTable);
  if (!data) return nullptr;
  void* t = DAM_GetPageHeader(data);
  QNViaTblRec* rows = VT_Rows(t);
  int32_t u = VT_Last(t), used = 0;
  for (int32_t k = 0; k <= u; ++k) {
    if (rows[k].setMode == kViaSetFree) continue;
    rows[k].viaNo = k;
    ++used;
  }
  if (used == 0) return nullptr;
  auto* copy = static_cast<char*>(MemAlloc(nullptr, 12 + sizeof(QNViaTblRec) * size_t(used), nullptr));
  if (!copy) return nullptr;
  auto* head = reinterpret_cast<int32_t*>(copy);
  auto* out = reinterpret_cast<QNViaTblRec*>(copy + 12);
  int32_t n = 0;
  for (int32_t k = 1; k <= u; ++k)
    if (rows[k].setMode != kViaSetFree) out[n++] = rows[k];
  head[0] = n;
  head[1] = VT_Head(t)->dispNum;
  head[2] = VT_Head(t)->active;
  ctx->copies[kDdmCopyVia] = copy;
  return copy;
}

int DDM_UpdateViaTable(DDMContext* ctx, void* copy) {
  void* data = ctx ? TBL_FindTablePage(ctx, kPageCodeViaTable) : nullptr;
  if (!data) return 0;
  if (!copy) return 1;
  void* t = DAM_GetPageHeader(data);
  auto* head = static_cast<const int32_t*>(copy);
  auto* from = reinterpret_cast<const QNViaTblRec*>(static_cast<const char*>(copy) + 12);
  int64_t held = (int64_t(MemSize(copy)) - 12) / int64_t(sizeof(QNViaTblRec));
  int64_t n = std::min<int64_t>(head[0], held);
  VT_Head(t)->active = head[2];
  VT_Head(t)->dispNum = head[1];
  QNViaTblRec* rows = VT_Rows(t);
  int32_t u = VT_Last(t);
  for (int64_t i = 0; i < n; ++i) {
    int32_t no = from[i].viaNo;
    if (no >= 1 && no <= u) rows[no] = from[i];
  }
  if (u >= 0) {
    rows[0].viaNo = 0;
    rows[0].setMode = kViaSetFree;
  }
  return 1;
}

int DDM_CloseViaTable(DDMContext* ctx, void* copy) {
  if (ctx && ctx->copies[kDdmCopyVia] == copy) ctx->copies[kDdmCopyVia] = nullptr;
  return MemFree(nullptr, copy, nullptr);
}

QNViaTblRec* TVT_MakeViaTblData(QNViaTblRec* out, DDMContext* ctx, int32_t defViaNo, int32_t drlNo,
                                const uint32_t apt[kViaLayerRows]) {
  std::memset(out, 0, sizeof *out);
  out->defViaNo = defViaNo;
  out->drlNo = drlNo;
  const HoleTblRec* hole = drlNo >= 1 ? THL_Get_HoleTblRec(ctx, drlNo) : nullptr;
  out->drlSize = hole ? THL_GetHoleSize(ctx, hole).x : 0;
  std::memcpy(out->apt, apt, sizeof out->apt);
  return out;
}

int32_t TVT_SameViaTblDataUseCheck(DDMContext* ctx, int32_t defViaNo, int32_t drlNo,
                                   const uint32_t apt[kViaLayerRows]) {
  void* t = DDM_Open_ViaTable(ctx);
  if (!t) return 0;
  QNViaTblRec* rows = VT_Rows(t);
  for (int32_t k = kViaFirstGenerated; k <= VT_Last(t); ++k) {
    const QNViaTblRec& r = rows[k];
    if (r.setMode != kViaSetGenerated || r.defViaNo != defViaNo || r.drlNo != drlNo) continue;
    if (std::memcmp(&r.apt[1], &apt[1], sizeof(uint32_t) * (kViaLayerRows - 1)) == 0) return k;
  }
  return 0;
}

int32_t TVT_AddViaTblRec(DDMContext* ctx, const QNViaTblRec* row) {
  if (!row) return 0;
  DDM_LockGuard lock;
  void* t = DDM_Open_ViaTable(ctx);
  if (!t) return 0;
  QNViaTblRec copy = *row;  // the row may lie in the page that moves
  int32_t k = FreeGeneratedRow(t, kViaFirstGenerated);
  if (k == 0) {
    int32_t from = VT_Last(t) + 1;
    t = Grow(ctx, t);
    if (!t) return 0;
    k = FreeGeneratedRow(t, from);
    if (k == 0) return 0;
  }
  QNViaTblRec& dest = VT_Rows(t)[k];
  dest = copy;
  dest.viaNo = k;
  dest.setMode = kViaSetGenerated;
  return k;
}

int32_t TVT_PutViaTblRecAt(DDMContext* ctx, const QNViaTblRec* row, int32_t k) {
  void* t = DDM_Open_ViaTable(ctx);
  int64_t no = int64_t{k} + 129;
  if (!t || !row || no < 1 || no > 1023 || no > VT_Last(t)) return 0;
  QNViaTblRec& dest = VT_Rows(t)[no];
  dest = *row;
  dest.viaNo = static_cast<int32_t>(no);
  dest.setMode = kViaSetUser;
  return static_cast<int32_t>(no);
}

uint32_t TVT_MakeAptNo(int flag, uint32_t kind, uint32_t number) {
  return (flag ? kViaAptFixed : 0) | ((kind & 7) << 28) | (number & kViaAptNumberMask);
}

int64_t TVT_SetAptNo_Level(ViaLayerRec*, QNViaTblRec* row, int16_t level, int flag, uint32_t kind, uint32_t number) {
  int32_t idx = VT_LevelViaLayer(TLV_Get_TlvClass(), level);
  if (idx < 1 || idx >= kViaLayerRows || !row) return -1;
  uint32_t old = row->apt[idx];
  if (row->viaNo < kViaFirstGenerated) {
    row->apt[idx] = number;
    return old;
  }
  row->apt[idx] = TVT_MakeAptNo(flag, kind, number);
  return old & kViaAptNumberMask;
}
