// Special texts that stand for VIAs on a plot: a text on an output level
// that reads as ")", a VIA number and "(", optionally with the letter A or B
// for a pad kind of a defined VIA, is plotted by the VIA pass as a VIA at the
// text's origin with the size the VIA has on the file's VIA level, and never
// drawn as characters.
#pragma once
#include <cstdint>

#include "dialogs/options/plot_param.h"
#include "editor/plot/hp_vias.h"

// The number a text (Shift-JIS bytes, zero-terminated) stands for: above 0
// for a special text, 0 when it holds no digits, -1 when it is not special.
// *kind: 0 a VIA, 1 a defined VIA with A, 2 with B. A number too large for
// 32 bits reads as the largest one (a number no table holds).
int32_t HpTextViaParse(const char* bytes, int* kind);

// The special texts of the output levels that get a pen (figure texts;
// texts of the placed parts), appended to *found in design order with their
// pens; each pen joins hpPenList and *count grows by one a text. 0 when a
// summary line could not be written.
int HpTextViaPensFig(HpRunState& run, PlotParam* param, const HpViaSizes& sizes, HpViaList* found, int32_t* count);
int HpTextViaPensPart(HpRunState& run, PlotParam* param, const HpViaSizes& sizes, HpViaList* found, int32_t* count);
// Adds the texts to the VIA pass's list and sorts the whole list by x
// (entries of equal x keep their order).
void HpTextViaAppend(HpViaList* list, HpViaList texts);
