// The three records of one pin: the pin figure record (pads, 0x740A0), the
// part pin (net slots, 0xA5000) and the pin reference of a net (0xA5010).
// Part pins are numbered by distinct pin number: walking a part's pin figure
// records in order, a record whose pin number is 0 or below is no pin of its
// own and a pin number met before is a further pad of that pin; the n-th
// remaining record is part pin n.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

struct PinRef;
struct SymPin;

// The pin page of the part whose page list holds this pin figure page (page
// data), or null.
QNT_API void* DDM_GetSymPinPage_QnPinPage(DDMContext* ctx, void* pinFigurePage);
// The part pin of record 'index' of the pin figure page in the pin page, or
// null when the record is no distinct pin or the pin page has no such pin.
QNT_API SymPin* DDM_GetSymPinAdr_QnPin(DDMContext* ctx, void* pinFigurePage, int32_t index, void* pinPage);
// The pin figure record of the referenced pin (its page and index through the
// optional outputs), or null when the part, its pin page or its pin figure
// page is missing or the index is out of range.
QNT_API char* DDM_GetQnPin_FromPinRef(DDMContext* ctx, const PinRef* ref, void** pinFigurePage, int32_t* index);
