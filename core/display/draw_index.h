// Where the records of the redraw's two long walks lie, so that a redraw of
// part of the board visits only what may meet it: the figure lines of the
// level walk (by record) and the string pages of the net walk (by page).
// Kept beside the store, never in it, and trusted only while nobody can
// have written since it was built (see draw_index.cpp).
#pragma once
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/display/display_context.h"
#include "core/db/store/page_store.h"

struct DDMContext;
struct DrawState;

// What of the design may meet one clip box, in walk order.
struct DrawIndexHits {
  // Figure-line page -> indexes of its records that may meet the clip,
  // ascending. A figure-line page that is not a key is drawn whole.
  std::unordered_map<DAMPageNo, std::vector<int32_t>> figRecords;
  struct NetEntry {
    DAMPageNo group;  // the net group page listing the page
    DAMPageNo page;
    uint32_t code;
    int32_t netNo;
  };
  // The net walk's pages, each listed page in walk order (see netVisit);
  // the index's own, valid until the next call.
  const std::vector<NetEntry>* netEntries = nullptr;
  // Positions in netEntries to visit, ascending; every other one is a
  // string page wholly off the clip.
  std::vector<int32_t> netVisit;
};

// The hits of the clip when the design's index can be trusted and the clip
// is small enough for it to pay; false (draw by the whole walks) otherwise.
// Builds the index when it is missing or stale. Call under the database lock.
bool DDM_DrawIndexHits(DDMContext* ctx, const DspRect& clip, DrawIndexHits* hits);
