// Showing and hiding signal strings as a whole (see the header).
//
// NOTES ON THE DESIGN
//
// (1) Only strings and rats carry a line-table row in their word at offset 8;
//     the same word of a via (its via number) or a pin reference (its
//     physical net) says nothing about the line table, so those records are
//     not asked.
#include "core/nets/sig_net_display.h"

#include "core/base/heap/heap.h"
#include "core/db/figures/line_list.h"
#include "core/db/store/record_bytes.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/pin_distinct.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_sel_strings_internal.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"

namespace {

// Used on pin figure records, where strings' points and vias take kSigStsNetDisp.
constexpr uint32_t kPinFigNetDisp = 0x40000;

// Any nonzero flag sets the bit. For word 0x5 and bit 0x4, flag 0 gives 0x1 and flag 1 leaves 0x5.
// The cast brings the result back to the width of the field.
template <typename T>
T Switched(T word, uint32_t bit, int flag) {
  return static_cast<T>(flag ? (word | bit) : (word & ~bit));
}

// Calls fn(record) for every live fixed-size record of a page.
template <typename Rec, typename Fn>
void ForEachLive(DDMContext* ctx, void* page, int32_t bytes, Fn fn) {
  // Ends at the first null slot but only skips deleted records, here even when they are held,
  // unlike the line list builders.
  for (int32_t r = 0, n = SigPageCount(ctx, page); r < n; ++r) {
    auto* rec = static_cast<Rec*>(SigFixedSlot(page, bytes, r));
    if (!rec) return;
    if (!(rec->status & kSigStsDeleted)) fn(rec);
  }
}

}  // namespace

// Changes only the string's status; the marks of its points stay as they are, so hiding and
// showing again loses nothing kept there.
int DDM_SigString_Hidden(DDMContext* ctx, plat::Hwnd view, const SelectObj* sel, int flag, int redraw) {
  if (!ctx) return 1;
  ForEachSelString(ctx, sel, true, [&](const SelectGrpData&, NetGrpData* grp, SigStringData* s) {
    s->status = Switched(s->status, kSigStsHidden, flag);
    if (!redraw) return;
    // Built after the switch, because this converter copies the string's hidden bit into each
    // record. skip is 0 so that a string just hidden still gives lines to repaint.
    DDMLHead* list = DDM_SigStrToDDML_Taper(ctx, nullptr, grp, s, 0);
    if (list) VPT_SendPaint(view, kPageCodeSigString, list);
    MemFree(ctx->owner, list, nullptr);
  });
  return 1;
}

// An unknown net number does nothing and returns 1. The result is 0 only when a pin reference does
// not lead to a symbol placement; whatever was switched and painted before that stays so.
int DDM_SigNetDataDisp_Net(DDMContext* ctx, plat::Hwnd view, int32_t netNo, int flag, int strings, int pins,
                           int vias) {
  NetGrpData* grp = ctx ? NetGrpFind(ctx, netNo) : nullptr;
  for (int32_t i = 0; grp && i < grp->count && i < NetGrpListRoom(grp); ++i) {
    if (void* page = strings ? NetGrpDataPage(ctx, grp, i, kPageCodeSigString) : nullptr) {
      ForEachStringOf(ctx, page, [&](SigStringData* s) {
        if (s->status & kSigStsDeleted) return false;
        for (int32_t k = 0, used = StringUsedPoints(s); k < used; ++k) {
          SigPoint* p = SigStringPoint(s, k);
          // Points with mark 0x1 keep their display bit whichever way the net is switched.
          if (!(p->marks & 0x1)) p->marks = Switched(p->marks, kSigStsNetDisp, flag);
        }
        return false;
      });
      // Converted after the points were switched, and as a whole page over all levels, so deleted
      // strings that are held are painted too.
      DDMLHead* list = DDM_SigPageToDDML(ctx, 0, nullptr, grp, page, 0);
      if (list) VPT_SendPaint(view, kPageCodeSigString | 1, list);
      MemFree(ctx->owner, list, nullptr);
    }
    if (void* page = vias ? NetGrpDataPage(ctx, grp, i, kPageCodeSigVia) : nullptr) {
      ForEachLive<SigVia>(ctx, page, kSigViaBytes, [&](SigVia* via) {
        via->status = Switched(via->status, kSigStsNetDisp, flag);
        DDMLBlock<1> block;
        if (DDM_SigViaToDDMV_Rec(ctx, via, &block)) VPT_SendPaint(view, kPageCodeSigVia | 1, &block);
      });
    }
    if (void* page = pins ? NetGrpDataPage(ctx, grp, i, kPageCodePinRef) : nullptr) {
      bool missing = false;
      ForEachLive<PinRef>(ctx, page, kPinRefBytes, [&](PinRef* ref) {
        // ForEachLive cannot be stopped from its callback, so after a failure the remaining
        // references fall through here.
        if (missing) return;
        auto* part = static_cast<SymPlace*>(DAM_GetPage(ctx->dam, ref->partPage));
        if (!part || DAM_GetPageCode(part) != kPageCodeSymPlace) {
          missing = true;
          return;
        }
        bool done = false;  // the first pin figure page holding the pin ends the search
        ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* figs) {
          char* rec = done ? nullptr : DDM_GetUniquePinRec(ctx, nullptr, ref->pinIndex, figs, nullptr);
          if (!rec) return;
          done = true;
          const uint32_t status = RecGet<uint32_t>(rec, kPinRecStatus);
          // The search already counts as done, so a deleted pin record is neither changed nor
          // painted and no later page is tried.
          if (status & kPinRecDeleted) return;
          RecPut<uint32_t>(rec, kPinRecStatus, Switched(status, kPinFigNetDisp, flag));
          VPT_SendPaint(view, kPageCodePinFigure | 1, rec);
        });
      });
      if (missing) return 0;
    }
  }
  return 1;
}

// Asks the strings first and the rats only when no live string uses the row. A callback that
// returns true ends its walk, so the first match settles the answer.
int DDM_IsUseSigLine_TableNo(DDMContext* ctx, int32_t lineNo) {
  if (!ctx) return 0;
  const bool inStrings = ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData*, int32_t, void* page) {
    return ForEachStringOf(ctx, page, [&](SigStringData* s) {
      return !(s->status & kSigStsDeleted) && s->lineNo == lineNo;
    });
  });
  if (inStrings) return 1;
  const bool inRats = ForEachNetPage(ctx, kPageCodeRats, [&](NetGrpData*, int32_t, void* page) {
    bool found = false;
    // The result is gathered in found because ForEachLive always runs through the page; returning
    // it then ends the walk over further pages.
    ForEachLive<Rats>(ctx, page, kRatsBytes, [&](Rats* r) { found = found || r->lineNo == lineNo; });
    return found;
  });
  return inRats ? 1 : 0;
}
