// The output-level list of one routing-tool export and how a level becomes
// the number of its layer name "L%d".
#pragma once
#include <cstdint>
#include <vector>

// Entry kinds as the export's level panel sets them.
enum : int16_t {
  kDsnSignal = 1,
  kDsnPower = 2,
  kDsnViaKeepout = 3,
  kDsnWiringKeepout = 4,
  kDsnWiringOutline = 5,
  kDsnBoardOutline = 6,
};
constexpr uint32_t kDsnChosen = 0x80000000u;  // flags: the level is written

struct DsnLevelEntry {
  int16_t kind = kDsnSignal;
  int16_t level = 0;
  uint32_t flags = 0;
  bool chosen() const { return (flags & kDsnChosen) != 0; }
};

// Entry i describes level i + 1. count mirrors entries.size().
struct DsnLevelList {
  int32_t count = 0;
  int16_t dbConv = 0;  // non-zero: layers are the levels' DB-conversion numbers
  std::vector<DsnLevelEntry> entries;
};

// The layer number of level under the list's option: the level's layer, or
// its DB-conversion number cut to 16 bits. 0: the level has no layer and is
// left out. Reads the process-wide level table; no design context.
int16_t DsnLayerNo(int16_t level, const DsnLevelList& list);
