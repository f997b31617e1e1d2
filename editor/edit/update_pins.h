// The part-pin steps of the via-number update commands: a single pick or a
// box of pins, the question when the new via would cut the wiring at a pin,
// the change with its one-step take back, and the release. The picked pins are
// held by the run's edit batch until the answer.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/editops/edit_batch.h"
#include "editor/edit/update_panels.h"
#include "editor/figure/by_flag_walk.h"
#include "platform/msgbox.h"

// The pin under the point (target filtered) held by the batch; false when
// there is none.
bool PinSinglePick(DDMContext* ctx, plat::Hwnd view, int32_t x, int32_t y, const NumberUpdatePanelRec& panel,
                   by_flag::Found* picked, EditBatch& batch);
// The pins in the box marked (target filtered) and held by the batch; false
// when none is left.
bool PinsBoxPick(DDMContext* ctx, plat::Hwnd view, const MinMaxRect& box, const NumberUpdatePanelRec& panel,
                 EditBatch& batch);

// Before a yes: the question when the change would cut wiring. Cancel
// releases the pins and answers kPinsCancelled.
inline constexpr int kPinsGoOn = 1, kPinsCancelled = 0;
int PinsConfirm(DDMContext* ctx, plat::Hwnd view, bool box, EditBatch& batch, int32_t newViaNo);

// The held pins (the box's marked pins, or the single pick) take the new
// via number; the batch ends as a kept commit whose take back gives them
// their via numbers back, told as changes.
void PinsApply(DDMContext* ctx, plat::Hwnd view, EditBatch& batch, bool box, by_flag::Found picked,
               int32_t newViaNo);
// "no": the held pins let go.
void PinsRelease(DDMContext* ctx, EditBatch& batch);
