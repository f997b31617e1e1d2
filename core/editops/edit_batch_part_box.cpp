// Placed parts a box marks, as a kind of the edit batch.
#include "core/editops/edit_batch_part_box.h"

#include "core/concurrent/member_client.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"

bool PartBoxKind::Marked(const DataPH* part) {
  constexpr int32_t kBytes = static_cast<int32_t>(kDataPHBytes + sizeof(SymbolRec));
  if (!part || dam_Get_DataCode_of_DataPH(part) != kPageCodeSymbol || part->pageSize < kBytes) return false;
  const auto* s = static_cast<const SymbolRec*>(DAM_GetPageData(part));
  TZMC_UpdateData(TZMC_GetClient(), kTzmcUpdate, kPageCodeSymbol, 0, 0, s->elementNo, 0, 0, 0, kBytes, part);
  ++marked_;
  return true;
}

// The box was told as it marked; the marks stay the command's.
bool PartBoxKind::Commit(DDMContext*, EditBatchArea&) {
  marked_ = 0;
  return false;
}

bool PartBoxKind::TakeBack(DDMContext* ctx, EditBatchArea& area) { return Commit(ctx, area); }
