// The one way a text pick list grows.
#include "editor/parts/text_pick_list.h"

#include <cstring>

#include "core/base/heap/heap.h"

// Appends one text by resizing the block to exactly count + 1 entries, which may move it, so a
// caller must go on with the returned pointer and drop the old one and every reference into it.
ElemPickList* PdtListAppend(ElemPickList* list, DataPH* page, TextRec* rec, const char* caption) {
  const int32_t n = list ? list->count : 0;
  auto* grown = static_cast<ElemPickList*>(list ? MemReAlloc(nullptr, list, PdtListBytes(n + 1), caption)
                                                : MemAlloc(nullptr, PdtListBytes(1), caption));
  if (!grown) {
    if (list) MemFree(nullptr, list, caption);
    return nullptr;
  }
  if (!list) grown->count = 0;
  ElemPickEntry& e = grown->entries[n];
  std::memset(&e, 0, sizeof e);
  e.part = page;
  e.pins = reinterpret_cast<DataPH*>(rec);
  grown->count = n + 1;
  return grown;
}
