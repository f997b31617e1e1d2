/*
 * Appends strings and tapers as lines to a temporary place buffer, also when memory runs out.
 * Growing may move the block, so a test stores each returned pointer in d, and the buffer's work
 * slot must name that same block.
 */
#include "core/editops/sig_disp_append.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap_internal.h"
#include "core/tables/work_list.h"
#include "tests/core/editops/taper_fixture.h"
#include "tests/support/test_env.h"

namespace {

using taper_test::F;
using taper_test::L;

struct DispAppend : taper_test::TaperDesign {
  SigPlaceTmp* d = nullptr;
  void SetUp() override {
    TaperDesign::SetUp();
    d = DDM_SigPlace_TmpStart(ctx);
  }
  void TearDown() override {
    // A test that stops early could leave allocations failing, so this comes before the clean-up.
    MemTestFailAfter(-1);
    if (d) DDM_SigPlace_TmpEnd(ctx, d);
    TaperDesign::TearDown();
  }
};

TEST_F(DispAppend, AStringAndATaperAreAppendedAndTheSlotFollowsTheBlock) {
  SigStringData* s = Str(1, 1, {{F, 0, 0}, {L, 100000, 0}, {L, 100000, 100000}});
  SigPlaceTmp* grown = DDM_SigLine_DispAppendString(ctx, d, Net(1), s);
  ASSERT_NE(grown, nullptr);
  d = grown;
  // Three points make two lines.
  EXPECT_EQ(d->count, 2);
  EXPECT_EQ(WRK_GetData(ctx, d->workSlot), d);
  EXPECT_EQ(DDM_SigLine_DispAppendString(ctx, d, Net(1), nullptr), d);

  SigTaper* t = AddTaper(1, s, 0, kTaperStsAtFirst);
  grown = DDM_SigLine_TDData2Line(ctx, t, d);
  ASSERT_NE(grown, nullptr);
  d = grown;
  EXPECT_GT(d->count, 2);
  // Without a buffer the taper gets one of its own.
  SigPlaceTmp* own = DDM_SigLine_TDData2Line(ctx, t, nullptr);
  ASSERT_NE(own, nullptr);
  // The shared buffer already held the string's two lines; the rest came from the taper.
  EXPECT_EQ(own->count, d->count - 2);
  DDM_SigPlace_TmpEnd(ctx, own);
}

TEST_F(DispAppend, ABufferThatCannotGrowStaysWholeInItsSlot) {
  SigStringData* s = Str(1, 1, {{F, 0, 0}, {L, 100000, 0}});
  d = DDM_SigLine_DispAppendString(ctx, d, Net(1), s);
  ASSERT_NE(d, nullptr);
  tolva::test::MsgBoxScript::AllowAll();
  MemTestFailAfter(1);  // the conversion's list, then no more
  // The null is not stored in d, since the old buffer is still valid and TearDown must end it.
  EXPECT_EQ(DDM_SigLine_DispAppendString(ctx, d, Net(1), s), nullptr);
  MemTestFailAfter(-1);
  tolva::test::MsgBoxScript::Clear();
  EXPECT_EQ(d->count, 1);
  EXPECT_EQ(WRK_GetData(ctx, d->workSlot), d);
}

}  // namespace
