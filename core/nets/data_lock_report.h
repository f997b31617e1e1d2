// Lock (4) and release (5) reports of the records a part move drags: figure
// lines and vias by their element numbers, rats and signal strings by the
// claim of their nets.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/nets/part_connect.h"
#include "core/qnt_api.h"

// Each listed figure line or arc (0x24010) and figure via (0x14000) with the
// selected flag as level field; other kinds are passed over. 1.
QNT_API int TZMQnDataUpdatedataLock(DDMContext* ctx, int operation, int unused, int32_t count,
                                    const ConnectFigLineEntry* list, int selected);
// The net of each entry claimed (sub-mode 1) or released (0) through the
// net-in-use notice, value 1 = 1 and value 2 = the selected flag; a claim
// is bracketed by the access-warning reset. 1.
QNT_API int TZMRatsDataUpdatedataLock(DDMContext* ctx, int operation, int32_t count, const ConnectRatsEntry* list,
                                      int selected);
QNT_API int TZMSignalLinDataUpdatedataLock(DDMContext* ctx, int operation, int32_t count,
                                           const ConnectLineEntry* list, int selected);
