// The selection engine: a selection is a mark in the status word of each
// chosen record (2: in the selection, 1: made by the last edit step), so
// every later step walks the pages and acts on the marked records. The
// engine marks by polygon, single pick, box and chain, counts what it marked
// per kind, and switches the marked records between highlighted and
// selected, which also locks or releases them for the other members of a
// concurrent design.
//
// Kinds, always in this order: figure vias, figure lines and arcs, texts,
// planes (marked in their page status), parts.
#pragma once
#include <cstdint>

#include "core/base/rubber/rubber_list.h"
#include "editor/common/sel_kinds.h"
#include "editor/figure/fig_chain.h"
#include "platform/msgbox.h"

struct DDMContext;

int32_t SelCountsSum(const SelKindCounts& c);

// Closes the polygon in *list (the pointer may change), zeroes counts when
// reset is set, marks what the polygon takes and adds it to counts. 1 when
// counts sum to non-zero afterwards. The All form takes locked levels, vias
// and parts too.
int SelPolygonMark(DDMContext* ctx, plat::Hwnd view, RubberList** list, int reset, const SelKindFilter& filter,
                   SelKindCounts& counts);
int SelPolygonMarkAll(DDMContext* ctx, plat::Hwnd view, RubberList** list, int reset,
                      const SelKindFilter& filter, SelKindCounts& counts);

// At most one element of each switched-on kind at the point; callCounts gets
// this call's results, totals grows by them. 1 when anything was marked.
int SelPointMark(DDMContext* ctx, plat::Hwnd view, int32_t x, int32_t y, const SelKindFilter& filter,
                 SelKindCounts& callCounts, SelKindCounts& totals);
int SelPointMarkAll(DDMContext* ctx, plat::Hwnd view, int32_t x, int32_t y, const SelKindFilter& filter,
                    SelKindCounts& callCounts, SelKindCounts& totals);

// Every element of the switched-on kinds inside the box of two corners.
int SelBoxMark(DDMContext* ctx, plat::Hwnd view, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
               const SelKindFilter& filter, SelKindCounts& callCounts, SelKindCounts& totals);
int SelBoxMarkAll(DDMContext* ctx, plat::Hwnd view, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                  const SelKindFilter& filter, SelKindCounts& callCounts, SelKindCounts& totals);

// One of the two picks of a chain of figure lines. The first (pickCount 0)
// only remembers the line; the second marks the chain joining both with
// 'mark', frees the list (left null) and answers 1. A second pick that joins
// nothing takes the count back to the first pick and answers 0.
int SelChainMark(DDMContext* ctx, plat::Hwnd view, int32_t x, int32_t y, uint32_t mark, int32_t& pickCount,
                 PdlChainItem*& pickList, SelKindCounts& callCounts, SelKindCounts& totals);
int SelChainMarkAll(DDMContext* ctx, plat::Hwnd view, int32_t x, int32_t y, uint32_t mark, int32_t& pickCount,
                    PdlChainItem*& pickList, SelKindCounts& callCounts, SelKindCounts& totals);

// The shown states of the marked elements, by mode:
//   1 mark 2: released   2 mark 2: highlighted   3 mark 2: selected
//   4 mark 1: released   5 mark 1: selected      6 deleted: selected
// Each element is reported and repainted. Other modes do nothing.
void SelMarkSetAll(DDMContext* ctx, plat::Hwnd view, int mode);
// which 1 clears the selection mark, 2 the new-data mark, on every element.
void SelMarkBitsClear(DDMContext* ctx, plat::Hwnd view, int which);
// Releases and clears the selection and zeroes the counts.
SelKindCounts& SelClear(DDMContext* ctx, plat::Hwnd view, SelKindCounts& counts);
