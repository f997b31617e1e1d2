// Joining the strings of one net that continue one another, as the corner
// delete asks for it before it looks at a corner.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Joins the net's strings that continue one another; 1 when anything
// changed, else 0. Until the netlist-edit joins are in this library it joins
// nothing and reports nothing changed.
QNT_API int DDM_MargeOneSigString(DDMContext* ctx, int32_t net);
