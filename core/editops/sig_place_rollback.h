// Stepping back while routing: the last step of the routing buffer (a via,
// rats, or every segment that one line append made) is taken out, painted
// once more as erased, and its length reported.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/editops/sig_place_buffer.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// Removes the last step; *length the removed line length. A via left alone
// before the removed line goes too. In the defined-via mode the via numbers
// at the removed ends are derived again; a failure stops the rollback with
// the items removed so far (the block keeps its size). The buffer, moved or
// not; null when it cannot shrink (the old block is then still whole).
QNT_API SigPlaceTmp* DDM_SigPlace_TmpRollback(DDMContext* ctx, plat::Hwnd view, SigPlaceTmp* buffer,
                                              int32_t* length);
// Pair routing: exactly one item removed and painted as a line; no via
// number is touched.
QNT_API SigPlaceTmp* DDM_SigPairPlace_TmpRollback(DDMContext* ctx, plat::Hwnd view, SigPlaceTmp* buffer,
                                                  int32_t* length);
