// The multi-part move on the routing benchmarks' board (100,000 string
// segments, 20,000 pins, 5,000 vias): the catch, the held marking and the
// destination check of a box holding 100 parts of 4 pins (a string at each
// pin) and 300 vias, together under 200 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "bench/move_multi_board.h"
#include "bench/route_big_board.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/editops/move_multi_catch.h"
#include "core/editops/move_multi_check.h"
#include "core/editops/move_multi_marks.h"
#include "core/select/select_obj.h"
#include "core/tables/aperture_table.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"

namespace {

constexpr int32_t kBoxX = 10000000, kBoxY = 10000000;  // the box's lower left corner
// A part's body is 200000 wide (from 50000 before its first pin to 150000 after it), so this step
// leaves a gap of 100000 between neighbours.
constexpr int32_t kPartStep = 300000;                    // 10 x 10 parts
constexpr int32_t kFirstKey = 50000;

DDMContext* MoveBoard() {
  // Built once and kept: the library may call the benchmark function several times while it
  // settles the iteration count, and each further build would lay the parts and vias on top of the
  // first ones.
  static DDMContext* ctx = [] {
    DDMContext* c = route_bench::Board().ctx;
    move_bench::AddPartRows(c, kFirstKey, 100, 10, kBoxX, kBoxY, kPartStep);
    for (int i = 0; i < 300; ++i) {
      SigVia v{};
      // Ten rows of 30 vias, each 20000 below the bodies of a part row. The last one, i = 299,
      // lies at offset (2860000, 2730000), still inside the box.
      DDM_MakeFmtSigVia(c, 1, -1, 0, kBoxX + 250000 + 90000 * (i % 30), kBoxY + 30000 + 300000 * (i / 30), &v);
      DDM_RegistorSigVia(c, &v, 1 + i % route_bench::kNets, "", "", nullptr);
    }
    return c;
  }();
  return ctx;
}

// Counts the first group only; a null list counts as 0.
int32_t Count(const SelectObj* s) { return s ? s->grp[0]->count : 0; }

void BM_CatchMarkAndCheckABoxOf100PartsAnd300Vias(benchmark::State& state) {
  DDMContext* ctx = MoveBoard();
  // The last part starts at offset 100000 + 9 * 300000 = 2800000 and its body ends at 2950000, so
  // the box holds every added part whole.
  constexpr int32_t kSide = 3000000;
  const FmtXY box[4] = {{kBoxX, kBoxY}, {kBoxX + kSide, kBoxY}, {kBoxX + kSide, kBoxY + kSide}, {kBoxX, kBoxY + kSide}};
  int32_t parts = 0, vias = 0, points = 0, result = 0;
  for (auto _ : state) {
    MoveSymMultiObj obj{};
    DDM_MoveSymMulti_InitObj(&obj);
    int32_t error = 0, lock = 0, fill = 0;
    if (DDM_MoveSymMulti_Catch(ctx, 4, box, 1, 1, &obj, &error, 0, 1, &lock, &fill) != 0) state.SkipWithError("catch");
    DDM_MoveSymMulti_SetBit(ctx, EditSink_Members(), &obj, 1, 0, 0);
    // The result is only reported as a counter; no value of it fails the run.
    result = DDM_MoveSymMulti_Check(nullptr, ctx, &obj, 0.0, 0, 0, 5000000, 0);
    state.PauseTiming();
    // Read before DeleteObj lets the lists go; the counters show the last iteration.
    parts = Count(obj.symList), vias = Count(obj.sigViaList), points = Count(obj.sigLineList);
    // The marks come off while obj still lists what was caught, so the next iteration starts from
    // an unmarked board.
    DDM_MoveSymMulti_SetBit(ctx, EditSink_Members(), &obj, 0, 0, 0);
    DDM_MoveSymMulti_DeleteObj(ctx, &obj);
    state.ResumeTiming();
  }
  state.counters["parts"] = parts;
  state.counters["vias"] = vias;
  state.counters["points"] = points;
  state.counters["check"] = result;
}
BENCHMARK(BM_CatchMarkAndCheckABoxOf100PartsAnd300Vias)->Unit(benchmark::kMillisecond);

}  // namespace
