// Figure via hit tests, searches, box selections and the catch list.
#include "editor/figure/fig_via_search.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap.h"
#include "tests/editor/edit/sel_engine_fixture.h"

namespace {

struct FigViaSearchTest : tolva::test::SelEngineFixture {
  void SetUp() override {
    SelEngineFixture::SetUp();
    PdvSearchResetMarks();
  }
  int32_t No(const QNFigRec* v) { return v ? v->elementNo : -1; }
};

TEST_F(FigViaSearchTest, ABoxSelectionMarksEveryViaInTheBox) {
  const int32_t a = ViaAt(5, 1000, 1000), b = ViaAt(5, 5000, 1000), c = ViaAt(5, 50000, 1000);
  EXPECT_EQ(PdvSelectBox2(ctx, 1, 0, 0, 0, 6000, 2000, 4), 2);
  EXPECT_TRUE(ViaRec(a).status & 4);
  EXPECT_TRUE(ViaRec(b).status & 4);
  EXPECT_FALSE(ViaRec(c).status & 4);
}

}  // namespace
