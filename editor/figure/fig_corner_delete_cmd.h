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
class EditBatch;

// The chain's and the box's edits change the lines the command's edit batch
// holds (editops/edit_batch.h); the caller commits the batch, keeping it for
// the take back, which the batch makes.

// The batch holds the chain's lines, entry i the i-th item: each is let go,
// the replacement from the free end of item 0 (the first picked line) to
// the free end of item 1 (the second), with item 0's line number, is stored
// on the level and added, then each line is deleted with its tapers (each
// reported). 1; 0 when the replacement cannot be stored (nothing changed).
int PdlChainCornerDelete(DDMContext* ctx, EditBatch& batch, const PdlChainItem* chain, int32_t count, int16_t level);

// The batch holds the picked lines, entry j the j-th pick. Joins every
// corner where exactly two of the picked lines meet (no pin or VIA there;
// far ends apart; the new line could be stored): each picked line is let go,
// the two lines are deleted and a line between their far ends, marked as
// made by this run (status bit 1), takes their place and joins the batch,
// so that it is joined again at its other corners. Every deletion is
// reported, every insertion registered. The result: the list of the lines
// that are left, made or untouched, or null when a corner has more than two
// lines (the designer is told; nothing is changed, the picks still held).
PdlCatchList* PdlBoxCornerDelete(DDMContext* ctx, plat::Hwnd view, EditBatch& batch, const PdlCatchList* picks);
// Gives a box run up: its lines keep what it made, without the run's mark.
void PdlBoxCornerDeleteSettle(const PdlCatchList* result);
