// Copying a part's flashes (kind-85 pages keyed by part key) to a copy of
// the part: the source part's pages are listed once, then filled into the
// copy once per copy.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/page_store.h"
#include "core/qnt_api.h"

struct FlashPageEntry {
  DataPH* page;
  QNFigRec* first;  // the page's first record
  int32_t state;
};

// A new array (MemFree it) of the kind-85 pages whose key 4 equals the
// part key of 'part' (its key 4), oldest first; null and *count 0 when the
// part has none.
QNT_API FlashPageEntry* TmpList_Index(const DataPH* part, int32_t* count);
// Appends every record of the listed pages to the part key of 'target'
// (key 4), on the source page's level, shifted by (dx, dy): the source loses
// bit 0, the copy loses the mask bits and carries bit 0.
QNT_API void TmpList_Fill(uint32_t mask, const DataPH* target, int32_t count, FlashPageEntry* entries, int32_t dx,
                          int32_t dy);
