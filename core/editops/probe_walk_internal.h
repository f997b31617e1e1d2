// Read-only walks of the routing probes (what lies at a segment's ends, what
// a new via touches) over the net groups' data pages and the placed parts'
// pin pages. They visit what the general walks visit, in the same order, with
// the same bounds; they differ in two things only:
// - a page number is resolved through ProbePages, a per-thread table of page
//   addresses that the page store's move notices keep current;
// - a page's count and size are read once per page: the callbacks only read.
#pragma once
#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/base/records/next_data.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "core/db/store/page_store_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"

static_assert(sizeof(QNFigRec) == kPinRecBytes);

// The thread's table of page addresses by page number (see probe_walk.cpp).
class ProbePages {
 public:
  static ProbePages& OfThread();
  // The header of live page 'no' of the context's store, or null (the DAM
  // error then set, as DAM_GetPage sets it).
  DataPH* Page(DDMContext* ctx, DAMPageNo no) {
    Refresh(ctx);
    if (DataPH* h = Held(no)) return h;
    return Miss(ctx, no);
  }
 private:
  DataPH* Held(DAMPageNo no) const {
    const uint32_t code = no & kDamCodeMask, serial = no >> kDamCodeBits;
    return code < byCode_.size() && serial < byCode_[code].size() ? byCode_[code][serial] : nullptr;
  }
  // Empties the table when it was filled for another store or a page moved.
  void Refresh(DDMContext* ctx) {
    const WPSHandle store = ctx && ctx->dam ? ctx->dam->store : nullptr;
    const uint64_t now = DAM_MoveEpoch();
    if (store != store_ || now != seen_) Reset(store, now);
  }
  void Reset(WPSHandle store, uint64_t now);
  DataPH* Miss(DDMContext* ctx, DAMPageNo no);

  WPSHandle store_ = nullptr;
  uint64_t seen_ = 0;
  std::vector<std::vector<DataPH*>> byCode_;  // [code][serial]
};

// fn(group, page header) for every used data page of every net group of the
// root's net list, in list order, until fn returns true; true then. The
// pages are found through the table without being read: what fn reads of
// them is its own.
template <typename Fn>
bool ProbeEachNetPage(DDMContext* ctx, Fn fn) {
  ProbePages& pages = ProbePages::OfThread();
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  for (int32_t g = 0, n = NetListCount(ctx); g < n; ++g) {
    const auto* grp = static_cast<const NetGrpData*>(RootEntryPage(ctx, root, kRootNetList, g, kNetGrpPageList));
    if (!grp) continue;
    for (int32_t i = 0, m = std::min(grp->count, NetGrpListRoom(grp)); i < m; ++i) {
      const DAMPageNo no = NetGrpPageAt(grp, i);
      if (IsPagenoEmpty(no)) continue;
      if (const DataPH* h = pages.Page(ctx, no); h && fn(*grp, *h)) return true;
    }
  }
  return false;
}

inline void* ProbeData(const DataPH& h) { return const_cast<char*>(reinterpret_cast<const char*>(&h)) + kDataPHBytes; }
inline int64_t ProbeDataBytes(const DataPH& h) { return int64_t{h.pageSize} - int64_t{kDataPHBytes}; }

// fn(string) for every string record of a string page, as
// ForEachStringRecordUntil gives them, until fn returns true; true then.
template <typename Fn>
bool ProbeEachString(const DataPH& h, Fn fn) {
  auto* data = static_cast<uint8_t*>(ProbeData(h));
  const int64_t bytes = ProbeDataBytes(h);
  if (bytes < kSigPageFirstRecord) return false;
  DdmRecordWalk walk(data + kSigPageFirstRecord, data + bytes, std::max(h.cnt, 0));
  while (uint8_t* rec = walk.Next())
    if (DataKindWord(rec) == kSigKindString && DataLengthWord(rec) >= static_cast<int16_t>(sizeof(SigStringData)) &&
        fn(*reinterpret_cast<const SigStringData*>(rec)))
      return true;
  return false;
}

// fn(via) for every signal via not deleted of a via page, as
// ForEachLiveViaOfPage gives them, until fn returns true; true then.
template <typename Fn>
bool ProbeEachLiveVia(const DataPH& h, Fn fn) {
  auto* data = static_cast<const char*>(ProbeData(h));
  const int64_t bytes = ProbeDataBytes(h);
  for (int32_t r = 0, m = std::max(h.cnt, 0); r < m; ++r) {
    const int64_t at = kSigPageFirstRecord + int64_t{kSigViaBytes} * r;
    if (at + kSigViaBytes > bytes) break;
    const auto* via = reinterpret_cast<const SigVia*>(data + at);
    if (via->kind != kSigKindVia) break;
    if (!(via->status & kSigStsDeleted) && fn(*via)) return true;
  }
  return false;
}

// fn(pin) for every present pin figure record of every placed part, as
// ForEachPresentPin gives them, until fn returns true; true then.
template <typename Fn>
bool ProbeEachPresentPin(DDMContext* ctx, Fn fn) {
  ProbePages& pages = ProbePages::OfThread();
  for (int32_t k = 0, n = SymPartCount(ctx); k < n; ++k) {
    const SymPlace* part = SymPartAt(ctx, k);
    if (!part) continue;
    for (int32_t i = 0; i < part->count && i < SymListRoom(part); ++i) {
      const DAMPageNo no = SymPageAt(part, i);
      if (IsPagenoEmpty(no)) continue;
      const DataPH* h = pages.Page(ctx, no);
      if (!h || h->dataCode != kPageCodePinFigure) continue;
      const auto* pins = static_cast<const QNFigRec*>(ProbeData(*h));
      const int64_t held = ProbeDataBytes(*h) / kPinRecBytes;
      for (int32_t r = 0, m = static_cast<int32_t>(std::min<int64_t>(std::max(h->cnt, 0), held)); r < m; ++r)
        if (PinFigurePresent(pins[r]) && fn(pins[r])) return true;
    }
  }
  return false;
}
