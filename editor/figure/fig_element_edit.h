// Edits of one picked figure line, arc or via (move, delete, copy) with its
// tapers and reports, the delete of a listed set, and the small accessors of
// single elements: the far end from a point, reversal, a via's pad box.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/figures/fig_element_list.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/page_store.h"
#include "platform/msgbox.h"

struct DDMContext;
class EditBatch;
class EditSink;

// Moves the element by (to - from), for an edit whose batch reports and
// repaints; a via is put with its centre on 'to'. Its selected and
// highlighted bits are cleared, a line or arc's tapers move along, told and
// shown through the sink (the edit's batch). 1; 0 for a missing record or
// another kind.
int PdlShiftElement(DDMContext* ctx, EditSink& sink, QNFigRec* rec, FmtXY from, FmtXY to);
// Deletes the batch's i-th record (a line, arc or via it holds) with its
// tapers, as it is held: not marked again, its delete reported now (a line's
// after its tapers', an arc's before). The batch's commit closes the edit
// with the members' redraw request and repaints where it lay; its take back
// stores it again. 1; 0 when the batch holds no such record or it is deleted
// already.
int PdlDeleteElement(DDMContext* ctx, plat::Hwnd view, EditBatch& batch, size_t i);
// n copies of the element, copy i shifted by i * (to - from), on the
// element's level, each with a new element number, its tapers copied, drawn.
// The copies are free (not selected or highlighted); with a batch each copy
// joins it as added. 1; 0 when a copy could not be stored (the
// copies made so far stay) or for another kind.
int PdlCopyElement(DDMContext* ctx, plat::Hwnd view, DataPH* page, QNFigRec* rec, FmtXY from, FmtXY to,
                   int32_t n, EditBatch* batch = nullptr);
// Deletes every listed line and arc with its tapers through the batch: each
// joins it unheld (the caller let its marks go), its delete reported now.
// The batch's commit closes the edit with the members' redraw request and
// repaints where they lay; its take back stores them again. Other records
// and entries that name none are passed over. The number deleted.
int32_t PdlDeleteList(DDMContext* ctx, EditBatch& batch, int32_t count, const PdlElement* list);

// 1 when the level holds a figure line or arc that is not deleted.
int PdlLevelHasLines(int16_t level);
// Sets (flag 1) or clears bit 31 of the word; the word.
uint32_t* StatusSetDeleted(uint32_t* status, int flag);

// The end point of a line or arc, or its start when the end lies within one
// unit of the point on both axes.
FmtXY PdlPointNear(const QNFigRec& rec, FmtXY point);
// Swaps start and end in place (a line's dx and dy negated, an arc's
// direction turned). 1; 0 for any other kind, left as it was.
int PdlReverseElement(QNFigRec* rec);
// The via's pad box: its centre -+ half the largest outer width and height
// of its pads over the via table's six display slots (slots with a display
// level, an aperture on it and a width above 0; a height below 1 counts as
// the width). Without any such pad both corners are the centre.
void PdvPadBox(DDMContext* ctx, const QNFigRec& via, FmtXY* lo, FmtXY* hi);
