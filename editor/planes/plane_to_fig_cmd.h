// Planes turned back into closed figure lines: one plane picked, or every
// plane a box meets; each outline and void becomes a chain of figure lines
// and arcs on the active line, and the plane is deleted. Handlers in
// planes_commands.h.
#pragma once
#include <cstdint>

#include "core/db/store/page_store.h"
#include "core/editops/edit_batch.h"

// Writes the figure records of every contour of the plane into the design on
// the plane's level, each with its own element number and registered with
// the member client, and joins each to the batch as added (a take back
// deletes them again). 1, 0 when a record could not be stored.
int PzbPlaneToFigLines(DDMContext* ctx, const DataPH* plane, EditBatch& batch);
