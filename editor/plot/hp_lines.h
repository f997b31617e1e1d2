// The line steps of the plot file's line pass: figure lines joined end to end
// into pen-down chains per page, shape lines of the placed parts through their
// placement, signal lines chained in string order, dashes of broken line
// types, and the outlines of figure and signal tapers; and what the arc steps
// share with them (signal lists of the output levels, pens of the pass, thin
// or wide strokes, the signal strings behind the tapers).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/db/figures/line_list.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_store.h"
#include "editor/plot/gb_pass.h"
#include "editor/plot/hp_draw.h"

// The output levels of the current file, in list order (up to the first 0).
std::vector<int16_t> HpOutputLevels(HpRunState& run, const PlotParam* p);
// The level a shape page lands on for the part (the swap level when the part
// is mirrored).
int16_t HpPartLevel(const PlotParam* p, const GbPart& part, int16_t pageLevel);

// fn(part, page) for every shape page of the kind that lands on an output
// level, level by level and part by part (a page once for every part of its
// shape landing on the level). Stops at the first fn giving 0: then 0.
int HpPartPages(HpRunState& run, const PlotParam* p, int kind, const std::function<int(const GbPart&, DataPH*)>& fn);

// The lists of the current file's output levels, made at the first call of a
// pass over every net (selection without filters) and kept until
// HpSignalListsFree; made anew when the file's levels changed.
const std::vector<HpSignalLevel>& HpSignalLists(HpRunState& run, const PlotParam* p);
void HpSignalListsFree(HpRunState& run);

// The row of a base size (an empty row for a number outside the table).
const PlotSizeRow& HpSizeRow(const PlotParam* p, int32_t sizeNo);
// The pen of an element: the net's pen when the file plots by net pens and
// lists the net (plus 1000 when the net's pen is used with the width), else
// the base size's pen; 0 none. *fromNet: the pen is the net's.
int32_t HpPenRule(HpRunState& run, const PlotParam* p, int32_t sizeNo, int32_t net, bool* fromNet = nullptr);
// The pen value of a signal element without any warning: its pen, plus 1000
// when its width is used. 0: not plotted.
int32_t HpSignalPen(HpRunState& run, const PlotParam* p, int32_t sizeNo, int32_t net);
// The base size of a line-table number.
int32_t HpLineSize(int32_t lineNo);
// Sets the half sizes from the pen value: thin below 1001, else the base
// size's.
void HpThinOrWide(HpRunState& run, const PlotParam* p, int32_t pen, int32_t sizeNo);

// fn(string) for every live signal string of the level (in the order of its
// lines in the level's list).
void HpSignalStrings(HpRunState& run, const PlotParam* p, int16_t level, const std::function<void(const void*)>& fn);

// The dashes of a broken line or arc from (x1, y1) to (x2, y2) (arcs about
// their centre, counterclockwise), or null when the heap refuses.
DDMLHead* HpSplit(DDMContext* ctx, const QNFigRec& r, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Line type 2 in its low bits: the line is drawn as its dashes.
bool HpBrokenType(DDMContext* ctx, int32_t lineNo);
