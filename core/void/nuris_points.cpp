/*
 * Sums vertex counts region by region and keeps the largest sum.
 */
#include "core/void/nuris_points.h"

int32_t NurisMaxPointCount(const Nuris* s) {
  int32_t most = 0;
  for (int32_t i = 0; s && i < s->count; ++i) {
    const Nuri* r = (*s)[i];
    if (!r) continue;
    int32_t sum = 0;
    // A null contour adds nothing; contours of 4 and 3 vertices sum to 7.
    for (int32_t k = 0; k < r->count; ++k)
      if ((*r)[k]) sum += (*r)[k]->count;
    if (sum > most) most = sum;
  }
  return most;
}
