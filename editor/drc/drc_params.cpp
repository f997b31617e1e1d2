// The hole clearances and same-net options of the design rule check: stored
// in the check's state, which keeps them across runs.
#include "editor/drc/drc_params.h"

#include "core/db/pages/drc_param.h"
#include "editor/drc/drc_state.h"

namespace {

// Returns a reference into the kept state, so a setter's assignment through it lands there
// directly. The slot indexes the array unchecked and must be below kDrcHoleClrCount, which is the
// array's size.
int32_t& Slot(DrcHoleClrSlot slot) { return DrcKept_Get().params.holeClr[slot]; }

}  // namespace

// Stores the value as given, with no range check; storing -1 puts the slot back to "not set".
void DrcHoleClr_SetHoleHoleSamePin(int32_t v) { Slot(kDrcHoleHoleSamePin) = v; }
int32_t DrcHoleClr_GetHoleHoleSamePin() { return Slot(kDrcHoleHoleSamePin); }
void DrcHoleClr_SetHolePin(int32_t v) { Slot(kDrcHolePin) = v; }
int32_t DrcHoleClr_GetHolePin() { return Slot(kDrcHolePin); }
void DrcHoleClr_SetViaHole(int32_t v) { Slot(kDrcViaHole) = v; }
int32_t DrcHoleClr_GetViaHole() { return Slot(kDrcViaHole); }
void DrcHoleClr_SetLineHole(int32_t v) { Slot(kDrcLineHole) = v; }
int32_t DrcHoleClr_GetLineHole() { return Slot(kDrcLineHole); }
void DrcHoleClr_SetFillHole(int32_t v) { Slot(kDrcFillHole) = v; }
int32_t DrcHoleClr_GetFillHole() { return Slot(kDrcFillHole); }
void DrcHoleClr_SetHoleText(int32_t v) { Slot(kDrcHoleText) = v; }
int32_t DrcHoleClr_GetHoleText() { return Slot(kDrcHoleText); }
void DrcHoleClr_SetHoleOtherPin(int32_t v) { Slot(kDrcHoleOtherPin) = v; }
int32_t DrcHoleClr_GetHoleOtherPin() { return Slot(kDrcHoleOtherPin); }
void DrcHoleClr_SetHoleHoleOther(int32_t v) { Slot(kDrcHoleHoleOther) = v; }
int32_t DrcHoleClr_GetHoleHoleOther() { return Slot(kDrcHoleHoleOther); }

void DrcOpt_SetSameNetPinVia(const DRCParam* param) {
  // Writes 0 as well as 1, because the state outlives the run and a cleared flag must replace the
  // earlier choice. With flags 0x200000 this option becomes 0 and the fill option 1. param must
  // not be null.
  DrcKept_Get().params.sameNetPinVia = (param->flags & kDrcSameNetPinVia) != 0 ? 1 : 0;
}
void DrcOpt_SetSameNetFill(const DRCParam* param) {
  DrcKept_Get().params.sameNetFill = (param->flags & kDrcSameNetFill) != 0 ? 1 : 0;
}
// Reads 0 until the setter has first stored a 1.
int32_t DrcOpt_SameNetPinVia() { return DrcKept_Get().params.sameNetPinVia; }
int32_t DrcOpt_SameNetFill() { return DrcKept_Get().params.sameNetFill; }
