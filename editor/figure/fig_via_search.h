// Hit tests and searches of figure vias. A via has no level of its own: it
// has a pad on every level its via row gives an aperture, and a drill hole.
// The searches walk the via pages round-robin from the environment's
// figure-via search cursor, so repeated picks at one place cycle through the
// vias stacked there; a collection walk (first flag 1, then 0 until null)
// gives every hit once. The box selections mark what a box walk finds.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "editor/figure/fig_line_search.h"

struct DDMContext;
struct DataPH;
struct QNFigRec;
class EditBatch;

inline constexpr uint32_t kViaLocked = 0x1000u;

// ---- Hit tests (1 hit, 0 none) --------------------------------------------------
// Level 0 tests the pads on the six via display levels.
int PdvPadHit(int16_t level, FmtXY point, const QNFigRec* via);
// The drill hole at the point (the level is not read).
int PdvHitTest(DDMContext* ctx, int16_t level, FmtXY point, const QNFigRec* via);
// The pads' bounding rectangles against the box of the corners; with level 0
// the hole box of the first hole layer after that.
int PdvPadHitBox(DDMContext* ctx, int16_t level, int32_t count, const FmtXY* corners, const QNFigRec* via);
// The hole's rectangle against {min x, max y, max x, min y}.
int PdvHitBox(DDMContext* ctx, const QNFigRec* via, const LtrbRect& box);
// The hole of the via row: 1 with its size (a y below 1 taken as x) and shape,
// else 0. Deleted or selected status gives 0.
int PdvDrillSize(DDMContext* ctx, int32_t viaNo, uint32_t status, FmtXY* size, int32_t* shape);

// ---- Searches -----------------------------------------------------------------
// The hit or null; *outPage gets its page. Level 0: the six display levels.
// Test kinds as the line search's (kPdlTestPoint, kPdlTestBox, other: none).
QNFigRec* PdvSearchLevel(DDMContext* ctx, int first, int16_t level, int skipHighlighted, int test,
                         const FmtXY* geometry, DataPH** outPage);
// Locked vias skipped too.
QNFigRec* PdvSearchLevelUnlocked(DDMContext* ctx, int first, int16_t level, int skipHighlighted, int test,
                                 const FmtXY* geometry, DataPH** outPage);
// Only vias of the via number (defined 0) or of the defined-via number of
// their row (defined non-zero); a number below 1 filters nothing.
QNFigRec* PdvSearchLevelByNo(DDMContext* ctx, int first, int16_t level, int skipHighlighted, int test, int defined,
                             int32_t number, const FmtXY* geometry, DataPH** outPage);
// Point searches over the display levels and the hole layer, without a
// first-hit mark; deleted, selected and highlighted vias skipped. 1 and 4
// skip locked vias, 2 and 3 take them.
QNFigRec* PdvSearchAllLevels(DDMContext* ctx, FmtXY point, DataPH** outPage);
QNFigRec* PdvSearchAllLevels2(DDMContext* ctx, FmtXY point, DataPH** outPage);
QNFigRec* PdvSearchAllLevels3(DDMContext* ctx, FmtXY point, DataPH** outPage);
QNFigRec* PdvSearchAllLevels4(DDMContext* ctx, FmtXY point, DataPH** outPage);
// The via under the point that may be moved: a locked one says so and gives
// null. Level 0 searches the display levels once.
QNFigRec* PdvPickMovable(DDMContext* ctx, int16_t level, FmtXY point, DataPH** outPage);

// Clears the first-hit marks of the level searches.
void PdvSearchResetMarks();

// ---- Box selections ---------------------------------------------------------------
// ORs mark into every via in the box of corners (x1, y1), (x2, y2) that is not
// deleted, selected, highlighted or locked (clear: the mark is cleared on all
// vias first); their number. The unused word is kept for the callers' form.
int32_t PdvSelectBox(DDMContext* ctx, int clear, int32_t unused, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                     uint32_t mark);
// Locked vias too.
int32_t PdvSelectBox2(DDMContext* ctx, int clear, int32_t unused, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                      uint32_t mark);
// As PdvSelectBox2 for the vias passing the number filter of
// PdvSearchLevelByNo, each told with its record as it is marked through the
// batch (FigViaBoxKind), which the command then holds the box in.
int32_t PdvSelectBoxTzm(DDMContext* ctx, EditBatch& batch, int clear, int32_t unused, int32_t x1, int32_t y1,
                        int32_t x2, int32_t y2, uint32_t mark, int defined, int32_t number);

// Every via in the box not deleted, selected or highlighted, in the order
// found; null when none (no block left). Freed with MemFree.
using PdvCatchList = PdlCatchList;
PdvCatchList* PdvCatchToList(DDMContext* ctx, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
QNFigRec* PdvCatchListRecord(const PdvCatchList* list, int32_t i);
