// Routines the corner edits of signal strings and their commands share:
// taking fillets off a selected segment for the time of an edit and putting
// them back, dropping fillets that no longer fit, ordering a selection, and
// collecting the joint points of a chain. (Registering a string from a point
// array is DDM_SigLineRegistFromPoints, sig_line_regist_points.h.)
#pragma once
#include <cstdint>

#include "core/base/records/sig_point.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

// Kind-word bits DDM_SigLineFilletCheck leaves on an entry: the segment's
// first point (1) or second point (2) was a fillet corner.
inline constexpr int32_t kCEditFilletAtFirst = 1;
inline constexpr int32_t kCEditFilletAtSecond = 2;

// Each entry of the first group stands for the segment from its point i to
// i+1. Sets the entry's kind word to the fillet bits of the two points and
// makes those points straight (kind 274; the radius stays in the length
// field). With hide, the selection's strings are hidden and repainted around
// the change. 0 for a null selection or an empty first group, else 1.
QNT_API int DDM_SigLineFilletCheck(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int hide);
// Gives the points the kind word's bits name their fillet back (kind 322 with
// the kept radius). Same results and hiding as DDM_SigLineFilletCheck.
QNT_API int DDM_SigLineFilletRepair(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, int hide);
// Every fillet corner from point 1 on whose arc no longer fits between its
// neighbours' own points becomes straight (kind 274, all else kept). 1.
QNT_API int DDM_SigLine_FilletValidate(DDMContext* ctx, void* string);
// Orders the first n entries of the first group by data page (code space,
// then serial), record index and point index. 1.
QNT_API int DDM_SigCEdit_SortSelData(DDMContext* ctx, SelectObj* sel, int32_t n);
// The joints of a chain of string segments and rats lines (in chain order,
// kind word 0 forwards, else backwards): the work selection gets every
// interior string or rats entry; the heap array (the caller frees it with
// MemFree) holds, per copied entry, the joint at its far end in chain
// direction (a whole point for a string, only x and y for a rats line).
// Null for a null or empty chain, a missing work selection, a page missing
// among the interior entries, or no memory.
QNT_API SigPoint* DDM_SigChain_JointPoints(DDMContext* ctx, const SelectObj* chain, SelectObj* work, void* unused);
