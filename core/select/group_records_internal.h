// Every record of the data pages of one net group, page by page in list
// order and record by record in index order, for the searches that work on
// whole nets (box searches, net marking, the net under a point).
#pragma once
#include <algorithm>
#include <cstdint>

#include "core/base/records/next_data.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"

// One record met by the walk; index is the record's index in its page
// (strings are counted as DDM_GetSigStringData counts them).
struct GroupRecord {
  void* page;
  uint32_t pageCode;
  int32_t index;
  void* record;
};

// Size and kind of the fixed records of a page code; false for strings and
// pages the walk does not know.
inline bool FixedRecordShape(uint32_t code, int32_t* bytes, uint16_t* kind) {
  switch (code) {
    case kPageCodePinRef:
      *bytes = kPinRefBytes;
      *kind = kSigKindPinRef;
      return true;
    case kPageCodeRats:
      *bytes = kRatsBytes;
      *kind = kSigKindRats;
      return true;
    case kPageCodeSigVia:
      *bytes = kSigViaBytes;
      *kind = kSigKindVia;
      return true;
    case kPageCodeSigTaper:
      *bytes = kSigTaperBytes;
      *kind = kSigKindTaper;
      return true;
    default:
      return false;
  }
}

// Calls fn(record) for each record; fn returning true ends that page.
template <typename Fn>
void ForGroupRecords(DDMContext* ctx, const NetGrpData* grp, Fn fn) {
  const int32_t pages = std::min(grp->count, NetGrpListRoom(grp));
  for (int32_t p = 0; p < pages; ++p) {
    const DAMPageNo no = NetGrpPageAt(grp, p);
    void* page = IsPagenoEmpty(no) ? nullptr : DAM_GetPage(ctx->dam, no);
    if (!page) continue;
    const uint32_t code = DAM_GetPageCode(page);
    int32_t bytes = 0;
    uint16_t kind = 0;
    if (FixedRecordShape(code, &bytes, &kind)) {
      for (int32_t i = 0; i < SigPageCount(ctx, page); ++i) {
        void* r = SigFixedSlot(page, bytes, i);
        if (!r || static_cast<uint16_t*>(r)[1] != kind || fn(GroupRecord{page, code, i, r})) break;
      }
    } else if (code == kPageCodeSigString && SigPageDataBytes(page) >= kSigPageFirstRecord) {
      auto* data = static_cast<uint8_t*>(page);
      DdmRecordWalk walk(data + kSigPageFirstRecord, data + SigPageDataBytes(page), SigPageCount(ctx, page));
      int32_t i = 0;
      for (uint8_t* r = walk.Next(); r; r = walk.Next(), ++i)
        if (DDM_DataKind(r) == kSigKindString && DDM_DataLength(r) >= int16_t(sizeof(SigStringData)) &&
            fn(GroupRecord{page, code, i, r}))
          break;
    }
  }
}
