// Command steps timed through the command thread as the program runs them: a
// test fixture of the command's area (its design, the scripted UI stand-in on
// the editor's command table) set up once for a benchmark, a larger store for
// the records the benchmark adds, and each answer given and the thread's next
// wait awaited on a condition, without polling.
#pragma once
#include <benchmark/benchmark.h>
#include <gtest/gtest.h>

#include <cstdint>

#include "core/concurrent/member_client_internal.h"
#include "editor/shell/din_request.h"
#include "platform/dc_recording.h"

namespace bench {

template <class Fixture>
struct Steps : Fixture {
  static constexpr int kRootPrompt = 1;

  explicit Steps(uint32_t storeMegabytes = 256) {
    this->storeBytes = storeMegabytes * 1048576u;
    this->SetUp();
  }
  ~Steps() override { this->TearDown(); }
  Steps(const Steps&) = delete;
  Steps& operator=(const Steps&) = delete;
  void TestBody() override {}

  // The set-up and every wait so far went as expected.
  static bool Ok() { return !::testing::Test::HasFailure(); }
  // The command thread waits on the request of 'type' with 'prompt'.
  bool Await(int type, int prompt) { return this->ui->WaitFor(type, prompt) != nullptr; }
  // Starts the command of menu item 'menu' and waits for its first request.
  bool Start(int menu, int prompt, int type = DIN_REQ_POINT) {
    this->ui->MenuRaw(menu);
    return Await(type, prompt);
  }
  // Gives the point and waits for the next request.
  bool At(int32_t x, int32_t y, int type, int prompt) {
    this->ui->Points({{x, y}});
    return Await(type, prompt);
  }
  bool Click(bool yes, int type, int prompt) {
    this->ui->Click(yes);
    return Await(type, prompt);
  }
  bool Back(int type, int prompt) {
    this->ui->Back();
    return Await(type, prompt);
  }
  // Keeps what the fixture records (the drawing on its view's 'drawn', if
  // any; the reports; the calls on the stand-in) from growing over the
  // iterations. Not while a string or number is asked: the stand-in's
  // answer reads the request's post among the calls.
  void Forget(plat::RecordingDc* drawn) {
    if (drawn) drawn->Clear();
    TZMC_TestTakeReports();
    this->ui->ClearCalls();
  }
  // Ends the command with 'answer' (back; the finish where back would take
  // an edit back) and waits for the engine's root.
  bool End(int answer = DIN_ANS_BACK) {
    this->ui->Answer(answer, 0, nullptr);
    return Await(DIN_REQ_NONE, kRootPrompt);
  }
};

// How a step benchmark runs: a fixed count of steps, so that two builds
// compared do the same work on boards that grow alike; the wall time and the
// CPU time of the process (the command thread's and this one's), in
// microseconds.
inline void StepRun(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime()->UseRealTime()->Iterations(1000);
}

// Ends the benchmark's loop with an error when a step did not wait where it
// should: a command that went another way would time something else.
#define BENCH_STEP(state, ok)                                 \
  if (!(ok)) {                                                \
    (state).SkipWithError("the command went astray: " #ok); \
    break;                                                    \
  }

}  // namespace bench
