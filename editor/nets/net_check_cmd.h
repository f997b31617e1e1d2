// The net check's highlight of a gathered result, shared with its tests.
#pragma once
#include "core/db/store/design_context.h"
#include "editor/nets/net_check_trace.h"

// Sets (on) or clears the highlight of every gathered element: signal
// records bit 0x4 (with their string or VIA and tapers), figure records and
// pins the local highlight bit. Nothing for an empty result.
void NetCheck_Highlight(DDMContext* ctx, bool on, const NetCheckResult& r);
