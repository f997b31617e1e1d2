// What the environment table needs of the system table: a palette made from
// the design's colours, named by an in-process token (0 = none). The system
// table module gives it as SYS_CreatePalette; until that module is in this
// tree the table gets no palette.
#pragma once
#include <cstdint>

struct DDMContext;

uint32_t EnvCreatePalette(DDMContext* ctx);
