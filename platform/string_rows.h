// A deliverable's string resources: a constant array of {id, text} rows sorted
// by id, looked up by binary search. Each deliverable keeps one such table.
#pragma once
#include <algorithm>
#include <cstddef>

namespace plat {

struct StringRow {
  int id;
  const char* text;
};

template <size_t N>
constexpr bool StringRowsSorted(const StringRow (&rows)[N]) {
  for (size_t i = 1; i < N; ++i)
    if (rows[i - 1].id >= rows[i].id) return false;
  return true;
}

// The text of row 'id', or "" when the table has none.
template <size_t N>
const char* FindStringRow(const StringRow (&rows)[N], int id) {
  const StringRow* end = rows + N;
  const StringRow* it = std::lower_bound(rows, end, id, [](const StringRow& r, int v) { return r.id < v; });
  return (it != end && it->id == id) ? it->text : "";
}

}  // namespace plat
