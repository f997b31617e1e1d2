// The kind predicates of figure records, asked by the commands, the
// exchange writers and the plane and artwork geometry alike.
#pragma once
#include <cstdint>

#include "core/db/figures/figure_record.h"

// An arc, clockwise or counter-clockwise.
inline bool FigKindIsArc(int32_t kind) { return kind == kFigKindArcCw || kind == kFigKindArcCcw; }
inline bool FigIsArc(const QNFigRec& r) { return FigKindIsArc(r.kind); }
// A straight line or an arc: the kinds a line of the figure is drawn with.
inline bool FigKindIsLineOrArc(int32_t kind) {
  return kind == kFigKindLine || kind == kFigKindArcCw || kind == kFigKindArcCcw;
}
inline bool FigIsLineOrArc(const QNFigRec& r) { return FigKindIsLineOrArc(r.kind); }
// A straight line only.
inline bool FigIsLine(const QNFigRec& r) { return r.kind == kFigKindLine; }
// A via.
inline bool FigIsVia(const QNFigRec& r) { return r.kind == kFigKindVia; }
