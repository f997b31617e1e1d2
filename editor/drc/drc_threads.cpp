// The workers of DrcThreads_Ordered: short-lived threads per block that take
// chunks of the block from a shared counter, the calling thread among them.
#include "editor/drc/drc_threads.h"

#include "platform/free_cores.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>

namespace {

// The largest chunk a worker takes at once.
constexpr int32_t kChunk = 64;

std::atomic<int> g_threads{0};
// Set by tests and benchmarks before a run, read by the run's thread.
DrcThreadsSplit g_split;

}  // namespace

int DrcThreads_Set(int n) { return g_threads.exchange(std::max(n, 0)); }

int DrcThreads_Count() {
  const int n = g_threads.load(std::memory_order_relaxed);
  if (n > 0) return n;
  // The cores other work leaves: on a loaded machine more workers than
  // those only wait for each other.
  return plat::FreeCores();
}

DrcThreadsSplit DrcThreads_SetSplit(DrcThreadsSplit split) {
  const DrcThreadsSplit was = g_split;
  g_split = split;
  return was;
}

DrcThreadsSplit DrcThreads_Split() { return g_split; }

namespace drc_threads_detail {

namespace {

void Share(int32_t count, int threads, int32_t chunk, const std::function<void(int32_t, int32_t)>& work) {
  std::atomic<int32_t> next{0};
  // A worker's exception (out of memory) ends the other workers' takes and is
  // thrown again on the calling thread, as the one-thread loop would throw it.
  std::mutex failedLock;
  std::exception_ptr failed;
  auto loop = [&] {
    try {
      for (;;) {
        const int32_t b = next.fetch_add(chunk);
        if (b >= count) return;
        work(b, std::min(count, b + chunk));
      }
    } catch (...) {
      next.store(count);
      std::lock_guard<std::mutex> hold(failedLock);
      if (!failed) failed = std::current_exception();
    }
  };
  const int extra = std::min(threads, (count + chunk - 1) / chunk) - 1;
  std::vector<std::thread> workers;
  workers.reserve(static_cast<size_t>(std::max(extra, 0)));
  for (int t = 0; t < extra; ++t) workers.emplace_back(loop);
  loop();
  for (std::thread& t : workers) t.join();
  if (failed) std::rethrow_exception(failed);
}

}  // namespace

void RunChunks(int32_t count, int threads, const std::function<void(int32_t, int32_t)>& work) {
  // Chunks small enough that workers even out items whose candidate lists differ much.
  Share(count, threads, std::clamp<int32_t>(count / (4 * threads), 1, kChunk), work);
}

void RunEach(int32_t count, int threads, const std::function<void(int32_t)>& work) {
  Share(count, threads, 1, [&](int32_t b, int32_t e) {
    for (int32_t i = b; i < e; ++i) work(i);
  });
}

}  // namespace drc_threads_detail
