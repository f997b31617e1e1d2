// Worker threads of the design rule check's pair loops.
//
// A pair loop splits into what can run anywhere and what must run in order:
// for each first item, the candidate search and the clearance primitives
// read the layer's check shapes only (its 'produce' step), while the
// recorders merge nets, append findings, mark items and write report lines
// (its 'consume' step). DrcThreads_Ordered runs the produce steps of a block
// of first items on worker threads, then the consume steps of that block on
// the calling thread in ascending order, so everything a recorder does
// happens on one thread in the order of the plain walk. Workers and the
// consume steps never run at the same time: a consume step may change the
// shapes the next block's produce steps read.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

// The number of threads pair loops use: 1 runs every step on the calling
// thread; 0 (the default) the cores other work leaves free when a loop
// starts (plat::FreeCores). Returns the previous setting.
int DrcThreads_Set(int n);
// The threads a loop uses now (at least 1).
int DrcThreads_Count();

// How loops split: loops of fewer than 'minItems' first items run on the
// calling thread (starting workers costs more than they save), longer ones
// in blocks of 'block' first items. Tests make both small so that small
// designs take the threaded path too.
struct DrcThreadsSplit {
  int32_t minItems = 4096;
  int32_t block = 65536;
};
DrcThreadsSplit DrcThreads_SetSplit(DrcThreadsSplit split);
DrcThreadsSplit DrcThreads_Split();

namespace drc_threads_detail {
// Calls work(begin, end) over chunks of [0, count) on up to 'threads'
// threads (the calling one among them) and returns when all are done.
void RunChunks(int32_t count, int threads, const std::function<void(int32_t, int32_t)>& work);
// Calls work(i) for every i of [0, count), taking one item at a time, for
// items whose costs differ by orders of magnitude (a plane of thousands of
// edges beside one of four).
void RunEach(int32_t count, int threads, const std::function<void(int32_t)>& work);
}  // namespace drc_threads_detail

// produce(i, Out&) for every i of [0, count), consume(i, Out&) in ascending
// i. With one thread (or a short loop) each produce step is followed at once
// by its consume step.
template <class Out, class Produce, class Consume>
void DrcThreads_Ordered(int32_t count, Produce&& produce, Consume&& consume) {
  const DrcThreadsSplit split = DrcThreads_Split();
  // A short loop runs here without asking how many cores are free (a read
  // of the system's counts, about 30 us, more than many such loops take).
  const int threads = count < split.minItems ? 1 : DrcThreads_Count();
  if (threads <= 1) {
    Out out{};
    for (int32_t i = 0; i < count; ++i) {
      out = Out{};
      produce(i, out);
      consume(i, out);
    }
    return;
  }
  std::vector<Out> outs;
  const int32_t block = split.block > 0 ? split.block : 1;
  for (int32_t begin = 0; begin < count; begin += block) {
    const int32_t n = count - begin < block ? count - begin : block;
    outs.assign(static_cast<size_t>(n), Out{});
    drc_threads_detail::RunChunks(n, threads, [&](int32_t b, int32_t e) {
      for (int32_t k = b; k < e; ++k) produce(begin + k, outs[static_cast<size_t>(k)]);
    });
    for (int32_t k = 0; k < n; ++k) consume(begin + k, outs[static_cast<size_t>(k)]);
  }
}
