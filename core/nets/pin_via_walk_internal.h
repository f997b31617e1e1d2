// Walks over every present pin figure record of the placed parts and every
// live signal via of the net groups, in the order of the root's lists.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"

// Not deleted, or held by another designer.
inline bool PinFigurePresent(const QNFigRec& pin) {
  return !(pin.status & kFigDeleted) || (pin.status & kFigHeldByOther);
}

// fn(pin, page, index) for every present pin figure record of every placed
// part, until fn returns true; true then.
template <typename Fn>
bool ForEachPresentPin(DDMContext* ctx, Fn fn) {
  bool stop = false;
  for (int32_t k = 0, n = SymPartCount(ctx); k < n && !stop; ++k) {
    SymPlace* part = SymPartAt(ctx, k);
    if (!part) continue;
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) {
      for (int32_t i = 0, m = PinRecCount(ctx, page); !stop && i < m; ++i) {
        auto* pin = reinterpret_cast<QNFigRec*>(PinRecAt(ctx, page, i));
        if (pin && PinFigurePresent(*pin)) stop = fn(*pin, page, i);
      }
    });
  }
  return stop;
}

// fn(via) for every signal via not deleted of a via page, until fn returns
// true; true then.
template <typename Fn>
bool ForEachLiveViaOfPage(DDMContext* ctx, void* page, Fn fn) {
  for (int32_t r = 0, m = page ? SigPageCount(ctx, page) : 0; r < m; ++r) {
    auto* via = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, r));
    if (!via || via->kind != kSigKindVia) break;
    if (!(via->status & kSigStsDeleted) && fn(*via)) return true;
  }
  return false;
}

// fn(group, page, page code) for every used data page of the net groups
// 'take' accepts (all of them without it), in list order, until fn returns
// true; true then. Each page is resolved once, for walks that read several
// kinds of page; a group not taken costs no page lookup.
template <typename Fn, typename Take>
bool ForEachNetDataPage(DDMContext* ctx, Fn fn, Take take) {
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  for (int32_t g = 0, n = NetListCount(ctx); g < n; ++g) {
    auto* grp = static_cast<NetGrpData*>(RootEntryPage(ctx, root, kRootNetList, g, kNetGrpPageList));
    if (!grp || !take(*grp)) continue;
    for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i) {
      const DAMPageNo no = NetGrpPageAt(grp, i);
      void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
      if (page && fn(*grp, page, DAM_GetPageCode(page))) return true;
    }
  }
  return false;
}
template <typename Fn>
bool ForEachNetDataPage(DDMContext* ctx, Fn fn) {
  return ForEachNetDataPage(ctx, fn, [](const NetGrpData&) { return true; });
}

// fn(via, group) for every signal via not deleted of every net group, until
// fn returns true; true then.
template <typename Fn>
bool ForEachLiveVia(DDMContext* ctx, Fn fn) {
  return ForEachNetDataPage(ctx, [&](NetGrpData& grp, void* page, uint32_t code) {
    return code == kPageCodeSigVia && ForEachLiveViaOfPage(ctx, page, [&](SigVia& via) { return fn(via, grp); });
  });
}

// The same over the groups of one net number only.
template <typename Fn>
bool ForEachLiveViaOfNet(DDMContext* ctx, int32_t net, Fn fn) {
  return ForEachNetDataPage(
      ctx,
      [&](NetGrpData& grp, void* page, uint32_t code) {
        return code == kPageCodeSigVia && ForEachLiveViaOfPage(ctx, page, [&](SigVia& via) { return fn(via, grp); });
      },
      [net](const NetGrpData& grp) { return grp.netNo == net; });
}
