// Registering a finished route: the routing buffer's runs of segments become
// signal strings, its rats items rats records and its via items signal vias
// (their rows derived from the lines that now end at them), each with an
// element number and announced to the other members. The buffer is not
// changed.
#pragma once

#include "core/db/store/design_context.h"
#include "core/editops/sig_place_buffer.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// 0 when the buffer held items, -1 when it was empty.
QNT_API int DDM_SigPlace_Regist(DDMContext* ctx, plat::Hwnd view, const SigPlaceTmp* buffer);
