// Fillets of two paired traces at once: the inner trace takes the radius the
// designer asked for and the outer one that radius plus the spacing between
// the traces, so that the two arcs stay concentric.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct NetGrpData;
struct SelectObj;

// Fillets the corners of two chains of segments (in the order each trace
// runs; an entry's kind word 0 when the trace runs from its point to the
// next). A corner is left sharp when the segments into or out of it are not
// parallel in both traces or a fillet does not fit. Chains of different
// lengths: a warning box and 0. 1 when a corner was filleted, else 0;
// *status gets the status of the last fillet computed.
QNT_API int DDM_SigCEditPairFillet(DDMContext* ctx, plat::Hwnd view, const SelectObj* chainA,
                                   const SelectObj* chainB, int32_t radius, int* status);
// The same for two whole strings corner by corner at equal point indices,
// string A taken as the inner trace.
QNT_API int DDM_SigCEditPairFilletString(DDMContext* ctx, plat::Hwnd view, void* stringA, void* stringB,
                                         void* pageA, void* pageB, NetGrpData* grpA, NetGrpData* grpB,
                                         int32_t radius, int* status);
