// String resources of the core library, by id.
//
// Keep the rows sorted by id; each module adds the ids it owns as one block.
#include "core/base/res/string_table.h"

#include <algorithm>
#include <iterator>

namespace {

struct StringRow {
  int id;
  const char* text;
};

constexpr StringRow kStrings[] = {
    // Header window class name.
    {10, "QNWheader"},
    // Heap services.
    {100, "メモリ(Heap)の確保に失敗しました．"},
    {101, "メモリ(Heap)の解放に失敗しました．"},
    {102, "メモリ(Heap)の再確保に失敗しました．"},
};

constexpr bool Sorted() {
  for (size_t i = 1; i < std::size(kStrings); ++i)
    if (kStrings[i - 1].id >= kStrings[i].id) return false;
  return true;
}
static_assert(Sorted(), "string table rows must be sorted by id and unique");

}  // namespace

const char* QNT_LoadString(int id) {
  auto it = std::lower_bound(std::begin(kStrings), std::end(kStrings), id,
                             [](const StringRow& r, int v) { return r.id < v; });
  return (it != std::end(kStrings) && it->id == id) ? it->text : "";
}
