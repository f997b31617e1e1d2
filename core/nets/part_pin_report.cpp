/*
 * Reports the part pins behind a pin figure page to an edit sink, filtered by their kind word. The
 * work words are saved before the first lookup and written back after the last, since the lookups
 * use them.
 */
#include "core/nets/part_pin_report.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/nets/pin_lookup.h"
#include "core/nets/sym_place.h"
#include "core/nets/sym_walk_internal.h"

void DDM_UpdatePin_SendSymPin(DDMContext* ctx, EditSink& sink, void* pinFigurePage, int16_t key, void* pinPage) {
  if (!ctx || !pinFigurePage || !pinPage) return;
  const int32_t n = PinRecCount(ctx, pinFigurePage);
  // A negative count is taken as 0, because size_t would turn it into a huge size.
  std::vector<int32_t> work(size_t(std::max(n, 0)));
  for (int32_t i = 0; i < n; ++i) std::memcpy(&work[size_t(i)], PinRecAt(ctx, pinFigurePage, i) + kPinRecWork, 4);
  for (int32_t i = 0; i < n; ++i) {
    const SymPin* pin = DDM_GetSymPinAdr_QnPin(ctx, pinFigurePage, i, pinPage);
    if (!pin || static_cast<int16_t>(pin->kind) != key) continue;
    sink.Changed({kPageCodeSymPin, 0, 0, pin->elementNo, 0, 0, 0, kSymPinBytes, pin});
  }
  for (int32_t i = 0; i < n; ++i) std::memcpy(PinRecAt(ctx, pinFigurePage, i) + kPinRecWork, &work[size_t(i)], 4);
}
