// Design files against a plain copy of the same file. Two boards of 10,000
// nets with a realistic page mix (net groups, string and via pages, figure
// pages of 8 kB), of about 6 MB, 60 MB and 600 MB, are saved and loaded; in the same
// run the file is copied with cp, and with cp followed by an fsync of the
// copy. Each figure is the median of five runs: load is set against cp (a
// warm file), save against cp + fsync (a save promises the file is on disk).
// A load is timed twice: into a fresh store ("fresh"), and again into that
// store, as the editor loads into its open work file ("load"); the first
// also pays for memory the process has never touched, which on some virtual
// machines costs more than the load itself. Beside them: a 1,000-line design
// saved from a work file on disk and from a store in memory, and its pack.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <iterator>
#include <string>

#include "bench/bench_board.h"
#include "core/db/files/db_init.h"
#include "core/db/files/design_file.h"
#include "core/db/files/design_reader_internal.h"
#include "core/db/files/pack.h"
#include "core/db/store/work_file_internal.h"

namespace {

constexpr int kRuns = 5;
const bench::Board kBoards[] = {
    {10000, 5000, 500, 3, 13400},        // about 6 MB
    {10000, 25000, 10000, 3, 390000},    // about 60 MB
    {10000, 590000, 10000, 70, 9000000},  // about 600 MB (run it by its filter: /2)
};
// The store each board is built and loaded in.
constexpr uint32_t kStoreBytes = 512u * 1048576;
uint32_t StoreBytes(int board) { return board == 2 ? 3000u * 1048576 : kStoreBytes; }

DdmPathRecord PathOf(const std::string& name) {
  DdmPathRecord p;
  TPW_MakePathRecord(plat::WindowsPath(bench::Folder()).c_str(), name.c_str(), &p);
  return p;
}

std::string FileOf(int board) { return "board" + std::to_string(board) + ".tpw"; }

// The board saved once from a store in memory; its file's path.
const std::string& BoardFile(int board) {
  static std::string paths[std::size(kBoards)];
  if (paths[board].empty()) {
    WPSHandle store = WPS_OpenInMemory(StoreBytes(board));
    DDMContext* ctx = DDM_Open(store);
    DDM_Initialize(ctx, nullptr);
    bench::Build(ctx, kBoards[board]);
    DdmPathRecord p = PathOf(FileOf(board));
    DDM_SaveTPW(nullptr, ctx, &p, 0, "bench", nullptr);
    DDM_Close(ctx);
    WPS_Close(store);
    paths[board] = bench::Folder() + FileOf(board);
  }
  return paths[board];
}

// cp of the file to a new one, with an fsync of the copy when asked.
double TimeCopy(const std::string& from, bool sync) {
  std::string to = bench::Folder() + "copy.bin";
  ::unlink(to.c_str());
  // A save leaves the freeing of the file it replaced to the background:
  // let that and every other write settle, so the copy is timed alone.
  ::usleep(300000);
  ::sync();
  double t0 = bench::Now();
  bench::Run({"cp", from, to});
  if (sync) {
    int fd = ::open(to.c_str(), O_RDONLY);
    ::fsync(fd);
    ::close(fd);
  }
  double t = bench::Now() - t0;
  ::unlink(to.c_str());
  return t;
}

void Report(benchmark::State& state, const char* what, double ours, const char* base, double theirs) {
  state.SetIterationTime(ours);
  state.counters[std::string(what) + "_ms"] = ours * 1e3;
  state.counters[std::string(base) + "_ms"] = theirs * 1e3;
  state.counters["ratio"] = ours / theirs;
}

double TimeLoad(benchmark::State& state, DDMContext* ctx, DdmPathRecord* p) {
  int32_t version = 0;
  double t0 = bench::Now();
  if (DDM_LoadTPW(nullptr, ctx, p, 0, &version, "bench", nullptr, 0, 0) != 1) state.SkipWithError("load");
  return bench::Now() - t0;
}

void BM_LoadVsCp(benchmark::State& state) {
  int board = static_cast<int>(state.range(0));
  const std::string& file = BoardFile(board);
  DdmPathRecord p = PathOf(FileOf(board));
  for (auto _ : state) {
    std::vector<double> fresh, load, cp;
    for (int r = 0; r < kRuns; ++r) {
      WPSHandle store = WPS_OpenInMemory(StoreBytes(board));
      DDMContext* ctx = DDM_Open(store);
      fresh.push_back(TimeLoad(state, ctx, &p));
      load.push_back(TimeLoad(state, ctx, &p));
      DDM_Close(ctx);
      WPS_Close(store);
      cp.push_back(TimeCopy(file, false));
    }
    Report(state, "load", bench::Median(load), "cp", bench::Median(cp));
    state.counters["fresh_ms"] = bench::Median(fresh) * 1e3;
    state.counters["fresh_ratio"] = bench::Median(fresh) / bench::Median(cp);
  }
  state.counters["file_MB"] = static_cast<double>(std::filesystem::file_size(file)) / 1048576;
}
BENCHMARK(BM_LoadVsCp)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_SaveVsCpFsync(benchmark::State& state) {
  int board = static_cast<int>(state.range(0));
  const std::string& file = BoardFile(board);
  WPSHandle store = WPS_OpenInMemory(StoreBytes(board));
  DDMContext* ctx = DDM_Open(store);
  DdmPathRecord p = PathOf(FileOf(board));
  int32_t version = 0;
  DDM_LoadTPW(nullptr, ctx, &p, 0, &version, "bench", nullptr, 0, 0);
  DdmPathRecord out = PathOf("saved.tpw");
  for (auto _ : state) {
    std::vector<double> save, cp;
    for (int r = 0; r < kRuns; ++r) {
      double t0 = bench::Now();
      if (DDM_SaveTPW(nullptr, ctx, &out, 0, "bench", nullptr) != 1) state.SkipWithError("save");
      save.push_back(bench::Now() - t0);
      cp.push_back(TimeCopy(file, true));
    }
    Report(state, "save", bench::Median(save), "cp_fsync", bench::Median(cp));
  }
  DDM_Close(ctx);
  WPS_Close(store);
}
BENCHMARK(BM_SaveVsCpFsync)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A design of 1,000 figure lines in a work file on disk (or in memory).
struct SmallDesign {
  bool onDisk;
  WPSHandle store;
  DDMContext* ctx;
  explicit SmallDesign(bool disk) : onDisk(disk) {
    bench::Folder();
    if (onDisk) ::unlink((bench::Folder() + "bench.wps").c_str());
    store = onDisk ? WPS_Open(nullptr, "bench.wps") : WPS_OpenInMemory(kWpsMemoryStoreBytes);
    ctx = DDM_Open(store);
    DDM_Initialize(ctx, nullptr);
    bench::AddLines(1000);
  }
  ~SmallDesign() {
    DDM_Close(ctx);
    WPS_Close(store);
    if (onDisk) ::unlink((bench::Folder() + "bench.wps").c_str());
  }
};

double TimeSave(DDMContext* ctx) {
  DdmPathRecord out = PathOf("small.tpw");
  double t0 = bench::Now();
  DDM_SaveTPW(nullptr, ctx, &out, 0, "bench", nullptr);
  return bench::Now() - t0;
}

// Saving the 1,000-line design from the work file against the same from
// memory, the two saves taking turns (each one's median of nine, since the
// fsync of so small a file varies with everything else on the disk).
void BM_SaveWorkFileVsMemory(benchmark::State& state) {
  SmallDesign disk(true);
  SmallDesign memory(false);
  for (auto _ : state) {
    std::vector<double> d, m;
    for (int r = 0; r < 9; ++r) {
      d.push_back(TimeSave(disk.ctx));
      m.push_back(TimeSave(memory.ctx));
    }
    Report(state, "work_file", bench::Median(d), "memory", bench::Median(m));
  }
}
BENCHMARK(BM_SaveWorkFileVsMemory)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Packing the 1,000-line design in its work file (backup, write, read back).
void BM_PackSmall(benchmark::State& state) {
  SmallDesign d(true);
  for (auto _ : state) {
    std::vector<double> t;
    for (int r = 0; r < kRuns; ++r) {
      double t0 = bench::Now();
      if (DDM_pack(nullptr, d.ctx, nullptr) != 1) state.SkipWithError("pack");
      t.push_back(bench::Now() - t0);
    }
    state.SetIterationTime(bench::Median(t));
    state.counters["pack_ms"] = bench::Median(t) * 1e3;
  }
  struct stat st{};
  ::stat((bench::Folder() + "backup.wps").c_str(), &st);
  state.counters["backup_disk_MB"] = static_cast<double>(st.st_blocks) * 512 / 1048576;
}
BENCHMARK(BM_PackSmall)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
