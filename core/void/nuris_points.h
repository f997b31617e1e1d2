// Vertex counts of region sets.
#pragma once
#include <cstdint>

#include "core/void/heiro.h"

// The largest sum of vertex counts over the contours of one region; null
// regions count 0, an empty or null set gives 0.
int32_t NurisMaxPointCount(const Nuris* s);
