// Painting a routing item (see the header).
#include "core/editops/sig_place_paint.h"

#include "core/base/view/view_port.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_temp_lines.h"

// An item's type picks its data code, with the string code as the fallback; painting converts the
// item to a single line record on the stack and sends that to the view.
uint32_t SigPlaceTmpPaintCode(uint16_t type) {
  switch (type) {
    case kPlaceItemRats:
      return kPageCodeRats;
    case kPlaceItemVia:
      return kPageCodeSigVia;
    default:
      return kPageCodeSigString;
  }
}

void SigPlaceTmpPaint(DDMContext* ctx, plat::Hwnd view, const SigPlaceTmpItem& item, uint32_t code) {
  DDMLBlock<1> line{};
  DDM_SigPlace_TempToDDMLine(ctx, &item, &line);
  VPT_SendPaint(view, code, &line);
}
