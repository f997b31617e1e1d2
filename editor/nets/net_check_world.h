// The net check's candidates taken from the open design: the levels under
// the check, the figure and signal segments, figure VIAs, signal VIAs and
// part pins with their apertures per level, the connection tolerances and
// clearances. The signal lists stay with the snapshot, because the gathered
// entries name records in them.
#pragma once
#include <cstdint>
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
bool NetCheck_LevelChecked(int16_t level);

// Fills the snapshot from the design (the previous one freed first).
void NetCheck_BuildDesign(DDMContext* ctx, NetCheckDesign* out);

// The world's index of the pad or segment that a record stands for: a figure
// VIA or pin record, a figure line record, or the source of a signal VIA or
// segment; -1 when none.
int32_t NetCheck_FindPad(const NetCheckDesign& d, const void* record);
int32_t NetCheck_FindLine(const NetCheckDesign& d, const void* record, int16_t level, int32_t x1, int32_t y1,
                          int32_t x2, int32_t y2);
