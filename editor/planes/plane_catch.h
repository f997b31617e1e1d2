// Planes under the cursor: the cyclic point catches (repeated clicks at one
// spot go round every plane whose outline or void sides pass under it), the
// catches that load the plane into the plane edit work, and the corner and
// side catches inside the plane under edit.
//
// The tolerance is 3 pixels of the view in design units, at least one unit;
// the geometric tests add half the plane-line width, so a plane is hit on
// its drawn sides, never inside the fill. The plane search pointer on the
// environment page holds the page number of the plane last caught.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/page_store.h"
#include "platform/msgbox.h"

struct DDMContext;
class PlaneEditKind;

// Planes of more records cannot be caught while two or more designers are
// joined.
inline constexpr int32_t kPzbJoinedRecordLimit = 1445;

// 3 pixels of the view in design units, at least one unit.
FmtXY PzbTolerance();
// The planes whose size the joined designers may not take (a message box
// said so): true when the plane is over the limit.
bool PzbOverJoinedLimit(const DataPH* plane, const char* message);

// The next plane in cyclic order at the point on a shown, unlocked level;
// the size limit applies. Null when none.
DataPH* PzbCatchEditable(DDMContext* ctx, int32_t x, int32_t y);
// The same, planes on locked levels included.
DataPH* PzbCatch(DDMContext* ctx, int32_t x, int32_t y);
// PzbCatch without the size limit or any message.
DataPH* PzbCatchNoLimit(DDMContext* ctx, int32_t x, int32_t y);

// Catch as PzbCatchEditable, then: the plane under edit released, the plane
// loaded into the work and taken into 'held' as picked (locked for this
// designer, the members asked to redraw, repainted highlighted on 'view').
// Its page number, or -1. The batch holding the kind lets it go.
int32_t PzbEditCatch(DDMContext* ctx, plat::Hwnd view, int32_t x, int32_t y, PlaneEditKind& held);
// The same, planes on locked levels included.
int32_t PzbEditCatchAnyLevel(DDMContext* ctx, plat::Hwnd view, int32_t x, int32_t y, PlaneEditKind& held);
// As either, the plane only loaded into the work (marked selected and
// highlighted): a command that takes it into its edit batch reports and
// repaints it there.
int32_t PzbEditLoadCaught(DDMContext* ctx, int32_t x, int32_t y, bool anyLevel);

// A vertex of the plane under edit within the tolerance (plus a quarter of
// the plane-line width); mode 1 only corners between two straight sides. 1
// with the work's current figure and vertex (and the out-parameters) set, 0
// none.
int PzbEditCatchCorner(int mode, FmtXY p, int32_t* figure, int32_t* vertex);
// A side of the plane under edit within the tolerance. figureMode: 0 outline
// and voids, 1 the outline, 2 the voids; sideMode: 0 both, 1 straight sides,
// 2 arcs. The vertex is a straight side's first vertex or the arc's centre.
// 1 found, 0 none, -1 a ring that starts with an arc centre.
int PzbEditCatchVertex(int figureMode, int sideMode, FmtXY p, int32_t* figure, int32_t* vertex);
