// The planes' inward copies of a Gerber run and their hatching, made once
// for every file the run still writes: the copies on the check's worker
// threads (drc_fill_offsets.h), then the hatching of each copy on them too.
// Kept until the run ends (GbPassesRunEnd).
#pragma once
#include <unordered_map>
#include <vector>

#include "core/db/planes/plane_hatch.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "editor/drc/drc_fill_offsets.h"

class GbPlaneCopies {
 public:
  // Makes the copies of PAGES (plane pages, repeats allowed) and hatches
  // them; every user then reads them through DrcFillOffset.
  GbPlaneCopies(DDMContext* ctx, const std::vector<DataPH*>& pages);
  ~GbPlaneCopies();
  GbPlaneCopies(const GbPlaneCopies&) = delete;
  GbPlaneCopies& operator=(const GbPlaneCopies&) = delete;

  // Whether the hatching of the page's copy was made ahead; *out is then
  // that hatching (null for none), which the run keeps.
  bool Hatching(const DataPH* page, const HatchLineList** out) const;

 private:
  DrcFillOffsetsRun run_;  // opened first, so it holds the copies made here
  std::unordered_map<DAMPageNo, HatchLineList*> hatching_;
};
