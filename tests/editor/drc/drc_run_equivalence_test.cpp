// The candidate index (and every other way of running the check) changes
// nothing a whole run finds: on the seeded tenth board with silk, resist,
// keep-out, height and plane levels, and on fifty seeded small designs that
// carry every element and level kind, each mode's run leaves the same layer
// conflict lists, error array, physical net table, report, net files and
// design records as the indexed run, with every check group on.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/base/font/font.h"
#include "tests/editor/drc/drc_run_equivalence.h"

namespace {

using drc_test::DrcRunMode;
using drc_test::DrcRunResult;

constexpr uint32_t kEveryGroup =
    kDrcRoutingParts | kDrcSilkResist | kDrcProhibited | kDrcSolidConduction | kDrcCommonLevel;
constexpr uint32_t kWithNetFiles = kDrcNetCompare | kDrcFloating | kDrcBroken;

struct RunEquivalence : ::testing::Test {
  void SetUp() override {
    // The seeded texts are of the letter I; the fixture's font has no glyphs.
    const FontPoint bar[] = {{20, 0}, {0, 0}, {0, 32}};
    ASSERT_EQ(FNT_Entry('I', 3, bar), 1);
  }

  // Runs the board in every mode and compares each with the indexed run.
  static DrcRunResult RunAllModes(const seeded_board::Params& def, uint32_t flags, uint32_t storeBytes) {
    auto build = [&def](void_passes_test::VoidDesign& d) {
      seeded_board::Build(d, def);
      seeded_board::CheckTables(d.ctx, def);
    };
    const DrcRunResult reference = drc_test::DrcRun_InMode(DrcRunMode::kIndexed, flags, storeBytes, build);
    for (DrcRunMode mode : drc_test::kDrcRunModes) {
      if (mode == DrcRunMode::kIndexed) continue;
      drc_test::DrcRun_ExpectSame(reference, drc_test::DrcRun_InMode(mode, flags, storeBytes, build),
                                  drc_test::DrcRunMode_Name(mode));
    }
    return reference;
  }
};

// A small design of its own seed: a few parts, nets, strings, vias and fills
// on a board of 4-12 mm, with every further level.
seeded_board::Params SmallDesign(uint32_t seed) {
  std::mt19937 rng(seed);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  seeded_board::Params s{};
  s.boardMm = pick(4, 12);
  s.parts = pick(1, 6);
  s.nets = pick(4, 14);
  s.powerNets = 2;
  s.segments = 4 * pick(1, 12);
  s.vias = pick(0, 15);
  s.fills = pick(1, 4);
  s.seed = seed;
  s.extras = seeded_board::kEveryLevel;
  return s;
}

TEST_F(RunEquivalence, EveryModeFindsTheSameOnTheTenthBoardWithEveryLevel) {
  for (const uint32_t flags : {kEveryGroup, kEveryGroup | kWithNetFiles}) {
    SCOPED_TRACE(flags);
    const DrcRunResult r = RunAllModes(seeded_board::kTenthEveryLevel, flags, 128u * 1048576u);
    EXPECT_EQ(r.result, 1);
    EXPECT_GT(r.errorTotal, 0) << "the board has findings to compare";
    EXPECT_GT(r.levelLists.size(), 1u);
    if (flags & kDrcNetCompare) {
      EXPECT_FALSE(r.netFile.empty());
    }
  }
}

TEST_F(RunEquivalence, EveryModeFindsTheSameOnFiftySeededSmallDesigns) {
  int withFindings = 0;
  for (uint32_t seed = 1; seed <= 50; ++seed) {
    SCOPED_TRACE(seed);
    const uint32_t flags = kEveryGroup | (seed % 2 ? kWithNetFiles : 0u);
    const DrcRunResult r = RunAllModes(SmallDesign(seed), flags, 32u * 1048576u);
    EXPECT_EQ(r.result, 1);
    if (r.errorTotal > 0) ++withFindings;
  }
  EXPECT_GT(withFindings, 25) << "the designs find conflicts to compare";
}

}  // namespace
