// Finding the pin reference of a part pin many times over while pins are
// given their nets: the live pin references indexed once by part page and pin
// index, and kept as new ones are registered. Answers as DDM_GetPinRefRec
// does, as long as every pin reference registered since the index was made
// was noted with DDM_PinRefIndex_Noted and none was moved or re-kinded.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/pin_ref.h"
#include "core/qnt_api.h"
#include "core/select/select_obj.h"

struct PinRefIndex;

QNT_API PinRefIndex* DDM_PinRefIndex_Build(DDMContext* ctx);
QNT_API void DDM_PinRefIndex_Free(PinRefIndex* index);
// The live pin reference of that pin, or null.
QNT_API PinRef* DDM_PinRefIndex_Find(DDMContext* ctx, PinRefIndex* index, DAMPageNo partPage, int32_t pinIndex);
// Takes in the pin reference just registered for that pin into net netNo.
QNT_API void DDM_PinRefIndex_Noted(DDMContext* ctx, PinRefIndex* index, int32_t netNo, DAMPageNo partPage,
                                   int32_t pinIndex);
// DDM_GetPinRefSts and DDM_SetPinRefSts for a pin entry whose owner is the
// part the assign name finds (as the assign-pin lookups hand them out).
QNT_API uint32_t DDM_PinRefIndex_Status(DDMContext* ctx, PinRefIndex* index, const SelectObj* pin, int32_t entry);
QNT_API int DDM_PinRefIndex_AddStatus(DDMContext* ctx, PinRefIndex* index, const SelectObj* pin, uint32_t bits,
                                      int32_t entry);
