// Highlighting everything of one logical net (its strings with their tapers,
// rats, signal vias, copper fills of its net number and part pins that carry
// it), the box that takes it in, and the pick of a net in the view. The bits
// are this member's display state: nothing is reported to the
// concurrent-design client.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Highlight bits of the logical net display.
inline constexpr uint16_t kLgDispPointBit = 0x200;     // string point flags
inline constexpr uint32_t kLgDispSigBit = 0x200;       // tapers and rats
inline constexpr uint32_t kLgDispViaBits = 0x10200;    // signal vias
inline constexpr uint32_t kLgDispFillBit = 0x800;      // copper-fill page status
inline constexpr uint32_t kLgDispPinBit = 0x10000;     // pin figure records

// Results of the pick besides a net number.
inline constexpr int32_t kLgCatchNoNet = -1;   // no net group, or locked
inline constexpr int32_t kLgCatchNothing = -2;

// The net number of the net group of that name, 0 when there is none.
QNT_API int32_t DDM_LogicalNetDisp_GetNetNo(DDMContext* ctx, const char* name);
// Sets (set 1) the bits on the data of net 'netNo', or clears (set 0) them on
// every net, fill and pin; *box takes what was touched (left = min x, top =
// max y, right = max x, bottom = min y; an empty box when nothing was).
QNT_API void DDM_LogicalNetDisp_SetSelect(DDMContext* ctx, int32_t netNo, int set, LtrbRect* box);
// Clears every highlight bit of the design.
QNT_API void DDM_LogicalNetBitClear(DDMContext* ctx);
// The net at (x, y) within the tolerances: a signal or rats line, a signal
// via, a defined pin, then a copper fill. With 'lockFlag' 1 locked data and
// locked nets do not count.
QNT_API int32_t DDM_LogicalNetDisp_Catch(DDMContext* ctx, int32_t x, int32_t y, int32_t tx, int32_t ty,
                                         int lockFlag);
