// The set-up the plane program tests share: the live plane pages, and a work
// file that opens with level 1 active around the 20 mm square they draw in.
#pragma once
#include <vector>

#include "core/db/pages/environ_access.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"

namespace tolva::program {

inline constexpr int32_t kPlaneMm = 100000;

// The plane pages not marked deleted, newest first.
inline std::vector<DataPH*> Planes() {
  std::vector<DataPH*> out;
  for (DataPH* p = dam_PrevPage(nullptr, kKindPlanes, 0, 0); p; p = dam_PrevPage(p, kKindPlanes, 0, 0))
    if (!(p->status & kPlanePageDeleted)) out.push_back(p);
  return out;
}

// Level 1 active and the view centred on (10 mm, 10 mm).
inline bool PlaneBoardView(DDMContext* ctx) {
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 1);
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), FmtXY{10 * kPlaneMm, 10 * kPlaneMm});
  return true;
}

}  // namespace tolva::program
