// String operations only the core library calls.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"

struct SelectObj;

// 1 when the string point named by entry (g, c) is an end of its string.
int SIG_IsSelPointLast(DDMContext* ctx, SelectObj* sel, int32_t g, int32_t c);
// Cuts the string to n points (n <= used): kind, marks, value and the point of
// the dropped points become 0. Returns 1 (0 for a bad n).
int SIG_SetPointCount(DDMContext* ctx, void* string, int32_t n);
// 1 when more than two rats and trace segments of the net meet at (x, y);
// levelTable (indexed by level, may be null) limits the strings looked at.
int DDM_SigTabunkiPointCheck(DDMContext* ctx, int32_t netNo, int32_t x, int32_t y, const int32_t* levelTable);
