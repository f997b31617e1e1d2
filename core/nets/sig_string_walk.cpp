#include "core/nets/sig_string_walk.h"

#include "core/nets/string_record_walk_internal.h"

void SIG_ForEachStringRecord(DDMContext* ctx, void* page, void (*fn)(void* string, void* user), void* user) {
  ForEachStringRecordUntil(ctx, page, [&](SigStringData* s) {
    fn(s, user);
    return false;
  });
}
