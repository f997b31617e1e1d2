// Records of the level pages by element number, whatever their status: a
// held record (deleted and held bits) must be found to be unlocked.
#include "core/concurrent/apply/apply_internal.h"
#include "core/db/files/design_walk.h"
#include "core/db/files/page_records_internal.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/record_bytes.h"
#include "core/db/figures/fig_taper.h"
#include "core/nets/pin_via_walk_internal.h"
#include "core/nets/sig_taper.h"

namespace {

// fn(page) for every page of 'code' listed by the level pages, until fn
// returns true; true then.
template <typename Fn>
bool ForLevelPages(DDMContext* ctx, uint32_t code, Fn fn) {
  // Goes through two levels: the root entries give level pages, whose lists give the data pages.
  // Null pages and other codes are skipped. Both counts are read once, before their loops, so fn
  // must not add or remove pages.
  for (int32_t i = 0, n = DDM_WalkRootCount(ctx, kDwLevels); i < n; ++i) {
    DataPH* level = DDM_WalkPage(ctx, DDM_WalkRootEntry(ctx, kDwLevels, i));
    if (!level || level->dataCode != 0x3040) continue;
    for (int32_t j = 0, m = DDM_WalkListCount(level); j < m; ++j) {
      DataPH* p = DDM_WalkPage(ctx, DDM_WalkListEntry(level, j));
      if (p && p->dataCode == code && fn(p)) return true;
    }
  }
  return false;
}

}  // namespace

FoundRec ApplyFindLevelRecord(DDMContext* ctx, uint32_t code, uint32_t recBytes, uint32_t elnoAt, int32_t elno) {
  FoundRec found;
  ForLevelPages(ctx, code, [&](DataPH* p) {
    ForFixedRecords(p, recBytes, [&](char* r) {
      // The record walk is not cut short by a match, so the test of found.rec keeps the first one.
      // The page walk then stops after this page.
      if (!found.rec && RecGet<int32_t>(r, elnoAt) == elno) found = {p, r};
    });
    return found.rec != nullptr;
  });
  return found;
}

DataPH* ApplyFindPlane(DDMContext* ctx, int32_t elno) {
  DataPH* found = nullptr;
  ForLevelPages(ctx, kPageCodePlanePage, [&](DataPH* p) {
    // The element number is read from the start of the page data, so an empty page or one too
    // small for a PzbRec is ruled out first.
    if (p->cnt > 0 && PageDataBytes(p) >= sizeof(PzbRec) &&
        RecGet<int32_t>(PageDataOf(p), offsetof(PzbHead, elementNo)) == elno)
      found = p;
    return found != nullptr;
  });
  return found;
}

SigVia* ApplyFindSigVia(DDMContext* ctx, int32_t elno) {
  SigVia* found = nullptr;
  ForEachNetDataPage(ctx, [&](NetGrpData&, void* page, uint32_t code) {
    if (code != kPageCodeSigVia) return false;
    for (int32_t r = 0, m = SigPageCount(ctx, page); r < m && !found; ++r) {
      auto* via = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, r));
      // The first missing slot or record of another kind ends the search of this page, not of the
      // pages after it.
      if (!via || via->kind != kSigKindVia) break;
      if (via->elementNo == elno) found = via;
    }
    return found != nullptr;
  });
  return found;
}

SigTaper* ApplyFindFigTaper(DDMContext* ctx, int32_t elno) {
  SigTaper* found = nullptr;
  ForLevelPages(ctx, kPageCodeFigTaper, [&](DataPH* p) {
    ForSigRecords(p, [&](char* r, uint32_t len) {
      // Records vary in length and the element number lies at the end of a SigTaper, so a shorter
      // record is passed over before that field is read.
      if (!found && len >= sizeof(SigTaper) && RecGet<int32_t>(r, offsetof(SigTaper, elementNo)) == elno)
        found = reinterpret_cast<SigTaper*>(r);
    });
    return found != nullptr;
  });
  return found;
}
