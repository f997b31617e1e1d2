// The reading of an open ProbeStepScope, for the probes and the real-time
// check (see probe_step.h).
#pragma once
#include <cstdint>
#include <vector>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/page_store.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_string.h"
#include "core/qnt_api.h"

// A string record as the probes' walk gives it: its level, whether it has a
// fillet corner, and the box of its straight-run vertices (points of the
// first and line kinds), which are the only points the probes compare
// besides fillets. An empty box (min above max) holds no vertex.
struct StepString {
  const SigStringData* rec;
  int16_t level;
  bool fillet;
  int32_t minx, miny, maxx, maxy;
  int32_t page;  // into StepReading::pages
  bool Holds(FmtXY p) const { return p.x >= minx && p.x <= maxx && p.y >= miny && p.y <= maxy; }
};

// A string record as the real-time check's walk gives it (up to the first
// record of another kind), with its status, level, trace rectangle and
// whether a point carries a taper.
struct StepCheckString {
  const SigStringData* rec;
  uint32_t status;
  int16_t level;
  int32_t minx, miny, maxx, maxy;
  bool tapers;
};

// A net page in the probes' walk order: a string page with its strings for
// both walks, or a via page (its vias are read live).
struct StepPage {
  const NetGrpData* grp;
  const DataPH* page;
  uint32_t code;
  int32_t first, count;            // into StepReading::strings
  int32_t checkFirst, checkCount;  // into StepReading::checkStrings
};

// The strings by the cells of a grid over their vertex boxes (compressed
// rows: the strings of cell c are items[start[c] .. start[c + 1]), in
// ascending order), made once a reading has been asked several times. Strings
// with a fillet corner, and those whose box spans many cells, are in
// 'always'.
struct StepStringGrid {
  bool built = false;
  int32_t scans = 0;  // questions answered by a scan before the grid was made
  int64_t x0 = 0, y0 = 0, cell = 1;
  int32_t nx = 0, ny = 0;
  std::vector<int32_t> start, items, always;
};

struct StepReading {
  std::vector<StepPage> pages;
  std::vector<StepString> strings;
  std::vector<StepCheckString> checkStrings;
  mutable StepStringGrid grid;
};

// The strings of r that may hold one of the n points (their vertex box holds
// it, or they have a fillet corner), as ascending indices into r.strings:
// the order of the walk, so the first that answers is the walk's answer.
void ProbeStepCandidates(const StepReading& r, const FmtXY* points, int n, std::vector<int32_t>* out);

// The reading of the scope open on this thread for ctx (made now when there
// is none yet or a page moved since), or null without such a scope.
const StepReading* ProbeStepReading(DDMContext* ctx);
// A number naming that reading, never used for another: 0 without a scope.
// Results derived from string records within one number stay true.
uint64_t ProbeStepReadingNo(DDMContext* ctx);
// How many steps so far used a reading kept by a session (probe_step.h);
// priming is no step.
QNT_API uint64_t ProbeStepKeptUses();
