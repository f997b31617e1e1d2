// The records the multi-part move's list entries name.
#include "core/db/parts/part_records.h"
#include "core/editops/move_multi_entries_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sym_place.h"

// Only the page and the index range are tested, not the page code, so the entry must come from a
// list of figure records. With 3 records on the page, indexes 0 to 2 pass.
QNFigRec* MoveEntryFig(DDMContext* ctx, const SelectGrpData& e, int16_t* level) {
  DataPH* h = dAM_GetPage(ctx->dam, e.pageNo);
  if (!h || e.index < 0 || e.index >= FigPageRecordCount(h, sizeof(QNFigRec))) return nullptr;
  // Written only on success; after a null result the caller's variable is unchanged.
  if (level) *level = int16_t(h->key[0].value);
  return static_cast<QNFigRec*>(DAM_GetPageData(h)) + e.index;
}

SigVia* MoveEntrySigVia(DDMContext* ctx, const SelectGrpData& e) {
  void* page = DAM_GetPage(ctx->dam, e.pageNo);
  auto* v = page && DAM_GetPageCode(page) == kPageCodeSigVia
                ? static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, e.index))
                : nullptr;
  // A slot of another kind gives null. The status is not tested, so callers that must skip deleted
  // vias look at it themselves.
  return v && v->kind == kSigKindVia ? v : nullptr;
}

Rats* MoveEntryRats(DDMContext* ctx, const SelectGrpData& e) {
  void* page = DAM_GetPage(ctx->dam, e.pageNo);
  auto* r = page && DAM_GetPageCode(page) == kPageCodeRats
                ? static_cast<Rats*>(SigFixedSlot(page, kRatsBytes, e.index))
                : nullptr;
  return r && r->kind == kSigKindRats ? r : nullptr;
}

SigStringData* MoveEntryString(DDMContext* ctx, const SelectGrpData& e) {
  void* page = DAM_GetPage(ctx->dam, e.pageNo);
  if (!page || DAM_GetPageCode(page) != kPageCodeSigString) return nullptr;
  auto* s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, page, e.index));
  // The point index must also lie among the used points: with 4 in use, 0 to 3 pass.
  return s && s->kind == kSigKindString && e.pointIndex >= 0 && e.pointIndex < StringUsedPoints(s) ? s : nullptr;
}

// Goes by ownerPageNo, not pageNo: the entry's own page holds the rats or string, the owner page
// the net group itself.
NetGrpData* MoveEntryNet(DDMContext* ctx, const SelectGrpData& e) {
  void* page = DAM_GetPage(ctx->dam, e.ownerPageNo);
  return page && DAM_GetPageCode(page) == kPageCodeNetGroup ? static_cast<NetGrpData*>(page) : nullptr;
}

SymbolRec* MoveEntryPart(DDMContext* ctx, const SelectGrpData& e, SymPlace** place) {
  auto* p = static_cast<SymPlace*>(DAM_GetPage(ctx->dam, e.pageNo));
  if (!p || DAM_GetPageCode(p) != kPageCodeSymPlace) return nullptr;
  // Set before the part is looked up, so place can be filled in although the result is null.
  if (place) *place = p;
  return MovePartRecord(ctx, p);
}

// Follows the placement to its part page and gives the first record there. Deleted parts are
// returned too, which is why callers test the head word.
SymbolRec* MovePartRecord(DDMContext* ctx, const SymPlace* place) {
  DataPH* h = place ? dAM_GetPage(ctx->dam, place->partRecordPage) : nullptr;
  return h && DAM_GetPageCode(DAM_GetPageData(h)) == kPageCodeSymbol ? PdpRecords<SymbolRec>(h) : nullptr;
}
