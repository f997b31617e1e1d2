// The signal-line settings CSV reader on large files: 50,000 rows written and
// read back (target: under 0.5 s), and a 100 MB file of names the design does
// not hold, read from disk with its log streamed (target: peak resident size
// under 200 MB). Run the second alone to read its peak:
//   ./build/bench/sig_lin_csv_bench --benchmark_filter=UnknownNames
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/nets/sig_lin_csv.h"

namespace {

constexpr int kRows = 50000;

double PeakBytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) * 1024;
}

// A working table of n nets named N0 .. N(n-1), every value 0.
struct Table {
  std::vector<char> block;
  explicit Table(int n) : block(kSigLinTableHead + sizeof(SigLinDlgRow) * size_t(n)) {
    t()->count = n;
    for (int i = 0; i < n; ++i) std::snprintf(t()->rows[i].netName, kSigLinNameBytes, "N%d", i);
  }
  SigLinDlgTable* t() { return reinterpret_cast<SigLinDlgTable*>(block.data()); }
};

SlnCsvLimits Limits() {
  SlnCsvLimits l;
  l.lineRows = 100;
  l.rules = 100;
  l.isRatsLevel = [](int16_t k) { return k < 20; };
  return l;
}

void BM_ReadBack50000Rows(benchmark::State& st) {
  Table out(kRows);
  for (int i = 0; i < kRows; ++i) {
    SigLinDlgRow& r = out.t()->rows[i];
    r.ratsLevel = int16_t(1 + i % 19);
    r.ratsLineNo = 1 + i % 100;
    r.routeLineNo = 1 + i % 100;
    r.ruleNo = 1 + i % 100;
    r.colour = uint16_t(4 + i % 96);
  }
  const std::string bytes = SLN_CsvBytes(out.t(), "BENCH", std::tm{});
  for (auto _ : st) {
    Table in(kRows);
    std::string log;
    const SlnCsvRead r = SLN_CsvRead(in.t(), bytes, Limits(), &log);
    if (r.logged || r.aborted || in.t()->rows[kRows - 1].colour != out.t()->rows[kRows - 1].colour)
      st.SkipWithError("the rows did not come back");
  }
  st.counters["rows"] = kRows;
}
BENCHMARK(BM_ReadBack50000Rows)->Unit(benchmark::kMillisecond);

// 100 MB of short unknown names: every line logs, and the log is several
// times the file.
void BM_UnknownNames100MB(benchmark::State& st) {
  const std::string path = "/tmp/sig_lin_csv_bench_" + std::to_string(::getpid()) + ".csv";
  {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) {
      st.SkipWithError("cannot write the input file");
      return;
    }
    char line[32];
    for (long size = 0, i = 0; size < 100L * 1048576; ++i) {
      const int n = std::snprintf(line, sizeof line, "U%ld,1,$\r\n", i);
      std::fwrite(line, 1, size_t(n), f);
      size += n;
    }
    std::fclose(f);
  }
  Table table(kRows);
  double logBytes = 0;
  for (auto _ : st) {
    std::FILE* csv = std::fopen(path.c_str(), "rb");
    logBytes = 0;
    const SlnCsvRead r = SLN_CsvRead(
        table.t(), [csv](char* into, size_t room) { return std::fread(into, 1, room, csv); }, Limits(),
        [&logBytes](std::string_view line) { logBytes += double(line.size()); });
    std::fclose(csv);
    if (!r.logged || r.aborted) st.SkipWithError("the unknown names were not logged");
  }
  std::remove(path.c_str());
  st.counters["log_MB"] = logBytes / 1048576;
  st.counters["peak_rss_MB"] = PeakBytes() / 1048576;
}
BENCHMARK(BM_UnknownNames100MB)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
