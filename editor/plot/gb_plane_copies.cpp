// The planes' copies of a Gerber run (see the header).
//
// NOTES ON THE DESIGN
//
// (1) The hatching of a copy depends on the copy's bytes and the session's
//     plane-line and aperture tables alone, and hatchings may run at the
//     same time (plane_hatch.cpp), so each copy is hatched once on a worker
//     instead of on the writing thread every time a file, a panel or a
//     placed part writes it. The copies are hatched on the calling thread
//     up to the first there is: the hatching opens both tables, and their
//     first open fills the session context's cache.
#include "editor/plot/gb_plane_copies.h"

#include <memory>

#include "core/base/heap/heap.h"
#include "editor/drc/drc_threads.h"

GbPlaneCopies::GbPlaneCopies(DDMContext* ctx, const std::vector<DataPH*>& pages) {
  DrcFillOffsets_Prepare(ctx, nullptr, pages);
  std::vector<DataPH*> todo;
  for (DataPH* page : pages)
    if (hatching_.try_emplace(page->pageNo, nullptr).second) todo.push_back(page);
  std::vector<HatchLineList*> made(todo.size(), nullptr);
  // Hatches the copy of page i; false when it has none.
  const auto hatch = [&](size_t i) {
    const DrcFillOffset copy(ctx, nullptr, todo[i]);
    if (copy.get()) made[i] = PZB_Hatching(copy.get());
    return copy.get() != nullptr;
  };
  try {
    size_t first = 0;
    while (first < todo.size() && !hatch(first++)) {
    }
    drc_threads_detail::RunEach(static_cast<int32_t>(todo.size() - first), DrcThreads_Count(),
                                [&](int32_t i) { hatch(first + static_cast<size_t>(i)); });
  } catch (...) {
    for (HatchLineList* h : made) MemFree(nullptr, h, nullptr);
    throw;
  }
  for (size_t i = 0; i < todo.size(); ++i) hatching_[todo[i]->pageNo] = made[i];
}

GbPlaneCopies::~GbPlaneCopies() {
  for (auto& [page, hatch] : hatching_) MemFree(nullptr, hatch, nullptr);
}

bool GbPlaneCopies::Hatching(const DataPH* page, const HatchLineList** out) const {
  const auto at = hatching_.find(page->pageNo);
  if (at == hatching_.end()) return false;
  *out = at->second;
  return true;
}
