// The pick step the figure line commands share, timed on a board of
// bench::AddLineGrid: the line under a point caught, the command's rubber
// band made from it, the line marked in use and let go again.
#pragma once
#include <benchmark/benchmark.h>

#include "core/editops/fig_taper_inuse.h"
#include "editor/figure/fig_line_search.h"
#include "core/base/rubber/rubber_list.h"

namespace bench {

// make(rec) gives the command's band from the caught line.
template <class MakeRubber>
void FigLinePickStep(benchmark::State& state, DDMContext* ctx, FmtXY at, MakeRubber make) {
  for (auto _ : state) {
    DataPH* page = nullptr;
    QNFigRec* rec = PdlCatchLine(ctx, 0, 0, at, 0, &page);
    if (!rec) {
      state.SkipWithError("missed");
      break;
    }
    RubberList* rubber = make(*rec);
    DDM_SingleQNDataInuse(ctx, nullptr, nullptr, 1, page, rec, 1, 1, 1);
    DDM_SingleQNDataInuse(ctx, nullptr, nullptr, 1, page, rec, 0, 0, 1);
    RubberListFree(nullptr, rubber, "bench");
  }
}

}  // namespace bench
