// The net word that a selected rats line, string or via carries for the
// rats that replace it.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;

// Rats: the physical-net word at 14; a string: its word at 34; a via: its
// word at 16. -1 for other records, a null list or indexes out of range.
QNT_API int32_t DDM_Get_SelDataPHNetNo(DDMContext* ctx, const SelectObj* sel, int32_t g, int32_t c);
