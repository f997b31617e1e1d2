// Marking picked pins in use or held and repainting them.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/display/display_context.h"
#include "core/qnt_api.h"

struct SelectObj;

// For every entry of group g naming a pin figure record: sets or clears the
// in-use mark (bit 30) by inUse and the held mark (bit 29) by held; then
// repaints the pins' area (each pin's position ± the largest pad of its via
// row) in the window at once. The repaint's result (1 done, 0 no view); 0
// without a selection; 1 without drawing for a group out of range or empty.
QNT_API int DDM_SelectPin_Disp(DDMContext* ctx, plat::Hwnd window, DisplaySC* sc, const SelectObj* sel, int32_t g,
                               int inUse, int held);
