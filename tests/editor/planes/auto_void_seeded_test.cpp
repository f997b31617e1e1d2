// The automatic void command over the ten-times seeded board's first fills,
// one run of the command as the command thread runs it (off the UI thread).
// A fill's cut once came back as two overlapping pieces with a hole of the
// fill inside both (an arc the short-edge removal left off its circle); that
// hole's record was then handed to both pieces, and the second read a record
// already handed on: the command crashed at the 42nd fill of this board.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "tests/editor/planes/auto_void_seeded_run.h"
#include "tests/support/test_env.h"

namespace {

TEST(AutoVoidSeededBoard, TheTenTimesBoardsFirstFillsAreVoidedOneAfterAnother) {
  tolva::test::MsgBoxScript::AllowAll(plat::IDOK);  // a fill the void cannot cut is told and stays
  auto_void_seeded::CmdBoard b(1024, &seeded_board::kTenTimes);
  ASSERT_GT(b.fills.size(), 50u);
  std::vector<size_t> kept;
  std::atomic<bool> done{false};
  std::thread run([&] {
    auto_void_seeded::VoidFills(b, 50, [&](size_t index) { kept.push_back(index); });
    done = true;
  });
  // The UI thread answers the command's calls onto it meanwhile.
  const bool ended = tolva::test::PumpEventsUntil([&] { return done.load(); }, 600000);
  run.join();
  ASSERT_TRUE(ended);
  EXPECT_LE(kept.size(), 1u) << "first fill left: " << kept.front();
}

}  // namespace
