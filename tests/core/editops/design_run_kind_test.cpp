#include "core/editops/design_run_kind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/editops/fig_taper_fixture.h"

namespace {

struct DesignRunKindTest : fig_taper_test::FigTaperDesign {
  // Operation and data code of each report, as "op@code".
  static std::vector<std::string> Reports() {
    std::vector<std::string> out;
    for (const TzmcReport& r : TZMC_TestTakeReports())
      out.push_back(std::to_string(r.operation) + "@" + std::to_string(r.dataCode));
    return out;
  }
};

// A run whose store calls reported its records ends with one repaint of the
// whole view; the members' redraw request closes it only when it asks.
TEST_F(DesignRunKindTest, ARunEndsWithOneWholeRepaintAndTheRedrawRequestWhenAsked) {
  for (const bool redraw : {false, true}) {
    SCOPED_TRACE(redraw ? "redraw asked" : "no redraw");
    TZMC_TestTakeReports();
    const size_t before = port.Invalidations().size();
    DesignRun_End(ctx, view, redraw);
    EXPECT_EQ(Reports(), redraw ? std::vector<std::string>{"3@0"} : std::vector<std::string>{});
    ASSERT_EQ(port.Invalidations().size(), before + 1);
    EXPECT_FALSE(port.Invalidations().back().rect.has_value()) << "the whole view";
  }
}

TEST_F(DesignRunKindTest, WithoutAViewTheRunStillClosesWithTheRedrawRequest) {
  TZMC_TestTakeReports();
  const size_t before = port.Invalidations().size();
  DesignRun_End(ctx, nullptr, true);
  EXPECT_EQ(Reports(), std::vector<std::string>{"3@0"});
  EXPECT_EQ(port.Invalidations().size(), before);
}

// The kind that has not run is nothing to end; one that ran ends once, in
// a commit or a take back alike, and the batch is empty after it.
TEST_F(DesignRunKindTest, TheKindEndsOnlyWhenItRanAndOnlyOnce) {
  for (const bool takeBack : {false, true}) {
    SCOPED_TRACE(takeBack ? "take back" : "commit");
    EditBatch batch(view);
    DesignRunKind& run = batch.Kind<DesignRunKind>();
    EXPECT_TRUE(batch.Empty());
    EXPECT_FALSE(batch.Commit(ctx));
    run.Ran(false);
    run.Ran(true);  // a later part of the run asks for the redraw request
    EXPECT_FALSE(batch.Empty());
    TZMC_TestTakeReports();
    const size_t before = port.Invalidations().size();
    batch.RepaintWhole();
    ASSERT_TRUE(takeBack ? batch.TakeBack(ctx) : batch.Commit(ctx));
    EXPECT_EQ(Reports(), std::vector<std::string>{"3@0"});
    EXPECT_EQ(port.Invalidations().size(), before + 1);
    EXPECT_TRUE(batch.Empty());
    EXPECT_FALSE(batch.Commit(ctx)) << "ended once";
  }
}

}  // namespace
