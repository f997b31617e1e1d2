// The arc steps of the plot file's arc pass: figure arcs, shape arcs of the
// placed parts through their placement, signal arcs, the arc parts of figure
// and signal tapers, and arcs of a broken line type as their pieces. Every
// arc is written on its own through the arc element of the chain writer;
// arcs are never joined.
#pragma once
#include "core/db/figures/figure_record.h"
#include "editor/plot/gb_pass.h"
#include "editor/plot/hp_chains.h"
#include "editor/plot/hp_draw.h"

// The arc element of a figure record, a shape record placed through the part
// (its ends exchanged for a mirrored part) or a line-list entry.
HpArc HpArcOf(const QNFigRec& r, const GbPart* part);
