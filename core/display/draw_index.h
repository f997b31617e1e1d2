// Where the records of the redraw's long walks lie, so that a redraw of
// part of the board visits only what may meet it: the figure lines of the
// level walk (by record), the string and via pages of the net walk (by
// page) and the placed parts (by the box of their outline and pins).
// Kept beside the store, never in it, and brought up to date with the
// store's change journal (see draw_index.cpp).
#pragma once
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/display/display_context.h"
#include "core/db/store/page_store.h"

struct DDMContext;
struct DrawState;

// What of the design may meet one clip box, in walk order.
struct DrawIndexHits {
  // The level walk's pages: each level page's listed pages in list order,
  // the level page's range of positions in it by its page number; the
  // index's own. A level page without a range is walked whole.
  const std::vector<DAMPageNo>* levelEntries = nullptr;
  const std::unordered_map<DAMPageNo, std::pair<int32_t, int32_t>>* levelRanges = nullptr;
  // The kinds of level page kept by record: figure lines, texts, figure
  // vias; and planes, kept by page (one record 0).
  static constexpr int kLevelKinds = 4;
  static constexpr uint32_t kLevelCodes[kLevelKinds] = {0x24010, 0x34020, 0x14000, 0x44030};
  // lastLevelOf[k][i]: the last position at or before i of a page of kind
  // k (-1: none); the index's own.
  const std::vector<int32_t>* lastLevelOf[kLevelKinds] = {};
  // Positions in levelEntries to visit, ascending; every other one is a
  // page of one of those kinds with no record that may meet the clip.
  std::vector<int32_t> levelVisit;
  // Position of such a page -> indexes of its records that may meet the
  // clip, ascending; every one of them visited is a key.
  std::unordered_map<int32_t, std::vector<int32_t>> levelRecords;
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
  // string or via page wholly off the clip.
  std::vector<int32_t> netVisit;
  // Via page position -> byte offsets of its via records that may meet the
  // clip, ascending; every via page visited is a key.
  std::unordered_map<int32_t, std::vector<int32_t>> viaRecords;
  // For each position of netEntries, the last position at or before it of
  // a string page and of a via page (-1: none); the index's own.
  const std::vector<int32_t>* lastString = nullptr;
  const std::vector<int32_t>* lastVia = nullptr;

  // The placed parts in the order of the part walk; the index's own.
  const std::vector<DAMPageNo>* parts = nullptr;
  // pinsBefore[i]: how many of the first i parts would draw their pins
  // although wholly off the clip (a live part with a pin page); the index's own.
  const std::vector<int32_t>* pinsBefore = nullptr;
  // Positions in parts to visit, ascending; every other part lies with its
  // pins wholly off the clip and draws no pin names.
  std::vector<int32_t> partVisit;
};

// The hits of the clip when the design's index can be trusted and the clip
// is small enough for it to pay; false (draw by the whole walks) otherwise.
// Builds the index when it is missing or stale. Call under the database lock.
bool DDM_DrawIndexHits(DDMContext* ctx, const DspRect& clip, DrawIndexHits* hits);

// How many times an index was built whole, in this process: what an edit
// followed only through the journal does not add to.
uint64_t DDM_DrawIndexBuilds();
