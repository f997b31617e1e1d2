// Routing-buffer resizing (see the header).
#include "core/editops/sig_place_resize.h"

#include "core/base/heap/heap.h"
#include "core/db/figures/line_list.h"
#include "core/db/store/db_lock.h"
#include "core/nets/sig_disp_tmp.h"
#include "core/tables/work_list.h"

namespace {

// The block at n items with its slot told, under the lock the view's repaint
// takes; null (old block kept) when the heap refuses.
SigPlaceTmp* Resize(DDMContext* ctx, SigPlaceTmp* buffer, int32_t n) {
  auto* moved = static_cast<SigPlaceTmp*>(MemReAlloc(nullptr, buffer, SigPlaceTmpBytes(n), nullptr));
  if (!moved) return nullptr;
  WRK_SetData(ctx, moved->workSlot, moved);
  return moved;
}

// The display buffer's item conversion fills the same head and items.
static_assert(sizeof(SigPlaceTmp) == offsetof(SigDispTmp, items));

}  // namespace

SigPlaceTmp* SigPlaceTmpAppendLines(DDMContext* ctx, SigPlaceTmp* buffer, const DDMLHead* lines) {
  if (!buffer) return nullptr;
  DDM_LockGuard lock;
  SigPlaceTmp* grown = Resize(ctx, buffer, buffer->count + DDM_GetDDMLDataNum(lines));
  if (grown) DDM_TmpLineToDDML(ctx, lines, reinterpret_cast<SigDispTmp*>(grown));
  return grown;
}

SigPlaceTmp* SigPlaceTmpKeep(DDMContext* ctx, SigPlaceTmp* buffer, int32_t n) {
  if (!buffer || n < 0 || n > buffer->count) return nullptr;
  DDM_LockGuard lock;
  SigPlaceTmp* kept = Resize(ctx, buffer, n);
  if (kept) kept->count = n;
  return kept;
}
