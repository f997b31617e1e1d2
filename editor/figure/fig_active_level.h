// The level new figures go on: the active level of the design's level table.
#pragma once
#include <cstdint>

struct DDMContext;

// 0 without a level table.
int16_t FigActiveLevel(DDMContext* ctx);
