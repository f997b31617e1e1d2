// The kind predicates of figure records, asked by the commands, the
// exchange writers and the plane and artwork geometry alike.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"

// An arc, clockwise or counter-clockwise.
inline bool FigKindIsArc(int32_t kind) { return kind == kFigKindArcCw || kind == kFigKindArcCcw; }
inline bool FigIsArc(const QNFigRec& r) { return FigKindIsArc(r.kind); }
