// Tidying of contours, regions and region sets before they are written back
// as planes: edge merge, short-edge removal, island touch repair, vertex
// deletion and a simplicity check. All work in place on the records.
#pragma once
#include <cstdint>

#include "core/db/store/design_context.h"
#include "core/void/heiro.h"
#include "platform/msgbox.h"

// Results of HeiroDeleteVertex and the short-edge repairs.
enum : int {
  kDeletedVertex = 0,
  kDeletedContour = 1,
  kDeletedRegion = 2,
  kEmptiedSet = 3,   // the set stays the caller's, with count 0
  kRepairGaveUp = 5,  // an arc-arc repair found no meeting point
};

int HeiroMergeEdges(DDMContext* ctx, Heiro* h);
int NuriMergeEdges(DDMContext* ctx, Nuri* r);
int NurisMergeEdges(DDMContext* ctx, Nuris* s);
// The same, true when it left every contour as it was and settled (merged
// again unchanged, it would do nothing but clear mark words already clear).
bool NurisMergeEdgesSettled(DDMContext* ctx, Nuris* s);
// The same for a set that only set operations changed since its last merge:
// contours with a settled word are passed over (their shape is the one that
// merge left unchanged).
bool NurisMergeEdgesUnsettled(DDMContext* ctx, Nuris* s);

int NurisShortEdgeRemove(plat::Hwnd owner, DDMContext* ctx, Nuris* s, int32_t lineWidth, int32_t minLineLength,
                         double minOutlineMm);
int NuriShortEdgeRemove(plat::Hwnd owner, DDMContext* ctx, Nuri* r, int32_t lineWidth, int32_t minLineLength);
int32_t NuriMarkShortEdges(DDMContext* ctx, Nuri* r, int32_t minLineLength);
int32_t HeiroMarkShortEdges(DDMContext* ctx, Heiro* h, int32_t minLineLength);

// Removes vertex k. A contour left empty leaves its region (an emptied
// outline takes the whole region with it), a region left empty leaves its
// set; the records taken out are released, the set never is.
int HeiroDeleteVertex(Heiro* h, int32_t k, Nuri* r, int32_t ci, Nuris* s, int32_t ri);
int HeiroShortEdgeClass(const Heiro* h, int32_t k);
int HeiroShortEdgeLineLine(Heiro* h, int32_t k, Nuri* r, int32_t ci, Nuris* s, int32_t ri);
int HeiroShortEdgeLineArc(Heiro* h, int32_t k, Nuri* r, int32_t ci, Nuris* s, int32_t ri);
int HeiroShortEdgeArcLine(Heiro* h, int32_t k, Nuri* r, int32_t ci, Nuris* s, int32_t ri);
int HeiroShortEdgeArcArc(Heiro* h, int32_t k, Nuri* r, int32_t ci, Nuris* s, int32_t ri);

int NurisIslandTouchRepair(plat::Hwnd owner, DDMContext* ctx, Nuris* s, int32_t lineWidth, int32_t gapLimit);
int NuriIslandTouchRepair(DDMContext* ctx, Nuri* r, int32_t radius, int32_t gapLimit);

int NurisIsSimple(const Nuris* s);
int NuriIsSimple(const Nuri* r);
int HeiroIsSimple(const Heiro* h);
int HeiroEdgeCrossCount(const Heiro* a, int32_t i, const Heiro* b, int32_t j);
