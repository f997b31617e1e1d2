/*
 * Finds pins by their assigned names and ties a part pin to a net. A pin is seen from two sides:
 * the part pins under the root's part list, which DDM_EdtNetList_GetAsgPinAdr searches, and the
 * pin references in the pages of the net groups, which the name searches and
 * DDM_EdtNetList_NearestPin walk. A reference leads back to its part pin by part page and pin
 * index, and DDM_EdtNetList_SetPinNet follows that path to bring part pin, figure records and
 * reference to the same net.
 */
#include "core/nets/netlist_edit_pins.h"

#include <cstring>
#include <string>

#include "core/base/geometry/distance.h"
#include "core/db/figures/figure_record.h"
#include "core/nets/net_group_query.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/netlist_edit_names.h"
#include "core/nets/netlist_edit_walk_internal.h"
#include "core/nets/pin_distinct.h"
#include "core/nets/pin_lookup_internal.h"
#include "core/nets/pin_names.h"
#include "core/nets/sig_lin_nets.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/defvia_table.h"
#include "core/tables/via_numbers.h"

// The name is split at its first dash, so "U1-A-2" asks for pin "A-2" of part "U1". Begin with
// *start at 0 and pass it back unchanged to get the next pin of the name; the index applies within
// each part that has the assign name.
int DDM_EdtNetList_GetAsgPinAdr(DDMContext* ctx, const char* name, DAMPageNo* partPage, int32_t* pinIndex,
                                FmtXY* pos, int32_t* start) {
  if (!ctx || !name || !start) return 0;
  const char* dash = std::strchr(name, '-');
  if (!dash || dash == name) return 0;
  const std::string assign(name, dash), pinName(dash + 1);
  for (int32_t k = 0, n = SymPartCount(ctx); k < n; ++k) {
    SymPlace* part = SymPartAt(ctx, k);
    if (!part || !SymIsLive(ctx, part)) continue;
    const DAMPageNo no = DAM_GetPageNo(ctx->dam, part);
    char partAssign[kAssPinAssignBytes + 1] = {}, pin[kAssPinPinBytes + 1] = {};
    // The assign name is the part's, whichever pin is asked.
    PinRef first{};
    first.partPage = no;
    if (!dDM_GetAssPinNameSplit(ctx, first, partAssign, pin) ||
        DDM_EdtNetList_StrCmp(partAssign, assign.c_str()) != 0)
      continue;
    void* pins = DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin);
    for (int32_t i = *start; pins; ++i) {
      const SymPin* p = SymPinAt(pins, i);
      if (!p) break;
      // A pin name may fill its whole field without a terminator, so it is copied into a zeroed
      // buffer one byte longer before the compare.
      char cut[kAssPinPinBytes + 1] = {};
      std::memcpy(cut, p->pinName, strnlen(p->pinName, kAssPinPinBytes));
      if (DDM_EdtNetList_StrCmp(cut, pinName.c_str()) != 0) continue;
      if (partPage) *partPage = no;
      if (pinIndex) *pinIndex = i;
      if (pos) *pos = {p->x, p->y};
      *start = i + 1;
      return 1;
    }
  }
  return 0;
}

int DDM_EdtNetList_SearchPinExt(DDMContext* ctx, const char* name) {
  if (!ctx) return 0;
  bool found = false;
  ForEachLivePinRef(ctx, [&](NetGrpData&, int32_t, int32_t, PinRef& ref) {
    char built[kAssPinNameBytes] = {};
    found = dDM_GetAssPinName(ctx, ref, built) && DDM_EdtNetList_StrCmp(built, name) == 0;
    return found;
  });
  return found ? 1 : 0;
}

int DDM_EdtNetList_AsgPinAcs(DDMContext* ctx, const char* netName, int32_t* pagePos, int32_t* recPos, char* name) {
  if (!ctx || !pagePos || !recPos) return 0;
  for (int32_t g = 0, nets = NetListCount(ctx); g < nets; ++g) {
    NetGrpData* grp = NetListGroup(ctx, g);
    if (!grp || DDM_EdtNetList_StrCmp(NetGrpNameText(grp->netName).c_str(), netName) != 0) continue;
    // Only the first page looked at starts at *recPos; the pages after it start at 0. The place
    // handed back is that of the pin itself, so the caller adds 1 to *recPos to go on: after (0,
    // 4) it passes (0, 5), and when page 0 holds five records the search moves to page 1, record
    // 0.
    for (int32_t i = *pagePos, first = *recPos; i < grp->count && i < NetGrpListRoom(grp); ++i, first = 0) {
      void* page = NetGrpDataPage(ctx, grp, i, kPageCodePinRef);
      for (int32_t r = first, m = page ? SigPageCount(ctx, page) : 0; r < m; ++r) {
        auto* ref = static_cast<PinRef*>(SigFixedSlot(page, kPinRefBytes, r));
        if (!ref) break;
        if (ref->status & kSigStsDeleted) continue;
        if (name) dDM_GetAssPinName(ctx, *ref, name);
        *pagePos = i;
        *recPos = r;
        return 1;
      }
    }
  }
  return 0;
}

int32_t DDM_EdtNetList_GetNetGrp(DDMContext* ctx, const char* netName) {
  const NetGrpData* grp = EdtNetGroupByName(ctx, netName);
  return grp ? grp->netNo : -1;
}

int32_t DDM_EdtNetList_GetNewNetNo(DDMContext* ctx, const char* netName, int32_t* next) {
  const int32_t fromTable = SigLin_GetNetnoFromName(ctx, netName);
  if (fromTable >= 1) return fromTable;
  // With *next at 1 and nets 1 and 2 in use, the result is 3 and *next becomes 4, so the next call
  // does not offer 3 again even if its net group is not made yet.
  int32_t no = *next;
  while (DDM_IsNetGrpDataExist(ctx, no)) ++no;
  *next = no + 1;
  return no;
}

int DDM_EdtNetList_SetPinNet(DDMContext* ctx, PinRef* ref, DAMPageNo netGrp, int32_t netNo, char** figure) {
  if (figure) *figure = nullptr;
  SymPlace* part = ctx && ref ? SymPartOfPageNo(ctx, ref->partPage) : nullptr;
  if (!part) return 0;
  void* pins = DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin);
  SymPin* pin = pins ? SymPinAt(pins, ref->pinIndex) : nullptr;
  // By index: the record is packed, so no reference may bind to its slots.
  for (int32_t k = 0; pin && k < kSymPinNetSlots; ++k) pin->netPages[k] = netGrp;
  void* figs = DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure);
  char* fig = figs ? DDM_GetUniquePinRec(ctx, pins, ref->pinIndex, figs, nullptr) : nullptr;
  if (fig) {
    auto* rec = reinterpret_cast<QNFigRec*>(fig);
    rec->lgNet = netNo;
    // The other records of the same pin follow it.
    for (int32_t i = 0, n = PinRecCount(ctx, figs); i < n; ++i) {
      auto* other = reinterpret_cast<QNFigRec*>(PinRecAt(ctx, figs, i));
      if (other && !(other->status & kFigDeleted) &&
          std::strncmp(fig + kPinRecName, PinRecAt(ctx, figs, i) + kPinRecName, 14) == 0)
        other->lgNet = netNo;
    }
  }
  // Net number 0 clears the bit like a positive one. Once the bit is set, the walks over live
  // references pass this record by, though it keeps its slot in the page.
  if (netNo < 0) ref->status |= kSigStsDeleted;
  else ref->status &= ~kSigStsDeleted;
  // The pin takes over the figure's table number only when the update returns nonzero; otherwise
  // its via number stays as it was.
  if (fig && pin && DDM_GetDefViaUse(ctx) && DDM_PinViaNoUpdate(ctx, reinterpret_cast<QNFigRec*>(fig)) != 0)
    pin->viaNo = reinterpret_cast<QNFigRec*>(fig)->tableNo;
  if (figure) *figure = fig;
  return 1;
}

int DDM_EdtNetList_SetPinViaNo(DDMContext* ctx, PinRef ref, int32_t viaNo) {
  SymPlace* part = ctx ? SymPartOfPageNo(ctx, ref.partPage) : nullptr;
  void* pins = part ? DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin) : nullptr;
  SymPin* pin = pins ? SymPinAt(pins, ref.pinIndex) : nullptr;
  if (!pin) return 0;
  pin->viaNo = viaNo;
  return 1;
}

int32_t DDM_EdtNetList_NearestPin(DDMContext* ctx, int32_t netNo, FmtXY at, FmtXY* pos) {
  int32_t best = -1;
  int32_t bestDist = 0;
  const NetGrpData* grp = ctx ? DDM_GetNetGrpData(ctx, netNo) : nullptr;
  ForEachLivePinRefOf(ctx, grp, [&](int32_t, int32_t r, PinRef& ref) {
    const FmtXY p = DDM_GetSymPinPoint(ctx, ref);
    // Leaving out pins exactly at the point lets a caller pass a pin's own position and get its
    // neighbour. Another pin stacked on the same spot is left out too.
    if (p.x == at.x && p.y == at.y) return false;
    const int32_t d = Distance_Pnt_to_Pnt(at.x, at.y, p.x, p.y);
    // best below 0 means no distance is stored yet, so the starting 0 in bestDist is not compared.
    // With distances 50, 30 and 30 the second pin is kept. The index kept counts within the pin's
    // page.
    if (best < 0 || d < bestDist) {
      best = r;
      bestDist = d;
      if (pos) *pos = p;
    }
    return false;
  });
  return best;
}
