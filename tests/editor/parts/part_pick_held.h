// The part pick as the commands make it, for the tests of what it finds: the
// chosen part held in an edit batch of its own (told locked) and let go again
// at once (told unlocked), so that the next pick finds it again.
#pragma once
#include <cstdint>

#include "core/editops/edit_batch_part.h"
#include "editor/parts/part_pick.h"

namespace tolva::test {

inline ElemPickList* PickHeldAndLetGo(DDMContext* ctx, int32_t x, int32_t y) {
  EditBatch batch;
  ElemPickList* list = PdpSymPick(ctx, batch.Kind<PartEditKind>(), nullptr, x, y);
  batch.Commit(ctx);
  return list;
}

}  // namespace tolva::test
