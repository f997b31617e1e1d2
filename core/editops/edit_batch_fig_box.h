// What a figure record covers on the view, for the edit batch's kinds that
// repaint records of their own: a via or pin by its via row's largest pad,
// a line or arc by its ends (an arc by its circle) grown by its width; and
// the record such a kind keeps by page number and index.
#pragma once
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/display/display_context.h"

// The pad's place grown by half its via row's largest pad.
DspRect EditBatch_PadBox(DDMContext* ctx, const QNFigRec& pad);
// The line's or arc's reach grown by its width.
DspRect EditBatch_LineBox(DDMContext* ctx, const QNFigRec& line);

// The index-th figure record of the page numbered no (its header into *page
// when page is not null), or null when the page is gone or holds fewer.
QNFigRec* EditBatch_FigAt(DDMContext* ctx, DAMPageNo no, int32_t index, DataPH** page = nullptr);
