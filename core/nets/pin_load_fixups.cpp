#include "core/nets/pin_load_fixups.h"

#include <cstring>
#include <map>
#include <utility>

#include "core/db/pages/text_checks.h"
#include "core/db/store/record_bytes.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sym_walk_internal.h"

namespace {

constexpr size_t kPinRecNameBytes = 14;

// Cuts the blanks of a name field that may lack its terminating zero.
void CutBlanks(char* field, size_t bytes) {
  char text[64] = {};
  std::memcpy(text, field, bytes < sizeof text - 1 ? bytes : sizeof text - 1);
  Moji_spacecut(text);
  std::memset(field, 0, bytes);
  std::memcpy(field, text, strnlen(text, bytes));
}

}  // namespace

int DDM_PinName_SpaceCut(DDMContext* ctx) {
  if (!ctx) return 1;
  for (int32_t i = 0, n = SymPartCount(ctx); i < n; ++i) {
    SymPlace* part = SymPartAt(ctx, i);
    if (!part) continue;
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) {
      for (int32_t k = 0, count = PinRecCount(ctx, page); k < count; ++k)
        CutBlanks(PinRecAt(ctx, page, k) + kPinRecName, kPinRecNameBytes);
    });
    ForEachPartPage(ctx, part, kPageCodeSymPin,
                    [&](void* page) { ForEachSymPin(page, [](SymPin* pin) { CutBlanks(pin->pinName, sizeof pin->pinName); }); });
  }
  return 1;
}

int DDM_PinDefNetPageUpdate(DDMContext* ctx) {
  if (!ctx) return 1;
  // (part page, pin index) -> the first net that references the pin.
  std::map<std::pair<DAMPageNo, int32_t>, DAMPageNo> firstNet;
  ForEachNetPage(ctx, kPageCodePinRef, [&](NetGrpData* grp, int32_t, void* page) {
    for (int32_t i = 0, n = SigPageCount(ctx, page); i < n; ++i) {
      const auto* r = static_cast<const PinRef*>(SigFixedSlot(page, kPinRefBytes, i));
      if (!r || r->kind != kSigKindPinRef) break;
      if (!(r->status & kSigStsDeleted)) firstNet.emplace(std::pair{r->partPage, r->pinIndex}, DAM_GetPageNo(ctx->dam, grp));
    }
    return false;
  });
  ForEachLivePart(ctx, [&](SymPlace* part) {
    const DAMPageNo partNo = DAM_GetPageNo(ctx->dam, part);
    ForEachPartPage(ctx, part, kPageCodeSymPin, [&](void* page) {
      int32_t k = 0;
      ForEachSymPin(page, [&](SymPin* pin) {
        const int32_t index = k++;
        if (pin->status & kSigStsDeleted) return;
        const auto it = firstNet.find({partNo, index});
        const DAMPageNo links[kSymPinNetSlots] = {it == firstNet.end() ? MakeDAMPageNo(0, 0) : it->second};
        std::memcpy(pin->netPages, links, sizeof links);
      });
    });
  });
  return 1;
}
