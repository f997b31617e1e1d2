// The level table: its page (created with defaults at design initialisation),
// the module's pointer to the table of the design initialised last, the edit
// copy of the level dialog and its write-back, and the accessors every other
// module asks what a level is and how it is shown.
//
// NOTES ON THE DESIGN
//
// (1) Row k holds level k in a new table, but the level dialog's update packs
//     the used rows from row 1, so every accessor finds the row that holds
//     level k (the first probe is row k). A level no row holds reads as row 0,
//     the placeholder, whose level number stays 0; nothing is written to it.
// (2) Walks over "levels 1..U" go over rows 1..U and take each used row's
//     number: after an update the rows stand in ascending order, so this is
//     level order, and a level numbered above U is still seen.
// (3) The stored counts come from design files: every row index is bounded by
//     the page's size, never by a count alone.
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"

#include <atomic>
#include <cstdio>
#include <cstring>

#include "core/base/check/level_mode.h"
#include "core/db/store/table_page_list.h"
#include "core/tables/table_pattern.h"
#include "core/tables/table_rows.h"
#include "core/db/store/design_session.h"

namespace {

LevelTableHead* Head(void* data) { return static_cast<LevelTableHead*>(data); }
const LevelTableHead* Head(const void* data) { return static_cast<const LevelTableHead*>(data); }
LevelCopyHead* CopyHead(void* copy) { return static_cast<LevelCopyHead*>(copy); }
const LevelCopyHead* CopyHead(const void* copy) { return static_cast<const LevelCopyHead*>(copy); }

const TblEditCopyLayout kLevelLayout{
    kDdmCopyLevel,
    kPageCodeLevelTable,
    kLevelRowsOffset,
    kLevelRowBytes,
    2,
    kLevelCopyHeadBytes,
    [](const void* page) { return TblPageCount(page, kLevelLayout, Head(page)->levelUseNum); },
    [](void* copy, const void* page) {
      LevelCopyHead* c = CopyHead(copy);
      c->levelUseNum = TblPageCount(page, kLevelLayout, Head(page)->levelUseNum);
      c->levelDispNum = Head(page)->levelDispNum;
      c->activeLevel = Head(page)->activeLevel;
      std::memcpy(c->presets, Head(page)->presets, sizeof c->presets);
    },
    [](const void* copy) { return CopyHead(copy)->levelUseNum; },
    [](void* page, const void* copy) {
      LevelTableHead* h = Head(page);
      h->levelUseNum = TblRowsWritten(page, kLevelLayout, copy);
      h->levelDispNum = CopyHead(copy)->levelDispNum;
      h->activeLevel = static_cast<int16_t>(CopyHead(copy)->activeLevel);
      std::memcpy(h->presets, CopyHead(copy)->presets, sizeof h->presets);
    },
};

void* Data(DataPH* t) { return DAM_GetPageData(t); }
LevelRec* Rows(void* data) { return reinterpret_cast<LevelRec*>(static_cast<char*>(data) + kLevelRowsOffset); }

// The row of level k, or null.
LevelRec* Find(DataPH* t, int32_t k) {
  void* d = Data(t);
  return reinterpret_cast<LevelRec*>(TblPageRowOf(d, kLevelLayout, Head(d)->levelUseNum, k, true));
}

// The row of level k, or the placeholder.
const LevelRec& Row(DataPH* t, int32_t k) {
  void* d = t ? Data(t) : nullptr;
  return *reinterpret_cast<LevelRec*>(TblPageRowOrPlaceholder(d, kLevelLayout, d ? Head(d)->levelUseNum : 0, k));
}

// Calls f(row) for each used row 1..U, in row order, until f returns true.
template <typename F>
LevelRec* EachLevel(DataPH* t, F f) {
  int32_t n = 0;
  LevelRec* rows = TLV_LevelRows(t, &n);
  for (int32_t j = 1; j <= n; ++j) {
    LevelRec& r = rows[j];
    if (r.number != 0 && f(r)) return &r;
  }
  return nullptr;
}

uint32_t DataType(const LevelRec& r) { return r.levelCode & 0xF; }

void InitPreset(LevelDispSet& p, int number) {
  std::memset(&p, 0, sizeof p);
  p.registered = -1;
  p.reserved = 4;
  for (int16_t& c : p.colour) c = 4;
  std::snprintf(p.name, sizeof p.name, "%-ld", static_cast<long>(number));
}

void InitRow(LevelRec& r, int16_t k) {
  std::memset(&r, 0, sizeof r);
  r.number = k;
  r.colour = k ? 4 : 0;
  r.levelCode = 2;
  r.rule = 1;
  r.pairLevel = k;
}

// The clearance check's reader of a level's flag word (the placeholder row's
// for a level no row holds).
uint32_t CheckFlags(const void* t, int16_t k) { return Row(static_cast<DataPH*>(const_cast<void*>(t)), k).flags; }

DataPH* Create(DDMContext* ctx) {
  int32_t n = 0;
  void* d = TblCreateTablePage(ctx, kPageCodeLevelTable, kLevelRowBytes, kLevelFixedBytes, INT16_MAX, &n);
  if (!d) return nullptr;
  LevelTableHead* h = Head(d);
  h->size = static_cast<uint16_t>(n * kLevelRowBytes + kLevelFixedBytes);
  h->activeLevel = 1;
  h->layerUseNum = 4;
  h->levelUseNum = h->levelDispNum = n;
  for (int32_t k = 0; k <= n; ++k) InitRow(Rows(d)[k], 0);
  for (int32_t k = 1; k <= n; ++k) InitRow(Rows(d)[k], static_cast<int16_t>(k));
  for (int p = 0; p < kLevelPresets; ++p) InitPreset(h->presets[p], p + 1);
  DDM_TablePageList_Add(ctx, d);
  return DAM_GetPageHeader(d);
}

}  // namespace

DataPH* DDM_Open_LevelTable(DDMContext* ctx) {
  return static_cast<DataPH*>(TBL_OpenTable(ctx, kDdmLevelTable, kPageCodeLevelTable, true));
}

int TLV_ModuleInit(DDMContext* ctx, int) {
  DataPH* t = DDM_Open_LevelTable(ctx);
  if (!t) t = Create(ctx);
  DRC_SetLevelFlagsReader(&CheckFlags);
  return t ? 1 : 0;
}

DataPH* TLV_Get_TlvClass() { return DDM_Open_LevelTable(DDM_SessionContext()); }
DataPH* TLV_Of(DDMContext* ctx) { return DDM_Open_LevelTable(ctx); }

LevelRec* TLV_LevelRows(DataPH* t, int32_t* count) {
  *count = 0;
  if (!t) return nullptr;
  void* d = Data(t);
  *count = TblPageCount(d, kLevelLayout, Head(d)->levelUseNum);
  return Rows(d);
}

void* DDM_OpenLevelTable(DDMContext* ctx) { return TBL_OpenEditCopy(ctx, kLevelLayout); }

int DDM_UpdateLevelTable(DDMContext* ctx, const void* copy) {
  TBL_UpdateFromCopy(ctx, kLevelLayout, copy);
  void* d = ctx && copy ? TBL_FindTablePage(ctx, kPageCodeLevelTable) : nullptr;
  if (!d) return 1;
  int32_t written = TblRowsWritten(d, kLevelLayout, copy);
  for (int32_t j = 1; j <= written; ++j)
    if (Rows(d)[j].pairLevel == 0) Rows(d)[j].pairLevel = static_cast<int16_t>(j);
  return 1;
}

int DDM_CloseLevelTable(DDMContext* ctx, void* copy) { return TBL_CloseEditCopy(ctx, kLevelLayout, copy); }

int32_t TLV_Get_Level_UseNum(const DataPH* t) { return Head(DAM_GetPageData(t))->levelUseNum; }
int32_t TLV_Get_Level_DispNum(const DataPH* t) { return Head(DAM_GetPageData(t))->levelDispNum; }
int32_t TLV_Get_Layer_UseNum(const DataPH* t) { return Head(DAM_GetPageData(t))->layerUseNum; }
int32_t TLV_Set_Layer_UseNum(DataPH* t, int32_t value) { return Head(Data(t))->layerUseNum = value; }
int16_t TLV_GetActiveLevel(const DataPH* t) { return Head(DAM_GetPageData(t))->activeLevel; }
int TLV_SetActiveLevel(DataPH* t, int16_t level) {
  Head(Data(t))->activeLevel = level;
  return 1;
}

uint16_t TLV_Get_DispSts(DataPH* t, int16_t k) { return Row(t, k).dispSts; }
int16_t TLV_Get_DispColor(DataPH* t, int16_t k) { return Row(t, k).colour; }
int tLV_Set_DispColor(DataPH* t, int16_t k, int16_t colour) {
  LevelRec* r = Find(t, k);
  if (!r) return 0;
  r->colour = colour;
  return 1;
}

uint32_t TLV_GetLevStatus(DataPH* t, int16_t k) { return Row(t, k).status; }
uint32_t TLV_SetLevStatus(DataPH* t, int16_t k, uint32_t bits) {
  LevelRec* r = Find(t, k);
  return r ? (r->status |= bits) : 0;
}
uint32_t TLV_ClearLevStatus(DataPH* t, int16_t k, uint32_t bits) {
  LevelRec* r = Find(t, k);
  return r ? (r->status &= ~bits) : 0;
}
uint32_t TLV_CheckLevelLock(DataPH* t, int16_t k) { return Row(t, k).status & kLevStatusLock; }

int16_t TLV_Get_Layer(DataPH* t, int32_t k) { return Row(t, k).layer; }
int32_t TLV_GetViaLayerIdx(DataPH* t, int16_t k) { return Row(t, k).viaLayerIdx; }
int32_t TLV_SetViaLayerIdx(DataPH* t, int16_t k, int32_t index) {
  LevelRec* r = Find(t, k);
  if (!r) return 0;
  int32_t old = r->viaLayerIdx;
  r->viaLayerIdx = index;
  return old;
}
int32_t TLV_GetViaLayerIdx_LevTbl(const void* rows, int32_t i) {
  if (!rows || i < 0) return 0;
  return reinterpret_cast<const LevelRec*>(rows)[i].viaLayerIdx;
}

uint32_t TLV_GetLevelCode(DataPH* t, int16_t k) { return Row(t, k).levelCode; }
uint32_t TLV_GetLevCode_DatType(DataPH* t, int16_t k) { return DataType(Row(t, k)); }
uint32_t TLV_GetLevCode_LevType(DataPH* t, int16_t k) { return (Row(t, k).levelCode >> 4) & 0xF; }
uint32_t TLV_GetPosiNega(DataPH* t, int16_t k) { return Row(t, k).flags & 3; }
int TLV_Get_DrcMode(DataPH* t, int16_t k) { return (Row(t, k).flags & kLevFlagDrc) ? 0 : 1; }
int32_t TLV_Get_DrcRule(DataPH* t, int16_t k) { return Row(t, k).rule; }
int16_t TLV_GetSwapLevel(DataPH* t, int16_t k) {
  int16_t pair = Row(t, k).pairLevel;
  return pair ? pair : k;
}
const char* TLV_Get_LevelName(DataPH* t, int16_t k) { return Row(t, k).name; }
int TLV_Get_LevTblRec(DataPH* t, int16_t k, LevelRec* out) {
  const LevelRec* r = Find(t, k);
  if (r) std::memcpy(out, r, sizeof *out);
  else std::memset(out, 0, sizeof *out);
  return r ? 1 : 0;
}

int16_t TLV_GetLayerOfLevel(DDMContext* ctx, int16_t k) {
  DataPH* t = DDM_Open_LevelTable(ctx);
  const LevelRec* r = t ? Find(t, k) : nullptr;
  return r ? r->layer : 0;
}

int DDM_GetLevelNum_ShiteiLevType(DDMContext* ctx, uint32_t type) {
  DataPH* t = DDM_Open_LevelTable(ctx);
  int n = 0;
  if (t) EachLevel(t, [&](LevelRec& r) { n += DataType(r) == type; return false; });
  return n;
}

int DDM_Tlv_LevelTypeCheck(DDMContext* ctx, int16_t k, uint32_t type) {
  DataPH* t = DDM_Open_LevelTable(ctx);
  const LevelRec* r = t ? Find(t, k) : nullptr;
  return r && DataType(*r) == type ? 1 : 0;
}

int16_t TLV_GetSigListLevel(DDMContext* ctx, uint32_t mask, int32_t count) {
  DataPH* t = DDM_Open_LevelTable(ctx);
  if (!t) return 0;
  int32_t seen = 0;
  LevelRec* hit = EachLevel(t, [&](LevelRec& r) {
    if (!(r.status & mask)) return false;
    if (mask == kLevStatusRatsListed && DataType(r) != kLevDataTypeRats) {
      r.status &= ~(kLevStatusRatsListed | kLevStatusListPos);
      return false;
    }
    return ++seen == count;
  });
  return hit ? hit->number : 0;
}

int16_t TLV_FindViaLayerIdx(DataPH* t, int16_t k, int16_t layer, uint32_t type, int32_t* out) {
  auto give = [&](int32_t idx) {
    if (out) *out = idx;
  };
  if (k >= 1) {
    const LevelRec* r = Find(t, k);
    int32_t idx = r ? r->viaLayerIdx : 0;
    give(idx);
    if (idx > 0) return k;
  }
  LevelRec* hit = EachLevel(t, [&](LevelRec& r) {
    if (r.layer != layer || DataType(r) != type) return false;
    give(r.viaLayerIdx);
    return r.viaLayerIdx > 0;
  });
  return hit ? hit->number : 0;
}
