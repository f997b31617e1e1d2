// The active via's pads on two levels (see fig_via_pads.h).
#include "editor/figure/fig_via_pads.h"

#include <vector>

#include "core/tables/aperture_table.h"
#include "core/tables/via_table.h"
#include "editor/figure/fig_chain_collect.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_via_records.h"

namespace {

// The range test comes before the indexing, so a level outside 1 to kPdlLevelMarks - 1 never reads
// the vector. Only the x width is tested.
bool HasPad(const std::vector<int32_t>& apertures, int16_t level) {
  if (level <= 0 || level >= kPdlLevelMarks || apertures[level] <= 0) return false;
  DataPH* sizes = TSZ_Get_TszClass();
  const TszTblRec* rec = sizes ? TSZ_Get_TszTblRec(sizes, apertures[level]) : nullptr;
  return rec && TSZ_Get_OutWidthXY(rec).x > 0;
}

}  // namespace

bool PdvActiveViaJoins(int16_t from, int16_t to, FmtXY at) {
  QNFigRec via{};
  void* vias = TVT_Get_TvtClass();
  PdvMakeNewVia(kFigKindVia, &via, vias ? TVT_Get_ActiveQNViaNo(vias) : 0, 0, 0, at, nullptr, 0);
  // Starting at -1 makes a level that the lookup leaves unwritten count as having no pad, since
  // HasPad refuses numbers of 0 or less.
  std::vector<int32_t> apertures(kPdlLevelMarks, -1);
  PdvAptNoByLevel(via, apertures.data());
  return HasPad(apertures, from) && HasPad(apertures, to);
}
