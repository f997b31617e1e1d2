// Copying a part's flashes (kind-85 pages keyed by part key) to a copy of
// the part: the source part's pages are listed once, then filled into the
// copy once per copy. The lists name pages by serial, so they stay valid
// while pages grow and move.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/page_store.h"
#include "core/qnt_api.h"

// Entry states.
enum : int32_t { kFlashEntryListed = 0, kFlashEntryMoved = 2, kFlashEntryDeleted = 3, kFlashEntryCopy = 4 };

struct FlashPageEntry {
  int16_t serial;  // the kind-85 page
  int32_t index;   // listed pages: 0; built copies: the first copied record
  int32_t state;
};

// The entry's page and record; null when the page is gone or the index is
// outside its records.
QNT_API DataPH* FlashPageEntryPage(const FlashPageEntry& e);
QNT_API QNFigRec* FlashPageEntryRecord(const FlashPageEntry& e);

// A new array (MemFree it) of the kind-85 pages whose key 4 equals the
// part key of 'part' (its key 4), oldest first; null and *count 0 when the
// part has none.
QNT_API FlashPageEntry* TmpList_Index(const DataPH* part, int32_t* count);
// Appends every record of the listed pages to the part key of 'target'
// (key 4), on the source page's level, shifted by (dx, dy): the source loses
// bit 0, the copy loses the mask bits and carries bit 0. Stops at the first
// record that cannot be stored, keeping the copies made.
QNT_API void TmpList_Fill(uint32_t mask, const DataPH* target, int32_t count, FlashPageEntry* entries, int32_t dx,
                          int32_t dy);
// Copies the records of every entry at state 0 whose page holds records to
// the part key of 'target', shifted by (dx, dy), and adds per source page one
// entry {page holding the copies, first copy, state 4}; the grown array
// (MemFree it), *count raised. Entries added by the call are not copied.
// Stops at the first record that cannot be stored (its page's entry is
// still added when it holds a copy). Null entries give null.
QNT_API FlashPageEntry* TmpList_Build(const DataPH* target, FlashPageEntry* entries, int32_t* count, int32_t dx,
                                      int32_t dy);
// Delete flag set: bit 31 on every record of the listed pages, state 3;
// clear: bit 31 cleared, state 0. Always 1.
QNT_API int TmpList_FixIndex(int deleteFlag, int32_t unused, int32_t count, FlashPageEntry* entries);
