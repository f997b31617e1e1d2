// The chamfer check of a new string with its reports: the chamfer marks of
// the net's strings that the new string meets are cleared, and every string
// so changed is announced to the other members.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"

void ChamferCheckReported(DDMContext* ctx, const void* string, int32_t net);
