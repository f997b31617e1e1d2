// The connections of a part being dragged: collecting the rats and string
// points that lie on its pads, marking them in use or hidden while the part
// moves, the rubber band that draws them from their fixed ends to the moving
// pins, and moving the connected rats ends with the part.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"
#include "core/db/parts/part_pages.h"
#include "core/db/store/design_context.h"
#include "core/nets/part_connect.h"
#include "core/nets/sym_pages.h"
#include "core/qnt_api.h"

// ---- Collecting (the lists are heap blocks the caller MemFrees) --------------

// Every rats with an end on a pad of the part, one entry per rats with the
// ends found; every string point on a pad (the point gets the taken mark).
// Null with count 0 when the part has no pins. A locked record (bit 14) on a
// pad ends the collection: *lockFlag 1, what was gathered freed, null. Null
// too when the list cannot grow.
QNT_API ConnectRatsEntry* DDM_GetSymPinConnectSigRats(DDMContext* ctx, int* lockFlag, const SymPartRef* ref,
                                                      int32_t* count);
QNT_API ConnectLineEntry* DDM_GetSymPinConnectSigLine(DDMContext* ctx, int* lockFlag, const SymPartRef* ref,
                                                      int32_t* count);
// One pin's step of the collections ('first' starts the list anew); the
// (possibly moved) list. pinRec is a 60-byte pin figure record.
QNT_API ConnectRatsEntry* DDM_GetPinConnectSigRats(DDMContext* ctx, int first, const void* pinRec, int32_t* count,
                                                   ConnectRatsEntry* list, int* lockFlag);
QNT_API ConnectLineEntry* DDM_GetPinConnectSigLine(DDMContext* ctx, int first, const void* pinRec, int32_t* count,
                                                   ConnectLineEntry* list, int* lockFlag);
// Index of the first entry naming the same rats, or -1.
QNT_API int32_t DDM_SymConnectRatsFind(int32_t count, const ConnectRatsEntry* list, const ConnectRatsEntry* entry);
// 1 when an entry names that string (page and offset) and point, else 0.
QNT_API int DDM_SymConnectLineExist(int32_t count, const ConnectLineEntry* list, DAMPageNo page, int32_t offset,
                                    int32_t point);
// Clears the taken mark of every point on the pin's pad (strings of the
// pin's net on levels where it has a land pad). 1.
QNT_API int SigClearSelectLinFlag_sub(DDMContext* ctx, int32_t ignored1, int32_t ignored2, const void* pinRec);

// ---- Marks while dragging (each returns 1) ----------------------------------

QNT_API int DDM_PluralSigRatsDataInuse(DDMContext* ctx, plat::Hwnd view, int32_t count, const ConnectRatsEntry* list,
                                       int hidden, int inUse);
QNT_API int DDM_RatsDispFlagChangeSigRatsDataInuse(DDMContext* ctx, plat::Hwnd view, int32_t count,
                                                   const ConnectRatsEntry* list, int hidden, int inUse, int display);
QNT_API int DDM_PluralSigLineDataInuse(DDMContext* ctx, plat::Hwnd view, int32_t count, const ConnectLineEntry* list,
                                       int hidden, int inUse);

// ---- Rubber band ------------------------------------------------------------

// Appends two steps per rats (per moving segment end of a string): ends on the
// part as points relative to the cursor, turned from the part's current to
// the new placement word; fixed ends absolute. The step count goes into the
// list's head and *pos. When the list cannot grow it is returned with the
// steps made so far.
QNT_API RubberList* DDM_MakeConnectSigRatsRubberData(DDMContext* ctx, const SymPartRef* ref, int32_t count,
                                                     const ConnectRatsEntry* list, int32_t baseX, int32_t baseY,
                                                     PlaceFlags newWord, int32_t* pos, RubberList* rubber);
QNT_API RubberList* DDM_MakeConnectSigLineRubberData(DDMContext* ctx, const SymPartRef* ref, int32_t count,
                                                     const ConnectLineEntry* list, int32_t baseX, int32_t baseY,
                                                     PlaceFlags newWord, int32_t* pos, RubberList* rubber);

// Moves the flagged ends of the listed rats by the base move; when both
// placements and the part record are given each moved end is then turned
// about the record's origin from the old to the new placement. Lengths are
// recomputed. 1.
QNT_API int DDM_PluralSigRatsDataMove(DDMContext* ctx, const PdpPlacement* oldPlace, const PdpPlacement* newPlace,
                                      DataPH** partRecord, int32_t count, const ConnectRatsEntry* list,
                                      int32_t oldBaseX, int32_t oldBaseY, int32_t newBaseX, int32_t newBaseY);
