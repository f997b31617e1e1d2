// The layer change of a picked chain of figure lines and the corner offset
// (corner marks drawn outside an outline from two or three of its elements):
// the corner offset's pick record, how a new pick continues the picks, the
// build of the offset marks into the placement work list and its rubber band.
#pragma once
#include <cstdint>

#include "core/base/rubber/rubber_list.h"
#include "editor/figure/by_flag_walk.h"

struct DDMContext;

// The corner offset's picks, the command's work buffer: up to three
// consecutive elements of an outline, each oriented so that it ends where
// the next begins; a built result may wait uncommitted in the work list.
struct COffsetPicks {
  int32_t count;    // 0 to 3
  int16_t level;    // the level of the picks, 0 before the first
  int32_t pending;  // a built result waits in the work list
  by_flag::Found picks[3];
};

// 1 when the element continues the picks, turning records of the design
// (ctx's) so that each pick ends where the next begins (each turn reported as
// an update); 0 when it does not, or three picks are there already. Points are
// compared exactly.
int PdlCOffsetConnect(DDMContext* ctx, COffsetPicks& picks, by_flag::Found element);

// Appends to the placement work list, on the active level with the active
// line number, a copy of each pick offset outward (to its right) by half the
// active line's width; consecutive copies meet at their crossing (copies
// that never cross, as at a turn back, are joined by a half circle); a line
// at either end of the run is cut to 'length' from the corner. 1 built and
// drawn; 0 when a copy is missing or shorter than the design's minimum line
// length (what was appended stays for the caller to reset).
int PdlCOffsetBuild(DDMContext* ctx, const COffsetPicks& picks, int32_t length);

// The rubber band while the picks go on: from the middle of the first pick
// to the cursor, and with two picks on to the middle of the second. Null
// with no picks or when memory is short.
RubberList* PdlMakeCOffsetRubber(const COffsetPicks& picks);
