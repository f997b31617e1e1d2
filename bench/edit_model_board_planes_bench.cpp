// The planes of a shared model board (TOLVA_MODEL_PRESET: small, medium,
// large or crossed-small, crossed-medium, crossed-large; medium when unset;
// TOLVA_PLANE_LINE the plane line's width in units, 50000 when unset) from
// the void pass to the outputs: the board
// built from its model (untimed), every plane voided, the design rule
// check's conversion of every copper level's planes (the drawn outlines),
// and the Gerber output of the copper levels. Each step's time is a counter
// of the one iteration; the plane pieces stored are counted too, and their
// bytes digested (printed to the error output: see voided_planes_digest.h).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "bench/bench_board.h"
#include "bench/voided_planes_digest.h"
#include "core/void/passes/void_net_index.h"
#include "editor/drc/drc_conv_lines.h"
#include "editor/drc/drc_conv_run.h"
#include "editor/drc/drc_state.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "tests/support/gerber_request.h"
#include "tests/support/model_board.h"

namespace {

double Seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

void BM_ModelBoardPlanes(benchmark::State& st) {
  const char* preset = std::getenv("TOLVA_MODEL_PRESET");
  const std::string name = preset && *preset ? preset : "medium";
  const char* width = std::getenv("TOLVA_PLANE_LINE");
  const int32_t line = width && *width ? std::atoi(width) : model_board::kPlaneLineWidth;
  st.counters["plane_line_um"] = line / double(model_board::kUnitsPerUm);
  const std::string folder = plat::WindowsPath(bench::Folder());
  for (auto _ : st) {
    model_board::Board b;
    const auto d = model_board::FreshBoard(model_board::ReadModel(model_board::JsonPath(name)), &b, line);
    ENGENV_SetWorkStore(d->store);
    auto t = std::chrono::steady_clock::now();
    {
      // As the command keeps it over its run: the index of what can reach
      // each plane, made once.
      VoidNetIndexScope index(d->ctx);
      for (int code : model_board::VoidPlanes(d->ctx, b))
        if (code != kVoidDone) st.SkipWithError("a void failed");
    }
    st.counters["void_s"] = Seconds(t);
    st.counters["pieces"] = bench::DigestStoredPieces(b.levels).pieces;
    t = std::chrono::steady_clock::now();
    const DrcRunScope run(d->ctx);  // the conversion runs as in a check
    DrcConv_Run().figPlaneOffset = 1;
    for (int16_t level : b.levels)
      if (DrcPZbConv_DrcPln(d->ctx, level, 0) != 1) st.SkipWithError("the check's plane conversion stopped");
    DrcRun_State().shapes.levelFills = DrcFillSet{};
    st.counters["check_planes_s"] = Seconds(t);
    GbOutParam p{};
    gerber_request::Whole(d->ctx, folder, "model", b.levels, &p);
    t = std::chrono::steady_clock::now();
    if (GbOutRun(nullptr, &p) != 1) st.SkipWithError("the Gerber output stopped");
    st.counters["gerber_s"] = Seconds(t);
    GbParamFree(&p);
    ENGENV_SetWorkStore(nullptr);
    d->TearDown();
  }
}

}  // namespace

BENCHMARK(BM_ModelBoardPlanes)->Unit(benchmark::kSecond)->Iterations(1);
