// Removing a shape from the design: its shape page, every page its index page
// lists, the index page, and its slot in the shape-library root.
#pragma once
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Deletes the shape whose index page is 'indexPage'. 1; 0 when the
// shape-library root or the index page is missing.
QNT_API int DDM_SymUpdate_SymShapeDelete(DDMContext* ctx, DAMPageNo indexPage);
// Deletes the shape of a shape page as the loading functions return it: the
// result of the deletion, or 0 for a null page or a name without an index.
QNT_API int ChiShapeDelete(DDMContext* ctx, DataPH* shape);
