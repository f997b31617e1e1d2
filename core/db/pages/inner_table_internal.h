// What the pin inner-connection lookup does once it has the pin's via number
// (INN_Get_ChangeVia_Code reads it from the pin's figure record).
#pragma once
#include <cstdint>

struct DDMContext;

// The replacement of via 'viaNo' in the first row (1..64) whose code is
// 'code'; -1 when no row has the code or the via heads no column.
int32_t INN_ChangeViaOfCode(DDMContext* ctx, int32_t code, int32_t viaNo);
