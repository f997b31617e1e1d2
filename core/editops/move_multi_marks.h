// The marks of the multi-part move: everything caught is marked held (moved
// by this command) or in use (being changed now), announced to the other
// members as locked or unlocked, and the ends that lie on pins of parts that
// stay get omit marks, which keep them in place when the rest moves.
#pragma once
#include <cstdint>

#include "core/concurrent/edit_sink.h"
#include "core/db/store/design_context.h"
#include "core/editops/move_multi_obj.h"
#include "core/qnt_api.h"

// Marks every list of the object with the held and in-use flags (set when
// non-zero, cleared otherwise), each told to the sink held or let go, then
// runs the three omit passes with the catch's whole-mode value.
QNT_API void DDM_MoveSymMulti_SetBit(DDMContext* ctx, EditSink& sink, MoveSymMultiObj* obj, int held, int inUse,
                                     int mode);

// The omit passes over the signal points, rats and figure lines of a list:
// ends on a pad of a part that stays (mode 0: locked parts; otherwise parts
// not taken whole; the rats pass does nothing then) are marked while held
// (rats and lines: or in use), and the marks are cleared when neither flag
// is set.
QNT_API void DDM_MoveSymMulti_SigLine_OmitBit(DDMContext* ctx, const SelectObj* list, int held, int inUse, int mode);
QNT_API void DDM_MoveSymMulti_SigRats_OmitBit(DDMContext* ctx, const SelectObj* list, int held, int inUse, int mode);
QNT_API void DDM_MoveSymMulti_QnLine_OmitBit(DDMContext* ctx, const SelectObj* list, int held, int inUse, int mode);
