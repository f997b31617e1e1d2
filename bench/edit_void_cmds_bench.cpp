// The void commands on the seeded synthetic boards, driven as the command
// engine drives them (the handler's start, then one answered pick each) with
// the confirmation answered by script and no progress window: every fill of
// the standard board (157.6 mm, 100 fills) and of the ten-times board
// (488 mm, 200 fills) voided one after another through the automatic void,
// each pick with the fill's level active and its net spared. Targets: under
// 0.3 s and 2 s. And one manual void of a 50 x 50 mm fill around a box of
// 1,000 vias (a 32 x 32 ball field among them): box, Yes. Target: 25 ms.
// The automatic runs print the digest of the pieces they stored.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

#include "bench/bench_board.h"
#include "bench/voided_planes_digest.h"
#include "core/base/view/view_port_recording.h"
#include "core/db/pages/environ_access.h"
#include "core/db/planes/plane_class.h"
#include "core/tables/level_table.h"
#include "editor/nets/auto_void_confirm_model.h"
#include "editor/planes/plane_panels_model.h"
#include "editor/planes/planes_commands.h"
#include "editor/planes/void_cmd_common.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/func_internal.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/support/seeded_board.h"

namespace {

struct Board : void_passes_test::VoidDesign {
  void TestBody() override {}
};

void Confirm(plat::Hwnd, AutoVoidConfirm* c) { std::snprintf(c->answer, sizeof c->answer, "1"); }

const FuncTblRec* Row(int menu) {
  for (const FuncTblRec* r = FuncTbl; r->menuId >= 0; ++r)
    if (r->menuId == menu) return r;
  return nullptr;
}

// A board with the engine's request layer and a view over the whole board.
struct CmdBoard {
  std::unique_ptr<Board> board;
  std::unique_ptr<MainWndState> main = std::make_unique<MainWndState>();
  RecordingViewPort port;
  plat::Hwnd window = reinterpret_cast<plat::Hwnd>(static_cast<intptr_t>(0x7102));
  std::vector<DAMPageNo> fills;

  CmdBoard(uint32_t storeMb, const seeded_board::Spec* spec) {
    bench::Folder();
    board = std::make_unique<Board>();
    board->storeBytes = storeMb * 1048576u;
    board->SetUp();
    PZB_ModuleInit(board->ctx);
    if (spec) fills = seeded_board::Build(*board, *spec);
    EnvironTable* env = ENV_GetENVClass() ? ENV_GetENVClass() : tolva::test::NewEnvTable(board->ctx);
    ENV_SetZoom(env, 1.0);
    ENV_SetCenter(env, FmtXY{0, 0});
    ViewWndState* v = port.State();
    v->clientWidth = 1000, v->clientHeight = 800;
    v->unitsPerPixel = v->unitsPerPixelY = 100;
    VPT_Register(window, &port);
    *main = MainWndState{};
    MAIN_SetState(main.get());
    ENGENV_SetWorkStore(board->store);
    FUNC_ResetEngine();
    DINinitialize(nullptr);
    AutoVoidConfirm_SetWindow(Confirm, nullptr);
  }
  ~CmdBoard() {
    AutoVoidConfirm_SetWindow(nullptr, nullptr);
    ENGENV_SetWorkStore(nullptr);
    MAIN_SetState(nullptr);
    VPT_Register(window, nullptr);
    board->TearDown();
  }
  DataPH* Fill(DAMPageNo no) { return DAM_GetPageHeader(DAM_GetPage(DDM_GetDamHandle(board->ctx), no)); }
  // Answers the request on top with the points (kind 0) or the kind.
  void Answer(const FuncTblRec* row, std::initializer_list<FmtXY> points, int kind = DIN_ANS_INPUT) {
    DinRequest* req = nullptr;
    DIN_GetTopRequest(&req);
    for (FmtXY p : points) DIN_AddItem(req, p.x, p.y, p.x, p.y, p.x, p.y, p.x, p.y, 4);
    DIN_SetAnswerKind(req, kind);
    row->handler(row, 1, req);
  }
};

void AutoVoidEveryFill(benchmark::State& st, const seeded_board::Spec& spec, uint32_t storeMb) {
  const FuncTblRec* row = Row(40238);
  // Counted, not a skip: the library refuses a skipped run's later timing calls.
  int notVoided = 0;
  for (auto _ : st) {
    st.PauseTiming();
    auto board = std::make_unique<CmdBoard>(storeMb, &spec);
    CmdBoard& b = *board;
    VoidPanelParam p{};
    for (double& c : p.clearances) c = seeded_board::kClearanceMm;
    p.maxFigures = 1 << 30;
    p.nonTargetBits = kVoidSpareAll;
    row->handler(row, 0, nullptr);
    st.ResumeTiming();
    for (size_t index = 0; index < b.fills.size(); ++index) {
      const DAMPageNo no = b.fills[index];
      DataPH* fill = b.Fill(no);
      const auto level = static_cast<int16_t>(fill->key[0].value);
      std::snprintf(p.netName, sizeof p.netName, "%s", seeded_board::NetName(fill->key[2].value).c_str());
      VoidPanels_Write(false, p);
      TLV_SetActiveLevel(DDM_Open_LevelTable(b.board->ctx), level);
      b.Answer(row, {{fill->area[0], (fill->area[1] + fill->area[3]) / 2}});
      if (!(b.Fill(no)->status & kPageStsDeleted)) {
        // Named, so that a refused fill can be taken into a test.
        std::fprintf(stderr, "fill %zu (level %d, net %d) was not voided\n", index, int(level),
                     int(b.Fill(no)->key[2].value));
        ++notVoided;
      }
    }
    b.Answer(row, {}, DIN_ANS_FINISH);
    st.PauseTiming();
    std::set<int16_t> levels;
    for (DAMPageNo no : b.fills) levels.insert(static_cast<int16_t>(b.Fill(no)->key[0].value));
    st.counters["pieces"] = bench::DigestStoredPieces(levels).pieces;
    board.reset();
    st.ResumeTiming();
  }
  st.counters["not_voided"] = notVoided;
}

void BM_AutoVoidCmdStandardBoard(benchmark::State& st) { AutoVoidEveryFill(st, seeded_board::kStandard, 256); }
void BM_AutoVoidCmdTenTimesBoard(benchmark::State& st) { AutoVoidEveryFill(st, seeded_board::kTenTimes, 1024); }
BENCHMARK(BM_AutoVoidCmdStandardBoard)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_AutoVoidCmdTenTimesBoard)->Unit(benchmark::kMillisecond)->Iterations(1);

// An engine that voids nothing: the command's own share.
VoidOpeBack* NoVoid(plat::Hwnd, DDMContext*, const ManualVoidItems*, const VoidSettings*, ProgressPort*, int32_t,
                    int32_t, int* code) {
  *code = kVoidDone;
  return nullptr;
}

void ManualVoidBallField(benchmark::State& st, bool engine) {
  const FuncTblRec* row = Row(40438);
  VoidCmdEngine e;
  if (!engine) e.manualVoid = NoVoid;
  VoidCmd_SetEngineForTest(&e);
  for (auto _ : st) {
    st.PauseTiming();
    auto board = std::make_unique<CmdBoard>(256, nullptr);
    CmdBoard& b = *board;
    const DAMPageNo no = seeded_board::BuildBallField(*b.board, 1);
    DataPH* fill = b.Fill(no);
    VoidPanelParam p{};
    for (double& c : p.clearances) c = -1;
    p.clearances[1] = seeded_board::kClearanceMm;
    p.maxFigures = 1 << 30;
    std::snprintf(p.netName, sizeof p.netName, "%s", "none");
    VoidPanels_Write(true, p);
    TLV_SetActiveLevel(DDM_Open_LevelTable(b.board->ctx), static_cast<int16_t>(fill->key[0].value));
    row->handler(row, 0, nullptr);
    b.Answer(row, {{fill->area[0], (fill->area[1] + fill->area[3]) / 2}});
    st.ResumeTiming();
    b.Answer(row, {{fill->area[0] + 1000, fill->area[1] + 1000}, {fill->area[2] - 1000, fill->area[3] - 1000}});
    b.Answer(row, {}, DIN_ANS_CLICK);
    st.PauseTiming();
    if (engine && !(b.Fill(no)->status & kPageStsDeleted)) st.SkipWithError("the fill was not voided");
    b.Answer(row, {}, DIN_ANS_FINISH);
    board.reset();
    st.ResumeTiming();
  }
  VoidCmd_SetEngineForTest(nullptr);
}
void BM_ManualVoidCmdBallField(benchmark::State& st) { ManualVoidBallField(st, true); }
void BM_ManualVoidCmdBallFieldWithoutTheEngine(benchmark::State& st) { ManualVoidBallField(st, false); }
BENCHMARK(BM_ManualVoidCmdBallField)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ManualVoidCmdBallFieldWithoutTheEngine)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
