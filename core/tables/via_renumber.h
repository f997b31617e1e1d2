// Design-wide via renumbering: after the defined-via or hole table changed,
// or routed data came in, the generated via rows and the via numbers of the
// design's signal vias and pin figures are brought up to date.
#pragma once

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// After the defined-via table was edited: the signal vias, then the pins and
// the part pins' points, under the wait cursor. 1, or 0 when a via or a pin
// could not be recomputed (the others are renumbered all the same).
QNT_API int DDM_DefViaUpdate_ViaTblUpdate(DDMContext* ctx);
// For each generated number, in ascending order, the first live signal via
// holding it is recomputed and every other one takes its new number. 1, or 0
// when the vias of some number could not be recomputed (its row has no
// defined via, or the recomputation failed): those keep their number and
// every other number is still renumbered.
QNT_API int DDM_SigViaUpdate2(DDMContext* ctx);
// The same over the pin figures, page by page: a pin that cannot be
// recomputed leaves the rest of its page as it is and the next pin of that
// number on a later page is recomputed again. 1, or 0 after such a pin.
QNT_API int DDM_PinUpdate(DDMContext* ctx);
// After the hole table changed: every generated row's pads are fitted to
// its drill's layers in place (none outside, the unconnected pad inside
// where there was none). 1, or 0 at the first drill no hole row holds.
QNT_API int DDM_TDV_FlashUpdate_Hole(DDMContext* ctx);
// Every live pin recomputed: 2 when a number changed, 0 when a pin could not
// be recomputed, the later of the two deciding; 1 otherwise.
QNT_API int DDM_SpIn_PinUpdate(DDMContext* ctx);
// Every live signal via on a row of a defined via recomputed: 2 when a
// number changed, else 1.
QNT_API int DDM_SpIn_SigViaUpdate(DDMContext* ctx);
// Signal vias on user rows whose row names a defined via to convert to move
// to generated rows of that defined via: 2 when a number changed, else 1.
QNT_API int DDM_SpIn_SigViaUpdate3(DDMContext* ctx);
