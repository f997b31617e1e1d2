// One pass over the string records of a page, in order, with an early stop:
// each record is reached by stepping over the one before it, so a page of n
// strings is walked in n steps.
#pragma once
#include <cstdint>

#include "core/base/records/next_data.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/sig_string.h"

// fn(string) for every string record of the page until fn returns true; true
// then.
template <typename Fn>
bool ForEachStringRecordUntil(DDMContext* ctx, void* page, Fn fn) {
  if (!page) return false;
  auto* data = static_cast<uint8_t*>(page);
  const int64_t bytes = SigPageDataBytes(page);
  if (bytes < kSigPageFirstRecord) return false;
  DdmRecordWalk walk(data + kSigPageFirstRecord, data + bytes, SigPageCount(ctx, page));
  while (uint8_t* rec = walk.Next())
    if (DataKindWord(rec) == kSigKindString && DataLengthWord(rec) >= static_cast<int16_t>(sizeof(SigStringData)) &&
        fn(reinterpret_cast<SigStringData*>(rec)))
      return true;
  return false;
}

// fn(group, string) for every string of every net group in the root's net
// list, until fn returns true; true then.
template <typename Fn>
bool ForEachNetString(DDMContext* ctx, Fn fn) {
  return ForEachNetDataPage(ctx, [&](NetGrpData& grp, void* page, uint32_t code) {
    return code == kPageCodeSigString &&
           ForEachStringRecordUntil(ctx, page, [&](SigStringData* s) { return fn(grp, s); });
  });
}
