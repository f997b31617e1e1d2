// Selection entries of signal strings (see the header).
//
// NOTES ON THE DESIGN
//
// (1) A repeat is looked for among every entry after the one at hand in walk
//     order, so an entry of a later group that repeats a string is marked
//     whatever its index within its group.
#include "core/nets/sig_sel_strings.h"

#include "core/nets/sig_sel_strings_internal.h"
#include "core/select/sel_records_internal.h"

SigStringData* SelEntryString(DDMContext* ctx, const SelectGrpData& e, NetGrpData** grp) {
  NetGrpData* net = SelEntryNet(ctx, &e);
  uint32_t code = 0;
  void* rec = net ? SelEntryRecord(ctx, &e, &code) : nullptr;
  if (!rec || code != kPageCodeSigString) return nullptr;
  if (grp) *grp = net;
  return static_cast<SigStringData*>(rec);
}

int DDM_SelectObj_SameCheck(const SelectGrpData* a, const SelectGrpData* b) {
  return a && b && a->pageNo == b->pageNo && a->index == b->index && a->pointIndex == b->pointIndex &&
                 a->pointIndex2 == b->pointIndex2 && a->spare == b->spare
             ? 1
             : 0;
}

int DDM_SelectObj_SameStringCheck(const SelectGrpData* a, const SelectGrpData* b) {
  return a && b && a->pageNo == b->pageNo && a->index == b->index ? 1 : 0;
}

int DDM_SigLine_SelDupStringChk(DDMContext*, SelectObj* sel) {
  if (!sel) return 1;
  auto each = [&](auto fn) {
    for (int32_t g = 0; g < sel->grpNum; ++g)
      for (int32_t c = 0; sel->grp[g] && c < sel->grp[g]->count; ++c) fn(g, c, sel->grp[g]->data[c]);
  };
  each([](int32_t, int32_t, SelectGrpData& e) { e.flags = int32_t(uint32_t(e.flags) & ~kSelRepeatedString); });
  each([&](int32_t i, int32_t j, const SelectGrpData& first) {
    each([&](int32_t g, int32_t k, SelectGrpData& later) {  // note 1
      if (g < i || (g == i && k <= j)) return;
      if (later.flags == 0 && !IsPagenoEmpty(later.pageNo) && later.pageNo == first.pageNo &&
          later.index == first.index)
        later.flags = int32_t(kSelRepeatedString);
    });
  });
  return 1;
}
