// Deleting signal vias (and the rats that ended at them) by their deleted
// bit, so a step back can restore them, and replacing the rats through a
// deleted via by rats between their far ends.
#pragma once
#include <cstdint>

#include "core/concurrent/edit_sink.h"
#include "core/db/store/design_context.h"
#include "core/nets/rats_optimize.h"
#include "core/qnt_api.h"
#include "core/select/select_obj.h"
#include "platform/msgbox.h"

// Sets (deleteFlag) or clears the deleted bit of every via and rats entry of
// group 0, in order, telling each to the sink: vias as changed; rats as
// deleted (mode 0) or, restored, as changed (mode 1). Other pages are passed
// over. 1; 0 when an entry's page cannot be read (earlier entries stay
// changed).
QNT_API int DDM_SigViaDelete(DDMContext* ctx, EditSink& sink, const SelectObj* sel, int deleteFlag);
// With doFlag: catches the rats of the via's net that end at the via (entry 0
// of viaSel) into *ratsSel, deletes them and joins their far ends with new
// rats listed in *newRatsSel. Without: restores *ratsSel and deletes
// *newRatsSel. The rats deleted and restored are told to the sink; the new
// ones are stored, reported and painted as they are made. The caller frees
// both lists. 1.
QNT_API int DDM_SigViaDel_RatsUpdate(plat::Hwnd view, DDMContext* ctx, EditSink& sink, const SelectObj* viaSel,
                                     SelectObj** ratsSel, SelectObj** newRatsSel, int doFlag);
// Optimises the far ends of the rats into new rats (a new *newRatsSel lists
// them). 1.
QNT_API int DDM_SigViaDel_RatsRebuild(plat::Hwnd view, DDMContext* ctx, const SelectObj* viaSel,
                                      const SelectObj* ratsSel, SelectObj** newRatsSel);
// The far end (the end away from the via) and logical pin of every rats of
// ratsSel, as an optimiser point set; null when either list is empty or the
// heap refuses.
QNT_API RatsPntObj* DDM_SigViaDel_RatsPointSet(DDMContext* ctx, const SelectObj* viaSel, const SelectObj* ratsSel);
// Stores the optimised connections of the set as rats of the net, leaving
// out those shorter than the minimum line length; each is numbered,
// reported, painted and, when newRatsSel is given, listed there (the list may
// move). 1; 0 when a rats cannot be stored (those made before stay listed).
QNT_API int DDM_SigViaDel_MakeRats(plat::Hwnd view, DDMContext* ctx, int32_t netNo, int16_t level, int32_t lineNo,
                                   RatsPntObj* set, SelectObj** newRatsSel);
