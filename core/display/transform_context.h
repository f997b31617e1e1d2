// A display context for the design-to-device transforms alone: no device
// context and no surface lock, for code that only converts sizes.
#pragma once
#include <cstdint>

#include "core/base/view/view_state.h"
#include "core/display/display_context.h"
#include "platform/msgbox.h"

// Fills *out (zeroed first; dc stays null) from the view state (the view
// port's when null) and the environment's zoom and centre. 1, or 0 when
// there is no state or the units or the zoom are not positive.
QNT_API int DSP_TransformSC(plat::Hwnd window, const ViewWndState* view, DisplaySC* out);
