// The netlist-file index a net input leaves on the pin references of a net.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;

// Counts the live and deleted pin references of the net group that entry 0
// of the list names which carry the net-input mark 0x80000 and not bit
// 0x80000000; *fileIdx takes the file index of the last one counted (0 when
// none). With clear their file indices become 0.
QNT_API int32_t DDM_Netin_GetFileIdx(DDMContext* ctx, const SelectObj* sel, int clear, int32_t* fileIdx);
