// Repainting one signal record: the record becomes a line list (or, for a pin
// reference, the pin figure record itself) sent to the view as message 1124
// with the record's page code + 1; the list is freed when the message returns.
//
// NOTES ON THE DESIGN
//
// (1) The real-time check lives above the signal data, so it is reached
//     through the check port of core/base/check, which the edit operations
//     fill at load; without it, a check request only repaints.
#include "core/nets/net_group_display.h"

#include "core/base/check/realtime_port.h"
#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/db/figures/line_list.h"
#include "core/db/figures/line_list_internal.h"
#include "core/db/pages/drc_param.h"
#include "core/nets/pin_lookup.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sig_temp_lines.h"
#include "core/nets/rats.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"

namespace {

constexpr unsigned kBeepExclamation = 0x30;
// The string's code with bit 0 set: a chain piece drawn from its previous point.
constexpr uint32_t kPageCodeSigChainPiece = kPageCodeSigString | 1;

// The design's check parameters, the item's level and its net.
void Check(DDMContext* ctx, plat::Hwnd view, const DDMLHead* lines, int16_t level, int32_t lgNet) {
  if (drcRealTimeCheck(view, DDM_Open_DRCParam(ctx), lines, level, lgNet, ctx)) plat::MessageBeep(kBeepExclamation);
}

template <int N>
void Send(plat::Hwnd view, uint32_t pageCode, DDMLBlock<N>* block) {
  if (block->head.count > 0) VPT_SendPaint(view, pageCode | 1, block);
}

using SegmentMaker = int (*)(DDMContext*, const void*, int32_t, DDMLBlock<3>*, int32_t);

// One piece of a string, checked when asked, sent with code | 1.
void Segment(DDMContext* ctx, plat::Hwnd view, const void* record, int32_t pointIndex, int check, int32_t lgNet,
             SegmentMaker make, uint32_t code) {
  const auto* s = static_cast<const SigStringData*>(record);
  if (pointIndex < 0 || pointIndex + 1 >= s->used) return;
  DDMLBlock<3> block;
  if (!make(ctx, record, pointIndex, &block, lgNet)) return;
  if (check) Check(ctx, view, &block.head, s->level, lgNet);
  Send(view, code, &block);
}

}  // namespace

void DDM_DspNetGrpData_forLinChain(DDMContext* ctx, plat::Hwnd view, const void* string, int32_t pointIndex,
                                   int check, int32_t lgNet) {
  if (!ctx || !string || static_cast<const uint16_t*>(string)[1] != kSigKindString) return;
  Segment(ctx, view, string, pointIndex, check, lgNet, DDM_SigPointToDDML_Prev, kPageCodeSigChainPiece);
}

void DDM_DspNetGrpData(DDMContext* ctx, plat::Hwnd view, const void* record, int32_t pointIndex, int check,
                       int32_t lgNet) {
  if (!ctx || !record) return;
  switch (static_cast<const uint16_t*>(record)[1]) {
    case kSigKindPinRef: {
      if (const char* pin = DDM_GetQnPin_FromPinRef(ctx, static_cast<const PinRef*>(record), nullptr, nullptr))
        VPT_SendPaint(view, 0x740A0 | 1, pin);
      return;
    }
    case kSigKindRats: {
      // The rats' own status rides along, so a hidden or deleted rats is
      // painted away rather than drawn again where it was.
      const auto* r = static_cast<const Rats*>(record);
      DDMLBlock<1> block;
      DDM_SigTempLineToDDML(ctx, r, &block);
      block.recs[0].fig.lgNet = lgNet;
      block.recs[0].fig.status |= kDdmlFromRats;
      block.recs[0].source = r;
      block.head.count = 1;
      Send(view, kPageCodeRats, &block);
      return;
    }
    case kSigKindVia: {
      DDMLBlock<1> block;
      if (!DDM_SigViaToDDMV_Rec(ctx, record, &block)) return;
      block.recs[0].fig.lgNet = lgNet;
      if (check) Check(ctx, view, &block.head, 0, lgNet);
      Send(view, kPageCodeSigVia, &block);
      return;
    }
    case kSigKindString:
      Segment(ctx, view, record, pointIndex, check, lgNet, DDM_SigPointToDDML, kPageCodeSigString);
      return;
    case kSigKindTaper: {
      DDMLHead* list = DDM_SigTaper2ddml_withLgnet(ctx, static_cast<const SigTaper*>(record), nullptr, lgNet);
      if (list && list->count > 0) VPT_SendPaint(view, kPageCodeSigTaper | 1, list);
      MemFree(ctx->owner, list, nullptr);
      return;
    }
    default:
      return;
  }
}
