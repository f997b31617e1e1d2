// The tapers of a string point, read from the taper page its taper-page field
// names. The page may come from a design file: its count is bounded by the
// two slots it can hold.
#include "core/nets/sig_taper_data.h"

#include <cstring>

#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_taper.h"

int32_t DDM_SigTaper_GetTaperData2(DDMContext* ctx, const SigPoint* point, void* out) {
  if (!ctx || !point || !out) return 0;
  DAMPageNo no = point->taperPage;
  if (IsPagenoEmpty(no)) return 0;
  void* page = DAM_GetPage(ctx->dam, no);
  if (!page || DAM_GetPageCode(page) != kPageCodeSigTaper) return 0;
  int32_t count = SigPageCount(ctx, page);
  int32_t copied = 0;
  for (int32_t i = 0; i < count && i < kSigTaperSlots; ++i) {
    const void* slot = SigFixedSlot(page, kSigTaperBytes, i);
    if (!slot) break;
    std::memcpy(static_cast<char*>(out) + kSigTaperBytes * i, slot, kSigTaperBytes);
    ++copied;
  }
  return copied;
}
