// Painting the signal segment a change dialog is editing: one line from the
// work record's start to its end, with its own pen rules.
#pragma once
#include <cstdint>

#include "core/display/display_context.h"
#include "core/display/draw_state.h"
#include "core/nets/sig_line_edit.h"
#include "core/qnt_api.h"

// Hidden level: the level's display bit (0x8000), nothing drawn. Otherwise
// the segment is drawn with the work record's line-table row on the level:
// 1, or 0 when the row's display mode gives no pen. The work record is left
// as it was.
QNT_API int DDM_EdtChnSigPaintLine(DDMContext* owner, DDMContext* ctx, DisplaySC* sc, int16_t level,
                                   EdtChnWorkRec* work, int option);
// The pen (and brush) of that paint, made only while ds->changed is set
// (which it clears): a width over 2 device pixels takes the row's display
// mode (2 outline: hollow brush, pen 0 wide; 3 filled: solid brush, pen of
// the width, 0 wide for a straight line record; others: no pen, 0); 2 pixels
// or less a pen of the width. A deleted or selected record is drawn in
// palette colour 0 copying, any other in the row's colour for the level
// merging; on screen a level with the dash bit (0x4000) gets a dashed pen.
// Page code 0 puts back and deletes what it selected. 1 otherwise.
QNT_API int DDM_EdtChnSigPenSet(DDMContext* ctx, DisplaySC* sc, DrawState* ds, const QNFigRec* record);
