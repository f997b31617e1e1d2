// Net maintenance: housekeeping over the net groups and the pins they name
// (see net_maintenance.h).
//
// NOTES ON THE DESIGN
//
// (1) Deleting pages never moves the net group page, so a group found once
//     stays valid through its own page deletions; its list slots are read
//     again for every step.
// (2) The net list keeps its length when every net is dropped: walks skip
//     empty positions, and the net-number index notices the blanked entries
//     by itself.
// (3) In the defined-via mode a signal via whose row belongs to no defined
//     via keeps its number: the via-number routine has nothing to derive for
//     it and would otherwise stop the whole net at that via.
#include "core/nets/net_maintenance.h"

#include <cstring>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/figure_slots.h"
#include "core/db/figures/line_list.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/record_bytes.h"
#include "core/db/store/root_entry_set.h"
#include "core/nets/net_maintenance_internal.h"
#include "core/nets/net_names_internal.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/net_index_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_pages.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/defvia_table.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_record_walk_internal.h"
#include "core/tables/via_table.h"

namespace {

constexpr uint32_t kFigFromSignal = 0x100000;
// The bit that PDL_ACT_EdtBit_SignalOnOff switches on figures carrying the flag above.
constexpr uint32_t kFigEditBit = 0x2000;

// Calls fn(record) for slots 0..count - 1 of a page of fixed-size records;
// fn returns false to stop (and then so does this).
template <typename Rec, typename Fn>
bool ForEachSlot(DDMContext* ctx, void* page, int32_t bytes, Fn fn) {
  for (int32_t r = 0, n = SigPageCount(ctx, page); r < n; ++r) {
    auto* rec = static_cast<Rec*>(SigFixedSlot(page, bytes, r));
    // A missing slot ends the page early but still counts as a complete walk; only fn can make the
    // result false.
    if (!rec) break;
    if (!fn(rec)) return false;
  }
  return true;
}

// Every net group of the number (every group with all), in list order;
// stops at the first false.
template <typename Fn>
bool ForEachGroupOf(DDMContext* ctx, int32_t netNo, bool all, Fn fn) {
  // ForEachGroupOfNet stops on true and this helper stops on false, so the answer is inverted on
  // the way in and again on the way out. A number without any group therefore gives true.
  if (!all) return !ForEachGroupOfNet(ctx, netNo, [&](NetGrpData* grp) { return !fn(grp); });
  for (int32_t g = 0, n = NetListCount(ctx); g < n; ++g) {
    NetGrpData* grp = NetListGroup(ctx, g);
    if (grp && !fn(grp)) return false;
  }
  return true;
}

int32_t DefViaOfRow(DDMContext* ctx, int32_t viaNo) {
  const QNViaTblRec* row = TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), viaNo);
  // 0 stands for no defined via, also when the via table has no such row.
  return row ? TVT_Get_DefViaNo(row) : 0;
}

// Slot i of the group's list: its page number and page, or null.
void* SlotPage(DDMContext* ctx, const NetGrpData* grp, int32_t i, DAMPageNo* no) {
  *no = NetGrpPageAt(grp, i);
  return IsPagenoEmpty(*no) ? nullptr : DAM_GetPage(ctx->dam, *no);
}

void ClearLinks(SymPin* pin, DAMPageNo grp) {
  // Only links to this group are cleared; the pin's links to other groups stay.
  for (int32_t k = 0; k < kSymPinNetSlots; ++k)  // packed: by index, no reference to a slot
    if (pin->netPages[k] == grp) pin->netPages[k] = 0;
}

// The pin figure records of a page whose pin number or pin name is P's.
void UnsetFiguresOf(DDMContext* ctx, void* figs, void* pins, const SymPin& p, DAMPageNo grp) {
  // The records are matched twice, first by pin number and then by pin name. A match by name also
  // clears the group from each symbol pin of that name, so pins sharing a name are released
  // together. A log net of -1 means no net.
  const int32_t n = figs ? PinRecCount(ctx, figs) : 0;
  for (int32_t i = 0; i < n; ++i) {
    char* rec = PinRecAt(ctx, figs, i);
    if (RecGet<int16_t>(rec, kPinRecPinNo) == p.pinNo) RecPut<int32_t>(rec, kPinRecLogNet, -1);
  }
  for (int32_t i = 0; i < n; ++i) {
    char* rec = PinRecAt(ctx, figs, i);
    if (!NetNamesEqual(rec + kPinRecName, 14, p.pinName, sizeof p.pinName, false, sizeof p.pinName)) continue;
    RecPut<int32_t>(rec, kPinRecLogNet, -1);
    ForEachSymPin(pins, [&](SymPin* q) {
      if (NetNamesEqual(q->pinName, sizeof q->pinName, p.pinName, sizeof p.pinName, false, sizeof p.pinName))
        ClearLinks(q, grp);
    });
  }
}

}  // namespace

int DDM_NetGrpDeleteDataPages(DDMContext* ctx, NetGrpData* grp) {
  // The loop is bounded by the stored count and by the room in the list, whichever is smaller. The
  // count is a loop condition, so it may be reset only afterwards.
  for (int32_t i = 0, n = NetGrpListRoom(grp); i < grp->count && i < n; ++i) {
    DAM_DeletePage(ctx->dam, NetGrpPageAt(grp, i));
    NetGrpSetPageAt(grp, i, 0);
  }
  grp->count = 0;
  return 1;
}

int DDM_NetGroupInitial(DDMContext* ctx) {
  if (!ctx) return 0;
  for (int32_t g = 0, n = NetListCount(ctx); g < n; ++g) {
    // The root is fetched again for each step, as pages are being deleted in between.
    PCBInfData* root = DDM_Open_PCBInfData(ctx);
    const DAMPageNo no = DDM_PCBInf_GetEntry(root, kRootNetList, g);
    if (IsPagenoEmpty(no) || !DAM_GetPage(ctx->dam, no)) continue;
    // The data pages have to go first, because their numbers are stored in the group page deleted
    // next.
    if (NetGrpData* grp = NetListGroup(ctx, g)) DDM_NetGrpDeleteDataPages(ctx, grp);
    // A failure stops here with the earlier nets already gone; nothing is restored.
    if (!DAM_DeletePage(ctx->dam, no)) return 0;
    DDM_PCBInf_SetEntry(DDM_Open_PCBInfData(ctx), kRootNetList, g, 0);
  }
  return 1;
}

int DDM_NetGrpDeleteSigPages(DDMContext* ctx, NetGrpData* grp) {
  for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i) {
    DAMPageNo no = 0;
    void* page = SlotPage(ctx, grp, i, &no);
    if (!page) continue;
    const uint32_t code = DAM_GetPageCode(page);
    // Pages of other kinds, such as the pin references, stay, so the net keeps its pins and loses
    // only its routing.
    if (code != kPageCodeRats && code != kPageCodeSigString && code != kPageCodeSigVia && code != kPageCodeSigTaper)
      continue;
    if (!DAM_DeletePage(ctx->dam, no)) return 0;
    // The slot is blanked but the count stays, so walks over the list have to pass over empty
    // slots.
    NetGrpSetPageAt(grp, i, 0);
  }
  return 1;
}

int DDM_SigDataDelete_Lgnet(DDMContext* ctx, int32_t netNo) {
  if (!ctx) return 0;
  // Covers every group with that number and stops at the first failure. The result is also 1 when
  // no group has the number.
  return ForEachGroupOf(ctx, netNo, false, [&](NetGrpData* grp) { return DDM_NetGrpDeleteSigPages(ctx, grp) == 1; })
             ? 1
             : 0;
}

int DDM_NetGrpSigToFigDelete(DDMContext* ctx, NetGrpData* grp) {
  for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i) {
    DAMPageNo no = 0;
    void* page = SlotPage(ctx, grp, i, &no);
    if (!page) continue;
    const uint32_t code = DAM_GetPageCode(page);
    DDMLHead* list = nullptr;
    // Strings and vias are first turned into figure records, and only then is their page deleted.
    // Pages of other kinds, rats and tapers among them, are left alone.
    if (code == kPageCodeSigString)
      list = DDM_FigPageToDDML(ctx, EditSink_Members(), 0, nullptr, grp, page);
    else if (code == kPageCodeSigVia)
      list = DDM_SigViaPageToDDMV(ctx, nullptr, grp, page);
    else
      continue;
    if (list) {
      // The links are cleared before the records are registered as figures, since the signal page
      // they came from is about to be deleted.
      DDM_DDML_ClearLinks(ctx, list);
      DDM_RegistQNFigList(ctx, list);
      MemFree(ctx->owner, list, nullptr);
    }
    // The page goes even when the conversion gave no list.
    if (!DAM_DeletePage(ctx->dam, no)) return 0;
    NetGrpSetPageAt(grp, i, 0);
  }
  return 1;
}

int DDM_SigDataToFigDataDelete_Lgnet(DDMContext* ctx, int32_t netNo) {
  if (!ctx) return 0;
  return ForEachGroupOf(ctx, netNo, false, [&](NetGrpData* grp) { return DDM_NetGrpSigToFigDelete(ctx, grp) == 1; }) ? 1
                                                                                                             : 0;
}

int DDM_NetGrpUnlinkPins(DDMContext* ctx, NetGrpData* grp, void* pinRefPage) {
  // The group's own page number is what the pins store as their link, so it is the value to search
  // for.
  const DAMPageNo g = DAM_GetPageNo(ctx->dam, grp);
  ForEachSlot<PinRef>(ctx, pinRefPage, kPinRefBytes, [&](PinRef* ref) {
    auto* part = static_cast<SymPlace*>(DAM_GetPage(ctx->dam, ref->partPage));
    // A reference whose part page is gone or is of another kind is skipped; returning true goes on
    // to the next one.
    if (!part || DAM_GetPageCode(part) != kPageCodeSymPlace) return true;
    void* figs = DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure);
    void* pins = DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin);
    if (!pins) return true;
    // This clears the group from all pins of the part, not just the one referred to.
    if (DAM_GetCount(ctx->dam, pins) != 0) ForEachSymPin(pins, [&](SymPin* pin) { ClearLinks(pin, g); });
    SymPin* p = SymPinAt(pins, ref->pinIndex);
    if (!p) return true;
    ClearLinks(p, g);
    // The figures are handled after the links, and need the pin for its number and name.
    UnsetFiguresOf(ctx, figs, pins, *p, g);
    return true;
  });
  return 1;
}

int DDM_NetGrpViaNoUpdate(DDMContext* ctx, NetGrpData* grp, int pins, int vias) {
  const int32_t net = grp->netNo;
  for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i) {
    if (void* refs = pins ? NetGrpDataPage(ctx, grp, i, kPageCodePinRef) : nullptr) {
      const bool ok = ForEachSlot<PinRef>(ctx, refs, kPinRefBytes, [&](PinRef* ref) {
        // Deleted references are passed over, but a live one whose pin figure cannot be found
        // fails the whole net.
        if (ref->status & kSigStsDeleted) return true;
        void* figs = nullptr;
        int32_t index = -1;
        auto* rec = reinterpret_cast<QNFigRec*>(DDM_GetQnPin_FromPinRef(ctx, ref, &figs, &index));
        if (!rec) return false;
        // The current row is read before the call, which works on the record itself and may give
        // it another number.
        const int32_t v = rec->tableNo;
        if (DDM_SetPinNewViaNo(ctx, net, rec, DefViaOfRow(ctx, v), v, 0, 1, 0) < 1) return false;
        void* pinPage = DDM_GetSymPinPage_QnPinPage(ctx, figs);
        if (!pinPage) return false;
        // The symbol pin takes over the number now in the figure record, so the two agree.
        if (SymPin* pin = DDM_GetSymPinAdr_QnPin(ctx, figs, index, pinPage)) pin->viaNo = rec->tableNo;
        return true;
      });
      // Pins and vias handled before the failure keep their new numbers.
      if (!ok) return 0;
    }
    if (void* page = vias ? NetGrpDataPage(ctx, grp, i, kPageCodeSigVia) : nullptr) {
      const bool ok = ForEachSlot<SigVia>(ctx, page, kSigViaBytes, [&](SigVia* via) {
        if (via->status & kSigStsDeleted) return true;
        const int32_t v = via->viaNo, d = DefViaOfRow(ctx, v);
        return d == 0 || DDM_SetViaNewViaNo(ctx, net, via, d, v, 0, 1, 0) >= 1;  // note 3
      });
      if (!ok) return 0;
    }
  }
  return 1;
}

int DDM_ViaNoUpdate_Lgnet(DDMContext* ctx, int32_t netNo, int pins, int vias) {
  if (!ctx) return 0;
  // Outside the defined-via mode there is nothing to derive, and that counts as success.
  if (!DDM_GetDefViaUse(ctx)) return 1;
  // A net number below 1 stands for all nets.
  return ForEachGroupOf(ctx, netNo, netNo < 1, [&](NetGrpData* grp) { return DDM_NetGrpViaNoUpdate(ctx, grp, pins, vias) == 1; })
             ? 1
             : 0;
}

int DDM_PinLgnetUpdate_PinRef(DDMContext* ctx) {
  if (!ctx) return 0;
  // All pins are first set to no net, so a pin without a live reference ends up with -1. If two
  // groups refer to the same pin, the later one in the list wins.
  DDM_AllPinQnLGNetnoClear(ctx, -1);
  ForEachGroupOf(ctx, 0, true, [&](NetGrpData* grp) {
    for (int32_t i = 0; i < grp->count && i < NetGrpListRoom(grp); ++i)
      if (void* refs = NetGrpDataPage(ctx, grp, i, kPageCodePinRef))
        ForEachSlot<PinRef>(ctx, refs, kPinRefBytes, [&](PinRef* ref) {
          if (ref->status & kSigStsDeleted) return true;
          if (char* rec = DDM_GetQnPin_FromPinRef(ctx, ref, nullptr, nullptr))
            RecPut<int32_t>(rec, kPinRecLogNet, grp->netNo);
          return true;
        });
    return true;
  });
  return 1;
}

int DDM_PinRefDupDataPack(DDMContext* ctx) {
  if (!ctx) return 0;
  ForEachNetPage(ctx, kPageCodePinRef, [&](NetGrpData*, int32_t, void* page) {
    // The count can be read once, because duplicates are only marked and no slot moves.
    const int32_t n = SigPageCount(ctx, page);
    for (int32_t i = 0; i < n; ++i) {
      auto* a = static_cast<PinRef*>(SigFixedSlot(page, kPinRefBytes, i));
      if (!a) break;
      if (a->status & kSigStsDeleted) continue;
      for (int32_t j = i + 1; j < n; ++j) {
        const auto* b = static_cast<const PinRef*>(SigFixedSlot(page, kPinRefBytes, j));
        if (!b) break;
        // The earlier of two equal references is marked, so the last one survives. With the same
        // pin in slots 0, 1 and 2, slot 0 goes because of 1, slot 1 because of 2, and slot 2
        // stays. Only references on the same page are compared.
        if (!(b->status & kSigStsDeleted) && b->partPage == a->partPage && b->pinIndex == a->pinIndex) {
          a->status |= kSigStsDeleted;
          break;
        }
      }
    }
    return false;
  });
  return 1;
}

int DDM_QnPinStatusClear(DDMContext* ctx, uint32_t bits) {
  if (!ctx) return 0;
  for (int32_t k = 0, n = SymPartCount(ctx); k < n; ++k)
    if (SymPlace* part = SymPartAt(ctx, k))
      ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* figs) {
        for (int32_t i = 0, m = PinRecCount(ctx, figs); i < m; ++i) {
          char* rec = PinRecAt(ctx, figs, i);
          const uint32_t status = RecGet<uint32_t>(rec, kPinRecStatus);
          // Deleted records keep their status untouched.
          if (!(status & kPinRecDeleted)) RecPut<uint32_t>(rec, kPinRecStatus, status & ~bits);
        }
      });
  return 1;
}

int DDM_SigViaStatusClear(DDMContext* ctx, uint32_t bits) {
  if (!ctx) return 0;
  // Each set bit in the argument is cleared and the others stay, on live vias only.
  TBL_ForEachLiveSigVia(ctx, [&](SigVia* via, int32_t) { via->status &= ~bits; });
  return 1;
}

uint32_t DDM_PinRefStatusClear(DDMContext*, void* pinRefPage, int32_t slot, uint32_t bits) {
  auto* ref = pinRefPage ? static_cast<PinRef*>(SigFixedSlot(pinRefPage, kPinRefBytes, slot)) : nullptr;
  // A result of 0 can mean a missing slot or a status with no bits left; the caller cannot tell
  // them apart.
  if (!ref) return 0;
  ref->status &= ~bits;
  return ref->status;
}

int DDM_PinRefFileIdxClear(DDMContext*, void* pinRefPage, int32_t slot) {
  auto* ref = pinRefPage ? static_cast<PinRef*>(SigFixedSlot(pinRefPage, kPinRefBytes, slot)) : nullptr;
  // Unlike the status routine above, 0 here always means that there was no such slot.
  if (!ref) return 0;
  ref->netinFileIdx = 0;
  return 1;
}

int PDL_ACT_EdtBit_SignalOnOff(int on) {
  // Needs no context: the pages are walked through the store layer directly, and those of another
  // data code are passed over.
  for (DataPH* p = dam_NextPage(nullptr, kKindFigLines, 0, 0); p; p = dam_NextPage(p, kKindFigLines, 0, 0)) {
    if (p->dataCode != kPageCodeFigLinePage) continue;
    // The number of whole records that fit behind the page header. It bounds the loop together
    // with the stored count, so a count that is too large cannot lead past the page.
    const int64_t room = (int64_t{p->pageSize} - kDataPHBytes) / kFigRecBytes;
    char* data = static_cast<char*>(DAM_GetPageData(p));
    for (int64_t i = 0; i < p->cnt && i < room; ++i) {
      auto* rec = reinterpret_cast<QNFigRec*>(data + i * kFigRecBytes);
      // Figures without the signal flag keep their edit bit as it is.
      if (!(rec->status & kFigFromSignal)) continue;
      rec->status = on ? (rec->status | kFigEditBit) : (rec->status & ~kFigEditBit);
    }
  }
  return 0;
}
