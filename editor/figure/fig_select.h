// The marks figure commands put on figure lines, arcs and vias: on a list of
// elements, on the lines a box meets, and on every line; and two queries:
// whether anything lies on a level, whether a line may carry an arc taper.
#pragma once
#include <cstdint>

#include "core/db/figures/fig_element_list.h"
#include "core/db/figures/figure_record.h"
#include "core/db/store/page_store.h"

struct DDMContext;

// Sets or clears the selected and highlighted bits of every listed line, arc
// or via (other kinds stay), in list order; with paint each entry is
// repainted (mode 0 when selecting, else 1). Nothing is reported. 1.
int PdlListSetSelect(DDMContext* ctx, int32_t count, const PdlElement* list, int select, int highlight, int paint);
// Clears the bits and the work word of every figure line, marked or not.
void PdlClearStatusAndWork(uint32_t bits);

// ORs the mark into every figure line or arc of the kind on the level (0:
// all) that the box of corners (x1, y1), (x2, y2) meets (an end inside or a
// side crossed), selected ones and hidden levels passed over, highlighted
// ones as the highlight mode says (clear: the mark is cleared on all lines
// first); their number. Nothing is reported or repainted.
int32_t PdlSelectBox(DDMContext* ctx, int clear, int16_t level, int kind, int highlight, int32_t x1, int32_t y1,
                     int32_t x2, int32_t y2, uint32_t mark);
// The same with locked levels searched too.
int32_t PdlSelectBoxAll(DDMContext* ctx, int clear, int16_t level, int kind, int highlight, int32_t x1, int32_t y1,
                        int32_t x2, int32_t y2, uint32_t mark);
// The same over the lines of one line number (0: any).
int32_t PdlSelectBoxEx(DDMContext* ctx, int clear, int16_t level, int kind, int highlight, int32_t x1, int32_t y1,
                       int32_t x2, int32_t y2, uint32_t mark, int32_t lineNo);
// The same with highlighted lines skipped, taper pieces of figure and signal
// data taken, lines of a locked net left unmarked and uncounted, and, with
// taperCheck, lines with figure tapers or arc-taper marks at their ends
// passed over.
int32_t PdlSelectBoxUnlocked(DDMContext* ctx, int clear, int16_t level, int kind, int taperCheck, int32_t x1,
                             int32_t y1, int32_t x2, int32_t y2, uint32_t mark);

// What lies on the level: the live figure lines and arcs; without any, the
// live texts not on a bulletin-board line (word at offset 64 of 0 or less);
// without any, the plane pages not deleted. 0: the level is empty.
int32_t PdlSumLevel(int16_t level);
// 0 when the line may carry an arc taper; -1 an outline line of a taper
// variant (0x800000), -2 a taper's own outline (0x100000), -3 arc tapers at
// both ends, -4 a line-table row without width.
int16_t PdlTaperBaseCheck(DDMContext* ctx, const DataPH* page, const QNFigRec& rec);
