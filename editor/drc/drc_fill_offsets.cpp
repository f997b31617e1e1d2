// The fills' inward plane-line copies of a run (see the header).
//
// NOTES ON THE DESIGN
//
// (1) Copies are kept by page number: a run writes marks and signal lines
//     but edits no fill, so a fill page holds the same outline from the
//     first user to the last.
// (2) A failed offset is kept too (as null), so a fill that cannot be
//     shrunk is tried once per run; every user still reports it as before.
// (3) The copies are made under the store's lock: OFFSET is not known to be
//     safe on several threads at once.
#include "editor/drc/drc_fill_offsets.h"

#include <mutex>
#include <unordered_map>

#include "core/base/heap/heap.h"
#include "core/void/plane_offset.h"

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

void DrcFillOffsets_SetShared(int on) {
  Store& s = TheStore();
  std::lock_guard<std::mutex> hold(s.lock);
  s.shared = on != 0;
}
