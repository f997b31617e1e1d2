// The inner part of a caught chain: its rats and string-segment entries
// between the first and the last entry, with one point per entry.
#pragma once
#include <cstdint>

#include "core/base/records/sig_point.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct SelectObj;

// Copies the chain's inner rats and string entries (entries 1 .. n-2 of its
// first group; vias and other records passed over) into a new list (*list,
// freed by the caller; null when there are none) and returns one point per
// copied entry: a segment's point k, a rats line's first end (kind 0x111).
// The array is a heap block the caller frees with MemFree; null when there
// are no such entries, a record is missing or the heap refuses (then *list
// is null and *count 0).
QNT_API SigPoint* DDM_SigChainInnerList(DDMContext* ctx, const SelectObj* chain, SelectObj** list, int32_t* count);
