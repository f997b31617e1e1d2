// The figure placement work list (see fig_work_list.h).
//
// NOTES ON THE DESIGN
// (1) The list is a page header followed by 8000 record slots, so that the
//     painters and the database routines that take figure pages take it
//     unchanged; the header's maximum keeps the ordinary figure-page value
//     and never bounds the list.
// (2) The link table is walked from slot 0 along the next links; slots are
//     filled in order, so a link names the following slot, and a rollback
//     only lowers the count and the next index.
#include "editor/figure/fig_work_list.h"

#include "core/base/heap/heap.h"
#include "core/db/store/page_lists.h"

namespace {

constexpr int32_t kFigPageMax = 134;
constexpr const char* kCaption = "PdlWorkAlloc";

PdlWorkList gWork{nullptr, nullptr, 0, 0, -1};

}  // namespace

PdlWorkList& PdlWorkGet() { return gWork; }

plat::CriticalSection& PdlWorkLock() {
  static plat::CriticalSection lock;
  return lock;
}

int PdlWorkAlloc(plat::Hwnd owner) {
  std::lock_guard hold(PdlWorkLock());
  auto* page = static_cast<DataPH*>(
      MemAlloc(owner, size_t{kDataPHBytes} + size_t{kPdlWorkSlots} * sizeof(QNFigRec), kCaption));
  if (!page) return 0;
  auto* links = static_cast<PdlWorkLink*>(MemAlloc(owner, size_t{kPdlWorkSlots} * sizeof(PdlWorkLink), kCaption));
  if (!links) {
    MemFree(owner, page, kCaption);
    return 0;
  }
  // A command that forgot its free leaves blocks behind: taken back here.
  if (gWork.page) MemFree(owner, gWork.page, kCaption);
  if (gWork.links) MemFree(owner, gWork.links, kCaption);
  gWork.page = page;
  gWork.links = links;
  return 1;
}

int PdlWorkFree(plat::Hwnd owner) {
  std::lock_guard hold(PdlWorkLock());
  int ok = 1;
  if (gWork.page && !MemFree(owner, gWork.page, kCaption)) ok = 0;
  if (gWork.links && !MemFree(owner, gWork.links, kCaption)) ok = 0;
  gWork.page = nullptr;
  gWork.links = nullptr;
  gWork.activeMode = -1;
  return ok;
}

void PdlWorkInitHeader(DataPH* page, int32_t level) {
  if (!page) return;
  page->status = 0;
  dam_Set_key_of_DataPH(page, 1, level);
  page->max = kFigPageMax;
  page->cnt = 0;
  for (int32_t& v : page->area) v = 0;
}

void PdlWorkReset() {
  std::lock_guard hold(PdlWorkLock());
  PdlWorkInitHeader(gWork.page, 0);
  gWork.nextIndex = 0;
  gWork.lastPosition = 0;
  gWork.activeMode = -1;
}
