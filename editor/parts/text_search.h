// Finding board texts the way the user sees them: the three resumable
// searches (tested on the view's device pixels), and the generic selection's
// own point and box markers.
#pragma once
#include <cstdint>

#include "core/base/geometry/geometry_types.h"
#include "core/db/store/page_store.h"
#include "editor/figure/by_flag_walk.h"

struct DDMContext;
struct DisplaySC;
struct TextRec;

// The three searches. Each returns the next text (its page header in
// *outPage) that the n design points hit, or null; newSeries starts a new
// series, which ends (null) when it comes round to its first hit. They share
// the design's text search position (one moves the others'), each has its own
// start mark. level 0: any level. One point hits a text whose outline holds
// it; four (a box) a text with a corner inside their bounding box or whose
// outline meets theirs; other counts above 1 by the outlines meeting; n 0
// every text. Deleted, in-use and held texts are never found.
//  - Editable: shown levels, not locked ones; a text without characters is
//    deleted on the way (and the deletion reported).
//  - Search: shown levels; texts without characters are tested as any.
//  - Level: every level; texts without characters as Editable.
TextRec* PdtSearchEditable(const DisplaySC* sc, int newSeries, int16_t level, int32_t n, const FmtXY* pts,
                           DataPH** outPage);
TextRec* PdtSearch(const DisplaySC* sc, int newSeries, int16_t level, int32_t n, const FmtXY* pts, DataPH** outPage);
TextRec* PdtSearchLevel(const DisplaySC* sc, int newSeries, int16_t level, int32_t n, const FmtXY* pts,
                        DataPH** outPage);
// Forgets the three start marks (a new design).
void PdtSearchResetMarks();

// The generic selection's markers: the first text in page order whose frame
// holds the point, marked with 'mark' (serial -1: none); every text whose
// frame lies inside the box, marked (their number). 'locks' as for the figure
// markers.
by_flag::Found PdtPickMark(DDMContext* ctx, int32_t x, int32_t y, uint32_t mark, int locks);
int32_t PdtBoxMarkSel(DDMContext* ctx, const MinMaxRect& box, uint32_t mark, int locks);
// The frame's corners in drawing order, closed (the first again at the end).
void PdtFrame(const TextRec& t, FmtXY out[5]);
