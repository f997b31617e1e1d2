/*
 * Thin forwards to the general figure searches, each fixing at most one argument: the via searches
 * pass 0 for the lock argument, and the line catch passes 1. The found helpers at the end turn a
 * search's result back into its page and record, with both null after a miss.
 */
#include "editor/figure/fig_search_unlocked.h"

#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_search.h"

by_flag::Found PdvSearchAllLevels2(DDMContext* ctx, int32_t x, int32_t y, uint32_t mark) {
  return PdvSearchAllLevels(ctx, x, y, mark, 0);
}
by_flag::Found PdvSearchAllLevels3(DDMContext* ctx, int32_t x, int32_t y, uint32_t mark) {
  return PdvSearchAllLevels2(ctx, x, y, mark);
}
int32_t PdvSelectBox2(DDMContext* ctx, const MinMaxRect& box, uint32_t mark) { return PdvSelectBox(ctx, box, mark, 0); }
by_flag::Found PdlCatchLineOne(DDMContext* ctx, int32_t x, int32_t y) { return PdlCatchLine(ctx, x, y, 1); }
int32_t PdlPairSameLevel2(FigPickList*& list, int32_t count) { return PdlPairSameLevel(list, count); }

namespace {
template <typename K>
FigAt FoundAt(by_flag::Found f) {
  QNFigRec* r = by_flag::RecordAt<K>(f);
  return {r ? dam_GetDataInPage(K::kKind, f.serial) : nullptr, r};
}
}  // namespace

FigAt PdvFoundAt(by_flag::Found f) { return FoundAt<FigViaKind>(f); }
FigAt PdlFoundAt(by_flag::Found f) { return FoundAt<FigLineKind>(f); }
