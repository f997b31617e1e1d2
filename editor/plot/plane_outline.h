// A plane page's outline and islands as figure lines and arcs, loop by loop,
// with each loop's origin added to its points: the Gerber, plot and DXF
// outputs write planes from this list.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/db/store/page_store.h"

#pragma pack(push, 1)
struct OutlineList {
  uint8_t zero0[8];
  int16_t level;
  uint8_t zero10[16];
  int32_t count;
  // QNFigRec records[count] follow
};
#pragma pack(pop)
static_assert(sizeof(OutlineList) == 30);

inline QNFigRec* OutlineRecords(OutlineList* list) {
  return reinterpret_cast<QNFigRec*>(reinterpret_cast<char*>(list) + sizeof(OutlineList));
}

// Appends the sides of the plane page to the list (null: a new one) and
// returns it, possibly moved; null when memory ran out (the caller frees the
// list with MemFree). A loop whose point count runs past the page's records
// leaves the list empty: the plane cannot be written.
OutlineList* PlaneToOutlineLines(OutlineList* list, int16_t level, const DataPH* planePage);
