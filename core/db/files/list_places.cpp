// The places of the design's page-number lists (see the header).
#include "core/db/files/list_places_internal.h"

#include <algorithm>

#include "core/db/files/design_walk.h"
#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"

namespace {

struct CodePlace {
  uint32_t pageCode;
  ListPlace place;
};

// Entries do not start at a fixed distance behind the count (188 to 196 for a placed part, 66 to
// 70 for a level page), so each row spells out all three offsets.
constexpr CodePlace kLists[] = {
    {kDwPageCodePart, {184, 188, 196}},        // placed part
    {kDwPageCodeNetGroup, {106, 110, 120}},    // net group
    {kPageCodeLevelPage, {62, 66, 70}},        // level page
    {kDwPageCodeShapeIndex, {108, 112, 120}},  // shape index
    {0x1030, {392, 396, 400}},
    {0x1040, {612, 616, 620}},
};

constexpr uint32_t kRootHeadBytes = 612;

}  // namespace

// On false, out is left unwritten.
bool DDM_ListPlaceOf(uint32_t dataCode, ListPlace* out) {
  for (const CodePlace& c : kLists) {
    if (c.pageCode == dataCode) {
      *out = c.place;
      return true;
    }
  }
  return false;
}

bool DDM_RootListPlace(const char* rootData, uint32_t bytes, int lists, int list, ListPlace* out) {
  // Must precede the loop below, which reads the pairs; list has to lie in 0 to lists - 1.
  if (!rootData || bytes < kRootHeadBytes + 8u * static_cast<uint32_t>(lists)) return false;
  int64_t at = kRootHeadBytes + 8 * lists;
  // Earlier lists take up their capacity, not their count; a negative capacity adds nothing. With
  // three lists and capacities 10 and 5 first, list 2 starts at 612 + 24 + 60 = 696.
  for (int j = 0; j < list; ++j) at += int64_t{std::max(RecGet<int32_t>(rootData, kRootHeadBytes + 8 * j), 0)} * 4;
  *out = {kRootHeadBytes + 8u * static_cast<uint32_t>(list), kRootHeadBytes + 4u + 8u * static_cast<uint32_t>(list),
          at};
  return true;
}
