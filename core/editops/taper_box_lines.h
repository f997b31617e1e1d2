// The segments a taper BOX catch marked, shown as a highlighted temporary
// display and locked for the other members while the command waits.
#pragma once
#include <cstdint>

#include "core/db/figures/line_list.h"
#include "core/concurrent/edit_sink.h"
#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/nets/sig_disp_tmp.h"
#include "core/qnt_api.h"

// Refills the buffer with a line item for every work-marked segment of the
// live, unerased strings of every net. The buffer, possibly moved (its slot
// names the new block); null when it cannot grow, and then the buffer passed
// in is whole, still the caller's and still in its slot.
QNT_API SigDispTmp* DDM_SigTaperBoxSelLine_DispTmpChange(DDMContext* ctx, SigDispTmp* buf);
// The one-entry list of the segment starting at the point (a fillet corner's
// from its tangent point toward the next point): display flags (the point's
// flags with the string's erase and in-use bits), kind 1297, the line
// number, the string's physical net as link, the group's net, the string as
// source and its element number. Nothing (count 0) for other kinds.
QNT_API void DDM_SigTaper_SegToDDML(DDMContext* ctx, const NetGrpData* grp, const void* string, int32_t pointIndex,
                                    DDMLBlock<1>* out);
// Sets (set) or clears the highlight of every line item, each told to the
// sink as its string's element held or let go, then the sink's one redraw
// request.
QNT_API void DDM_SigTaperBoxSelLine_DispStsSet(DDMContext* ctx, EditSink& sink, SigDispTmp* buf, int set);
// Clears the display flags of every line item.
QNT_API void DDM_SigTaperBoxSelLine_CripStsClear(DDMContext* ctx, SigDispTmp* buf);
