// Giving one pin of a placed part a new via number: the check that the new
// via still has a pad wherever a signal line of the pin's net meets the pin,
// the change with its one-step undo, the flash carried over to levels where
// only rats meet the pin, and the part pin updated and reported.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Pin figure record bits of the change (kFigMirrored: the part lies on the
// other side).
inline constexpr uint32_t kPinViaUpdated = 0x2000000;      // its via number was changed here
inline constexpr uint32_t kPinViaUpdatedBefore = 0x10;     // it already was before the last change

// A pin keeps its via number from before the last change in the word that a
// figure line uses as its taper link (a pin has none).
inline int32_t PinOldViaNo(const QNFigRec& pin) { return static_cast<int32_t>(pin.taperPage); }
inline void SetPinOldViaNo(QNFigRec& pin, int32_t viaNo) { pin.taperPage = static_cast<DAMPageNo>(viaNo); }

// 1 when the new via keeps a pad on every level where the current one has a
// pad and a signal line of the pin's net ends at the pin; 0 otherwise. The
// levels are swapped for a pin of a part on the other side.
QNT_API int DDM_UpdatePin_Check(DDMContext* ctx, const QNFigRec* pin, int32_t newViaNo);
// On each level where the current via has a pad, the new one none, and rats
// of the pin's net end at the pin, the new via row takes the current pad
// (reported as a change of the via row). Levels are not swapped.
QNT_API void DDM_UpdatePin_ChgFls(DDMContext* ctx, const QNFigRec* pin, int32_t newViaNo);
// change 1: carries the flash over, keeps the current via number and sets
// the new one; change 0: puts the kept number back. Then the part pin of
// the pin takes its via number and is reported (update). 1, or 0 when the
// part, its pin page or the part pin is missing (the pin keeps the change).
QNT_API int DDM_UpdatePin_ViaNo(DDMContext* ctx, int change, int32_t newViaNo, DataPH* pinPage, QNFigRec* pin);
