// The rats count of every net, for the design information display.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// DDM_DrcSigRatsCountGet over every net group with a fresh condition: the
// table (grown from 'table', or new when null), *count raised with it.
QNT_API void* cFM_Rats_CollectLineData(DDMContext* ctx, plat::Hwnd owner, void* table, int32_t* count);
