// Symbol and shape emulation: building the indexed form of shapes and parts
// (index page, part-type page, part page and its pin page) from the QN form,
// carrying deletion across, and copying placements back before a save.
#pragma once
#include <cstdint>

#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/nets/sym_place.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// The index page of the shape, found by its name or made and registered;
// *count (when given) the number of page numbers it lists. Null when not made.
QNT_API FmtSymShape* DDM_CreateFmtSymShape_FromQNShape(DDMContext* ctx, DataPH* shape, int32_t* count);
// The indexed form of one part; SymPin element numbers from the member client
// or, for ...PlaceEmulationQN, from the caller's counter (advanced per pin).
// 1; 0 when the shape's index page or the part page could not be made.
QNT_API int DDM_OneSymAndShpEmulationQN(DDMContext* ctx, DataPH* part);
QNT_API int DDM_OneSymPlaceEmulationQN(DDMContext* ctx, DataPH* part, int32_t* counter);
// Load fix-up: the part type of every live placed part (whose part record
// lives) takes the part name and the pins of its pin figure page, or is made
// and listed when the name has none; the part then points at it. 1.
QNT_API int DDM_AllSymInfDataUpdate(DDMContext* ctx, plat::Hwnd owner);
// Every part of the design, then the deletion marks of deleted parts. 1.
QNT_API int DDM_SymAndShpEmulationQN(DDMContext* ctx);
// The SymPin page of a pin page: one record per pin number above 0 (its first
// pad), none for pads of no pin; null when there is no such pin.
QNT_API void* DDM_CreateNetPage_FromQNVia(DDMContext* ctx, DataPH* pins);
QNT_API void* DDM_CreateNetPage_FromQNViaCounted(DDMContext* ctx, DataPH* pins, int32_t* counter);
// Sets (on) or clears (off) the deleted marks of a part in both forms. The
// part-type page is marked only when no other live part uses it. The part
// page's status (low 16 bits); 0 without a page.
QNT_API int32_t DDM_SymbolDeleteQN(DDMContext* ctx, DataPH* part, int on);
// Copies names, keys, corners and placements of every part not held by
// another designer from its QN form. 1.
QNT_API int DDM_SymPlaceUpdateFromQN(DDMContext* ctx);
// The physical net of pin pinNo of the live part named assignName (exactly):
// 0 when no part has the name, -1 when it has no pins or no such pin.
QNT_API int32_t SearchNetnameFromPin(DDMContext* ctx, const char* assignName, int32_t pinNo);
