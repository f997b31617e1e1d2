// Line lists.
#include "core/db/figures/line_list.h"

#include <algorithm>

#include "core/base/heap/heap.h"

namespace {

size_t Bytes(int32_t capacity) { return offsetof(DDMLList, recs) + sizeof(DDMLRec) * static_cast<size_t>(capacity); }

}  // namespace

DDMLList* DDML_Append(DDMLList* list, const DDMLRec& rec) {
  if (!list) {
    list = static_cast<DDMLList*>(MemAlloc(nullptr, Bytes(kDdmlFirstCapacity), "DDML"));
    if (!list) return nullptr;
    list->capacity = kDdmlFirstCapacity;
  }
  if (list->count >= list->capacity) {
    const int32_t cap = std::max(list->capacity, 1) * 2;
    auto* grown = static_cast<DDMLList*>(MemReAlloc(nullptr, list, Bytes(cap), "DDML"));
    if (!grown) {
      MemFree(nullptr, list, "DDML");
      return nullptr;
    }
    list = grown;
    list->capacity = cap;
  }
  list->recs[list->count++] = rec;
  return list;
}

int32_t DDML_Count(const DDMLList* list) {
  return list ? std::clamp(list->count, 0, std::max(list->capacity, 0)) : 0;
}
