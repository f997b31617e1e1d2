#include "platform/free_cores.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

constexpr const char* kHead =
    "cpu  10132153 290696 3084719 46828483 16683 0 25195 0 0 0\n"
    "cpu0 1393280 32966 572056 13343292 6130 0 17875 0 0 0\n"
    "intr 1462898 0 0 0\n"
    "ctxt 3364658\n"
    "btime 1766000000\n"
    "processes 144190\n";

TEST(FreeCores, TakesTheCoresOthersLeave) {
  const std::string head = kHead;
  struct Case {
    std::string text;
    int processors;
    int free;
  } cases[] = {
      {head + "procs_running 1\nprocs_blocked 0\n", 8, 8},   // only the caller runs
      {head + "procs_running 4\nprocs_blocked 2\n", 8, 5},   // three others run
      {head + "procs_running 9\nprocs_blocked 0\n", 8, 1},   // a spinner on every core
      {head + "procs_running 40\nprocs_blocked 0\n", 8, 1},  // more than the cores
      {head + "procs_running 0\n", 8, 8},                    // the caller not counted yet
      {head + "procs_running 3\n", 1, 1},
      {head + "procs_running 2\n", 0, 1},                    // no processor count known
      {"procs_running 3", 4, 2},                             // no line end
      {head + "procs_running    5\n", 8, 4},                 // padded
      // Unreadable: the processor count.
      {"", 8, 8},
      {head + "procs_blocked 1\n", 6, 6},
      {head + "procs_running x\n", 6, 6},
      {head + "procs_running -3\n", 6, 6},
      {head + "procs_runningx 3\n", 6, 6},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::FreeCoresOf(c.text, c.processors), c.free) << c.text;
}

TEST(FreeCores, LiveWithinTheProcessors) {
  const int n = plat::FreeCores();
  EXPECT_GE(n, 1);
  EXPECT_LE(n, std::max(1, int(std::thread::hardware_concurrency())));
}

}  // namespace
