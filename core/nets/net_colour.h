// The colour a net's data is drawn in while net colouring is on.
#pragma once
#include <cstdint>

#include "core/qnt_api.h"

// The net group's colour when bit 0 of the environment's net-colour word is
// set (for vias, bit 4 must be clear too) and the logical net is above 0;
// 0 otherwise, and for a net without a colour: the caller then takes its
// table's colour. Reads the work store through a design context of its own.
QNT_API int32_t DDM_NetDrawColour(int32_t lgnet, bool via);
