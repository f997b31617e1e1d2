// The assign renumbering after its dialog closed (log opened and headed,
// both sides collected, sorted and renamed, marks cleared, log closed) on a
// seeded board of 600 parts in four prefixes: 300 single-sided on side A,
// 250 on side B, 50 through-hole parts numbered on side A by its DIP switch.
// Target: under 20 ms. Every iteration starts from the shuffled names.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_board.h"
#include "core/db/files/db_init.h"
#include "core/db/store/work_file_internal.h"
#include "core/nets/part_move_internal.h"
#include "editor/nets/assign_ccl.h"
#include "editor/nets/assign_log.h"
#include "platform/paths.h"
#include "tests/editor/nets/assign_ccl_board.h"

namespace {

// Must stay a multiple of 4 for each prefix to get an equal share of the parts; 600 gives 150
// each.
constexpr int kParts = 600;

struct CclBoard {
  WPSHandle store;
  DDMContext* ctx;
  // Each part's page with its starting name, which Reset writes back; the pages are used only
  // while ctx is open.
  std::vector<std::pair<DataPH*, std::string>> names;
  CclBoard() {
    bench::Folder();
    store = WPS_OpenInMemory(256u << 20);
    ctx = DDM_Open(store);
    if (DDM_Initialize(ctx, nullptr) != 1 || !ccl_board::Tables(ctx)) std::exit(1);
    // The fixed seed repeats the same random sequence, so runs of one build time the same board.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int32_t> x(0, 2400), y(0, 1550);
    const char* prefixes[] = {"R", "C", "U", "IC"};
    std::vector<int> numbers(kParts);
    // Gives 1 to 150, four times each; with the 1000 added below, the names' numbers run from 1001
    // to 1150.
    for (int i = 0; i < kParts; ++i) numbers[size_t(i)] = i / 4 + 1;
    std::shuffle(numbers.begin(), numbers.end(), rng);
    for (int i = 0; i < kParts; ++i) {
      const std::string name = std::string(prefixes[i % 4]) + std::to_string(numbers[size_t(i)] + 1000);
      ccl_board::PinPlan def;
      // 0 to 299 go on top, 300 to 549 on the bottom and 550 to 599 through; the prefix follows i
      // % 4, so every row kind holds all four prefixes.
      def.viaRow = i < 300 ? ccl_board::kTopRow : i < 550 ? ccl_board::kBottomRow : ccl_board::kThroughRow;
      // Steps of 10000 are 0.1 mm (500000 is 5 mm), so the parts spread over 240 by 155 mm.
      DataPH* part = ccl_board::Part(ctx, 10 + i, name.c_str(), x(rng) * 10000, y(rng) * 10000, def, 4);
      if (!part) std::exit(1);
      names.emplace_back(part, name);
    }
  }
  ~CclBoard() {
    // ctx was opened on the store, so it closes first.
    DDM_Close(ctx);
    WPS_Close(store);
  }
  // The name is held in the symbol record and, where there is one, in its placement; both go back
  // together. Clearing first ends the copied name, since memcpy brings no terminator, and removes
  // the tail of a longer one.
  void Reset() {
    for (auto& [page, name] : names) {
      SymbolRec* s = static_cast<SymbolRec*>(DAM_GetPageData(page));
      std::memset(s->assignName, 0, sizeof s->assignName);
      std::memcpy(s->assignName, name.data(), name.size());
      if (SymPlace* place = PartPageOfSymbol(ctx, page)) {
        std::memset(place->assignName, 0, sizeof place->assignName);
        std::memcpy(place->assignName, name.data(), name.size());
      }
    }
  }
};

void BM_AssignCclRenumber600(benchmark::State& state) {
  CclBoard board;
  const std::string native = bench::Folder() + "ccl.ACL";
  std::ofstream(native, std::ios::binary).flush();
  const std::string log = plat::WindowsPath(native);
  CclSettings s;
  s.levelA = 1, s.dipA = 1, s.directionA = 1;
  s.levelB = 2, s.dipB = 0, s.directionB = 5;
  s.cellWA = s.cellHA = s.cellWB = s.cellHB = 500000;  // 5 mm
  const std::vector<CclPrefixEntry> prefixes = CclPrefixCollect(nullptr);
  int32_t changed = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Without this, later iterations would start from names already renumbered.
    board.Reset();
    state.ResumeTiming();
    TextLog* file = CclLog_Open(nullptr, log, 0);
    CclLog_WriteHead(file, board.ctx);
    // Overwritten each time, so the counter shows the last iteration's count.
    changed = CclRenumberRun(board.ctx, s, prefixes, file).changed;
    AclLog_Close(file);
  }
  state.counters["changed"] = changed;
}
BENCHMARK(BM_AssignCclRenumber600)->Unit(benchmark::kMillisecond);

}  // namespace
