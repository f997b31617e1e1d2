// The defined-via table: vias described once for the whole stack-up (their
// drill candidates and, per defined-via level and pad kind, their apertures),
// the sixteen defined-via level names, the active defined-via number and the
// switch that says whether the design works with defined vias. Its handle is
// the page data. Vias name defined vias by number, and the row that holds
// number n answers, wherever the table editor has moved it.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

constexpr uint32_t kPageCodeDefViaTable = 0x2060;
constexpr int kDefViaLevels = 17;  // entry 0 and the named levels 1..16
constexpr int kDefViaDrills = 32;
constexpr int kDefViaPadKinds = 4;  // unconnected, connected, clear, thermal
constexpr uint32_t kDefViaRowsOffset = 358;
constexpr uint32_t kDefViaRowBytes = 426;
constexpr uint32_t kDefViaFixedBytes = 788;  // data size = n * 426 + this
constexpr uint32_t kDefViaSizeField = 784;   // the size field: n * 426 + this
constexpr uint32_t kDefViaCopyHeadBytes = 12;

#pragma pack(push, 2)
struct DefViaLevelEntry {
  int16_t word;
  char name[16];  // CP932, NUL-terminated
};

struct DefViaTblRec {
  int32_t number;  // 0: row not in use
  int32_t dbCodeNo;
  uint16_t colour;
  int32_t drills[kDefViaDrills];                 // hole numbers by preference, 0 none
  int32_t apertures[kDefViaLevels][kDefViaPadKinds];  // aperture numbers, 0 none
  char name[16];
};

struct DefViaTableHead {
  uint16_t size;  // low 16 bits of n * 426 + 784
  uint16_t version;
  int32_t useSwitch;  // nonzero: the design works with defined vias
  int32_t useNum;
  int32_t dispNum;
  int32_t activeNo;
  char reserved[32];
  DefViaLevelEntry levels[kDefViaLevels];
};

struct DefViaCopyHead {
  int32_t useNum;
  int32_t dispNum;
  int32_t activeNo;  // written back from its low 16 bits
};

// The read-only copy of the level names: the count, then entries 1..16.
struct DefViaLevelNames {
  int32_t count;
  DefViaLevelEntry entries[kDefViaLevels - 1];
};
#pragma pack(pop)

static_assert(sizeof(DefViaLevelEntry) == 18);
static_assert(sizeof(DefViaTblRec) == kDefViaRowBytes);
static_assert(offsetof(DefViaTblRec, dbCodeNo) == 4);
static_assert(offsetof(DefViaTblRec, colour) == 8);
static_assert(offsetof(DefViaTblRec, drills) == 10);
static_assert(offsetof(DefViaTblRec, apertures) == 138);
static_assert(offsetof(DefViaTblRec, name) == 410);
static_assert(sizeof(DefViaTableHead) == kDefViaRowsOffset);
static_assert(offsetof(DefViaTableHead, version) == 2);
static_assert(offsetof(DefViaTableHead, useSwitch) == 4);
static_assert(offsetof(DefViaTableHead, useNum) == 8);
static_assert(offsetof(DefViaTableHead, dispNum) == 12);
static_assert(offsetof(DefViaTableHead, activeNo) == 16);
static_assert(offsetof(DefViaTableHead, reserved) == 20);
static_assert(offsetof(DefViaTableHead, levels) == 52);
static_assert(sizeof(DefViaCopyHead) == kDefViaCopyHeadBytes);
static_assert(sizeof(DefViaLevelNames) == 4 + 16 * 18);

// The page data, cached in the context; null without a defined-via table.
QNT_API void* DDM_Open_DefViaTable(DDMContext* ctx);
// At design initialisation: 1 when the design has the table or it could be
// created with its defaults (n rows numbered 1..n, switch off), else 0.
QNT_API int TDV_ModuleInit(DDMContext* ctx, int ignored);
// The context's edit copy (DefViaCopyHead, then the used rows sorted by
// number); null without a page or with a use count of 0.
QNT_API void* DDM_OpenDefViaTable(DDMContext* ctx);
// Writes the copy back: counts, active number (low 16 bits, sign-extended),
// row 0's number cleared, rows 1..count (never past the page). 1.
QNT_API int DDM_UpdateDefViaTable(DDMContext* ctx, const void* copy);
QNT_API int DDM_CloseDefViaTable(DDMContext* ctx, void* copy);
// The context's read-only copy of the level names (DefViaLevelNames); null
// when the design's defined-via tables have no rows.
QNT_API void* DDM_OpenDefViaLevelTable(DDMContext* ctx);
QNT_API int DDM_CloseDefViaLevelTable(DDMContext* ctx, void* copy);

QNT_API int32_t TDV_GetActiveDefViaNo(const void* table);
QNT_API int32_t TDV_SetActiveDefViaNo(void* table, int32_t number);
// The row of defined via n. When no row holds n, the placeholder row 0
// (number 0, no drills, no apertures).
QNT_API DefViaTblRec* TDV_Get_DefViaTblRec(void* table, int32_t n);
QNT_API int32_t TDV_GetDefViaNo(const DefViaTblRec* row);
QNT_API int32_t TDV_GetDBcno(const DefViaTblRec* row);
QNT_API uint16_t TDV_GetColor(const DefViaTblRec* row);
QNT_API const char* TDV_GetDefViaName(const DefViaTblRec* row);
// Drill candidate k (0..31); 0 outside that range.
QNT_API int32_t TDV_GetDrillNo(const DefViaTblRec* row, int k);
// The aperture of defined-via level k (0..16) and pad kind j (0..3); 0
// outside those ranges.
QNT_API int32_t TDV_GetAptNo(const DefViaTblRec* row, int k, int j);
// The name of defined-via level k (0..16); "" outside that range.
QNT_API const char* TDV_Get_DefViaLevName(const void* table, int k);
QNT_API int32_t TDV_Get_DefViaTbl_UseNum(const void* table);
QNT_API int32_t TDV_Get_DefViaTbl_DispNum(const void* table);
// 1 when the design's switch is on; 0 when off or without a table.
QNT_API int DDM_GetDefViaUse(DDMContext* ctx);
// 0 for a null table, else 1 when its switch is on.
QNT_API int DDM_GetDefViaUse2(DDMContext* ctx, const void* table);
