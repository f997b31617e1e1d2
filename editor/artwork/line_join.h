// The line join: two figure elements (lines or arcs) joined at their
// crossing, each picked near the end to move. The join record and its
// crossing operations are shared with the analog fillet.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/fillet_analysis.h"
#include "platform/msgbox.h"

class EditBatch;
struct DDMContext;
struct DataPH;
struct QNFigRec;

// One join: the core's join record (each element by page and index, the end
// it joins at and that end as it was, the candidate crossings) and the
// number of crossings found: 0, 1 or 2, or -1 after filtering when only
// too-short joins were found.
struct PdlJoinData {
  FilletJoinRec rec{};
  int32_t crossCount = 0;
};

// Element k (0 or 1) of the join, or null when its record is gone.
QNFigRec* PdlJoinElement(DDMContext* ctx, const PdlJoinData& join, int k, DataPH** page = nullptr);

// The element under the point as element 'which', with the end nearer the
// point chosen and saved: 1, or 0 when there is none or it carries a linked
// (taper) page.
int PdlJoinPick(DDMContext* ctx, PdlJoinData* join, int which, FmtXY point);
// The crossings of the two elements into the candidates: their number.
int32_t PdlJoinCross(DDMContext* ctx, PdlJoinData* join);
// 1 and the joint when two parallel lines lie on one infinite line: the end
// of line 1 nearest to an end of line 2.
int PdlJoinCollinear(FmtXY a1, FmtXY a2, FmtXY b1, FmtXY b2, FmtXY* point);
// Keeps the usable crossings (inside the element that may not move, long
// enough for those that do): their number, -1 when every crossing was too
// short, 0 when none lay inside.
int32_t PdlJoinFilterCross(DDMContext* ctx, PdlJoinData* join, int on1, int on2);
// Moves the joining ends of the switched-on elements to candidate 'index',
// both elements held by the batch: they are drawn over the view as they move
// (the batch's commit or take back tells the members and repaints).
void PdlJoinApply(DDMContext* ctx, const EditBatch& batch, PdlJoinData* join, int index, int on1, int on2);
// The records the batch holds drawn as they stand, before the answer that
// ends the edit: erased before their ends move, highlighted again after.
void PdlJoinDrawHeld(DDMContext* ctx, const EditBatch& batch, bool erase);
