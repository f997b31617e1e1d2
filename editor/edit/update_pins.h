// The part-pin steps of the via-number update commands: a single pick or a
// box of pins, the question when the new via would cut the wiring at a pin,
// the change with its one-step undo, and the release.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "editor/edit/update_panels.h"
#include "editor/figure/by_flag_walk.h"
#include "platform/msgbox.h"

// The pin under the point (target filtered) put in use and locked; false
// when there is none.
bool PinSinglePick(DDMContext* ctx, plat::Hwnd view, int32_t x, int32_t y, const NumberUpdatePanelRec& panel,
                   by_flag::Found* picked);
// The pins in the box marked (target filtered) and put in use; false when
// none is left.
bool PinsBoxPick(DDMContext* ctx, plat::Hwnd view, const MinMaxRect& box, const NumberUpdatePanelRec& panel);

// Before a yes: the question when the change would cut wiring. Cancel
// releases the pins and answers kPinsCancelled.
inline constexpr int kPinsGoOn = 1, kPinsCancelled = 0;
int PinsConfirm(DDMContext* ctx, plat::Hwnd view, bool box, by_flag::Found picked, int32_t newViaNo);

// Apply (1) or take back (0) the new via number, with the reports.
void PinSingleApply(DDMContext* ctx, plat::Hwnd view, by_flag::Found picked, int apply, int32_t newViaNo);
void PinsBoxApply(DDMContext* ctx, plat::Hwnd view, int apply, int32_t newViaNo);
// "no": the pins released.
void PinSingleRelease(DDMContext* ctx, plat::Hwnd view, by_flag::Found picked);
void PinsBoxRelease(DDMContext* ctx, plat::Hwnd view);
