// The part-type entry (ShapeInfo) of a part name: shared by the emulation of
// placed parts and the load fix-up that brings every part type up to date.
#pragma once
#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"

// Finds the part type of 'partName' and sizes it to n pin rows, or makes one
// (listed in the shape library) for the shape index page 'indexNo'; either
// way it takes the name, the index page as its first link and the pin numbers
// and names of the pin figure page 'pins' (null: no pins). The entry, or null
// when memory ran out.
ShapeInfo* PartTypeInfoUpdate(DDMContext* ctx, const char* partName, DataPH* pins, int32_t n, DAMPageNo indexNo);
