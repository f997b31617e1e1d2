// The parallel move and the signal copy on the routing benchmarks' board
// content (100,000 string segments, 20,000 pins, 5,000 vias), with their own data
// beside it: a staple of net 1001 whose middle segment is moved, and a
// 100-segment pattern of net 1002 between two pins copied onto two pins of
// net 1003. Targets: the pick that starts the move's rubber band under 1 ms,
// the move under 20 ms, the copy under 20 ms (each timed with the step that
// puts the board back: the move back, the operation back of the copy).
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/route_big_board.h"
#include "core/db/files/db_init.h"
#include "core/editops/parallel_move.h"
#include "core/editops/parallel_move_catch.h"
#include "core/editops/parallel_move_check.h"
#include "core/editops/sig_copy_polygon.h"
#include "core/editops/sig_copy_common.h"
#include "core/editops/sig_copy_run.h"
#include "core/select/select_obj.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "tests/core/display/redraw_board.h"
#include "tests/editor/routing/sig_copy_pins.h"

namespace {

constexpr int32_t kMoveNet = route_bench::kNets + 1, kSourceNet = kMoveNet + 1, kTargetNet = kMoveNet + 2;
constexpr int32_t kX = -3000000;                         // left of everything on the board
constexpr int32_t kPatternY = 1000000, kPatternStep = 1000, kPatternSegments = 100;
constexpr int32_t kCopyDx = 300000;

void AddString(DDMContext* ctx, int32_t net, const std::vector<FmtXY>& pts) {
  std::vector<char> rec(size_t(SigStringBytes(int32_t(pts.size()))));
  DDM_MakeFmtSigLine(ctx, 1, 1, -1, 0, int32_t(pts.size()), int32_t(pts.size()), pts.data(), rec.data());
  DDM_RegistorSigLine2(ctx, rec.data(), net, "", "", nullptr);
}

// The routing board's content on an initialised design (the pin catch of the
// copy reads the level, via and aperture tables), with pads for the copy's
// pins and the two extra patterns.
DDMContext* Ctx() {
  static DDMContext* ctx = [] {
    bench::Folder();
    DDMContext* c = DDM_Open(WPS_OpenInMemory(1024u * 1048576));
    DDM_Initialize(c, nullptr);
    bench::AddNets(c, 1, route_bench::kNets);
    for (int i = 0; i < route_bench::kStrings; ++i)
      DDM_RegistorSigLine2(c, bench::Segments(i).data(), 1 + i % route_bench::kNets, "", "", nullptr);
    for (int i = 0; i < route_bench::kParts; ++i) route_bench::AddPart(c, i);
    for (int i = 0; i < route_bench::kVias; ++i) {
      SigVia v{};
      DDM_MakeFmtSigVia(c, 1, -1, 0, 500 * (i % 100), 20000 + 500 * (i / 100), &v);
      DDM_RegistorSigVia(c, &v, 1 + i % route_bench::kNets, "", "", nullptr);
    }
    DataPH* lt = DDM_Open_LevelTable(c);
    int32_t rows = 0;
    if (LevelRec* row = TLV_LevelRows(lt, &rows); row && rows > 2) row[1].layer = 1, row[2].layer = 2;
    TLV_SetLevStatus(lt, 1, kLevStatusListed | 1);
    TLV_SetViaLayerIdx(lt, 1, 1);
    redraw_board::PadTables(c);
    bench::AddNets(c, kMoveNet, 3);
    AddString(c, kMoveNet, {{kX, -400000}, {kX, 0}, {kX + 800000, 0}, {kX + 800000, -400000}});
    std::vector<FmtXY> pattern;
    for (int32_t i = 0; i <= kPatternSegments; ++i)
      pattern.push_back({kX + kPatternStep * i, kPatternY + (i % 2) * kPatternStep});
    AddString(c, kSourceNet, pattern);
    for (FmtXY p : {pattern.front(), pattern.back()}) {
      sig_copy_pins::NetPin(c, p, kSourceNet, redraw_board::kViaRow);
      sig_copy_pins::NetPin(c, {p.x + kCopyDx, p.y}, kTargetNet, redraw_board::kViaRow);
    }
    return c;
  }();
  return ctx;
}

struct Pick {
  SelectObj *lines = nullptr, *vias = nullptr, *rats = nullptr;
  bool ok = false;
  explicit Pick(DDMContext* ctx) {
    SelCondition* cond = DDM_CleateSelCondition(ctx, nullptr, 0xA5030, 0, 0, 0, nullptr, nullptr, 0);
    lines = DDM_ParallelMoveLine_LineCatchFromPoint(ctx, cond, kX + 400000, 0, 300, 300);
    DDM_DelSelCondition(ctx, cond);
    if (!lines) return;
    lines->grp[0]->data[0].flags |= kPmvFirstOfString;
    ConnectLevelTable t1{}, t2{};
    int32_t v1 = 0, v2 = 0, r1 = 0, r2 = 0, l1 = 0, l2 = 0, hidden = 0;
    vias = DDM_ParallelMoveLine_ConnectViaCatch(ctx, lines, 0, 1, vias, &v1, &v2, t1, t2);
    if (!v1) t1[1] = -1;
    if (!v2) t2[1] = -1;
    rats = DDM_ParallelMoveLine_ConnectRatsCatch(ctx, lines, 0, rats, &r1, &r2);
    const int r = DDM_ParallelMoveLine_ConnectLineCatch(ctx, lines, 0, &l1, &l2, t1, t2, &hidden);
    ok = r && l1 && l2 && DDM_ParallelMoveLine_SelectDataCheck(ctx, lines, 1);
  }
  void Free(DDMContext* ctx) {
    for (SelectObj* s : {lines, vias, rats})
      if (s) DDM_SelectObjFree(ctx, s);
  }
};

void BM_ParallelMovePickForTheRubberBand(benchmark::State& state) {
  DDMContext* ctx = Ctx();
  for (auto _ : state) {
    Pick p(ctx);
    if (!p.ok) state.SkipWithError("segment not picked");
    p.Free(ctx);
  }
}
BENCHMARK(BM_ParallelMovePickForTheRubberBand)->Unit(benchmark::kMillisecond);

// One move up by 1000 and its move back (the undo), checked first.
void BM_ParallelMoveAndMoveBack(benchmark::State& state) {
  DDMContext* ctx = Ctx();
  Pick p(ctx);
  if (!p.ok) state.SkipWithError("segment not picked");
  for (auto _ : state) {
    if (DDM_ParallelMoveLine_Check(ctx, nullptr, 1, p.lines, p.vias, 0, 1000) != 1) {
      state.SkipWithError("move refused");
      break;
    }
    for (int32_t d : {1000, -1000}) {
      FmtXY a{}, b{};
      p.lines->grp[0]->data[0].flags |= d < 0 ? kPmvMoved : 0;
      DDM_ParallelMoveLine_CheckOrMove(ctx, EditSink_Members(), nullptr, 1, 1, p.lines, p.vias, 0, d, &a, &b, 0, d < 0 ? 1 : 0);
      DDM_ParallelMoveLine_ConnectRatsMove(ctx, p.rats, a.x, a.y, b.x, b.y);
      DDM_ParallelMoveLine_ConnectViaMove(nullptr, ctx, p.vias, a.x, a.y, b.x, b.y, 0);
    }
  }
  p.Free(ctx);
}
BENCHMARK(BM_ParallelMoveAndMoveBack)->Unit(benchmark::kMillisecond);

// The 100-segment pattern copied once onto the target pins and taken back.
void BM_SignalCopyOf100SegmentsAndBack(benchmark::State& state) {
  DDMContext* ctx = Ctx();
  const std::vector<FmtXY> box{{kX - 500, kPatternY - 500},
                               {kX + kPatternStep * kPatternSegments + 500, kPatternY - 500},
                               {kX + kPatternStep * kPatternSegments + 500, kPatternY + 1500},
                               {kX - 500, kPatternY + 1500}};
  SelectObj* lines = nullptr;
  SelectObj* vias = nullptr;
  SigCopyChainObj* obj = nullptr;
  uint32_t refusal = 0;
  DDM_SigLineCopy_TakakuCatch(nullptr, ctx, 4, box.data(), &lines, &vias, &obj, &refusal, kSigCopyIntoPinNet);
  if (!obj || obj->count != 1) state.SkipWithError("pattern not caught");
  for (auto _ : state) {
    if (!obj) break;
    SigCopyUndo undo;
    const uint32_t flags = DDM_SigLineCopy_Copy(nullptr, ctx, obj, kCopyDx, 0, 1, &undo, kSigCopyIntoPinNet);
    if (flags != 0 || SigCopyCount(undo.newStrings) != kPatternSegments) state.SkipWithError("copy refused");
    DDM_SigLineCopy_Oback(nullptr, ctx, &undo);
    DDM_SigLineCopy_FreeUndo(ctx, &undo);
  }
  DDM_SigLineCopy_FreeChainObj(ctx, obj);
  DDM_SelectObjFree(ctx, lines);
  DDM_SelectObjFree(ctx, vias);
}
// Every copy taken back stays in the target net as deleted strings, which
// the next copy's overlap test reads: a fixed number of runs keeps the figure
// that of a board with a few earlier copies, whatever the time given.
BENCHMARK(BM_SignalCopyOf100SegmentsAndBack)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
