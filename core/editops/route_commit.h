// Committing a finished route: the routing buffer's runs become strings and
// its vias signal vias, the picked rats line or string segment is replaced
// (deleted, shortened, or cut with the rest of the string kept as a tail),
// the tapers at the picked segment's ends move onto the new path, and every
// record is announced to the other members in the order it changes.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/editops/sig_place_buffer.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

inline constexpr int kCommitNoPage = -1;
inline constexpr int kCommitTaperNotStored = -10;

// startEnd as DDM_Makeup_GetSpntEpnt gave it; with hold set the route ended
// short of the far end (farX, farY) and the hold buffer holds the rest. 1
// when the rats line was deleted, else 0; -1 without the net group or page;
// -10 when a taper cannot be stored (the tapers taken off the picked segment
// and not yet placed are then put back and announced). Nothing the caller
// passed is freed.
QNT_API int DDM_Makeup_UpdateData(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int startEnd,
                                  SigPlaceTmp* route, int hold, const SigPlaceTmp* holdBuffer, int32_t farX,
                                  int32_t farY);
