// The live figure lines and arcs of the running program's design, for the
// program tests of the figure and artwork commands.
#pragma once
#include <cstddef>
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

// The first figure via of the design, deleted or not; a blank record when
// there is none.
inline QNFigRec FirstVia() {
  QNFigRec out{};
  by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) {
    out = r;
    return false;
  });
  return out;
}

// Plain lines from end to end, stored on the level as the figure commands
// store them (each registered with the members). False when one is refused.
template <size_t N>
inline bool InsertLines(int16_t level, const FmtXY (&ends)[N][2]) {
  for (const auto& e : ends) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, e[0].x, e[0].y, e[1].x, e[1].y);
    DataPH* page = nullptr;
    if (!PDL_InsertNewData(level, &r, &page)) return false;
  }
  return true;
}

}  // namespace tolva::program
