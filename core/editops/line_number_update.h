// Giving selected sections of signal strings another line-table number, and
// selecting every segment of a net for it.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "core/select/select_obj.h"
#include "platform/msgbox.h"

// Every live, shown string with a point marked 0x4 (the segment starting
// there is selected) is cut into runs of equally marked segments; each run
// becomes a new string (the marked ones with the new number, the others with
// the string's own) sharing its boundary points with its neighbours, and the
// string is deleted and reported. 1 when the walk ended; 0 when memory ran
// out or a piece could not be stored (the string being cut then stays live).
QNT_API int DDM_SigDataUpdateLineNo_Line(DDMContext* ctx, plat::Hwnd view, int32_t newLineNo);
// A new list with one entry per segment of the live, shown, unmarked strings
// of the net (only those of that line number when it is above 0).
QNT_API SelectObj* DDM_SigDataUpdateNetLineCatch(DDMContext* ctx, int32_t netNo, int32_t lineNo);
