// The element passes of a plot file (planes, lines, arcs, texts): the pen
// pre-passes that give every element on the file's levels its pen and write
// the pen and D-code warnings, and the frame that selects the pens in
// ascending order and runs the drawing steps for each.
#pragma once
#include <cstdint>

#include "dialogs/options/plot_param.h"
#include "editor/plot/hp_commands.h"

struct DataPH;

// The pen value the pre-pass gave the element (0 when none), and whether a
// pen value is the selected pen, thin or wide.
int32_t HpPassPenOf(const HpRunState& run, int kind, const DataPH* page, int32_t index);
bool HpIsCurrentPen(HpRunState& run, int32_t pen);

// Each: 1 when the file was written without error, else 0.
int HpOutPlanes(HpRunState& run, PlotParam* param, PlotCountTbl* countTbl);
int HpOutLines(HpRunState& run, PlotParam* param, PlotCountTbl* countTbl);
int HpOutArcs(HpRunState& run, PlotParam* param, PlotCountTbl* countTbl);
int HpOutTexts(HpRunState& run, PlotParam* param, PlotCountTbl* countTbl);
