// The chain length's measurement (the net's segments and vias converted, the
// chain walked from the start line to the end line) over a chain of 5,049
// segments with a dead-end spur at every row, on the routing benchmarks'
// board of 100,000 other segments.
#include <benchmark/benchmark.h>

#include <vector>

#include "bench/route_big_board.h"
#include "editor/nets/chain_length_cmd.h"

namespace {

constexpr int kRows = 50, kSteps = 100;
constexpr int32_t kStep = 100000, kTop = 1000 * kStep;
constexpr int32_t kNet = route_bench::kNets + 1;

void AddString(DDMContext* ctx, const std::vector<FmtXY>& pts) {
  std::vector<char> rec(SigStringBytes(int32_t(pts.size())));
  auto* s = reinterpret_cast<SigStringData*>(rec.data());
  s->length = static_cast<uint16_t>(rec.size());
  s->kind = kSigKindString;
  s->level = 1;
  s->physNet = -1;
  s->capacity = s->used = int32_t(pts.size());
  for (size_t k = 0; k < pts.size(); ++k) {
    SigPoint* p = SigStringPoint(rec.data(), int32_t(k));
    p->kind = k == 0 ? kSigPointFirst : kSigPointLine;
    p->x = pts[k].x;
    p->y = pts[k].y;
  }
  DDM_RegistorSigLine2(ctx, rec.data(), kNet, "", "", nullptr);
}

// Rows of 100 steps running back and forth, each row's end joined to the
// next row's start by one step up; a spur of three steps leaves every row
// from its middle, registered before the row so a walk meets it first.
struct ChainBoard {
  DDMContext* ctx;
  ChainBoard() : ctx(route_bench::Board().ctx) {
    bench::AddNets(ctx, kNet, kNet);
    for (int r = 0; r < kRows; ++r) {
      const int32_t y = kTop + r * kStep;
      const int32_t mid = kSteps / 2 * kStep;
      AddString(ctx, {{mid, y}, {mid, y - kStep / 2}, {mid + kStep / 3, y - kStep / 2}, {mid + kStep / 3, y - kStep}});
      std::vector<FmtXY> row;
      for (int k = 0; k <= kSteps; ++k) row.push_back({(r % 2 ? kSteps - k : k) * kStep, y});
      AddString(ctx, row);
      if (r + 1 < kRows) AddString(ctx, {row.back(), {row.back().x, y + kStep}});
    }
  }
};

void BM_ChainLength5000(benchmark::State& state) {
  static ChainBoard board;
  const ChainStart start{{0, kTop}, {kStep, kTop}, 1, kStep};
  const int32_t lastY = kTop + (kRows - 1) * kStep;
  const int32_t lastX = (kRows - 1) % 2 ? 0 : kSteps * kStep;
  const ChainEnd end{{lastX, lastY}, {lastX + ((kRows - 1) % 2 ? kStep : -kStep), lastY}};
  size_t segments = 0;
  int64_t length = 0;
  for (auto _ : state) {
    std::vector<ChainSegment> chain;
    if (ChainLength_Find(board.ctx, kNet, start, end, &chain, &length) != ChainFound::kChain)
      state.SkipWithError("no chain");
    segments = chain.size();
  }
  state.counters["segments"] = double(segments);
  state.counters["mm"] = double(length) / kStep;
}
BENCHMARK(BM_ChainLength5000)->Unit(benchmark::kMillisecond);

}  // namespace
