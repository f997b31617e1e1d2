// Relay time of the design manager on loopback: a member sends an update
// (0x1000) of 200 payload bytes and the two other joined members read it
// whole. "median_ms" is the median over the iterations of one run, from the
// send to the second member's last byte; the target is below 0.3 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/concurrent/tzm_manager.h"
#include "platform/paths.h"
#include "tests/core/concurrent/tzm_peer.h"

namespace {

using tzmtest::Packet;
using tzmtest::Peer;

constexpr uint32_t kKey = 0x7A6D;

void BM_RelayUpdateToTwoMembers(benchmark::State& state) {
  const std::string home = "/tmp/tzm_relay_bench." + std::to_string(::getpid()) + "/";
  std::string cmd = "mkdir -p '" + home + "'";
  if (std::system(cmd.c_str()) != 0) return state.SkipWithError("no folder");
  ::setenv("TOLVA_HOME", home.c_str(), 1);
  std::ofstream(plat::ProgramFolder() + "dozar.are", std::ios::binary) << "%tzm.port:0\r\n";
  TzmServerRec* manager = TZM_Open(nullptr, 1, kKey);
  const uint16_t port = TZM_GetBoundPort(manager);
  auto a = std::make_unique<Peer>(port), b = std::make_unique<Peer>(port), c = std::make_unique<Peer>(port);
  if (a->Join("alpha", 1, kKey) != 1 || b->Join("beta", 2, kKey) != 2 || c->Join("gamma", 2, kKey) != 3)
    return state.SkipWithError("members did not join");
  tzmtest::Bytes body(kTzmUpdateHeadBytes + 200, 0x5A);
  TzmPut16(body.data(), a->permit());
  const tzmtest::Bytes packet = tzmtest::MakePacket(kTzmUpdateData, body);
  std::vector<double> times;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    a->SendRaw(packet);
    Packet got_b, got_c;
    if (!b->Receive(&got_b) || !c->Receive(&got_c)) return state.SkipWithError("relay lost");
    times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  state.counters["median_ms"] = times.empty() ? 0 : times[times.size() / 2];
  a.reset();
  b.reset();
  c.reset();
  TZM_Close(manager);
  cmd = "rm -rf '" + home + "'";
  [[maybe_unused]] int removed = std::system(cmd.c_str());
}
BENCHMARK(BM_RelayUpdateToTwoMembers)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
