// Part update: replacing the shape of the placed parts of one part name by a
// new shape, carrying the old parts' nets, rats, strings and figure lines
// over to the new parts' pins of the same names. The editor's part-update
// command drives the steps; these are the ones that touch the design (the
// old shape is deleted by DDM_SymUpdate_SymShapeDelete, shape_delete.h).
#pragma once
#include <cstdint>

#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

// One part name of the design with the shape its first part uses.
struct SymUpdateEntry {
  char partName[kShapeNameBytes];   // trailing blanks cut, terminated
  char shapeName[kShapeNameBytes];  // trailing blanks cut, terminated
  int32_t liveCount;                // live placed parts of the name
  DAMPageNo shapeIndexPage;         // from the first part's part page; empty without one
  DAMPageNo shapePage;              // the shape data the first part uses
};
// A heap block (MemFree it): the count, then the entries.
struct SymUpdateList {
  int32_t count;
  SymUpdateEntry entries[];
};

// The editor's record of one update.
struct SymUpdateState {
  SymUpdateList* list;
  int32_t entry;                     // the entry being updated
  char shapeName[kShapeNameBytes];   // the name to give back
  int16_t ratsLevel;                 // 0: the cut string's level
  int32_t ratsLineNo;                // 0: the cut string's line
};

// The redraw rectangle the operations widen.
struct SymUpdateRect {
  int32_t minX, maxY, maxX, minY;
};

// Every part name of the design (symbol record pages in page order) with its
// first part's shape; a name used with two shapes is warned about once.
// Sorted by kind (0 none, 1 part name, 2 shape name). Null when the heap
// gives nothing.
QNT_API SymUpdateList* PDP_SymUpdateDataCollect(plat::Hwnd owner, DDMContext* ctx, int sortKind);
// The entry of the part name (trailing blanks cut, case ignored), or -1.
QNT_API int32_t pDP_SymUpdateCollectDataCheck(const SymUpdateList* list, const char* partName);
// Exchange sort ascending, case ignored; nothing for a kind below 1, no list
// or fewer than two entries. 1.
QNT_API int PDP_SymUpdateCollectDataSort(void* unused, SymUpdateList* list, int sortKind);
// flag 1: the chosen entry's shape is named "********"; flag 0: it gets the
// state's shape name back (shape data and shape index page). 1; 0 without
// shape index page.
QNT_API int DDM_SymUpdate_ShapeTemp(DDMContext* ctx, const SymUpdateState* state, int flag);
// 0 when every pin of the old part with a net has a pin of its name in the
// new shape; -1 when one has not or the old record is missing; -2 when the
// new shape is missing; -3 when the old part has no part page.
QNT_API int DDM_SymUpdat_PinDef_NetCheck(DDMContext* ctx, DataPH* oldSymPage, DataPH* newShape);
// Carries the old part's nets to the new part's pins of the same names. 1;
// -1 old record or part page missing, -2 new.
QNT_API int DDM_SymUpdate_NetSet(DDMContext* ctx, DataPH* oldSymPage, DataPH* newSymPage);
// Moves or cuts the connections at the pins whose position or pad changed;
// widens *rect by what it changes. 1; -1 and -2 as DDM_SymUpdate_NetSet.
QNT_API int DDM_SymUpdate_SigLineChange(DDMContext* ctx, const SymUpdateState* state, DataPH* oldSymPage,
                                        DataPH* newSymPage, SymUpdateRect* rect);
