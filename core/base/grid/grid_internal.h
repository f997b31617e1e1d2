// Inside the grids: the creation values of a new design's grid object (the
// system table writes them when it creates its page) and the display limits
// the grid drawing reads.
#pragma once
#include "core/base/grid/grid_object.h"

// Writes the creation values into obj, every byte of it.
void GRD_InitObject(GrdObject* obj);
// Ends each display grid name of obj (read from a file) with a zero.
void GRD_TerminateNames(GrdObject* obj);

double GRD_GetDspMainGrdLimit();
double GRD_GetDspSubGrdLimit();
