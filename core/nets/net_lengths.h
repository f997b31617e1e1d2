// Routed lengths: of a string, of a net, of selected pieces; the distance
// list of the design rule check (per net its pins, vias, pieces and length
// in millimetres, longest first); and the removal of the error lines earlier
// checks drew. Lengths are in design units (1/100000 mm).
#pragma once
#include <cstdint>

#include "core/db/pages/drc_param.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;

// Writes the distance list to the path of the check's line-length output.
// Returns 1 (also when the file cannot be made: nothing is written).
QNT_API int DDM_DrcSignalLineDistanceOut(DDMContext* ctx, const DRCParam* param);
// The summed length of the net's strings; 0 for a net below 1.
QNT_API int32_t DDM_GetNetLength(DDMContext* ctx, int32_t netNo);
// sum plus the length of every live string of a string page; *pieces grows.
QNT_API int32_t ddm_DrcSignalLineDistCalc(DDMContext* ctx, void* page, int32_t* pieces, int32_t sum);
// The length of one string (straight runs and fillets; arc points count
// nothing); *pieces grows by its measured pieces.
QNT_API int32_t ddm_DrcStringDistCalc(DDMContext* ctx, int32_t* pieces, const void* string);
// The summed length of the selected pieces (an entry names a piece by its
// first point); _CDel leaves out the last entry of every group.
QNT_API int32_t DDM_GetSelObjNetLength2(DDMContext* ctx, const SelectObj* sel);
QNT_API int32_t DDM_GetSelObjNetLength2_CDel(DDMContext* ctx, const SelectObj* sel);
// The straight lengths on both sides of every selected point.
QNT_API int32_t DDM_GetSelObjNetLength(DDMContext* ctx, const SelectObj* sel);
// Marks deleted the live figure lines of the level whose first net field is
// above 0 and second 0 or less (error marks). Returns 0.
QNT_API int DDM_DeleteZukeiErrLine(int16_t level);
