// What the via, via-layer, line, plane-line, text-line and work-list modules
// read of their neighbour tables: the level, aperture-size, hole and
// defined-via tables. Each call is one accessor of those tables; they read
// the stored layouts directly until the neighbour modules are in this tree,
// and are then to forward to them (TLV_, TSZ_, THL_, TDV_ calls of the same
// meaning), so nothing else here depends on those layouts.
//
// A level table handle and an aperture-size table handle are page headers,
// as those modules hand them out.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"

namespace nbr {

// ---- Level table ------------------------------------------------------------

// The level table of the design initialised last (TLV_Get_TlvClass), and of a
// context (DDM_Open_LevelTable); null when there is none.
void* LevelTable();
void* LevelTableOf(DDMContext* ctx);
// TLV_Get_Level_UseNum.
int32_t LevelCount(const void* t);
// The highest level whose row the page holds, bounded by the level count.
int32_t LevelLast(const void* t);
// Row fields of level k (TLV_Get_Layer, TLV_GetLevelCode, TLV_GetViaLayerIdx,
// TLV_Get_DispSts, TLV_Get_DispColor, TLV_GetPosiNega, TLV_Get_LevelName).
int16_t Layer(const void* t, int32_t k);
uint32_t LevelCode(const void* t, int32_t k);
int32_t ViaLayerIdx(const void* t, int32_t k);
// TLV_SetViaLayerIdx: the previous index.
int32_t SetViaLayerIdx(void* t, int32_t k, int32_t idx);
uint16_t DispSts(const void* t, int32_t k);
int16_t DispColor(const void* t, int32_t k);
uint32_t PosiNega(const void* t, int32_t k);
const char* LevelName(const void* t, int32_t k);
// False for a level outside 0..the rows the page holds (no row to read).
bool LevelExists(const void* t, int32_t k);

// ---- Aperture-size table ------------------------------------------------------

// TSZ_Get_TszClass and DDM_Open_APSizeTable.
void* APSizeTable();
void* APSizeTableOf(DDMContext* ctx);
// TSZ_Get_LinTbl_UseNum (0 for a null table).
int32_t APSizeCount(const void* t);
// The row of aperture number k (TSZ_Get_TszTblRec), or null when no row holds it.
const void* APSizeRow(const void* t, int32_t k);
// Fields of such a row (TSZ_Get_OutWidthXY, TSZ_Get_ShpCode, TSZ_Get_Classification).
int32_t OutWidthX(const void* row);
int32_t OutWidthY(const void* row);
uint16_t ShapeCode(const void* row);
uint32_t Classification(const void* row);
// DDM_Tsz_Use1stIdx2: the default land aperture, -1 when none.
int32_t DefaultLandAperture(DDMContext* ctx);

// ---- Hole table -----------------------------------------------------------------

// THL_Get_HoleTblRec: false when hole number k names no row.
struct HoleRow {
  int32_t sizeX, sizeY;
  uint16_t fromLayer, toLayer;
};
bool Hole(DDMContext* ctx, int32_t k, HoleRow* out);

// ---- Defined-via table ----------------------------------------------------------

// DDM_GetDefViaUse.
int DefViaUse(DDMContext* ctx);
// TDV_Get_DefViaTblRec by number: null when no row holds defined via n.
const void* DefViaRow(DDMContext* ctx, int32_t n);
// TDV_GetAptNo (row, defined-via level g 0..16, pad kind j 0..3).
int32_t DefViaAptNo(const void* row, int32_t g, int32_t j);
// Moji_DispStrCheck of TDV_Get_DefViaLevName (g 1..16): 1 when the name holds
// a character other than a blank.
int DefViaLevelNamed(DDMContext* ctx, int32_t g);

// Points the two process-wide tables at those of the context's design; the
// module initialisations call it (the design initialised last wins).
void Refresh(DDMContext* ctx);

}  // namespace nbr
