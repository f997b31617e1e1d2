// Where the page-number lists of a design lie, for every walker of them (the
// design walk of the writer and the mark resets, and the pack): each list is
// {capacity, count, entries} at offsets its page's data code fixes, and the
// root pages keep their lists one after another behind {capacity, count}
// pairs that follow their 612-byte head.
#pragma once
#include <cstdint>

#include "core/db/store/page_store.h"

struct ListPlace {
  uint32_t capacityAt;
  uint32_t countAt;
  int64_t entriesAt;
};

// The list a page of this data code carries; false for a code without one.
bool DDM_ListPlaceOf(uint32_t dataCode, ListPlace* out);

// List 'list' of a root page's data (of 'bytes' bytes) with 'lists' lists;
// false when the page is too short to hold its pairs.
bool DDM_RootListPlace(const char* rootData, uint32_t bytes, int lists, int list, ListPlace* out);
