// The live figure lines and arcs of the running program's design, for the
// program tests of the figure and artwork commands.
#pragma once
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "editor/figure/fig_kinds.h"

namespace tolva::program {

inline std::vector<QNFigRec> LiveLines() {
  std::vector<QNFigRec> out;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
    if (!FigIsDeleted(r)) out.push_back(r);
    return true;
  });
  return out;
}

}  // namespace tolva::program
