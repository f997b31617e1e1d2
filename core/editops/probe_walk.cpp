// The page table of the routing probes' walks (see the header).
//
// NOTES ON THE DESIGN
//
// (1) A probe resolves every page of every net, some 25,000 on a large
//     board, several times per routing step; the directory lookup was a
//     large part of its cost. The table keeps, per thread, each page's header
//     address by its number. The page store moves a page only when it
//     re-sizes it, and advances its move epoch then, at every deletion and
//     when a store is cleared or closed; every use of the table compares the
//     epoch, emptying the table when it moved on, so an address in the
//     table is always the one the directory would give. Creating a page moves
//     none and adds a number the table does not hold yet. Missing pages are
//     never entered.
// (2) The table is indexed by the number's code and serial; serials past
//     kMaxSerial are looked up each time rather than grow the table.
#include <vector>

#include "core/db/store/page_store_internal.h"
#include "core/editops/probe_walk_internal.h"

namespace {

constexpr uint32_t kMaxSerial = 1u << 20;

}  // namespace

ProbePages& ProbePages::OfThread() {
  thread_local ProbePages t;
  return t;
}

void ProbePages::Reset(WPSHandle store, uint64_t now) {
  store_ = store;
  seen_ = now;
  for (auto& v : byCode_) v.clear();
}

DataPH* ProbePages::Miss(DDMContext* ctx, DAMPageNo no) {
  if (!ctx || !ctx->dam) return nullptr;
  DataPH* h = dAM_GetPage(ctx->dam, no);
  const uint32_t code = no & kDamCodeMask, serial = no >> kDamCodeBits;
  if (!h || code >= static_cast<uint32_t>(kDamCodesWithPages) || serial >= kMaxSerial) return h;
  if (byCode_.size() <= code) byCode_.resize(code + 1);
  std::vector<DataPH*>& v = byCode_[code];
  if (v.size() <= serial) v.resize(serial + 1, nullptr);
  v[serial] = h;
  return h;
}
