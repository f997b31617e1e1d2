// The level table's rows for the tables built on it (the via layers): walks
// over the levels in use, which no single-level accessor answers.
#pragma once
#include <cstdint>

#include "core/tables/level_table.h"

// The page's rows, and in *count the level count bounded by the rows the page
// holds: rows[1..*count] are the levels in use in row order (level order
// after an update); a row whose number is 0 is not in use. Null with a count
// of 0 for a null table.
LevelRec* TLV_LevelRows(DataPH* t, int32_t* count);
