// Switches of the void engine's boolean operations that tests and benchmarks
// turn: the plain path (every pair compared, every region copied, in the
// plain order, every contour merged again) instead of the indexed one, and a
// lower walk step limit. Both are per thread.
#pragma once
#include <cstdint>

#include "core/qnt_api.h"

QNT_API void VoidBoolSetPlain(bool plain);
QNT_API bool VoidBoolPlain();
// 0 restores the normal limit.
void VoidBoolSetStepLimit(int32_t limit);
// The walk step limit for split copies of n and m vertices: walks that close
// pass each vertex of the copies at most a few times, so four times their
// vertices is ample, and never below 4999.
int32_t VoidBoolStepLimit(int32_t n, int32_t m);
