// Via numbers of placed parts' pins as a whole: refreshing every pin on a
// generated row, and the inner-layer connection of the pins of chosen nets
// (the lists its dialog shows and the change itself).
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "core/tables/via_numbers.h"

// Every pin figure of every live part on a generated row is refreshed
// (DDM_PinViaNoUpdate) and its part pin takes the number. Returns 1.
QNT_API int DDM_AllPinViaNoUpdate(DDMContext* ctx);

// The nets of the design, none chosen, sorted by name (a heap block, freed
// with MemFree); null when the design has no net.
QNT_API PinInnNetList* DDM_PinInnConnectGetNetData(DDMContext* ctx);
// The via layers with a layer and a negative level, none chosen, sorted by
// layer (a heap block, freed with MemFree); null when there is none.
QNT_API PinInnViaLayerList* DDM_PinInnConnectGetVLData(DDMContext* ctx);
// For each pin of the chosen nets on a generated row, the chosen via layers
// become thermal (mode 1) or clear (mode 0); the new number goes into the
// pin figure and its part pin. The number of via layers changed; 0 unless
// both lists hold chosen entries.
QNT_API int32_t DDM_PinInnConnect(DDMContext* ctx, const PinInnConnParam* lists);
