// Placing parts from the part table: the assign-name check and the list of
// the parts placed since the part was chosen, which the placement command
// and the reading of parts lists share.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/base/rubber/rubber_list.h"
#include "editor/parts/elem_pick_list.h"
#include "platform/msgbox.h"

// Cuts the name's trailing blanks in place; 1 when no live part carries it
// (letter case and the parts' trailing blanks ignored), else 0.
int PdpSymAssignNameFree(char* name);
// The list re-sized (made when null, zeroed) to the count word and count + 1
// entries; the caller sets the count. Null when the heap refuses (the old
// list then stays valid).
ElemPickList* PartPlaceListResize(plat::Hwnd owner, ElemPickList* list, int32_t count, const char* caption);
// The list (made when null) grown by one entry, which is returned zeroed;
// null when the heap refuses, the list then unchanged.
ElemPickEntry* PartPlaceListAppend(ElemPickList*& list, const char* caption);
// Frees the list; null.
ElemPickList* PartPlaceListFree(plat::Hwnd owner, ElemPickList* list, const char* caption);

struct DDMContext;

// The band of a part at the cursor, as the placing panel's band switch
// chooses: the part's figures, or its outline box about the origin.
RubberList* PartPlaceBand(DDMContext* ctx, const char* folder, const char* symbol, const MinMaxRect& box,
                          PlaceFlags flags);
// The placing panel's angle and mirrors from a placement word, and back (the
// word's other bits kept from 'old').
void PartPlacePanelFromFlags(PlaceFlags flags);
PlaceFlags PartPlaceFlagsFromPanel(PlaceFlags old);

struct PlbRow;
// Builds the new part page as placed at 'at' from the shape: its record with
// the row's part name and the assign, its pin figures (the entry takes the
// page and them), the inner-layer connections of the row's comment unless
// the design uses defined vias, an element number and its copy in the nets;
// then shows it. 0 when the comment's inner-layer connections failed, else 1.
int PartPlaceBuild(DDMContext* ctx, DataPH* part, DataPH* shape, const PlbRow& row, const char* assign, FmtXY at,
                   PlaceFlags flags, ElemPickEntry& e);
