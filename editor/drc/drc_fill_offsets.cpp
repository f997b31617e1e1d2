// The fills' inward plane-line copies of a run (see the header).
//
// NOTES ON THE DESIGN
//
// (1) Copies are kept by page number: a run writes marks and signal lines
//     but edits no fill, so a fill page holds the same outline from the
//     first user to the last.
// (2) A failed offset is kept too (as null), so a fill that cannot be
//     shrunk is tried once per run; every user still reports it as before.
// (3) A user's copy is made under the store's lock, one at a time. The
//     copies made ahead are made on worker threads outside the lock: the
//     offset reads the fill page and the plane-line table and allocates
//     from the heap, as the void pass's workers do with the same context;
//     the table is opened first on the calling thread, since its first
//     open fills the context's cache. Each result is stored under the lock.
#include "editor/drc/drc_fill_offsets.h"

#include <algorithm>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

#include "core/base/heap/heap.h"
#include "core/tables/plane_line_table.h"
#include "core/void/bool_switch.h"
#include "core/void/plane_offset.h"
#include "editor/drc/drc_threads.h"

namespace {

constexpr char kHeapCaption[] = "DRC";

struct Store {
  std::mutex lock;
  int runs = 0;
  bool shared = true;
  std::unordered_map<DAMPageNo, DataPH*> copies;
};

Store& TheStore() {
  static Store s;
  return s;
}

}  // namespace

DrcFillOffsetsRun::DrcFillOffsetsRun() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> hold(s.lock);
  ++s.runs;
}

DrcFillOffsetsRun::~DrcFillOffsetsRun() {
  Store& s = TheStore();
  std::lock_guard<std::mutex> hold(s.lock);
  if (--s.runs > 0) return;
  for (auto& [page, copy] : s.copies)
    if (copy) MemFree(nullptr, copy, kHeapCaption);
  s.copies.clear();
}

DrcFillOffset::DrcFillOffset(DDMContext* ctx, plat::Hwnd owner, DataPH* page) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> hold(s.lock);
  if (s.runs == 0 || !s.shared) {
    copy_ = OFFSET(ctx, owner, page, 1);
    own_ = true;
    return;
  }
  const auto [at, added] = s.copies.try_emplace(page->pageNo, nullptr);
  if (added) at->second = OFFSET(ctx, owner, page, 1);
  copy_ = at->second;
}

DrcFillOffset::~DrcFillOffset() {
  if (own_ && copy_) MemFree(nullptr, copy_, kHeapCaption);
}

void DrcFillOffsets_Prepare(DDMContext* ctx, plat::Hwnd owner, const std::vector<DataPH*>& pages) {
  Store& s = TheStore();
  std::vector<DataPH*> todo;
  {
    std::lock_guard<std::mutex> hold(s.lock);
    if (s.runs == 0 || !s.shared) return;
    std::unordered_set<DAMPageNo> seen;
    for (DataPH* page : pages)
      if (page && !s.copies.count(page->pageNo) && seen.insert(page->pageNo).second) todo.push_back(page);
  }
  if (todo.empty()) return;
  // The largest first, so that no worker starts a large fill last.
  std::stable_sort(todo.begin(), todo.end(), [](const DataPH* a, const DataPH* b) { return a->cnt > b->cnt; });
  DDM_Open_PlaneLineTable(ctx);
  std::vector<DataPH*> made(todo.size(), nullptr);
  const bool plain = VoidBoolPlain();
  try {
    drc_threads_detail::RunEach(static_cast<int32_t>(todo.size()), DrcThreads_Count(), [&](int32_t i) {
      VoidBoolSetPlain(plain);
      made[static_cast<size_t>(i)] = OFFSET(ctx, owner, todo[static_cast<size_t>(i)], 1);
    });
  } catch (...) {
    for (DataPH* copy : made)
      if (copy) MemFree(nullptr, copy, kHeapCaption);
    throw;
  }
  std::lock_guard<std::mutex> hold(s.lock);
  for (size_t i = 0; i < todo.size(); ++i) {
    const auto [at, added] = s.copies.try_emplace(todo[i]->pageNo, made[i]);
    if (!added && made[i]) MemFree(nullptr, made[i], kHeapCaption);
  }
}

void DrcFillOffsets_SetShared(int on) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> hold(s.lock);
  s.shared = on != 0;
}
