// The part page of a part record page, by the record page's key 4 (see
// sym_shape_seam.h).
#include "core/nets/sym_shape_seam.h"

#include "core/nets/sym_walk_internal.h"

SymPlace* SymSeamPartOfRecordPage(DDMContext* ctx, const DataPH* partRecordPage) {
  if (!ctx || !partRecordPage) return nullptr;
  int32_t key4 = partRecordPage->key[3].value;
  for (int32_t i = 0; i < SymPartCount(ctx); ++i) {
    SymPlace* part = SymPartAt(ctx, i);
    if (part && SymIsLive(ctx, part) && part->symbolNo == key4) return part;
  }
  return nullptr;
}
