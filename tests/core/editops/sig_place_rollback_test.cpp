/*
 * Checks how the last placed step is taken off the end of the route buffer again. The tests put
 * items in, call the rollback, and compare the remaining count, the length given back and the
 * paints sent. Each removed item is painted once more with the erased status, newest first. The
 * rollback returns the buffer pointer to go on with, so b is replaced after each call.
 */
#include "core/editops/sig_place_rollback.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/base/geometry/distance.h"
#include "core/db/figures/line_list.h"
#include "core/tables/work_list.h"
#include "core/nets/sig_status.h"
#include "tests/core/editops/route_buffer_fixture.h"

namespace {

struct Rollback : route_board::BufferBoard {
  // Starts at -1 so that a rollback which leaves the length unwritten cannot pass for one that
  // reports 0.
  int32_t length = -1;
  void SetUp() override {
    BufferBoard::SetUp();
    tables2_test::Put<int32_t>(defVias, 4, 0);  // no defined vias: no via numbers change
  }
  void Line(int32_t step, FmtXY a, FmtXY z) {
    SigPlaceTmpItem it;
    DDM_SigPlace_MakeTmpLine(&it, ctx, step, a.x, a.y, z.x, z.y, 1, -1, 1, 1);
    Put(it);
  }
  void ViaAt(FmtXY c) { Put(route_board::ViaItem(1, 1, c)); }
  size_t mark = 0;
  // Put paints too, so the paints of the set-up have to be cut off before a rollback is judged.
  void Mark() { mark = port.Paints().size(); }
  // The paints since the mark: each one's code and whether it came erased.
  std::vector<std::pair<uint32_t, bool>> PaintsSinceMark() {
    std::vector<std::pair<uint32_t, bool>> out;
    for (size_t k = mark; k < port.Paints().size(); ++k) {
      DDMLRec r{};
      std::memcpy(&r, port.Paints()[k].bytes.data() + sizeof(DDMLHead), sizeof r);
      out.push_back({port.Paints()[k].wParam, (r.fig.status & kPlaceItemErased) != 0});
    }
    return out;
  }
  void Back() {
    b = DDM_SigPlace_TmpRollback(ctx, view, b, &length);
    ASSERT_NE(b, nullptr);
  }
};

using Paints = std::vector<std::pair<uint32_t, bool>>;

// Step 1 marks a line as the continuation of the item before it, so removal runs back to the step
// 0 line. The length is the diagonal, about 4243, plus 5000.
TEST_F(Rollback, ABentStepGoesWholeWithTheSumOfItsLengths) {
  Line(0, {-1000, 0}, {0, 0});
  Line(0, {0, 0}, {3000, 3000});
  Line(1, {3000, 3000}, {8000, 3000});
  Mark();
  Back();
  EXPECT_EQ(b->count, 1);
  EXPECT_EQ(length, Distance_Pnt_to_Pnt(0, 0, 3000, 3000) + 5000);
  EXPECT_EQ(PaintsSinceMark(), (Paints{{kPageCodeSigString, true}, {kPageCodeSigString, true}}));
}

// Here the continuation reaches back to the via and stops there, so the first line stays and the
// length is that of one line.
TEST_F(Rollback, AContinuedStepAlsoTakesTheViaBeforeIt) {
  Line(0, {-1000, 0}, {0, 0});
  ViaAt({0, 0});
  Line(1, {0, 0}, {0, 2000});
  Mark();
  Back();
  EXPECT_EQ(b->count, 1);
  EXPECT_EQ(length, 2000);
  EXPECT_EQ(PaintsSinceMark(), (Paints{{kPageCodeSigString, true}, {kPageCodeSigVia, true}}));
}

// The line has step 0 and would go alone, but a via with nothing before it is not left behind. The
// emptied buffer still occupies its work slot.
TEST_F(Rollback, AViaLeftAloneBeforeTheRemovedLineGoesToo) {
  ViaAt({0, 0});
  Line(0, {0, 0}, {0, 2000});
  Mark();
  Back();
  EXPECT_EQ(b->count, 0);
  EXPECT_EQ(length, 2000);
  EXPECT_EQ(PaintsSinceMark(), (Paints{{kPageCodeSigString, true}, {kPageCodeSigVia, true}}));
  EXPECT_EQ(WRK_GetData(ctx, b->workSlot), b);
}

TEST_F(Rollback, AViaOrRatsReportsNoLengthAndAnEmptyBufferStaysAsItIs) {
  Line(0, {-1000, 0}, {0, 0});
  ViaAt({0, 0});
  Mark();
  Back();
  EXPECT_EQ(length, 0);
  EXPECT_EQ(b->count, 1);
  SigPlaceTmpItem rats;
  DDM_SigPlace_MakeTmpRats(&rats, ctx, 0, 0, 500, 0, 1, -1, 1, 1);
  Put(rats);
  Back();
  EXPECT_EQ(length, 0);
  EXPECT_EQ(b->count, 1);
  EXPECT_EQ(PaintsSinceMark(), (Paints{{kPageCodeSigVia, true}, {kPageCodeRats, false}, {kPageCodeRats, true}}));

  Back();
  Mark();
  SigPlaceTmp* same = b;
  Back();
  EXPECT_EQ(b, same);
  EXPECT_EQ(b->count, 0);
  EXPECT_EQ(length, 0);
  EXPECT_TRUE(PaintsSinceMark().empty());
}

// The pair form ignores steps and takes exactly one item per call. Even the via is painted under
// the string code, and it gives length 0.
TEST_F(Rollback, ThePairRollbackTakesOneItemAndPaintsItAsALine) {
  Line(0, {0, 0}, {0, 2000});
  Line(1, {0, 2000}, {3000, 2000});
  ViaAt({3000, 2000});
  Mark();
  b = DDM_SigPairPlace_TmpRollback(ctx, view, b, &length);
  EXPECT_EQ(b->count, 2);
  EXPECT_EQ(length, 0);
  b = DDM_SigPairPlace_TmpRollback(ctx, view, b, &length);
  EXPECT_EQ(b->count, 1);  // one item, whatever its step
  EXPECT_EQ(length, 3000);
  EXPECT_EQ(PaintsSinceMark(), (Paints{{kPageCodeSigString, true}, {kPageCodeSigString, true}}));
}

}  // namespace
