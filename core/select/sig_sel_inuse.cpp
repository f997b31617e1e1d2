// Marks of picked signal elements for the routing and trace-editing commands.
#include "core/select/sig_sel_inuse.h"

#include "core/nets/net_group_display.h"
#include "core/nets/rats.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/net_data_common_internal.h"
#include "core/select/sel_records_internal.h"
#include "core/select/select_obj.h"

namespace {

constexpr uint32_t kInUse = 0x2, kHighlight = 0x4;

// Plain needs the first entry's net and repaints regardless of redraw; Tapers also marks the
// tapers at both ends of a segment; LinChain handles strings alone and paints them through its own
// routine.
enum class Variant { Plain, Tapers, LinChain };

template <typename T>
void Mark(T& word, int inUse, int highlight) {
  // Both bits are written on every call, so passing 0 for one clears it rather than leaving it as
  // it was.
  SetBits(word, kInUse, inUse != 0);
  SetBits(word, kHighlight, highlight != 0);
}

int MarkList(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int inUse, int highlight, int redraw, Variant v) {
  const int32_t count = DDM_GetSelectGrpNum(ctx, sel) > 0 ? DDM_GetSelectGrpDataNum(ctx, sel, 0) : 0;
  if (count <= 0) return 1;
  int32_t lgNet = 0;
  if (v == Variant::Plain) {
    // The net is resolved before any mark changes, so a failure here leaves the whole list
    // untouched.
    const NetGrpData* grp = SelEntryNet(ctx, SelEntry(sel, 0, 0));
    if (!grp) return 0;
    lgNet = grp->netNo;
  }
  for (int32_t c = 0; c < count; ++c) {
    const SelectGrpData* e = SelEntry(sel, 0, c);
    // A missing page ends the run with 0, while a missing record or point on a page that is there
    // only skips its entry.
    if (!SelEntryPage(ctx, e)) return 0;
    uint32_t code = 0;
    void* rec = SelEntryRecord(ctx, e, &code);
    if (!rec) continue;
    if (code == kPageCodeSigString) {
      auto* s = static_cast<SigStringData*>(rec);
      SigPoint* p = StringPointAt(s, e->pointIndex);
      if (!p) continue;
      Mark(p->marks, inUse, highlight);
      if (v == Variant::LinChain) {
        if (redraw) DDM_DspNetGrpData_forLinChain(ctx, view, s, e->pointIndex, 0, 0);
        continue;
      }
      if (v == Variant::Plain || redraw) DDM_DspNetGrpData(ctx, view, s, e->pointIndex, 0, lgNet);
      if (v != Variant::Tapers) continue;
      // A segment is named by its start point: for index 3 the tapers are the at-first one of
      // point 3 and the at-second one of point 4. Either may be null.
      SigTaper* tapers[2] = {DDM_SigTaper_GetTaperData(ctx, p, kTaperStsAtFirst), nullptr};
      if (SigPoint* next = StringPointAt(s, e->pointIndex + 1))
        tapers[1] = DDM_SigTaper_GetTaperData(ctx, next, kTaperStsAtSecond);
      for (SigTaper* t : tapers) {
        if (!t) continue;
        Mark(t->status, inUse, highlight);
        if (redraw) DDM_DspNetGrpData(ctx, view, t, e->pointIndex, 0, 0);
      }
    } else if ((code == kPageCodeRats || code == kPageCodeSigVia) && v != Variant::LinChain) {
      // Rats and vias are both marked in the second 32-bit word of their record, so one line
      // serves the two types.
      Mark(static_cast<uint32_t*>(rec)[1], inUse, highlight);
      if (v == Variant::Plain || redraw) DDM_DspNetGrpData(ctx, view, rec, 0, 0, 0);
    }
  }
  return 1;
}

}  // namespace

int DDM_SigSelDataInuse(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int inUse, int highlight) {
  return MarkList(ctx, view, sel, inUse, highlight, 1, Variant::Plain);
}

int DDM_SigSelDataInuse2(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int inUse, int highlight, int redraw) {
  return MarkList(ctx, view, sel, inUse, highlight, redraw, Variant::Tapers);
}

int DDM_SigSelDataInuse2_forLinChain(DDMContext* ctx, plat::Hwnd view, SelectObj* sel, int inUse, int highlight,
                                     int redraw) {
  return MarkList(ctx, view, sel, inUse, highlight, redraw, Variant::LinChain);
}
