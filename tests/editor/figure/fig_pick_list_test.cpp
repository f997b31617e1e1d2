// Pick lists of the corner commands: a box caught into a batch, and the
// partner search of the box runs with and without the
// end index (same counts, partners and end marks).
#include <gtest/gtest.h>

#include <set>

#include "core/editops/edit_batch.h"
#include "editor/figure/fig_pick_list.h"
#include "tests/editor/figure/fig_command_fixture.h"

namespace {

struct FigPickList : tolva::test::FigCommandFixture {
  std::vector<int32_t> Nos(const PdlCatchList* list) {
    std::vector<int32_t> out;
    for (int32_t i = 0; list && i < list->count; ++i) out.push_back(PdlListAt(list, i).rec->elementNo);
    return out;
  }
  int32_t IndexOf(const PdlCatchList* list, int32_t no) {
    for (int32_t i = 0; i < list->count; ++i)
      if (PdlListAt(list, i).rec->elementNo == no) return i;
    return -1;
  }
};

// Caught into a batch, each line is held as the marking holds it: one lock,
// highlighted, its work word cleared; the batch's commit lets each go once.
TEST_F(FigPickList, ABoxCaughtIntoABatchIsHeldOnceAndLetGoOnce) {
  const int32_t a = Line(1, {0, 0}, {1000000, 0});
  const int32_t b = Line(1, {0, 500000}, {1000000, 500000});
  Find(a)->work = 7;
  TZMC_TestTakeReports();
  EditBatch batch;
  PdlCatchList* box = PdlBoxToBatch(ctx, batch, {-100000, -100000}, {1100000, 600000}, kPdlKindLines, 0, 0);
  ASSERT_NE(box, nullptr);
  const std::vector<int32_t> caught = Nos(box);
  EXPECT_EQ(std::set<int32_t>(caught.begin(), caught.end()), (std::set<int32_t>{a, b}));
  EXPECT_EQ(batch.Count(), 2u);
  EXPECT_EQ(Find(a)->status & (kMarkHighlighted | kMarkSelected), kMarkHighlighted);
  EXPECT_EQ(Find(a)->work, 0);
  EXPECT_EQ(Ops(TZMC_TestTakeReports()), (std::vector<std::pair<int, uint32_t>>(2, {kTzmcLock, kPageCodeFigLinePage})));
  ASSERT_TRUE(batch.Commit(ctx));
  EXPECT_EQ(Find(a)->status & (kMarkHighlighted | kMarkSelected), 0u);
  EXPECT_EQ(Ops(TZMC_TestTakeReports()),
            (std::vector<std::pair<int, uint32_t>>(2, {kTzmcUnlock, kPageCodeFigLinePage})));
  PdlListFree(box);
  EditBatch none;
  EXPECT_EQ(PdlBoxToBatch(ctx, none, {5000000, 5000000}, {6000000, 6000000}, kPdlKindLines, 0, 0), nullptr);
  EXPECT_TRUE(none.Empty());
}

TEST_F(FigPickList, PartnersCountOnceAndAreFoundAsWellThroughTheEndIndex) {
  // A square whose bottom-left corner holds a T (a third line), a line on
  // another level at the top-right corner, and a via at the bottom-right.
  const int32_t bottom = Line(1, {0, 0}, {1000000, 0});
  const int32_t right = Line(1, {1000000, 0}, {1000000, 1000000});
  const int32_t top = Line(1, {1000000, 1000000}, {0, 1000000});
  const int32_t left = Line(1, {0, 1000000}, {0, 0});
  const int32_t tee = Line(1, {0, 0}, {-500000, 0});
  Line(2, {1000000, 1000000}, {1500000, 1000000});
  ViaAt({1000000, 0});
  struct Case {
    int32_t entry;
    int end;
    int32_t count;
    int32_t partner;  // 0: none
    int partnerEnd;
  };
  const Case cases[] = {
      {bottom, 0, 2, 0, 0},        // the T: branching
      {bottom, 1, 0, 0, 0},        // the via stops the corner
      {right, 1, 1, top, 0},       // the line on level 2 does not count
      {top, 1, 1, left, 0},
  };
  for (bool indexed : {false, true}) {
    EditBatch batch(nullptr);
    PdlCatchList* list = PdlBoxToBatch(ctx, batch, {-600000, -100000}, {1100000, 1100000}, kPdlKindLines, 0, 0);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count, 6);  // the level-2 line too
    const auto index = PdlListIndexEnds(list);
    for (const Case& c : cases) {
      int32_t partner = -1;
      int partnerEnd = -1;
      int16_t level = 0;
      const int32_t n = PdlListPartnerAt(ctx, list, IndexOf(list, c.entry), c.end, &partner, &partnerEnd, &level,
                                         indexed ? index.get() : nullptr);
      EXPECT_EQ(n, c.count) << c.entry << " " << c.end << " indexed " << indexed;
      EXPECT_EQ(level, 1);
      if (c.partner) {
        EXPECT_EQ(PdlListAt(list, partner).rec->elementNo, c.partner) << c.entry;
        EXPECT_EQ(partnerEnd, c.partnerEnd);
        EXPECT_TRUE(Find(c.partner)->work & (c.partnerEnd ? kPdlEndUsed : kPdlStartUsed)) << "partner's end used";
      }
    }
    // The partner's used end is not found again.
    EXPECT_EQ(PdlListPartnerAt(ctx, list, IndexOf(list, right), 1, nullptr, nullptr, nullptr,
                               indexed ? index.get() : nullptr),
              0);
    EXPECT_TRUE(Find(left)->work & kPdlEndUsed) << "both T lines' ends marked";
    EXPECT_TRUE(Find(tee)->work & kPdlStartUsed);
    batch.Commit(ctx);
    PdlListFree(list);
    for (int32_t no : {bottom, right, top, left, tee}) Find(no)->work = 0;
  }
}

}  // namespace
