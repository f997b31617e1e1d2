// Resizing a routing buffer for the buffers that are not filled one painted
// item at a time (taper previews, trimmed previews): outline lines appended
// in one go, and the block cut back to its first items. Both keep the
// buffer's size rule and move the work slot with the block.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/editops/sig_place_buffer.h"

struct DDMLHead;

// Bytes of a buffer of n items (room for one item even when empty).
constexpr size_t SigPlaceTmpBytes(int32_t n) {
  return sizeof(SigPlaceTmp) + sizeof(SigPlaceTmpItem) * size_t(n < 1 ? 1 : n);
}

// Every record of the list appended as an item (lines and arcs filled, other
// kinds empty), nothing painted. The new address; null when the block cannot
// grow (the buffer passed in is then still whole and in its slot).
SigPlaceTmp* SigPlaceTmpAppendLines(DDMContext* ctx, SigPlaceTmp* buffer, const DDMLHead* lines);
// Keeps the first n items (n not above the count). The new address; null
// when the block cannot be re-sized (the buffer passed in is then unchanged).
SigPlaceTmp* SigPlaceTmpKeep(DDMContext* ctx, SigPlaceTmp* buffer, int32_t n);
