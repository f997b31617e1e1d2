// The tapers of figure lines carried along whole-line edits: move, copy,
// rotated copy, delete (with hold and restore) and level change.
#pragma once
#include <cstdint>

#include "core/concurrent/edit_sink.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Each taper, through the sink: told changing as it stands, shown in use,
// its in-use and held bits cleared, moved by (dx, dy), told changed, shown
// again. The sink's redraw request closes it. Returns 1.
QNT_API int DDM_Edit_FigTaperMove(DDMContext* ctx, EditSink& sink, const QNFigRec* line, int32_t dx, int32_t dy);
// 'copy' still names its source's taper page: each taper is copied (bits
// cleared, moved), given a new element number and stored on the copy, whose
// link is emptied first; the first register tells the members to empty the
// copy's link, the others add to it. Each told to the sink, and shown when
// asked. 1; 0 when a store fails.
QNT_API int DDM_Edit_FigTaperCopy(DDMContext* ctx, EditSink& sink, QNFigRec* copy, int32_t dx, int32_t dy,
                                  int repaint);
// As the copy of the selection engine, each taper rotated about (cx, cy) by
// step × index / 1000 degrees instead of moved; new element numbers, each
// told registered.
QNT_API int DDM_Edit_CripFigTaperRotCopy(DDMContext* ctx, EditSink& sink, const QNFigRec* source, QNFigRec* copy,
                                         int32_t cx, int32_t cy, int32_t step, int32_t index, int16_t level);
// Takes both tapers off (shown in use first when asked) and tells the sink
// of the delete. Returns 1.
QNT_API int DDM_Edit_FigTaperDelete(DDMContext* ctx, EditSink& sink, QNFigRec* line, int repaint);
// The same, the taken tapers shown together in one list when asked.
QNT_API int PDL_MultiLineTaperDelete(DDMContext* ctx, EditSink& sink, QNFigRec* line, int repaint);
// remove set: both tapers taken off, held for the line (by its page and
// index) and the delete told. remove 0: the held tapers stored back with
// new element numbers, each told registered. 1; 0 when a store fails or the
// line is in no figure page. Held tapers are forgotten when the line's page
// goes.
QNT_API int DDM_Edit_CripFigTaperDelete(DDMContext* ctx, EditSink& sink, QNFigRec* line, int remove);
// The tapers held for the deleted line are dropped: its delete can no longer
// be taken back.
QNT_API void DDM_Edit_CripFigTaperForget(DDMContext* ctx, const QNFigRec* line);
// Every taper of the line onto the level, each shown. Returns 1.
QNT_API int DDM_LayerChangeTaper(DDMContext* ctx, EditSink& sink, const QNFigRec* line, int16_t level);
// How many lines hold tapers taken off by a delete (for tests and checks).
int32_t FigTaperHeldLines();

// ---- Tapers a copy maker made itself ------------------------------------------
// The tapers, already placed for the copy (a mirror copy's), each stored on
// it with a new element number and told registered; the copy's link is
// emptied first and the first register tells the members to empty it. 1; 0
// when a store fails.
QNT_API int DDM_Edit_FigTaperStoreOnCopy(DDMContext* ctx, EditSink& sink, QNFigRec* copy, const FigTaperRec* tapers,
                                         int32_t n);
