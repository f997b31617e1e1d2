// The text that stands for a net number, shared by the net groups' and the
// signal table's answers.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"

// "未結線" for a negative number, "断線" for 0, the name that 'name' finds
// (it returns 1 when it wrote one), else the number in numberFormat.
// Returns out.
char* NetNoText(DDMContext* ctx, int32_t netNo, char* out, int (*name)(DDMContext*, int32_t, char*),
                const char* numberFormat);
