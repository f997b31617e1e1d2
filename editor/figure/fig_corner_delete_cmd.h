// The corner delete of figure lines: two lines meeting at a corner give way
// to one line between their far ends. The command works on one picked
// corner, on a chain between two picked lines (all its lines give way to one
// line) or on every two-line corner among the lines caught in a box; here
// are the chain's and the box's edits and their take-backs.
#pragma once
#include <cstdint>

#include "editor/figure/fig_chain.h"
#include "editor/figure/fig_line_search.h"
#include "platform/msgbox.h"

struct DDMContext;

// Undo 0: deletes every line of the chain with its tapers (each reported)
// and inserts the replacement from the free end of item 0 (the first picked
// line) to the free end of item 1 (the second), with item 0's line number,
// on the level; *line names it. Undo 1: takes that back, the chain's lines
// restored with their tapers (reported with their records) and *line
// deleted (reported). 1; 0 when the replacement cannot be stored (nothing
// changed).
int PdlChainCornerDelete(DDMContext* ctx, plat::Hwnd view, PdlChainItem* chain, int32_t count, int undo,
                         by_flag::Found* line, int16_t level);

// Joins every corner where exactly two of the picked lines meet (no pin or
// VIA there; far ends apart; the new line could be stored): the two lines
// are deleted and a line between their far ends,
// marked as made by this run (status bit 1), takes their place, so that it
// is joined again at its other corners. Every deletion and insertion is
// reported. The lines that are left, made or untouched, lose their marks.
// The result: the list of those lines, or null when a corner has more than
// two lines (the designer is told; nothing is changed).
PdlCatchList* PdlBoxCornerDelete(DDMContext* ctx, plat::Hwnd view, const PdlCatchList* picks);
// Takes a box run back: the lines it made are deleted, the picked lines it
// deleted are restored with their tapers; each reported.
void PdlBoxCornerDeleteUndo(DDMContext* ctx, plat::Hwnd view, const PdlCatchList* picks,
                            const PdlCatchList* result);
// Gives a box run up: its lines keep what it made, without the run's mark.
void PdlBoxCornerDeleteSettle(const PdlCatchList* result);
