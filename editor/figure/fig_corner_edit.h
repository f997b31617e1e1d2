// The corner edits of figure polylines once the designer has confirmed them:
// adding a corner in a line, moving a corner with everything that meets
// there, dropping a corner, chamfering it, and computing a fillet. Each keeps
// the tapers of the lines in step, reports every change to the other members
// and draws what changed. Nothing is changed when an edit is refused.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/page_store.h"
#include "platform/msgbox.h"

struct DDMContext;
class EditBatch;

// The corner add, move and drop change records the command's edit batch
// holds (touched or followed, editops/edit_batch.h): each change is told
// through the batch, the caller commits it (or keeps it for a take back).

// Splits the batch's i-th record, a line, at 'corner' into start-corner and
// corner-end (both at least the minimum line length, the tapers valid with
// their far end at the corner). The line goes (reported deleted now), the
// halves take its values and its tapers and join the batch as added. 1; 0
// refused with nothing changed. Should the tapers not follow, the batch is
// taken back whole (the halves out again, the line given back) and the
// result is 0.
int PdlCornerAddCommit(DDMContext* ctx, plat::Hwnd view, EditBatch& batch, size_t i, FmtXY corner);

// Moves the corner old_corner to new_corner: the corner end of every line
// the batch holds, the centre of every via it holds and of each of the
// flashes (free flashes at a via, which the batch does not take; arcs
// stay). Refused, with nothing changed, when a line would fall below the
// minimum line length or its tapers would not stay valid. Each record is
// reported before its change (EditBatch::Change); the commit reports it
// after. Moved flashes have the commit repaint the whole view. 1; 0 refused
// or when a line's tapers could not follow (that line keeps its old end;
// the ones before it stay moved until the batch is taken back).
int PdlCornerMoveCommit(DDMContext* ctx, EditBatch& batch, FmtXY old_corner, FmtXY new_corner,
                        int32_t flashes, DataPH* const* flashPages, QNFigRec* const* flashRecs);
// The flashes moved to 'to', each drawn away and again.
void PdlMoveFlashes(int32_t count, DataPH* const* pages, QNFigRec* const* flashes, FmtXY to);

// Joins the far ends of the batch's records i and i + 1, two lines meeting
// at 'corner', by a new line (the first line's line number and level) in
// their place, carrying the far-end tapers over: the new line joins the
// batch as added, the two lines go (reported deleted now). true; false when
// the lines do not meet there, the new line would be below the minimum line
// length (nothing changed), or the tapers could not follow (the new line is
// taken out again, the old ones kept).
bool PdlCornerDropCommit(DDMContext* ctx, EditBatch& batch, size_t i, FmtXY corner);

// Cuts the corner of the two lines by the class chamfer length (shorter than
// each line): both lines shortened to the cut points, and
// the cut line between them (the first line's values, corner-edit mark
// 0x20000; it and the shortened lines each at least the minimum line length)
// inserted on the first line's level; refused for lines that run on
// straight through the corner. PdlChamferReplace deletes the
// old lines and inserts shortened copies; PdlChamferInPlace rewrites the old
// records (they keep their element numbers) after checking their tapers.
// Every change is reported. 1; 0 refused with nothing changed.
// Whether lines from the corner to far1 and to far2 run on straight through
// it (within a few units): there is no corner to cut.
bool PdlStraightOn(FmtXY corner, FmtXY far1, FmtXY far2);
int PdlChamferReplace(DDMContext* ctx, plat::Hwnd view, FmtXY corner, DataPH* const pages[2],
                      QNFigRec* const records[2]);
int PdlChamferInPlace(DDMContext* ctx, plat::Hwnd view, FmtXY corner, DataPH* const pages[2],
                      QNFigRec* const records[2]);

// The chamfer's geometry alone: out[0] and out[1] the two lines shortened
// to the cut points (new records: no element number, no tapers), out[2] the
// cut line. Nothing is changed or registered; the caller does that. 1; 0
// when the cut does not fit, as above.
int PdlChamferGeom(FmtXY corner, QNFigRec* const records[2], QNFigRec out[3]);

// The fillet of the class radius at the corner of two elements (lines or
// arcs): out[0] and out[1] the elements ending at their tangent points,
// out[2] the fillet arc (corner-edit mark 0x20000, counter-clockwise when it
// turns less than half a circle that way). Nothing is changed or registered;
// the caller does that. The trimmed elements keep their element numbers and
// taper pages (for a caller that writes them back in place). 1; 0 when no
// fillet fits or a trimmed element would be shorter (an arc along its sweep)
// than the minimum line length.
int PdlFilletGeom(DDMContext* ctx, FmtXY corner, DataPH* const pages[2], QNFigRec* const records[2],
                  QNFigRec out[3]);
