// Per-text cost of the CP932 conversion the display pays for every text it
// draws: a 40-byte mixed Japanese and ASCII text, each way.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/sjis.h"

namespace {

// 40 bytes in CP932 (50 in UTF-8).
const std::string kUtf8 = "信号 VCC-3V3 を配線層 2 に引く (幅 0.25)";

void BM_ToSjis40(benchmark::State& st) {
  for (auto _ : st) benchmark::DoNotOptimize(plat::ToSjis(kUtf8));
}
BENCHMARK(BM_ToSjis40);

void BM_FromSjis40(benchmark::State& st) {
  const std::string sjis = plat::ToSjis(kUtf8);
  if (sjis.size() != 40) st.SkipWithError("the sample text is not 40 bytes in CP932");
  for (auto _ : st) benchmark::DoNotOptimize(plat::FromSjis(sjis));
}
BENCHMARK(BM_FromSjis40);

}  // namespace
