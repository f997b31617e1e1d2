// The tapers of a selected figure line following the line's edits: their
// shown bits, a move, and copies onto a copy of the line.
#pragma once
#include <cstdint>

#include "core/concurrent/edit_sink.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/design_context.h"
#include "core/qnt_api.h"

// Bits of a taper's status while its line is shown.
inline constexpr uint32_t kFigTaperSelected = 0x2;
inline constexpr uint32_t kFigTaperHighlighted = 0x4;

// A figure taper as the members are told of it when it changes: with the
// level and its line's element number (value 1) they expect of the edit.
QNT_API EditNote FigTaperNote(const FigTaperRec& t, int16_t level, int32_t lineNo);

// Sets or clears bit 2 (select) and bit 4 (highlight) on every taper of the
// line; nothing announced. Returns 1.
QNT_API int DDM_CripFigTaperInuse(DDMContext* ctx, const QNFigRec* line, int select, int highlight);
// Moves every taper of the line by (dx, dy) (its far end, pad end, pad and,
// on an arc, the centre), onto 'level' when above 0; each told changed to
// the sink. 1; 0 when the line names a missing or empty taper page.
QNT_API int DDM_Edit_CripFigTaperMove(DDMContext* ctx, const QNFigRec* line, EditSink& sink, int32_t dx, int32_t dy,
                                      int16_t level);
// Copies every taper of 'source' onto 'copy' (its link emptied first),
// moved by (dx, dy), on 'level' (above 0; else the taper's own): each with a
// new element number, registered. 1 when the source has no tapers or all were
// stored; 0 when its page is missing or empty or a store fails.
QNT_API int DDM_Edit_CripFigTaperCopy(DDMContext* ctx, const QNFigRec* source, QNFigRec* copy, int32_t dx,
                                      int32_t dy, int16_t level);
