// Walks of the taper and box commands over the signal data of every net:
// taper records and via records page by page, with the damaged-page rule
// (an empty page is noted and the walk goes on), and the level display test.
#pragma once
#include <cstdint>

#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"
#include "core/tables/level_table.h"

// True when the level is not displayed.
inline bool SigLevelHidden(DDMContext* ctx, int16_t level) {
  DataPH* levels = TLV_Of(ctx);
  return levels && (TLV_Get_DispSts(levels, level) & kLevDispHidden) != 0;
}

// Calls each(group, record) for every record of every page of the code
// (tapers or vias) of every net group; each returns true to end the walk.
// False when a page without records was met (the other pages are still
// walked unless each ended it).
template <typename Rec, typename Each>
bool ForEachSigRecord(DDMContext* ctx, uint32_t pageCode, int32_t recBytes, uint16_t kind, int32_t maxPerPage,
                      Each each) {
  bool whole = true;
  ForEachNetPage(ctx, pageCode, [&](NetGrpData* grp, int32_t, void* page) {
    int32_t n = SigPageCount(ctx, page);
    if (n < 1) {
      whole = false;
      return false;
    }
    if (maxPerPage > 0 && n > maxPerPage) n = maxPerPage;
    for (int32_t i = 0; i < n; ++i) {
      auto* r = static_cast<Rec*>(SigFixedSlot(page, recBytes, i));
      if (!r || r->kind != kind) break;
      if (each(grp, r)) return true;
    }
    return false;
  });
  return whole;
}

template <typename Each>
bool ForEachTaperRecord(DDMContext* ctx, Each each) {
  return ForEachSigRecord<SigTaper>(ctx, kPageCodeSigTaper, kSigTaperBytes, kSigKindTaper, kSigTaperSlots, each);
}
template <typename Each>
bool ForEachViaRecord(DDMContext* ctx, Each each) {
  return ForEachSigRecord<SigVia>(ctx, kPageCodeSigVia, kSigViaBytes, kSigKindVia, 0, each);
}
