// The cyclic plane catch on the seeded ten-times board (488 mm, 200 fills
// among 100,000 string segments, 30,000 vias and 6,000 parts): a click on a
// fill's side (the same fill comes back on every click, after a walk over
// every plane), and a click where no plane lies. Target: under 1 ms a catch.
#include <benchmark/benchmark.h>

#include <memory>

#include "bench/bench_board.h"
#include "core/base/view/view_port_recording.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "editor/planes/plane_catch.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/support/seeded_board.h"

namespace {

struct Board : void_passes_test::VoidDesign {
  void TestBody() override {}
};

struct CatchBoard {
  std::unique_ptr<Board> board;
  RecordingViewPort port;
  plat::Hwnd window = reinterpret_cast<plat::Hwnd>(static_cast<intptr_t>(0x7101));
  DataPH* fill = nullptr;

  CatchBoard() {
    bench::Folder();
    board = std::make_unique<Board>();
    board->storeBytes = 1024u * 1048576u;
    board->SetUp();
    const std::vector<DAMPageNo> fills = seeded_board::Build(*board, seeded_board::kTenTimes);
    EnvironTable* env = ENV_Of(board->ctx) ? ENV_Of(board->ctx) : tolva::test::NewEnvTable(board->ctx);
    ENV_SetZoom(env, 1.0);
    ENV_SetCenter(env, FmtXY{0, 0});
    ViewWndState* v = port.State();
    v->clientWidth = 1000, v->clientHeight = 800;
    v->unitsPerPixel = v->unitsPerPixelY = 5000;  // the whole board in view
    VPT_Register(window, &port);
    fill = DAM_GetPageHeader(DAM_GetPage(DDM_GetDamHandle(board->ctx), fills[fills.size() / 2]));
  }
  ~CatchBoard() {
    VPT_Register(window, nullptr);
    board->TearDown();
  }
};

CatchBoard& Shared() {
  static CatchBoard b;
  return b;
}

void BM_PlaneCatchOnASide(benchmark::State& st) {
  CatchBoard& b = Shared();
  const int32_t x = b.fill->area[0], y = (b.fill->area[1] + b.fill->area[3]) / 2;
  for (auto _ : st)
    if (PzbCatch(b.board->ctx, x, y) != b.fill) st.SkipWithError("the fill was not caught");
}
BENCHMARK(BM_PlaneCatchOnASide)->Unit(benchmark::kMicrosecond);

void BM_PlaneCatchOnNothing(benchmark::State& st) {
  CatchBoard& b = Shared();
  const int32_t x = (b.fill->area[0] + b.fill->area[2]) / 2, y = (b.fill->area[1] + b.fill->area[3]) / 2;
  for (auto _ : st)
    if (PzbCatch(b.board->ctx, x, y)) st.SkipWithError("the inside of a fill was caught");
}
BENCHMARK(BM_PlaneCatchOnNothing)->Unit(benchmark::kMicrosecond);

}  // namespace
