// The net check's candidates taken from the open design: the levels under
// the check, the figure and signal segments, figure VIAs, signal VIAs and
// part pins with their apertures per level, the connection tolerances and
// clearances. The signal lists stay with the snapshot, because the gathered
// entries name records in them.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/db/figures/line_list.h"
#include "core/db/store/design_context.h"
#include "editor/nets/net_check_trace.h"

struct NetCheckDesign {
  NetCheckWorld world;
  DDMLHead* sigLines = nullptr;   // the signal segments' records
  DDMLHead* sigVias = nullptr;    // the signal VIAs' records
  int32_t figureSegments = 0;     // the world's first segments are figure data
  std::vector<char> lineLevel;    // index: level; 1 where lines start and carry
  std::vector<uint32_t> layerCodes;  // index: level; its via layer's data code

  NetCheckDesign() = default;
  NetCheckDesign(const NetCheckDesign&) = delete;
  NetCheckDesign& operator=(const NetCheckDesign&) = delete;
  ~NetCheckDesign() { Free(); }
  void Free();
};

// Whether a level takes part: its check is on and its data type is none of
// 1, 3, 5, 6, 7, 8 and 10.
bool NetCheck_LevelChecked(DDMContext* ctx, int16_t level);

// Fills the snapshot from the design (the previous one freed first): every
// candidate, or with an area only those a search inside it can find.
void NetCheck_BuildDesign(DDMContext* ctx, NetCheckDesign* out, const NetCheckBox* area = nullptr);

// Gathers from the start that find names in a snapshot, taken first around
// the start's box (a point, or a segment's ends) and taken again around a
// wider area until every search of the gathering stayed inside the area
// taken; so the result is the one a snapshot of the whole design gives.
// With no start found in an area the whole design is taken.
NetCheckResult NetCheck_Gather(DDMContext* ctx, NetCheckDesign* d, const NetCheckBox& startBox,
                               const std::function<NetCheckStart(const NetCheckDesign&)>& find);

// The world's index of the pad or segment that a record stands for: a figure
// VIA or pin record, a figure line record, or the source of a signal VIA or
// segment; -1 when none.
int32_t NetCheck_FindPad(const NetCheckDesign& d, const void* record);
int32_t NetCheck_FindLine(const NetCheckDesign& d, const void* record, int16_t level, int32_t x1, int32_t y1,
                          int32_t x2, int32_t y2);
