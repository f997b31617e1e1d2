// Placed parts by their page: the record a part page holds, and the part of a
// symbol number.
#pragma once
#include <cstdint>

#include "core/db/parts/part_records.h"
#include "core/db/store/page_store.h"

// The part's record.
SymbolRec* PdpSymRecord(DataPH* part);
// The part page of the symbol number (its key 4), or null.
DataPH* PdpSymGetBySymNo(int32_t symNo);
// The shape number of the part with the symbol number, or -1.
int32_t PdpSymGetShapeNo(int32_t symNo);
