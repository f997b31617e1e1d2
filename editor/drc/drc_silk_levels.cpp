// The silk and resist level lists of the layer under check (see the header).
#include "editor/drc/drc_silk_levels.h"

#include <algorithm>
#include <utility>

#include "editor/drc/drc_state.h"

namespace {

// An empty list gives false. The entries widen to int32_t for the comparison, so level 65537 does
// not match an entry of 1.
bool In(const std::vector<int16_t>& list, int32_t level) {
  return std::find(list.begin(), list.end(), level) != list.end();
}

}  // namespace

// The reference belongs to the run in progress and must not be kept beyond its scope.
DrcSilkLevels& DrcSilk_Levels() { return DrcRun_State().silkLevels; }

void DrcSilk_SetLevels(std::vector<int16_t> silk, std::vector<int16_t> resist) {
  DrcSilk_Levels() = DrcSilkLevels{std::move(silk), std::move(resist)};
}

// Assigning a fresh object releases the storage, which clear() on the vectors would keep.
void DrcSilk_ClearLevels() { DrcSilk_Levels() = DrcSilkLevels{}; }

bool DrcSilk_IsSilk(int32_t level) { return In(DrcSilk_Levels().silk, level); }
bool DrcSilk_IsResist(int32_t level) { return In(DrcSilk_Levels().resist, level); }

int16_t DrcSilk_FirstSilk() {
  const std::vector<int16_t>& s = DrcSilk_Levels().silk;
  return s.empty() ? int16_t{0} : s.front();
}
int16_t DrcSilk_FirstResist() {
  const std::vector<int16_t>& s = DrcSilk_Levels().resist;
  return s.empty() ? int16_t{0} : s.front();
}
