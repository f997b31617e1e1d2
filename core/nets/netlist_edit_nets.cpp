/*
 * Adds pins and nets to the design's net data, hides or shows a net's routes, and deletes them. A
 * pin is added in two steps, a pin reference stored in the net and then the pin itself pointed at
 * the net's group, with an optional rats from it to another point. Deletion comes in two
 * strengths: a whole net loses its pages, while clearing its signal data only marks records as
 * deleted. Code that calls into the store in between keeps page numbers and looks the pages up
 * again, because pointers may go stale.
 */
#include "core/nets/netlist_edit_nets.h"

#include <string>

#include "core/concurrent/member_client.h"
#include "core/db/store/root_entry_set.h"
#include "core/nets/net_group_display.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/netlist_edit_pins.h"
#include "core/nets/netlist_edit_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/rats_flash.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "core/nets/sig_via.h"

namespace {

// Sets or clears the mark by mode (0 clears, 1 sets, else leaves it).
template <typename T>
void ApplyMode(T& word, T bit, int mode) {
  // The bit operators widen a narrow word to int, hence the cast back to T.
  if (mode == 0) word = T(word & ~bit);
  else if (mode == 1) word = T(word | bit);
}

// Stores a new rats of the net with an element number and paints it; the
// editor's command reports the netlist edit's records. 1, or 0.
int StoreRats(DDMContext* ctx, plat::Hwnd owner, int32_t netNo, const char* netName, Rats& r) {
  // The element number is requested first so that the record is registered with it.
  TZMC_ReqElementNo(TZMC_GetClient(), &r.elementNo, 1);
  if (DDM_RegistorRats(ctx, &r, netNo, netName, "") <= 0) return 0;
  DDM_DspNetGrpData(ctx, owner, &r, -1, 0, 0);
  return 1;
}

// One pin of the name into the net; the stored count (the pin reference's
// number for its rats), 0 on failure.
int32_t AddOnePin(DDMContext* ctx, const char* netName, int32_t netNo, DAMPageNo partPage, int32_t pinIndex) {
  PinRef ref{};
  DDM_MakeFmtPinRef(&ref, ctx, partPage, pinIndex, -1);
  const int32_t stored = DDM_RegistorPinRef(ctx, &ref, netNo, netName, "");
  if (stored <= 0) return 0;
  // The group's page number is read after the registration, so it reflects whatever that call did
  // to the group.
  if (!DDM_EdtNetList_SetPinNet(ctx, &ref, DDM_GetNetGrpPageNo(ctx, netNo), netNo, nullptr)) return 0;
  return stored;
}

int32_t NetNoFor(DDMContext* ctx, const char* netName, int32_t* next) {
  // 0 is a valid net number; only a negative result leads to a new one, and next is handed on only
  // then.
  const int32_t no = DDM_EdtNetList_GetNetGrp(ctx, netName);
  return no >= 0 ? no : DDM_EdtNetList_GetNewNetNo(ctx, netName, next);
}

}  // namespace

int DDM_EdtNetList_AddNet(DDMContext* ctx, plat::Hwnd owner, const char* netName, const char* pinName, int16_t level,
                          int32_t lineNo, int32_t* next) {
  if (!ctx || !next) return 0;
  if (!EdtNetGroupByName(ctx, netName)) {
    const int32_t no = DDM_EdtNetList_GetNewNetNo(ctx, netName, next);
    NetGrpData* grp = DDM_NetGrpCreate(ctx, no, netName, "", 0);
    if (!grp) return 0;
    DDM_PCBInf_AddNetPage(ctx, grp);
  }
  // The result is dropped on purpose of the return value: 1 says that the net exists, even when no
  // pin of the name was found.
  DDM_EdtNetList_AddPin(ctx, owner, netName, pinName, level, lineNo, next);
  return 1;
}

int DDM_EdtNetList_AddPin(DDMContext* ctx, plat::Hwnd owner, const char* netName, const char* pinName, int16_t level,
                          int32_t lineNo, int32_t* next) {
  if (!ctx || !next) return 0;
  const int32_t netNo = NetNoFor(ctx, netName, next);
  int added = 0;
  DAMPageNo partPage{};
  int32_t pinIndex = 0, start = 0;
  FmtXY pos{};
  // start carries the search position from call to call, so each pin of the name is taken in turn.
  // A failure part way returns 0 and leaves the earlier pins in the net; no match at all gives 0
  // as well.
  while (DDM_EdtNetList_GetAsgPinAdr(ctx, pinName, &partPage, &pinIndex, &pos, &start)) {
    const int32_t stored = AddOnePin(ctx, netName, netNo, partPage, pinIndex);
    if (!stored) return 0;
    added = 1;
    // Without a level and a line number above 0 the pin joins the net but gets no rats.
    if (lineNo <= 0 || level <= 0) continue;
    FmtXY near{};
    const int32_t nearIndex = DDM_EdtNetList_NearestPin(ctx, netNo, pos, &near);
    if (nearIndex < 0) continue;
    DDM_SetRatsLevelFlash(ctx, netNo, pos.x, pos.y, level, 0);
    DDM_SetRatsLevelFlash(ctx, netNo, near.x, near.y, level, 0);
    Rats r{};
    // The two ends carry pin reference numbers: the one just stored for the new pin and the one
    // found for its nearest pin.
    DDM_MakeFmtRats(ctx, level, lineNo, pos.x, pos.y, near.x, near.y, stored, nearIndex, &r);
    if (!StoreRats(ctx, owner, netNo, netName, r)) return 0;
  }
  return added;
}

int DDM_EdtNetList_AddPin2(DDMContext* ctx, plat::Hwnd owner, const char* netName, const char* pinName, int32_t x,
                           int32_t y, int16_t level, int32_t lineNo, int32_t* next) {
  if (!ctx || !next) return 0;
  const int32_t netNo = NetNoFor(ctx, netName, next);
  DAMPageNo partPage{};
  int32_t pinIndex = 0, start = 0;
  FmtXY pos{};
  // Only the first pin of the name is taken, unlike DDM_EdtNetList_AddPin, which goes through them
  // all.
  if (!DDM_EdtNetList_GetAsgPinAdr(ctx, pinName, &partPage, &pinIndex, &pos, &start)) return 0;
  const int32_t stored = AddOnePin(ctx, netName, netNo, partPage, pinIndex);
  if (!stored) return 0;
  if (level > 0 && lineNo > 0) {
    DDM_SetRatsLevelFlash(ctx, netNo, pos.x, pos.y, level, 0);
    Rats r{};
    // The far end is the caller's point, which comes without a pin reference, so the new pin's
    // number is given for both ends.
    DDM_MakeFmtRats(ctx, level, lineNo, pos.x, pos.y, x, y, stored, stored, &r);
    if (!StoreRats(ctx, owner, netNo, netName, r)) return 0;
  }
  return 1;
}

// A mode of 1 hides the kind and 0 shows it; another value leaves the marks alone and only
// repaints.
void DDM_EdtNetList_NetDataDisp(DDMContext* ctx, plat::Hwnd owner, int32_t netNo, int stringMode, int viaMode,
                                int ratsMode) {
  NetGrpData* grp = ctx ? DDM_GetNetGrpData(ctx, netNo) : nullptr;
  for (int32_t i = 0; grp && i < grp->count && i < NetGrpListRoom(grp); ++i) {
    void* page = DAM_GetPage(ctx->dam, NetGrpPageAt(grp, i));
    if (!page) continue;
    const uint32_t code = DAM_GetPageCode(page);
    // String pages get a count of 0 here, as their strings are walked separately below.
    for (int32_t r = 0, m = code == kPageCodeSigString ? 0 : SigPageCount(ctx, page); r < m; ++r) {
      if (code == kPageCodeRats) {
        auto* rats = static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, r));
        if (!rats) break;
        ApplyMode(rats->status, kSigStsHidden, ratsMode);
        DDM_DspNetGrpData(ctx, owner, rats, -1, 0, netNo);
      } else if (code == kPageCodeSigVia) {
        auto* via = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, r));
        if (!via) break;
        ApplyMode(via->status, kSigStsHidden, viaMode);
        DDM_DspNetGrpData(ctx, owner, via, -1, 0, netNo);
      }
    }
    if (code != kPageCodeSigString) continue;
    ForEachStringOf(ctx, page, [&](SigStringData* s) {
      const int32_t used = StringUsedPoints(s);
      for (int32_t k = 0; k < used; ++k) {
        SigPoint* p = SigStringPoint(s, k);
        ApplyMode(p->marks, kSigPtMarkHidden, stringMode);
        SigTaper* start = DDM_SigTaper_GetTaperData(ctx, p, kTaperStsAtFirst);
        // The taper at a segment's far end hangs on the next point. With 3 used points, k = 0
        // looks at points 0 and 1, while k = 2 has no next point and looks only at its own.
        SigTaper* end = k + 1 < used ? DDM_SigTaper_GetTaperData(ctx, SigStringPoint(s, k + 1), kTaperStsAtSecond)
                                     : nullptr;
        // Both tapers and the point get their marks before anything is painted, so the segment is
        // drawn in one consistent state.
        if (start) ApplyMode(start->status, kSigStsHidden, stringMode);
        if (end) ApplyMode(end->status, kSigStsHidden, stringMode);
        DDM_DspNetGrpData(ctx, owner, s, k, 0, netNo);
        if (start) DDM_DspNetGrpData(ctx, owner, start, -1, 0, netNo);
        if (end) DDM_DspNetGrpData(ctx, owner, end, -1, 0, netNo);
      }
      return false;
    });
  }
}

// An unknown net counts as done and gives 1. Otherwise the order matters: the pins are released,
// the routes are hidden while their records still exist, then the data pages go, and the group
// page last, since it holds the list of them.
int DDM_EdtNetList_DelNet(DDMContext* ctx, plat::Hwnd owner, const char* netName) {
  NetGrpData* grp = EdtNetGroupByName(ctx, netName);
  if (!grp) return 1;
  const int32_t netNo = grp->netNo;
  const DAMPageNo grpNo = DAM_GetPageNo(ctx->dam, grp);
  ForEachLivePinRefOf(ctx, grp, [&](int32_t, int32_t, PinRef& ref) {
    // An empty page number with net number -1 leaves the pin without a net.
    DDM_EdtNetList_SetPinNet(ctx, &ref, DAMPageNo{}, -1, nullptr);
    return false;
  });
  DDM_EdtNetList_NetDataDisp(ctx, owner, netNo, 1, 1, 1);
  int result = 1;
  grp = static_cast<NetGrpData*>(DAM_GetPage(ctx->dam, grpNo));
  // Starts at the smaller of count and list room: a count of 12 with room for 10 begins at place
  // 9.
  for (int32_t i = NetGrpListRoom(grp) < grp->count ? NetGrpListRoom(grp) - 1 : grp->count - 1; i >= 0; --i) {
    const DAMPageNo no = NetGrpPageAt(grp, i);
    if (IsPagenoEmpty(no)) continue;
    // A page that cannot be deleted turns the result to 0, but the remaining pages are still
    // tried.
    if (DAM_DeletePage(ctx->dam, no)) NetGrpSetPageAt(grp, i, DAMPageNo{});
    else result = 0;
  }
  grp->count = 0;
  if (!DAM_DeletePage(ctx->dam, grpNo)) return 0;
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  for (int32_t g = 0, n = NetListCount(ctx); root && g < n; ++g) {
    const DAMPageNo no = DDM_PCBInf_GetEntry(root, kRootNetList, g);
    // The group's entry is found by its page no longer being there. The place is emptied, not
    // closed up, so the other nets keep their positions in the list.
    if (!IsPagenoEmpty(no) && !DAM_GetPage(ctx->dam, no)) DDM_PCBInf_SetEntry(root, kRootNetList, g, DAMPageNo{});
  }
  return result;
}

// Records are only marked as deleted and their pages stay in the group; the three flags choose the
// kinds.
void DDM_EdtNetList_DeleteQVData(DDMContext* ctx, int32_t netNo, int strings, int vias, int rats) {
  NetGrpData* grp = ctx ? DDM_GetNetGrpData(ctx, netNo) : nullptr;
  const DAMPageNo grpNo = grp ? DAM_GetPageNo(ctx->dam, grp) : DAMPageNo{};
  for (int32_t i = 0; grp && i < grp->count && i < NetGrpListRoom(grp); ++i) {
    void* page = DAM_GetPage(ctx->dam, NetGrpPageAt(grp, i));
    if (!page) continue;
    const uint32_t code = DAM_GetPageCode(page);
    if ((code == kPageCodeRats && rats) || (code == kPageCodeSigVia && vias)) {
      const int32_t bytes = code == kPageCodeRats ? kRatsBytes : kSigViaBytes;
      for (int32_t r = 0, m = SigPageCount(ctx, page); r < m; ++r)
        if (auto* rec = static_cast<char*>(SigFixedSlot(page, bytes, r)))
          reinterpret_cast<Rats*>(rec)->status |= kSigStsDeleted;  // the status word of either record
    } else if (code == kPageCodeSigString && strings) {
      const DAMPageNo pageNo = NetGrpPageAt(grp, i);
      for (int32_t n = 0;; ++n) {
        // Taking a taper out may re-size the group's list: look both up again.
        grp = static_cast<NetGrpData*>(DAM_GetPage(ctx->dam, grpNo));
        page = DAM_GetPage(ctx->dam, pageNo);
        auto* s = page ? static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, n)) : nullptr;
        // The strings of a page are numbered from 0; a missing one or a record of another kind
        // ends the page.
        if (!s || s->kind != kSigKindString) break;
        for (int32_t k = 0; k < StringUsedPoints(s); ++k) {
          SigTaper out[2];
          // The tapers of both ends are taken off the points before the string is marked; the
          // copies in out are not used.
          DDM_SigTaper_RemoveFromPoint(ctx, grp, SigStringPoint(s, k), kTaperStsAtFirst | kTaperStsAtSecond, out);
        }
        s->status |= kSigStsDeleted;
      }
    }
    // The loop condition reads the group next, so the pointer must be fresh; a null one ends the
    // loop.
    grp = static_cast<NetGrpData*>(DAM_GetPage(ctx->dam, grpNo));
  }
}

// Tells whether the net has a live string, not how many: the walk yields true at the first one not
// marked deleted. Names are matched without regard to case or trailing blanks.
int DDM_EdtNetList_CountQVLine(DDMContext* ctx, const char* netName) {
  if (!ctx) return 0;
  const bool live = ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData* grp, int32_t, void* page) {
    if (DDM_EdtNetList_StrCmp(NetGrpNameText(grp->netName).c_str(), netName) != 0) return false;
    return ForEachStringOf(ctx, page, [](SigStringData* s) { return !(s->status & kSigStsDeleted); });
  });
  return live ? 1 : 0;
}
