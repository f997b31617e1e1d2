// The text steps of the plot output: figure texts of the output levels and
// the texts of the placed parts' shapes, for the pen now selected, turned
// into the stroke font's polylines and written as pen-down chains, thin or
// with the width of the text line's base size. Also the walks over the
// output levels that the text and plane steps share.
#pragma once
#include <cstdint>
#include <functional>

#include "core/base/font/font.h"
#include "core/db/store/page_store.h"
#include "dialogs/options/plot_param.h"
#include "editor/plot/gb_pass.h"
#include "editor/plot/hp_commands.h"

// HpTextsFig and HpTextsPart are declared with the other drawing steps in
// editor/plot/hp_draw.h.

// Writes the strokes of one text: each stroke one chain starting with a
// pen-up move; a list of one point or none writes nothing. 1, or 0 after a
// failed write.
int HpStrokes(HpRunState& run, OutHandle file, plat::Hwnd owner, const PlotSet& set, const FntStrokeList* strokes);

// fn(level, page) for every page of the kind keyed by an output level of
// the current file, level by level in the file's order. Stops at the first
// 0 fn returns and returns it; else 1.
int HpEachLevelPage(HpRunState& run, const PlotParam* param, int kind, const std::function<int(int16_t, DataPH*)>& fn);
// fn(part, level, page) for the shape pages of the kind of every live placed
// part whose level (its swap level for a mirrored part) is an output level,
// level by level, then part by part. Stops like HpEachLevelPage.
int HpEachPartPage(HpRunState& run, const PlotParam* param, int kind,
                   const std::function<int(const GbPart&, int16_t, DataPH*)>& fn);
