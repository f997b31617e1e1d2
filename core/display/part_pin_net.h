// The net a part element is coloured with when pin-net colouring is on.
#pragma once
#include <cstdint>

struct DDMContext;

// With bit 0 of the environment's net-colour word set: the logical net of the
// first live pin with that pin number in the part's pin pages (key 4 =
// partKey), in page order; 0 when the switch is off, no pin matches or the
// pin has no net.
int32_t DDM_PartPinNet(DDMContext* ctx, int32_t partKey, int16_t pinNo);
