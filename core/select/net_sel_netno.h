// The net identity of one selected entry.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;

// For entry (g, c): *net, name and name2 (buffers of 32 bytes, cut to 31 and
// terminated) from the owning net group; *netWord from the record: the
// physical-net word of a pin reference, string or via, -1 for any other page.
// Outputs start as -1, -1, "", ""; they stay so for a null list, indexes out
// of range or an owner that is no net group (then *netWord is not read).
QNT_API void DDM_NetSelDataNetno(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c, int32_t* net,
                                 int32_t* netWord, char* name, char* name2);
