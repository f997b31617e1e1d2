// The comb sort of the netlist edit's lists: the gap shrinks by 1.3 each
// pass, a gap of 0 becomes 1 and a gap of 9 or 10 becomes 11; passes repeat
// while anything moved or the gap is above 1.
#pragma once
#include <cstdint>

// greater(i, j): entry i sorts after entry j; exchange(i, j) swaps them.
template <typename Greater, typename Exchange>
void EdtCombSort(int32_t n, Greater greater, Exchange exchange) {
  int32_t gap = n;
  bool swapped = true;
  while (swapped || gap > 1) {
    gap = int32_t(gap / 1.3);
    if (gap == 0) gap = 1;
    if (gap == 9 || gap == 10) gap = 11;
    swapped = false;
    for (int32_t j = 0; j + gap < n; ++j)
      if (greater(j, j + gap)) {
        exchange(j, j + gap);
        swapped = true;
      }
  }
}
