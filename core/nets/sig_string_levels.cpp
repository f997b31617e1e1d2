/*
 * Gives one level per string page: the inner walk stops at the first string without the deleted
 * bit, the outer walk goes on regardless.
 */
#include "core/nets/sig_string_levels.h"

#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_status.h"

std::vector<int16_t> DDM_SigStringPageLevels(DDMContext* ctx) {
  std::vector<int16_t> levels;
  ForEachNetPage(ctx, kPageCodeSigString, [&](NetGrpData*, int32_t, void* page) {
    ForEachStringOf(ctx, page, [&](SigStringData* s) {
      if (s->status & kSigStsDeleted) return false;
      levels.push_back(s->level);
      return true;
    });
    return false;
  });
  return levels;
}
