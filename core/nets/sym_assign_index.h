// Finding part pins by assign and pin name many times over: the live parts
// indexed once by their assign names, so that a lookup looks at the parts of
// that name only. Answers as DDM_GetSymPinDataFromAssignPin does (and with
// 'all' as DDM_GetSymPinDataFromAssignPin3), for the parts as they were when
// the index was made.
#pragma once
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "core/select/select_obj.h"

struct SymAssignIndex;

QNT_API SymAssignIndex* DDM_SymAssignIndex_Build(DDMContext* ctx);
QNT_API void DDM_SymAssignIndex_Free(SymAssignIndex* index);
QNT_API SelectObj* DDM_SymAssignIndex_Pins(DDMContext* ctx, const SymAssignIndex* index, const char* assign,
                                           const char* pinName);
QNT_API SelectObj* DDM_SymAssignIndex_PinsOf(DDMContext* ctx, const SymAssignIndex* index, const char* assign,
                                             const char* pinName, bool all);
