// Switches of the void engine's boolean operations that tests and benchmarks
// turn: the plain path (every pair compared, every region copied, in the
// plain order) instead of the indexed one, and a lower walk step limit. Both
// are per thread.
#pragma once
#include <cstdint>

void VoidBoolSetPlain(bool plain);
bool VoidBoolPlain();
// 0 restores the normal limit.
void VoidBoolSetStepLimit(int32_t limit);
// The walk step limit for split copies of n and m vertices: enough for any
// walk that closes (each vertex is passed at most twice per walk direction),
// never below the engine's historic 4999.
int32_t VoidBoolStepLimit(int32_t n, int32_t m);
