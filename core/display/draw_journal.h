// Whether the design's store may have changed since a drawing of it was
// kept: the store's change journal (core/db/store/store_journal.h) read for
// a drawing kept beside the store, such as the view's.
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/qnt_api.h"

struct DDMContext;

// What a kept drawing remembers of the store it was drawn from.
struct DrawJournal {
  const void* store = nullptr;
  uint64_t generation = 0;  // the journal's, at the last look
  // Pieces of the store seen written: piece number -> its bytes then. A
  // piece written again with the same bytes (a table checked and clamped
  // in place by a lookup, the drawing's own) is no change.
  std::unordered_map<uint32_t, std::vector<unsigned char>> pieces;
};

// Folds the writes made to the design's store so far into the journal and
// tells whether the store's bytes are those of the last look through
// 'seen' (false the first time, for another store, when more was written
// than is worth comparing, or when the journal cannot tell). Call under the
// database lock, before drawing: a write made while the drawing is made is
// seen at the next look.
QNT_API bool DDM_DrawJournalUnchanged(DDMContext* ctx, DrawJournal* seen);
