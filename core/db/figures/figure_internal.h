// What the figure kinds share inside the library and show their tests.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"

// PDL_GetMinMaxPoint with the line width given.
MinMaxRect* PdlGrownExtent(MinMaxRect* rect, const QNFigRec* rec, int32_t width);

struct TszTblRec;
struct DataPH;

// The largest pad over via layers 1..128 of one via row: layerNo[i] the layer
// number of via layer i (the walk stops at the first that is not positive),
// aptNo[i] the row's aperture on it (taken when positive), rows of 'tsz'.
FmtXY PdvMaxPadSize(DataPH* tsz, const int32_t layerNo[129], const int32_t aptNo[129]);
