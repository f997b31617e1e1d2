// Net edits on picked pins: moving a pin to the net of another pin, taking a
// pin out of its net and swapping the nets of two pins, with the rip-up of
// the routes that end at the pin, and the queries the commands make around
// them. A pin is the three-entry selection of the pin catch: part pin (the
// part page as owner), pin figure record, pin reference (the net group as
// owner; left out for a pin without net).
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

// Moves pin p into the net of pin q: p's routed segments at it become rats
// of its old net, which are then re-unified without it; p is filed under the
// new net, whose rats are laid for the two pins. 1; 0 when p has under 2
// entries, q under 3, or p's reference page is missing. The rats defaults
// stand in for a net without rats level or rats line.
QNT_API int DDM_NetModify(DDMContext* ctx, plat::Hwnd view, const SelectObj* p, const SelectObj* q, int16_t ratsLevel,
                          int32_t ratsLineNo, int32_t aperture);
// Takes the pin out of its net (rip-up and re-unification as above); the pin
// is left without net. 1; 0 when the pin has under 3 entries or its reference
// page is missing.
QNT_API int DDM_NetDelete(DDMContext* ctx, plat::Hwnd view, const SelectObj* pin, int16_t ratsLevel,
                          int32_t ratsLineNo, int32_t aperture);
// Swaps the nets of pins a and b; the rats ending at either pin move to the
// other. 1; 0 for a missing or empty selection or a missing reference page.
QNT_API int DDM_NetChange(DDMContext* ctx, plat::Hwnd view, const SelectObj* a, const SelectObj* b, int16_t ratsLevel,
                          int32_t ratsLineNo, int32_t aperture);
// 1 and the pin's assigned name (52 bytes); 0 and "" without pin reference.
QNT_API int DDM_DirectEditGetAssPinName(DDMContext* ctx, const SelectObj* pin, char* text);
// 1 with the part's assign name (32 bytes) and the pin's name (32 bytes).
QNT_API int DDM_DirectEditGetAssPinName2(DDMContext* ctx, const SelectObj* pin, char* assign, char* pinName);
// 1 when a string point of the pin's net lies exactly on the pin.
QNT_API int DDM_JointSigLineCheck(DDMContext* ctx, const SelectObj* pin);
// -1 for an empty selection; 1 when a rats of the pin's net at the pin leads
// to a point without a pin of the net; else 0.
QNT_API int DDM_JointSigRats_PinCheck(DDMContext* ctx, const SelectObj* pin);
