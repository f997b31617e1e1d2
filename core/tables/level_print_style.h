// The print style of a level: bit 14 of its display status prints it with
// broken lines in monochrome printing.
#pragma once
#include <cstdint>

#include "core/db/store/page_store.h"
#include "core/qnt_api.h"

inline constexpr uint16_t kLevDispPrintDashed = 0x4000;

// Toggles the bit of level k: its new display status, or -1 for a level
// without a row. The change stays with this member: no other member's table
// is told (there is no table update to tell it with).
QNT_API int32_t TLV_TogglePrintDashed(DataPH* t, int16_t k);
