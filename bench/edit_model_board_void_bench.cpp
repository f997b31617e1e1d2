// The automatic void of every plane of a shared model board alone
// (TOLVA_MODEL_PRESET as in edit_model_board_planes_bench, crossed-medium when
// unset; TOLVA_PLANE_LINE the plane line's width in units, 50000 when unset;
// TOLVA_VOID_THREADS the threads the fills are voided on, 1 when unset): the
// board built from its model (untimed), then every plane voided as the
// command voids them, with the index the command keeps. The void's time is a
// counter; the stored pieces are counted and digested (printed to the error
// output), and the slowest fills are listed there with their times, so that
// a change can be judged fill by fill.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/voided_planes_digest.h"
#include "core/void/passes/void_batch.h"
#include "core/void/passes/void_net_index.h"
#include "editor/shell/engine_env.h"
#include "tests/support/model_board.h"

namespace {

using Clock = std::chrono::steady_clock;

int EnvInt(const char* name, int otherwise) {
  const char* v = std::getenv(name);
  return v && *v ? std::atoi(v) : otherwise;
}

// One fill's void time, with what tells the slow fills apart.
struct FillTime {
  double seconds = 0;
  size_t index = 0;
  int16_t level = 0;
  int32_t records = 0;
};

void BM_ModelBoardVoid(benchmark::State& st) {
  const char* preset = std::getenv("TOLVA_MODEL_PRESET");
  const std::string name = preset && *preset ? preset : "crossed-medium";
  const int32_t line = EnvInt("TOLVA_PLANE_LINE", model_board::kPlaneLineWidth);
  const int threads = EnvInt("TOLVA_VOID_THREADS", 1);
  st.counters["plane_line_um"] = line / double(model_board::kUnitsPerUm);
  st.counters["threads"] = threads;
  for (auto _ : st) {
    model_board::Board b;
    const auto d = model_board::FreshBoard(model_board::ReadModel(model_board::JsonPath(name)), &b, line);
    ENGENV_SetWorkStore(d->store);
    std::vector<VoidBatchFill> items;
    std::vector<FillTime> times;
    DAMHandle* dam = DDM_GetDamHandle(d->ctx);
    for (DAMPageNo no : b.planes) {
      const DataPH* page = DAM_GetPageHeader(DAM_GetPage(dam, no));
      items.push_back({no, model_board::SettingsFor(b, page)});
      times.push_back({0, times.size(), int16_t(page->key[0].value), page->cnt});
    }
    int failed = 0;
    const auto start = Clock::now();
    auto last = start;
    {
      VoidNetIndexScope index(d->ctx);
      VoidFillsInTurn(d->ctx, items, threads, nullptr, [&](size_t i, int code, const VoidOpeBack*) {
        const auto now = Clock::now();
        times[i].seconds = std::chrono::duration<double>(now - last).count();
        last = now;
        failed += code != kVoidDone;
      });
    }
    st.counters["void_s"] = std::chrono::duration<double>(Clock::now() - start).count();
    if (failed) st.SkipWithError("a void failed");
    st.counters["pieces"] = bench::DigestStoredPieces(b.levels).pieces;
    std::sort(times.begin(), times.end(), [](const FillTime& a, const FillTime& b) { return a.seconds > b.seconds; });
    for (size_t k = 0; k < std::min<size_t>(times.size(), 12); ++k)
      std::fprintf(stderr, "fill %zu level %d records %d: %.3f s\n", times[k].index, times[k].level,
                   times[k].records, times[k].seconds);
    ENGENV_SetWorkStore(nullptr);
    d->TearDown();
  }
}

}  // namespace

BENCHMARK(BM_ModelBoardVoid)->Unit(benchmark::kSecond)->Iterations(1);
