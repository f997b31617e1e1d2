/*
 * Collects the via numbers above 0 of the design's live signal vias.
 */
#include "core/nets/sig_via_numbers_used.h"

#include <algorithm>

#include "core/nets/pin_via_walk_internal.h"

std::vector<int32_t> DDM_SigViaNumbersUsed(DDMContext* ctx) {
  std::vector<int32_t> numbers;
  if (!ctx) return numbers;
  ForEachLiveVia(ctx, [&](SigVia& via, NetGrpData&) {
    if (via.viaNo > 0) numbers.push_back(via.viaNo);
    return false;
  });
  std::sort(numbers.begin(), numbers.end());
  // Drops only equal neighbours, hence the sort: 7, 3, 7 becomes 3, 7.
  numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
  return numbers;
}
