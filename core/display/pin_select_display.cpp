/*
 * Writes the two marks straight into the pin records of one selection group while gathering a box
 * around those pins, then has that box repainted. The marks are set before the repaint, so the
 * redraw reads the new state.
 */
#include "core/display/pin_select_display.h"

#include <algorithm>
#include <climits>

#include "core/db/figures/figure_record.h"
#include "core/db/figures/via_kind.h"
#include "core/display/sig_display_update.h"
#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"
#include "core/select/select_obj.h"

namespace {
constexpr uint32_t kPinInUse = 0x40000000u;
constexpr uint32_t kPinHeld = 0x20000000u;
}  // namespace

int DDM_SelectPin_Disp(DDMContext* ctx, plat::Hwnd window, DisplaySC* sc, const SelectObj* sel, int32_t g, int inUse,
                       int held) {
  if (!ctx || !sel) return 0;
  if (g < 0 || g >= sel->grpNum || !sel->grp[g] || sel->grp[g]->count <= 0) return 1;
  // Starts inside out, so the first pin sets all four edges; y1 is the top and y2 the bottom.
  DspRect area{INT32_MAX, INT32_MIN, INT32_MIN, INT32_MAX};
  bool any = false;
  for (int32_t c = 0; c < sel->grp[g]->count; ++c) {
    void* page = nullptr;
    auto* pin = reinterpret_cast<QNFigRec*>(SelPinRec(ctx, &sel->grp[g]->data[c], &page));
    if (!pin) continue;
    pin->status = inUse ? pin->status | kPinInUse : pin->status & ~kPinInUse;
    pin->status = held ? pin->status | kPinHeld : pin->status & ~kPinHeld;
    const FmtXY size = PDV_GetViaMaxSize(ctx, pin->tableNo);
    // A pin at x 1000 with size.x 300 widens the box to at least 700..1300.
    area.x1 = std::min(area.x1, pin->p.pos.x - size.x);
    area.x2 = std::max(area.x2, pin->p.pos.x + size.x);
    area.y2 = std::min(area.y2, pin->p.pos.y - size.y);
    area.y1 = std::max(area.y1, pin->p.pos.y + size.y);
    any = true;
  }
  // Nothing to repaint when no entry named a pin.
  return any ? DDM_Sig_DispUpdate(window, sc, area, 1) : 1;
}
