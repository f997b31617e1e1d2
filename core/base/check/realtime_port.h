// The port through which code below the edit operations reaches the
// real-time clearance check (the routing of a net redisplays while it runs
// the check). The edit operations install the check when the library loads.
#pragma once
#include <cstdint>

#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct DRCParam;
struct DDMLHead;
struct DDMContext;

using RealTimeCheckFn = int (*)(plat::Hwnd owner, const DRCParam* param, const DDMLHead* item, int16_t level,
                                int32_t net, DDMContext* ctx);
QNT_API void drcSetRealTimeCheck(RealTimeCheckFn fn);
// The installed check's result; 0 (nothing found) while none is installed.
QNT_API int drcRealTimeCheck(plat::Hwnd owner, const DRCParam* param, const DDMLHead* item, int16_t level,
                             int32_t net, DDMContext* ctx);
