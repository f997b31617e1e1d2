// The analog offset: parallel copies of a chain of connected figure lines
// and arcs, picked by its first and last element, to the side of a
// direction point, by the line offset with the values of its option panel.
// The chain finding is shared with the benches and tests.
#pragma once
#include <cstdint>
#include <vector>

#include "editor/figure/by_flag_walk.h"

struct DDMContext;

inline constexpr int kAnalogOffsetPanelNo = 25;

// The chain between two picks: entry 0 the first pick, entry 1 the second,
// the walked elements after them from the second pick toward the first.
struct AnlOfsEntry {
  by_flag::Found at;
};
// Finds the chain of the picks list[0] and list[1] (one entry: that element
// alone): its length with the walked entries appended, -1 when the picks lie
// on different levels, 0 when there is none (a branch, a dead end).
int32_t AnlOfsChain(std::vector<AnlOfsEntry>& list);

// The chain order for the offset: first pick, the walked elements from the
// first pick's side, the second pick (0, n-1, ..., 2, 1).
std::vector<int32_t> AnlOfsOrder(int32_t n);
