// What the parallel move's modules share: the string, via and rats record an
// entry of group 0 names, the walks over one net's data pages with record
// indexes, and the line selection's segment read.
#pragma once
#include <cstdint>
#include <cstring>

#include "core/base/geometry/geometry_types.h"
#include "core/base/records/sig_point.h"
#include "core/db/store/design_context.h"
#include "core/nets/net_index_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/select/select_obj.h"

inline int32_t PmvCount(const SelectObj* sel) {
  return sel && sel->grpNum > 0 && sel->grp[0] ? sel->grp[0]->count : 0;
}
inline SelectGrpData& PmvEntry(SelectObj* sel, int32_t c) { return sel->grp[0]->data[c]; }
inline const SelectGrpData& PmvEntry(const SelectObj* sel, int32_t c) { return sel->grp[0]->data[c]; }

// The string record at index n of a string page (bounded by the page's bytes
// and count), or null.
SigStringData* PmvStringAt(DDMContext* ctx, DAMPageNo page, int32_t n);
// The same, null also for a deleted string.
SigStringData* PmvLiveString(DDMContext* ctx, DAMPageNo page, int32_t n);
// The via or rats record an entry names (deleted or not), or null.
SigVia* PmvEntryVia(DDMContext* ctx, const SelectGrpData& e);
Rats* PmvEntryRats(DDMContext* ctx, const SelectGrpData& e);
// The net group an entry names as owner, or null.
NetGrpData* PmvEntryNet(DDMContext* ctx, const SelectGrpData& e);

inline FmtXY PmvXY(const SigPoint* p) { return {p->x, p->y}; }
inline bool PmvSame(FmtXY a, FmtXY b) { return a.x == b.x && a.y == b.y; }

// The segment a line-selection entry names.
struct PmvSegment {
  NetGrpData* net = nullptr;
  SigStringData* string = nullptr;
  int32_t k = 0;  // the segment runs from point k to point k + 1
  FmtXY p1{}, p2{};
};
// Entry c of group 0: false for a missing page, a deleted string or a point
// index without a next point.
bool PmvReadSegment(DDMContext* ctx, const SelectObj* sel, int32_t c, PmvSegment* out);

// Appends an entry to group 0 (a new list for null); false when the heap
// refuses (the list then stays as it was).
bool PmvAppend(DDMContext* ctx, SelectObj** sel, const SelectGrpData& e);

// fn(group, group page number, data page, data page number) for every data
// page of the code of every net group with the net number, in list order.
// The groups come from the net-number index: those a walk of the whole list
// admitting the number meets, in the same order.
template <typename Fn>
void PmvForEachNetPage(DDMContext* ctx, int32_t netNo, uint32_t pageCode, Fn fn) {
  ForEachGroupOfNet(ctx, netNo, [&](NetGrpData* grp) {
    const DAMPageNo grpNo = DAM_GetPageNo(ctx->dam, grp);
    for (int32_t i = 0; i < NetGrpListRoom(grp); ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, pageCode)) fn(grp, grpNo, page, NetGrpPageAt(grp, i));
    return false;
  });
}

// fn(string, record index) for every string record of a string page, in one
// pass; stops when fn returns true (and returns true).
template <typename Fn>
bool PmvForEachString(DDMContext* ctx, void* page, Fn fn) {
  const int64_t end = SigPageDataBytes(page);
  const int32_t count = SigPageCount(ctx, page);
  int64_t at = kSigPageFirstRecord;
  for (int32_t n = 0; n < count && at + 4 <= end; ++n) {
    char* rec = static_cast<char*>(page) + at;
    int16_t length;
    uint16_t kind;
    std::memcpy(&length, rec, 2);
    std::memcpy(&kind, rec + 2, 2);
    if (kind == kSigKindEnd || length < 4 || at + length > end) return false;
    if (kind == kSigKindString && length >= kSigStringHeadBytes && fn(reinterpret_cast<SigStringData*>(rec), n))
      return true;
    at += length;
  }
  return false;
}

// fn(record, slot) for every live record of a page of fixed-size records.
template <typename Rec, typename Fn>
void PmvForEachLiveRecord(DDMContext* ctx, void* page, int32_t bytes, uint16_t kind, Fn fn) {
  for (int32_t i = 0, n = SigPageCount(ctx, page); i < n; ++i) {
    auto* r = static_cast<Rec*>(SigFixedSlot(page, bytes, i));
    if (!r || r->kind != kind) return;
    if (!(r->status & kSigStsDeleted)) fn(*r, i);
  }
}
