// Small text helpers shared by the dialog library and the editor: blank
// removal and a text-to-number conversion nudged away from rounding down.
#pragma once

#include "core/qnt_api.h"

// Removes every blank (0x20 only; tabs stay) in place, closing the gaps.
// Returns 0.
QNT_API int StrDeleteSpaces(char* text);
// The text's value as strtod reads it (0 without a number), plus 1e-10 when
// it is 0 or more, minus 1e-10 when it is negative, so that a later cut to a
// whole number does not fall one short.
QNT_API double AtofRounded(const char* text);
