// Naming the pin a pin reference points at ("assign-pin", as the net list
// editor, the net input and the direct edit log and compare pins), finding
// the pin reference of a part pin, and the part pin's via number.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/pin_ref.h"
#include "core/qnt_api.h"

// Room for an assign name, "-" and a pin name with their zero.
inline constexpr int32_t kAssPinNameBytes = 52;
inline constexpr int32_t kAssPinAssignBytes = 18;  // as in the part record
inline constexpr int32_t kAssPinPinBytes = 32;     // as in the part pin

// The first live pin reference, over the net groups in list order and their
// pin-reference pages in list order, naming that part page and pin index;
// null when none.
PinRef* DDM_GetPinRefRec(DDMContext* ctx, DAMPageNo partPage, int32_t pinIndex);
// 1 and out = assign name + "-" + pin name, both with trailing blanks cut
// (out holds kAssPinNameBytes); 0 and an empty out when the part or its
// record page does not resolve, the assign name is empty, or the part has no
// pin page or no such pin.
QNT_API int dDM_GetAssPinName(DDMContext* ctx, PinRef ref, char* out);
// The two names apart (assign kAssPinAssignBytes + 1, pin kAssPinPinBytes + 1), without
// the empty-name test; 0 when no pin page or no such pin.
int dDM_GetAssPinNameSplit(DDMContext* ctx, PinRef ref, char* assign, char* pin);
// The via number of the referenced pin in the last pin page of the part; 0
// when none.
int32_t DDM_GetSymPinViaNo(DDMContext* ctx, PinRef ref);
