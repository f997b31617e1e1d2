// Planes turned back into closed figure lines: one plane picked, or every
// plane a box meets; each outline and void becomes a chain of figure lines
// and arcs on the active line, and the plane is deleted. Handlers in
// planes_commands.h.
#pragma once
#include <cstdint>

#include "core/db/store/page_store.h"

// Writes the figure records of every contour of the plane into the design on
// the plane's level, each with its own element number and registered with
// the member client. Nothing is painted. 1, 0 when a record could not be
// stored (those before it stay).
int PzbPlaneToFigLines(const DataPH* plane);
// PzbPlaneToFigLines for every live plane whose status has any of the bits.
// 1, 0 when one of them failed.
int PzbMarkedToFigLines(uint32_t bits);
