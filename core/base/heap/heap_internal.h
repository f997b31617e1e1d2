// Test hooks of the heap services.
#pragma once

// After 'successes' more successful allocations or re-allocations, every further
// one fails as if the heap were exhausted; -1 turns the injection off.
void MemTestFailAfter(long successes);

// Blocks taken and not yet freed (process-wide), for tests that check a
// function gives back everything it took.
long MemTestLiveBlocks();

// Unfilled blocks and growths made from now on hold 'byte' in every byte (-1:
// whatever the C heap gives), for tests that show nothing reads what it did
// not write.
void MemTestFillUnfilled(int byte);
