// Part pins and shape primitives: making the QN-form pages of shapes, parts
// and pins with their keys, counting and walking a shape's elements, moving,
// copying and deleting a part's pins, and finding a loaded shape by name.
// Pages are handed around by their page headers (records follow the header).
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;

// Placement as the part commands hand it over.
struct PdpPlacement {
  double angle;     // degrees
  int32_t mirrorX;  // non-zero: mirrored in x
  int32_t mirrorY;
};
// Its placement word: the angle in 1/1000 degree (24 bits) from bit 8, bit 1
// the y mirror, bit 0 the x mirror.
QNT_API PlaceFlags PDP_PlacementWord(const PdpPlacement& p);

// A part and its pin page (null when the part has no pins); the rest of the
// 180-byte entry is the caller's.
#pragma pack(push, 4)
struct PdpObj {
  DataPH* part;
  DataPH* pins;
  char spare[164];
};
#pragma pack(pop)
static_assert(sizeof(PdpObj) == 180);
// A pair list: one heap block {i32 count, entries}; the caller MemFrees it.
struct PdpObjList {
  int32_t count;
  int32_t pad;
  PdpObj entries[];
};

// ---- Allocators: each gives a new page (status, count and area 0, capacity
// set) or null when the page store could not make it.
QNT_API DataPH* PDP_AllocNewDataArea_Shp();  // key 4 = next shape key (then incremented)
QNT_API DataPH* PDP_AllocNewDataArea_Sym();  // key 4 = next part key (then incremented)
QNT_API DataPH* PDP_AllocNewDataArea_Pin(int32_t partKey, int32_t n);
QNT_API DataPH* PDP_AllocNewDataArea_ShpVia(int32_t shapeKey, int32_t n);
QNT_API DataPH* PDP_AllocNewDataArea_ShpLin(int16_t level, int32_t shapeKey, int32_t n);
QNT_API DataPH* PDP_AllocNewDataArea_ShpTxt(int16_t level, int32_t shapeKey, int32_t n);
QNT_API DataPH* PDP_AllocNewDataArea_ShpPln(int16_t level, int32_t key3, int32_t shapeKey, int32_t outerSize,
                                            int32_t holeCount, const int32_t* holeSizes);
QNT_API DataPH* PDP_AllocNewDataArea_ShpPln2(int16_t level, int32_t key3, int32_t shapeKey, int32_t records);
// The page size the allocators give for n records of recBytes: 256 doubled
// until n is below the capacity; 0 when no size up to 1 GiB is enough.
QNT_API int32_t PDP_PageSizeFor(int32_t n, int32_t recBytes);

// ---- Counts and walks of a shape ------------------------------------------
QNT_API int32_t PDP_GetShpViaCount(int32_t shapeKey);
QNT_API int32_t PDP_GetShpLinCount(int32_t shapeKey);
QNT_API int32_t PDP_GetShpTxtCount(int32_t shapeKey);
QNT_API int32_t PDP_GetShpPlnCount(int32_t shapeKey);
// Live pad-element lines and arcs of a pin; one walk at a time (its position
// is process-wide). The page, with the record index in *index; null at the end.
QNT_API DataPH* PDP_GetFirstShpLinData_PinNo(int32_t shapeKey, int32_t pinNo, int32_t* index);
QNT_API DataPH* PDP_GetNextShpLinData_PinNo(int32_t shapeKey, int32_t pinNo, int32_t* index);
// Live pad planes of a pin; one walk at a time.
QNT_API DataPH* PDP_GetFirstShpPlnData_PinNo(int32_t shapeKey, int32_t pinNo);
QNT_API DataPH* PDP_GetNextShpPlnData_PinNo(int32_t shapeKey, int32_t pinNo);
// The loaded shape page of that name (trailing blanks cut, case ignored) and
// its key; null and key -1 when none.
QNT_API DataPH* PDP_SameShapeUseCheck(const char* name, int32_t* key);
// The pin record of the page whose name equals name exactly, or null.
QNT_API SymPinRec* PDV_GetPinFromName(DataPH* pinPage, const char* name);

// ---- Pins of a part (a part without a pin page is left alone: 1) ----------
QNT_API int PDP_SingleSymPinDataMove(const PdpPlacement* oldPlace, const PdpPlacement* newPlace, PdpObj* pair,
                                     int32_t dx, int32_t dy);
QNT_API int PDP_SymPinDataMove(PlaceFlags oldWord, PlaceFlags newWord, PdpObj* pair, int32_t dx, int32_t dy);
QNT_API int PDP_CripSymPinDataMove(int direction, DataPH* part, int32_t dx, int32_t dy);
QNT_API int PDP_SingleSymPinDataDelete(int deleteSwitch, PdpObj* pair);
QNT_API int PDP_CripSymPinDataDelete(int deleteSwitch, DataPH* part);
// A new pin page for the target part with every source pin copied, nets -1,
// moved by (dx, dy), new element numbers (n + 1 asked for, the first n used).
QNT_API int PDP_SingleSymPinDataCopy(const PdpObj* source, PdpObj* target, int32_t dx, int32_t dy);
QNT_API int PDP_CripSymPinDataCopy(DataPH* sourcePart, DataPH* targetPart, int32_t dx, int32_t dy);
// A pair list of the selected parts that have a pin page, or null.
QNT_API PdpObjList* DDM_PDP_SelData2PdpObj(DDMContext* ctx, const SelectObj* sel);
