// The signal elements of the change commands and of the layer structure
// display: a signal via or a signal line caught through the command's
// selection condition, held in use around its dialog and reported.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/select/select_obj.h"
#include "platform/msgbox.h"

// False when nothing was caught (the command beeps).
bool SigViaChange(DDMContext* ctx, plat::Hwnd view, SelCondition* cond, int32_t x, int32_t y);
bool SigLineChange(DDMContext* ctx, plat::Hwnd view, SelCondition* cond, int32_t x, int32_t y);
// False when no shown signal via lies at the point.
bool SigViaDetail(DDMContext* ctx, plat::Hwnd view, SelCondition* cond, int32_t x, int32_t y);
