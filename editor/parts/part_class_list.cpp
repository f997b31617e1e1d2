/*
 * Reads and sets list settings in a part class, taking null throughout; the letter getters return
 * the stored fields, not copies, so writes through them change the class.
 */
#include "editor/parts/part_class_list.h"

#include "core/db/parts/part_records.h"

char* PdpClassListOptions(PdpClass* c) { return c ? c->placedListColumns : nullptr; }
char* PdpClassListColumns(PdpClass* c) { return c ? c->partListColumns : nullptr; }
int32_t PdpClassListSortOrder(const PdpClass* c) { return c ? c->sortOrder : 0; }

int32_t PdpClassSetListSortOrder(PdpClass* c, int32_t order) {
  if (!c) return 0;
  const int32_t before = c->sortOrder;
  c->sortOrder = order;
  return before;
}
