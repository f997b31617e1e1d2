// The part move by rectangle on the routing benchmarks' board (100,000
// string segments, 20,000 pins, 5,000 vias), with a caught set of 20 parts of
// 4 pins, a string at each pin:
// - one step between the user's points (the set marked in use, moved, marked
//   held again) under 1 ms;
// - the move commit of that set: the move, the minimum-length repair of its
//   lines and the release of the marks, under 20 ms.
// The catch and the check are the multi-part move benchmark's.
#include <benchmark/benchmark.h>

#include "bench/move_multi_board.h"
#include "bench/route_big_board.h"
#include "core/editops/move_multi_catch.h"
#include "core/editops/move_multi_marks.h"
#include "core/editops/move_multi_minsize.h"
#include "core/editops/move_multi_move.h"
#include "core/select/select_obj.h"

namespace {

constexpr int32_t kBoxX = 40000000, kBoxY = 40000000;
constexpr int32_t kPartStep = 300000;  // 5 x 4 parts
constexpr int32_t kFirstKey = 60000;
constexpr int32_t kSide = 1600000;

DDMContext* Board() {
  static DDMContext* ctx = [] {
    DDMContext* c = route_bench::Board().ctx;
    move_bench::AddPartRows(c, kFirstKey, 20, 5, kBoxX, kBoxY, kPartStep);
    return c;
  }();
  return ctx;
}

struct CaughtSet {
  DDMContext* ctx = Board();
  MoveSymMultiObj obj{};
  bool ok = false;
  CaughtSet() {
    DDM_MoveSymMulti_InitObj(&obj);
    const FmtXY box[4] = {{kBoxX, kBoxY}, {kBoxX + kSide, kBoxY}, {kBoxX + kSide, kBoxY + kSide}, {kBoxX, kBoxY + kSide}};
    int32_t error = 0, lock = 0, fill = 0;
    ok = DDM_MoveSymMulti_Catch(ctx, 4, box, 1, 1, &obj, &error, 0, 1, &lock, &fill) == 0;
    if (ok) DDM_MoveSymMulti_SetBit(ctx, EditSink_Members(), &obj, 1, 0, 0);
  }
  ~CaughtSet() {
    DDM_MoveSymMulti_SetBit(ctx, EditSink_Members(), &obj, 0, 0, 0);
    DDM_MoveSymMulti_DeleteObj(ctx, &obj);
  }
  int32_t Parts() const { return obj.symList ? obj.symList->grp[0]->count : 0; }
};

void BM_BoxMoveStepOf20Parts(benchmark::State& state) {
  CaughtSet set;
  if (!set.ok) return state.SkipWithError("catch");
  int32_t dx = 100000;
  for (auto _ : state) {
    DDM_MoveSymMulti_SetBit(set.ctx, EditSink_Members(), &set.obj, 0, 1, 0);
    DDM_MoveSymMulti_Move(set.ctx, &set.obj, 0, 0, dx, 0, 0);
    DDM_MoveSymMulti_SetBit(set.ctx, EditSink_Members(), &set.obj, 1, 0, 0);
    dx = -dx;  // to and fro, so the set stays where the catch found it
  }
  state.counters["parts"] = set.Parts();
}
BENCHMARK(BM_BoxMoveStepOf20Parts)->Unit(benchmark::kMicrosecond);

void BM_BoxMoveCommitOf20PartsWithLines(benchmark::State& state) {
  int32_t parts = 0, lines = 0;
  for (auto _ : state) {
    state.PauseTiming();
    {
      CaughtSet set;
      if (!set.ok) return state.SkipWithError("catch");
      parts = set.Parts();
      state.ResumeTiming();
      DDM_MoveSymMulti_SetBit(set.ctx, EditSink_Members(), &set.obj, 0, 1, 0);
      DDM_MoveSymMulti_Move(set.ctx, &set.obj, 0, 0, 0, 50000, 0);
      DDM_MoveSymMulti_SetBit(set.ctx, EditSink_Members(), &set.obj, 1, 0, 0);
      SplitLineRec* table = nullptr;
      int32_t shown = 0;
      lines = DDM_MoveSymMulti_MinSizeLine(nullptr, set.ctx, set.obj.sigLineList, set.obj.qnLineList,
                                           set.obj.ratsList, &table, &shown);
      DDM_MoveSymMulti_SetBit(set.ctx, EditSink_Members(), &set.obj, 0, 0, 0);
      state.PauseTiming();
      DDM_MoveSymMulti_FreeSplitTable(table, lines);
      // Back where it was for the next round.
      DDM_MoveSymMulti_Move(set.ctx, &set.obj, 0, 50000, 0, 0, 1);
    }
    state.ResumeTiming();
  }
  state.counters["parts"] = parts;
  state.counters["strings"] = lines;
}
BENCHMARK(BM_BoxMoveCommitOf20PartsWithLines)->Unit(benchmark::kMillisecond);

}  // namespace
