// Deleting a corner of signal traces: an inner point of one string, or the
// joint where two strings end (the first string is extended to the second's
// next point and the second loses its end). The proposal in a display-only
// buffer, the tapers at the corner as they are and as they will be, the
// proposed line in a routing buffer, and the update.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/concurrent/edit_sink.h"
#include "core/db/store/design_context.h"
#include "core/editops/sig_place_buffer.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

// Refills the display buffer with the strings as they will be, gives the ends
// A and B of the new segment and the change of the drawn length. With two
// entries the selection may be reordered; the update must be given it so.
// check runs the real-time check on the new segment. The buffer (possibly
// moved); the given one for an empty selection or a missing page; null when it
// cannot grow (it then stays whole in its work-list slot).
QNT_API SigPlaceTmp* DDM_SigLine_CDelDispDataUpdate(DDMContext* ctx, plat::Hwnd view, SelectObj* sel,
                                                    SigPlaceTmp* display, int32_t ignored, FmtXY* a, FmtXY* b,
                                                    int32_t* lengthChange, int check);
// Replaces the strings, removes the tapers at the deleted corner and re-aims
// those that pointed at it to A or B, each change told to the sink. 0
// (nothing changes for a missing page or a string that cannot be made).
QNT_API int DDM_CDel_UpdateData(DDMContext* ctx, EditSink& sink, int32_t ignored, const SelectObj* sel, FmtXY a,
                                FmtXY b);
// Ends the previous taper buffer and returns a new one with the tapers at the
// corner as they are (current) or as they will be; null when there is nothing
// to show or the selection is empty.
QNT_API SigPlaceTmp* DDM_SigLine_CDel_TDData2Line(DDMContext* ctx, int32_t ignored, const SelectObj* sel, int current,
                                                  FmtXY a, FmtXY b, SigPlaceTmp* previous);
// The two points the new segment joins: the corner's neighbours, or for a
// joint each string's point next to it. 1, or 0 for an empty selection or a
// missing page.
QNT_API int DDM_SigCDel_GetEndPoints(DDMContext* ctx, const SelectObj* sel, FmtXY* first, FmtXY* second);
// Appends the line between those points to the routing buffer with the net,
// level and line of entry 0 (the routed-line checks apply). The buffer from
// the append; null for an empty selection.
QNT_API SigPlaceTmp* DDM_SigCDelMakeLine(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, SigPlaceTmp* buffer,
                                         int endCheck, int* result, int32_t* length, int rtCheck);
