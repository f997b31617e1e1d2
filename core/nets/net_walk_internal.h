// Walking the root's net list, a net group's data pages and a data page's
// records, bounded by what the pages really hold: pages come from design files
// too, so no count or length is trusted beyond the page's own bytes.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/db/store/record_bytes.h"
#include "core/db/store/root_pages.h"
#include "core/nets/net_group.h"
#include "core/nets/page_number_list_internal.h"
#include "core/nets/sig_status.h"

// Bytes of a page's data (its size less the header).
int64_t SigPageDataBytes(const void* page);
// The data-page list of a net group.
inline constexpr PageNumberList kNetGrpPageList{kPageCodeNetGroup, kNetGrpListOffset, offsetof(NetGrpData, capacity),
                                               offsetof(NetGrpData, count), kNetGrpDefaultCapacity};

// The root's lists of placed parts and of net groups.
inline constexpr int kRootPartList = 0;
inline constexpr int kRootNetList = 1;
int32_t RootListCount(DDMContext* ctx, int list);
// Position i of a root list when it resolves to a page of the shape's kind
// holding at least the shape's head, else null.
void* RootListPage(DDMContext* ctx, int list, int32_t i, const PageNumberList& shape);
// The same on a root page already at hand (no opener is called).
void* RootEntryPage(DDMContext* ctx, PCBInfData* root, int list, int32_t i, const PageNumberList& shape);

// The list slots a net group really holds: min(capacity, what its page holds).
int32_t NetGrpListRoom(const NetGrpData* grp);
// Entry i of the group's list (the caller keeps i below NetGrpListRoom).
DAMPageNo NetGrpPageAt(const NetGrpData* grp, int32_t i);
void NetGrpSetPageAt(NetGrpData* grp, int32_t i, DAMPageNo no);
// The net group at position i of the root's net list, or null (unresolved,
// or not a net group).
NetGrpData* NetListGroup(DDMContext* ctx, int32_t i);
int32_t NetListCount(DDMContext* ctx);
// The first net group of the root's net list with that net number, or null
// (found through the net-number index, net_index.cpp).
NetGrpData* NetGrpFind(DDMContext* ctx, int32_t netNo);
// Data page i of the group when it resolves and has that page code, else null.
void* NetGrpDataPage(DDMContext* ctx, const NetGrpData* grp, int32_t i, uint32_t pageCode);
// Slot i of a page of fixed-size records, or null when the slot lies beyond
// the page's bytes.
void* SigFixedSlot(void* page, int32_t recBytes, int32_t i);
// Record n of a page of variable-length records found by walking lengths
// (stopping at an end record, a bad length or the page's end), or null.
void* SigVarRecord(void* page, int32_t n);
// fn(k, record) for the records SigVarRecord(page, k) gives for k = 0, 1, ...
// up to the first null, in one pass; fn returns false to stop. Read-only:
// fn must not change the lengths.
template <typename Fn>
void ForEachSigVarRecord(void* page, Fn fn) {
  const int64_t end = SigPageDataBytes(page);
  int64_t at = kSigPageFirstRecord;
  for (int32_t k = 0; at + 4 <= end; ++k) {
    char* rec = static_cast<char*>(page) + at;
    const int16_t length = RecGet<int16_t>(rec, 0);
    if (RecGet<uint16_t>(rec, 2) == kSigKindEnd || length < 4 || at + length > end || !fn(k, rec)) return;
    at += length;
  }
}
// The walk limit of a page: its count, never below 0.
int32_t SigPageCount(DDMContext* ctx, const void* page);
