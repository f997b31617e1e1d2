// Registering strings and vias into their nets: N named nets, then one
// four-segment string and one via into each, for N of 1k, 10k and 100k; and
// N strings and N vias all into one net (each string gets a page of its own,
// so the net lists N + 1 pages), for N of 10k and 40k.
// "per_item" is the processor time of one registration (the "Time" column
// over 2N gives the wall time); it should not grow with N in either: going
// from 10k to 40k into one net, the total should grow about four times, not
// sixteen (40k once took 23.8 s). Each size runs once untimed before it is
// measured.
#include <benchmark/benchmark.h>

#include "bench/bench_board.h"
#include "core/db/store/work_file_internal.h"

namespace {

// Opens a store, makes the nets and registers one string and one via into
// each (or, with oneNet, all of them into net 1); the registrations alone
// are timed when a state is given.
void RegisterAll(int nets, benchmark::State* state, bool oneNet = false) {
  if (state) state->PauseTiming();
  WPSHandle store = WPS_OpenInMemory(1024u * 1048576);
  DDMContext* ctx = DDM_Open(store);
  bench::AddNets(ctx, 1, oneNet ? 1 : nets);
  std::vector<std::vector<char>> strings;
  for (int n = 1; n <= nets; ++n) strings.push_back(bench::String(n));
  if (state) state->ResumeTiming();
  for (int n = 1; n <= nets; ++n) {
    const int net = oneNet ? 1 : n;
    if (DDM_RegistorSigLine(ctx, strings[n - 1].data(), net, "", "") == 0 && state) state->SkipWithError("string");
    SigVia v = bench::Via(n);
    if (!DDM_RegistorSigVia(ctx, &v, net, "", "", nullptr) && state) state->SkipWithError("via");
  }
  if (state) state->PauseTiming();
  DDM_Close(ctx);
  WPS_Close(store);
  if (state) state->ResumeTiming();
}

void BM_RegisterStringsAndVias(benchmark::State& state) {
  const int nets = static_cast<int>(state.range(0));
  // One untimed pass first: memory the process has never touched costs a
  // virtual machine many times what it costs again (the first 100k pass
  // took ten times the next), which would measure the host, not the growth.
  RegisterAll(nets, nullptr);
  for (auto _ : state) RegisterAll(nets, &state);
  state.counters["per_item"] = benchmark::Counter(2.0 * nets, benchmark::Counter::kIsIterationInvariantRate |
                                                                  benchmark::Counter::kInvert);
}
// Smaller boards run more often, so each size is measured over ~100k items.
BENCHMARK(BM_RegisterStringsAndVias)->Arg(1000)->Iterations(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterStringsAndVias)->Arg(10000)->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterStringsAndVias)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RegisterIntoOneNet(benchmark::State& state) {
  const int items = static_cast<int>(state.range(0));
  RegisterAll(items, nullptr, true);
  for (auto _ : state) RegisterAll(items, &state, true);
  state.counters["per_item"] = benchmark::Counter(2.0 * items, benchmark::Counter::kIsIterationInvariantRate |
                                                                   benchmark::Counter::kInvert);
}
BENCHMARK(BM_RegisterIntoOneNet)->Arg(10000)->Iterations(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterIntoOneNet)->Arg(40000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
