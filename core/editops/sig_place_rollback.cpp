// Rollback of the routing buffer (see the header).
#include "core/editops/sig_place_rollback.h"

#include "core/base/geometry/distance.h"
#include "core/base/heap/heap.h"
#include "core/base/view/view_port.h"
#include "core/db/store/db_lock.h"
#include "core/nets/connection_via_numbers.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_temp_lines.h"
#include "core/tables/defvia_table.h"
#include "core/tables/work_list.h"

namespace {

int32_t LineLength(const SigPlaceTmpItem& it) {
  return Distance_Pnt_to_Pnt(it.u.line.x1, it.u.line.y1, it.u.line.x2, it.u.line.y2);
}

// Takes the last item off (count lowered) and paints it erased with code.
void Drop(DDMContext* ctx, plat::Hwnd view, SigPlaceTmp* b, uint32_t code) {
  SigPlaceTmpItem& it = SigPlaceTmpItems(b)[--b->count];
  it.flags |= kPlaceItemErased;
  DDMLBlock<1> line{};
  DDM_SigPlace_TempToDDMLine(ctx, &it, &line);
  VPT_SendPaint(view, code, &line);
}

// The block fitted to the items in use; null (old block kept) on failure.
SigPlaceTmp* Shrink(DDMContext* ctx, SigPlaceTmp* b) {
  DDM_LockGuard lock;
  const size_t bytes = sizeof(SigPlaceTmp) + sizeof(SigPlaceTmpItem) * size_t(b->count < 1 ? 1 : b->count);
  auto* moved = static_cast<SigPlaceTmp*>(MemReAlloc(nullptr, b, bytes, nullptr));
  if (!moved) return nullptr;
  WRK_SetData(ctx, moved->workSlot, moved);
  return moved;
}

// The via-number update before an item of a line step is removed: at its
// end (a via's centre), and for the only item also at its start first.
bool UpdateEnds(DDMContext* ctx, plat::Hwnd view, const SigPlaceTmp* b, const SigPlaceTmpItem& it) {
  const bool line = it.type == kPlaceItemLine;
  const int32_t x = line ? it.u.line.x2 : it.u.via.x, y = line ? it.u.line.y2 : it.u.via.y;
  if (line && b->count == 1 && !DDM_SigTmpLine_DefViaViaNoUpdate(ctx, view, it.net, 0, it.u.line.x1, it.u.line.y1))
    return false;
  return DDM_SigTmpLine_DefViaViaNoUpdate(ctx, view, it.net, 0, x, y) != 0;
}

}  // namespace

SigPlaceTmp* DDM_SigPlace_TmpRollback(DDMContext* ctx, plat::Hwnd view, SigPlaceTmp* buffer, int32_t* length) {
  int32_t dummy = 0;
  if (!length) length = &dummy;
  *length = 0;
  const bool defVia = DDM_GetDefViaUse(ctx) != 0;
  if (!buffer || buffer->count < 1) return buffer;
  const SigPlaceTmpItem last = SigPlaceTmpItems(buffer)[buffer->count - 1];
  if (last.type == kPlaceItemRats || last.type == kPlaceItemVia) {
    Drop(ctx, view, buffer, last.type == kPlaceItemRats ? kPageCodeRats : kPageCodeSigVia);
  } else if (last.type == kPlaceItemLine) {
    for (int32_t k = 0; k <= last.step && buffer->count > 0; ++k) {
      const SigPlaceTmpItem& it = SigPlaceTmpItems(buffer)[buffer->count - 1];
      if (defVia && !UpdateEnds(ctx, view, buffer, it)) return buffer;
      if (it.type == kPlaceItemLine) {
        *length += LineLength(it);
        Drop(ctx, view, buffer, kPageCodeSigString);
      } else {
        Drop(ctx, view, buffer, kPageCodeSigVia);
      }
    }
  }
  if (buffer->count == 1 && SigPlaceTmpItems(buffer)[0].type == kPlaceItemVia) Drop(ctx, view, buffer, kPageCodeSigVia);
  return Shrink(ctx, buffer);
}

SigPlaceTmp* DDM_SigPairPlace_TmpRollback(DDMContext* ctx, plat::Hwnd view, SigPlaceTmp* buffer, int32_t* length) {
  int32_t dummy = 0;
  if (!length) length = &dummy;
  *length = 0;
  if (!buffer || buffer->count < 1) return buffer;
  // Only a line has a length: a via's centre overlays a line's start.
  const SigPlaceTmpItem& last = SigPlaceTmpItems(buffer)[buffer->count - 1];
  *length = last.type == kPlaceItemLine ? LineLength(last) : 0;
  Drop(ctx, view, buffer, kPageCodeSigString);
  return Shrink(ctx, buffer);
}
