// Chains of figure lines: the pick list of a chain selection and the chain
// joining two picked lines.
#pragma once
#include <cstdint>

#include "editor/figure/by_flag_walk.h"

// A growable heap list of picked lines; the count is kept by its owner.
struct FigPickList {
  int32_t capacity;
  by_flag::Found entries[1];  // capacity of them
};

// Puts f at index 'at', growing the list (null list: a new one). Null when
// the list cannot grow; the old list then stays valid and the caller's.
FigPickList* FigPickListPut(FigPickList* list, int32_t at, by_flag::Found f);
// Frees the list and leaves the pointer null.
void FigPickListFree(FigPickList*& list);

// The chain from the last picked line (entry count - 1) to the first
// (entry 0), met along shared end points on their level: the list is filled
// with the chain's lines and their number answered. 1 when one line was
// picked, -1 when the two lie on different levels, 0 when nothing joins them.
int32_t PdlPairSameLevel(FigPickList*& list, int32_t count);
// The chain joining the list's last line back to its first (the update
// commands' name for PdlPairSameLevel).
int32_t PdlPairSameLevel2(FigPickList*& list, int32_t count);
