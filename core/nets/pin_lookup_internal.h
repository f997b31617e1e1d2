// Pin lookups only the core library calls (see pin_lookup.h).
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/design_context.h"
#include "core/nets/pin_ref.h"

struct SymPin;
struct SymPlace;

// The part page of a page number, or null.
SymPlace* SymPartOfPageNo(DDMContext* ctx, DAMPageNo no);
// The referenced part pin in the last pin page of the part, or null.
SymPin* SymPinOfLastPage(DDMContext* ctx, PinRef ref);

// The distinct pin index of record 'index' of a pin figure page, -1 when the
// record is no distinct pin (or out of range).
int32_t PinRecDistinctIndex(DDMContext* ctx, void* pinFigurePage, int32_t index);
// The record index of distinct pin n of a pin figure page, -1 when none.
int32_t PinRecOfDistinct(DDMContext* ctx, void* pinFigurePage, int32_t n);

// The referenced part pin in the first pin page of the part, or null.
SymPin* DDM_GetSymPinRec(DDMContext* ctx, PinRef ref);
// The referenced pin's point from the last pin page of the part; (0, 0) when
// there is none.
FmtXY DDM_GetSymPinPoint(DDMContext* ctx, PinRef ref);
