/*
 * Moves vias and pins to another defined via and tells an edit sink about it. With apply 0, the
 * signal-via and pin updates derive on copies and leave the stored records alone, though messages
 * may still go out. The box update runs the single-pin update over all pins matching a mask. The
 * figure-via routines have no trial and write straight into the records their list points to.
 */
#include "core/editops/def_via_number_update.h"

#include "core/concurrent/member_client.h"
#include "core/db/parts/shape_pin_adr.h"
#include "core/editops/pin_figure_walk_internal.h"
#include "core/editops/sig_sel_entry_internal.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/pin_ref_via_no.h"
#include "core/tables/defvia_table.h"
#include "core/tables/via_numbers.h"
#include "core/tables/via_table.h"

namespace {

constexpr uint32_t kPinViaUpdated = 0x2000000;
constexpr uint32_t kFigSelected = 0x40000000;
constexpr uint32_t kFigHighlighted = 0x20000000;
constexpr uint32_t kPageCodeFigVia = 0x14000;

void SetBit(uint32_t* status, uint32_t bit, bool on) { *status = on ? *status | bit : *status & ~bit; }

SymPlace* PartHolding(DDMContext* ctx, void* pinFigurePage) {
  // Number 0 stands for no page and ends the search before it begins. The inner loop is bounded by
  // both the part's count and its list room, and the first part listing the page wins.
  const DAMPageNo no = pinFigurePage ? DAM_GetPageNo(ctx->dam, pinFigurePage) : 0;
  for (int32_t i = 0; no && i < SymPartCount(ctx); ++i) {
    SymPlace* part = SymPartAt(ctx, i);
    for (int32_t k = 0; part && k < part->count && k < SymListRoom(part); ++k)
      if (IsEqualPageNo(SymPageAt(part, k), no)) return part;
  }
  return nullptr;
}

void ReportPin(EditSink& sink, const QNFigRec& pin) {
  // A copy is sent so that its status can be zeroed while the pin keeps its own status bits.
  QNFigRec sent = pin;
  sent.status = 0;
  sink.Changed({kPageCodePinFigure, 0, 0, pin.elementNo, 0, 0, 0, sizeof sent, &sent});
}

}  // namespace

int32_t DDM_SigDataUpdateDefViaNo_Via(DDMContext* ctx, EditSink& sink, int apply, const SelectObj* sel, int32_t d) {
  int32_t derived = 0;
  for (int32_t c = 0, n = SelGroup0Count(ctx, sel); c < n; ++c) {
    const SelVia v = SelEntryVia(ctx, sel, c);
    if (!v.via) continue;
    SigVia copy = *v.via;
    // Derivation writes into its target, so a trial gets the copy. Both messages below are built
    // from the target and therefore show the derived state in either mode.
    SigVia* target = apply ? v.via : &copy;
    if (DDM_SetViaNewViaNo(ctx, v.netNo, target, d, 0, 0, 1, 0) < 1) continue;
    SigVia blank = *target;
    // The derivation message carries the via without its row number; the changed message after it
    // carries the number.
    blank.viaNo = 0;
    sink.Added({kPageCodeDefViaTable, 1, v.netNo, d, 0, 0, 0, sizeof blank, &blank});
    SigVia sent = *target;
    if (apply) sent.status = 0;
    sink.Changed({kPageCodeSigVia, 0, 0, sent.elementNo, 0, 0, 0, sizeof sent, &sent});
    ++derived;
  }
  // Sent once after the loop, even when no via was derived.
  sink.Redraw();
  return derived;
}

int DDM_SigDataUpdateDefViaNo_PinSingle(DDMContext* ctx, EditSink& sink, int apply, int32_t d, void* pinFigurePage,
                                        QNFigRec* pin) {
  if (!ctx || !pin) return 0;
  SymPlace* part = PartHolding(ctx, pinFigurePage);
  // The part pin page is looked for before anything changes, so a pin is
  // never changed without its part pin.
  if (!part || !DDM_GetSymPinPage_QnPinPage(ctx, pinFigurePage)) return 0;
  if (d == -1) {
    // The pin's index comes from its byte distance to the page start: three record sizes give pin
    // 3. A negative or uneven distance means the pin is not a record of this page, and the call
    // gives 0.
    const int64_t offset = reinterpret_cast<char*>(pin) - static_cast<char*>(pinFigurePage);
    const QNFigRec* shapePin = offset >= 0 && offset % kPinRecBytes == 0
                                   ? DDM_GetShapePinAdr(ctx, part, int32_t(offset / kPinRecBytes))
                                   : nullptr;
    if (!shapePin) return 0;
    // The trial only tells whether the pin can go back: a box changes its
    // pins only when every one of them can.
    if (!apply) return 1;
    // The upper 16 bits of the shape pin's number are dropped: 0x30005 is stored as 5.
    pin->tableNo = shapePin->tableNo & 0xFFFF;
    ReportPin(sink, *pin);
  } else if (!apply) {
    QNFigRec copy = *pin;
    if (DDM_SetPinNewViaNo(ctx, pin->lgNet, &copy, d, 0, 0, 1, 0) < 1) return 0;
    // The message holds the pin as it stands, with its present table number, because only the copy
    // received the derived one. Applying sends no such derivation message, just the changed pin.
    sink.Added({kPageCodeDefViaTable, 0, pin->lgNet, d, 0, pin->tableNo, 0, sizeof *pin, pin});
    return 1;
  } else {
    if (DDM_SetPinNewViaNo(ctx, pin->lgNet, pin, d, 0, 0, 1, 0) < 1) return 0;
    ReportPin(sink, *pin);
  }
  // Only applied changes get here, since trials and failures have returned above.
  pin->status |= kPinViaUpdated;
  DDM_UpdatePin_SetPinRefViaNo(ctx, sink, pinFigurePage, pin);
  return 1;
}

int32_t DDM_SigDataUpdateDefViaNo_PinBox(DDMContext* ctx, EditSink& sink, int apply, uint32_t mask, int32_t d,
                                         int32_t* failed) {
  if (!ctx) return 0;
  int32_t marked = 0;
  ForEachPinFigure(ctx, [&](void* page, QNFigRec* pin) {
    if (!(pin->status & mask)) return;
    ++marked;
    // The caller must set *failed beforehand, as it is only counted up. Failures are also part of
    // the result: 10 matching pins of which 3 fail return 10 and add 3.
    if (!DDM_SigDataUpdateDefViaNo_PinSingle(ctx, sink, apply, d, page, pin) && failed) ++*failed;
  });
  return marked;
}

SelectObj* DDM_SigDataUpdateDefViaNo_Select(DDMContext* ctx, int32_t d, SelectObj* sel) {
  const int32_t n = SelGroup0Count(ctx, sel);
  if (n < 1) return sel;
  void* vias = DDM_Open_ViaTable(ctx);
  int32_t kept = 0;
  for (int32_t c = 0; c < n; ++c) {
    const SelVia v = SelEntryVia(ctx, sel, c);
    const QNViaTblRec* row = v.via ? TVT_Get_QNViaTblRec(vias, v.via->viaNo) : nullptr;
    if (!row || (d > 0 && TVT_Get_DefViaNo(row) != d)) continue;
    // Compacting in place works because kept never passes c, so no unread entry is overwritten. If
    // entries 1 and 3 of 5 are dropped, entries 0, 2 and 4 end in slots 0, 1 and 2 and the count
    // becomes 3.
    sel->grp[0]->data[kept++] = sel->grp[0]->data[c];
  }
  sel->grp[0]->count = kept;
  return sel;
}

int32_t DDM_SigDataUpdateDefViaNo_QnVia(DDMContext*, EditSink& sink, QnViaList* list, int32_t d) {
  if (!list) return 0;
  for (int32_t i = 0; i < list->count; ++i) {
    QNFigRec* via = QnViaListEntries(list)[i].via;
    if (!via) continue;
    via->phNet = d;  // the defined-via number of a figure via
    sink.Changed({kPageCodeFigVia, 0, 0, 0, 0, 0, 0, sizeof *via, via});
  }
  // Entries without a via are skipped above but still counted here.
  return list->count;
}

int32_t DDM_QnViaDataInuse_Single(DDMContext*, QnViaList* list, int selected, int highlighted) {
  if (!list) return 0;
  for (int32_t i = 0; i < list->count; ++i)
    if (QNFigRec* via = QnViaListEntries(list)[i].via) {
      // Both bits are written on each call, so passing 0 for one clears it; to change only one,
      // the caller must pass the other's present state.
      SetBit(&via->status, kFigSelected, selected != 0);
      SetBit(&via->status, kFigHighlighted, highlighted != 0);
    }
  return list->count;
}
