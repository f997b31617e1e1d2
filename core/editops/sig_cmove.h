// Moving a corner of signal traces with everything that sits at it: string
// points, rats ends and signal vias, with the fillets and tapers of the
// neighbouring points; and the same call moving it all back.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

struct SelectObj;

// Results besides 0 (moved), 1 (nothing selected) and the object codes.
inline constexpr int kCMoveTooShort = -31;
inline constexpr int kCMoveTaperBroken = -71;

// Entry marks written by the move for its move back: the fillet at the
// previous (next) point was dropped; the radii are kept in the entry's
// words 12 and 13.
inline constexpr int32_t kCMovePrevFilletDropped = 0x40000000;
inline constexpr int32_t kCMoveNextFilletDropped = 0x20000000;

// Moves every record of the selection by (to - from): 0 when moved (also when
// a page disappears during the walk, which then stops); 1 for an empty
// selection; -31 for a segment that would become shorter than the minimum
// line length; the object check's negative code; -51 for a pin of the net at
// the new point without a pad on the string's level; -71 when a taper would
// be ill-formed, a working copy cannot be had or a page is missing before the
// move starts. The checks run only without
// back; with back (from and to exchanged, the forward move's selection) the
// dropped fillets come back and parked chamfer marks are restored. check asks
// for the real-time check of the redrawn segments and vias. The outs get the
// element numbers of the pin and via whose via number the move changed.
QNT_API int DDM_SigCMoveDataMove(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int32_t fromX, int32_t fromY,
                                 int32_t toX, int32_t toY, int back, int check, int32_t* pinElement,
                                 int32_t* viaElement);
