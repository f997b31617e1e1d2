// Catching the pin under a point for the editor's pin picks. A catch walks
// the placed parts from the condition's cursor (word 0 the part, word 1 the
// page in the part's list, word 2 the next record) and wraps round to the
// previous hit, so repeated picks at one point cycle through every pin there.
// The level tested is the condition's level filter (0: every via display
// level). The result is a new list of the hit and its companions, each entry
// {0, page, record index} with the owner page (the part page, or the net
// group for a pin reference); a companion looked for and not found is an
// entry with empty pages. Null when no pin is hit.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelCondition;
struct SelectObj;

// A part pin (live: status bits 0-2 clear; with the condition's net filter 1
// or more, only pins of that net), then its pin figure record, then its pin
// reference (left out when the pin has no net).
QNT_API SelectObj* DDM_DefPinDataCatch(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y);
// A pin figure record (deleted, in-use and held marks clear), then its part
// pin, then its pin reference. Parts without an assign name are passed over,
// except by ...2.
QNT_API SelectObj* DDM_QnPinDataCatch(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y);
QNT_API SelectObj* DDM_QnPinDataCatch2(DDMContext* ctx, SelCondition* cond, int32_t x, int32_t y);
