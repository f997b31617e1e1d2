#include "core/nets/sig_string_walk.h"

#include "core/base/records/next_data.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_string.h"

void SIG_ForEachStringRecord(DDMContext* ctx, void* page, void (*fn)(void* string, void* user), void* user) {
  if (!page) return;
  auto* data = static_cast<uint8_t*>(page);
  const int64_t bytes = SigPageDataBytes(page);
  if (bytes < kSigPageFirstRecord) return;
  DdmRecordWalk walk(data + kSigPageFirstRecord, data + bytes, SigPageCount(ctx, page));
  while (uint8_t* rec = walk.Next())
    if (DDM_DataKind(rec) == kSigKindString && DDM_DataLength(rec) >= static_cast<int16_t>(sizeof(SigStringData)))
      fn(rec, user);
}
