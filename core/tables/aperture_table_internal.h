// Lookups of the aperture size table for the tables built on it.
#pragma once
#include <cstdint>

#include "core/tables/aperture_table.h"

// The row holding aperture number k, or null (null table, no row holds k):
// for callers that must tell a missing aperture from one of size 0.
const TszTblRec* TSZ_FindTszTblRec(DataPH* t, int32_t k);
