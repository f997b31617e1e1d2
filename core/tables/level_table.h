// The level table: every drawing level of a design with its physical layer,
// use and kind, display state and colour, polarity, check settings, rule,
// pair level and via layer; the 40 display presets of the level dialog; the
// counts. Its handle is the page header (fields count from the data behind it).
// Level numbers are looked up by number: the row that holds level k answers.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

constexpr uint32_t kPageCodeLevelTable = 0x2030;
constexpr int kLevelPresets = 40;
constexpr int kLevelPresetLevels = 1000;  // a preset remembers levels 1..1000
constexpr uint32_t kLevelRowsOffset = 162498;
constexpr uint32_t kLevelRowBytes = 66;
constexpr uint32_t kLevelCopyHeadBytes = 162492;
constexpr uint32_t kLevelFixedBytes = 162564;  // data size = n * 66 + this

constexpr uint32_t kLevStatusListed = 0x80000000;
constexpr uint32_t kLevStatusRatsListed = 0x40000000;
constexpr uint32_t kLevStatusLock = 0x2000000;
constexpr uint32_t kLevStatusSelected = 0x4000000;
constexpr uint32_t kLevStatusListPos = 0xFFFF;
constexpr uint16_t kLevDispHidden = 0x8000;
constexpr uint32_t kLevFlagDrc = 4;
constexpr uint32_t kLevDataTypeRats = 14;

#pragma pack(push, 2)
// A display preset: the display status and colour of levels 1..1000.
struct LevelDispSet {
  int16_t registered;                   // -1 empty, 0 registered
  int16_t dispSts[kLevelPresetLevels];  // level k at [k - 1]
  int16_t reserved;
  int16_t colour[kLevelPresetLevels];   // level k at [k - 1]
  int16_t viaSlots[6][2];               // level, colour of the six via display slots
  char name[34];
};

struct LevelRec {
  int16_t number;        // 0: row not in use
  int32_t dbConvNo;
  uint32_t status;       // bit 25 lock; list marks
  int16_t layer;         // physical layer, 0 none, rats 128
  int32_t viaLayerIdx;   // via-layer row 1..128, 0 none
  uint16_t dispSts;      // bit 15 hidden
  int16_t colour;        // palette index
  uint32_t levelCode;    // bits 0-3 data type, bits 4-7 level type
  uint32_t flags;        // bits 0-1 polarity, bit 2 checked
  int32_t rule;          // routing rule number
  int16_t pairLevel;     // 0: the level itself
  char name[32];
};

// The page data up to the rows.
struct LevelTableHead {
  uint16_t size;  // low 16 bits of the data size
  uint16_t reserved;
  int16_t activeLevel;
  int32_t layerUseNum;
  int32_t levelUseNum;
  int32_t levelDispNum;
  LevelDispSet presets[kLevelPresets];
};

// The edit copy up to the rows.
struct LevelCopyHead {
  int32_t levelUseNum;
  int32_t levelDispNum;
  int32_t activeLevel;
  LevelDispSet presets[kLevelPresets];
};
#pragma pack(pop)

static_assert(sizeof(LevelDispSet) == 4062);
static_assert(offsetof(LevelDispSet, dispSts) == 2);
static_assert(offsetof(LevelDispSet, reserved) == 2002);
static_assert(offsetof(LevelDispSet, colour) == 2004);
static_assert(offsetof(LevelDispSet, viaSlots) == 4004);
static_assert(offsetof(LevelDispSet, name) == 4028);
static_assert(sizeof(LevelRec) == kLevelRowBytes);
static_assert(offsetof(LevelRec, dbConvNo) == 2);
static_assert(offsetof(LevelRec, status) == 6);
static_assert(offsetof(LevelRec, layer) == 10);
static_assert(offsetof(LevelRec, viaLayerIdx) == 12);
static_assert(offsetof(LevelRec, dispSts) == 16);
static_assert(offsetof(LevelRec, colour) == 18);
static_assert(offsetof(LevelRec, levelCode) == 20);
static_assert(offsetof(LevelRec, flags) == 24);
static_assert(offsetof(LevelRec, rule) == 28);
static_assert(offsetof(LevelRec, pairLevel) == 32);
static_assert(offsetof(LevelRec, name) == 34);
static_assert(sizeof(LevelTableHead) == kLevelRowsOffset);
static_assert(offsetof(LevelTableHead, activeLevel) == 4);
static_assert(offsetof(LevelTableHead, layerUseNum) == 6);
static_assert(offsetof(LevelTableHead, levelUseNum) == 10);
static_assert(offsetof(LevelTableHead, levelDispNum) == 14);
static_assert(offsetof(LevelTableHead, presets) == 18);
static_assert(sizeof(LevelCopyHead) == kLevelCopyHeadBytes);
static_assert(offsetof(LevelCopyHead, presets) == 12);

// ---- Opening, creating, editing -------------------------------------------

// The level table's handle (page header), cached in the context; null when
// the design has none. Never creates.
QNT_API DataPH* DDM_Open_LevelTable(DDMContext* ctx);
// At design initialisation: opens the table or creates it with its defaults
// (n levels, n from the system table) and installs the clearance check's
// reader of the level flags. 1, or 0 when it could not be created (the
// table's lookups then answer null).
QNT_API int TLV_ModuleInit(DDMContext* ctx, int ignored);
// The level table of the session's design (design_session.h); null.
QNT_API DataPH* TLV_Get_TlvClass();
// The level table of the design ctx holds (DDM_Open_LevelTable); null.
QNT_API DataPH* TLV_Of(DDMContext* ctx);
// The context's edit copy (LevelCopyHead, then the used rows sorted by level
// number); the held one when open. Null without a page or with no levels.
QNT_API void* DDM_OpenLevelTable(DDMContext* ctx);
// Writes the copy back: counts, active level and presets, row 0's number
// cleared, rows 1..count from the copy (never past the page), and every
// written row whose pair level is 0 given its own row index as pair. Rows
// above the count keep their contents. 1, also without a page.
QNT_API int DDM_UpdateLevelTable(DDMContext* ctx, const void* copy);
// Clears the context's slot and frees the copy; MemFree's result.
QNT_API int DDM_CloseLevelTable(DDMContext* ctx, void* copy);

// ---- Accessors on a table handle t and a level number k ------------------
// A level that no row holds reads as the placeholder row 0 (no layer, shown,
// colour 0, pair itself); setters then store nothing and answer 0.

QNT_API int32_t TLV_Get_Level_UseNum(const DataPH* t);
QNT_API int32_t TLV_Get_Level_DispNum(const DataPH* t);
QNT_API int32_t TLV_Get_Layer_UseNum(const DataPH* t);
QNT_API int32_t TLV_Set_Layer_UseNum(DataPH* t, int32_t value);
QNT_API int16_t TLV_GetActiveLevel(const DataPH* t);
QNT_API int TLV_SetActiveLevel(DataPH* t, int16_t level);
QNT_API uint16_t TLV_Get_DispSts(DataPH* t, int16_t k);
QNT_API int16_t TLV_Get_DispColor(DataPH* t, int16_t k);
QNT_API int tLV_Set_DispColor(DataPH* t, int16_t k, int16_t colour);
QNT_API uint32_t TLV_GetLevStatus(DataPH* t, int16_t k);
// ORs the bits in; the new status.
QNT_API uint32_t TLV_SetLevStatus(DataPH* t, int16_t k, uint32_t bits);
// Clears the bits; the new status.
QNT_API uint32_t TLV_ClearLevStatus(DataPH* t, int16_t k, uint32_t bits);
QNT_API uint32_t TLV_CheckLevelLock(DataPH* t, int16_t k);
QNT_API int16_t TLV_Get_Layer(DataPH* t, int32_t k);
QNT_API int32_t TLV_GetViaLayerIdx(DataPH* t, int16_t k);
// Stores the index; the previous one.
QNT_API int32_t TLV_SetViaLayerIdx(DataPH* t, int16_t k, int32_t index);
// The via-layer index of row i of a plain array of level rows (an edit copy's
// row area); 0 for a negative i.
QNT_API int32_t TLV_GetViaLayerIdx_LevTbl(const void* rows, int32_t i);
QNT_API uint32_t TLV_GetLevelCode(DataPH* t, int16_t k);
QNT_API uint32_t TLV_GetLevCode_DatType(DataPH* t, int16_t k);
QNT_API uint32_t TLV_GetLevCode_LevType(DataPH* t, int16_t k);
QNT_API uint32_t TLV_GetPosiNega(DataPH* t, int16_t k);
// 1 when the check does not cover the level (flag bit 2 clear), 0 when it does.
QNT_API int TLV_Get_DrcMode(DataPH* t, int16_t k);
QNT_API int32_t TLV_Get_DrcRule(DataPH* t, int16_t k);
// The pair level, or k itself when the pair level is 0.
QNT_API int16_t TLV_GetSwapLevel(DataPH* t, int16_t k);
QNT_API const char* TLV_Get_LevelName(DataPH* t, int16_t k);
// Copies the whole row to out: 1; 0 (out zeroed) when no row holds level k.
QNT_API int TLV_Get_LevTblRec(DataPH* t, int16_t k, LevelRec* out);

// ---- Queries through the design context ----------------------------------

// The physical layer of level k; 0 when no row holds it or there is no table.
QNT_API int16_t TLV_GetLayerOfLevel(DDMContext* ctx, int16_t k);
// How many levels in use have this data type.
QNT_API int DDM_GetLevelNum_ShiteiLevType(DDMContext* ctx, uint32_t type);
// 1 when level k has this data type, else 0.
QNT_API int DDM_Tlv_LevelTypeCheck(DDMContext* ctx, int16_t k, uint32_t type);
// The count-th level (from 1, in level order) whose status has any bit of
// mask; 0 when fewer. For the rats mark alone (0x40000000) a marked level that
// is not a rats level does not count and loses its mark and list position.
QNT_API int16_t TLV_GetSigListLevel(DDMContext* ctx, uint32_t mask, int32_t count);
// The level carrying a via layer for level k or, failing that, for the layer
// and data type; its via-layer index goes to out (when given). 0 when none.
QNT_API int16_t TLV_FindViaLayerIdx(DataPH* t, int16_t k, int16_t layer, uint32_t type, int32_t* out);
