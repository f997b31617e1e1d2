// The arc taper deletion: arc and SMD taper pieces in a box deleted, and the
// taper marks of the trace ends in the box cleared, on figure data (command
// code 329) or signal data (357). The handler is declared in
// artwork_commands.h.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"

struct DDMContext;

// Every figure record holding all bits of the mask: a taper piece is deleted
// and reported; a line loses the taper mark of its start and of its end
// where that end lies in the box of the corners, each change reported with
// the record.
void ArcTaperDeleteFigures(FmtXY corner1, FmtXY corner2, uint32_t mask);
