/*
 * Sets the level and colour of a via table page's display slots. Both setters share one lookup
 * that answers null for a bad slot number or a short page, and then they store nothing.
 */
#include "core/tables/via_display_slots.h"

#include "core/db/store/page_store.h"
#include "core/tables/via_table.h"

namespace {

ViaDispSlot* SlotOf(void* viaTable, int32_t n) {
  if (!viaTable || n < 0 || n >= kViaDispSlots) return nullptr;
  auto* t = static_cast<DataPH*>(viaTable);
  // The whole head must fit, not just the slot asked for.
  if (t->pageSize < kDataPHBytes + sizeof(ViaTableHead)) return nullptr;
  return &reinterpret_cast<ViaTableHead*>(reinterpret_cast<char*>(t) + kDataPHBytes)->slots[n];
}

}  // namespace

int TblOut_SetItemKind(void* viaTable, int32_t n, int16_t level) {
  ViaDispSlot* s = SlotOf(viaTable, n);
  if (!s || level > 128) return 0;
  s->level = level;
  return 1;
}

int TblOut_SetItemValue(void* viaTable, int32_t n, int16_t colour) {
  ViaDispSlot* s = SlotOf(viaTable, n);
  if (!s) return 0;
  s->colour = colour;
  return 1;
}
