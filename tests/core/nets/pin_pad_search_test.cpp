/*
 * Tests the search for a pin by a point on its pad: the answer is the pin's own position, not the
 * point asked for. Where pads overlap, the first match in part order and then pin order wins, and
 * deleted parts, deleted pins and, on request, held pins give way to the next match.
 */
#include "core/nets/pin_pad_search.h"

#include <gtest/gtest.h>

#include "tests/core/select/select_fixture.h"

namespace {

using select_test::PinPlan;

// Via row 1: a round pad of 600 on level 1 only.
struct PinPadSearch : select_test::SelectDesign {
  void SetUp() override {
    SelectDesign::SetUp();
    SetAperture(2, 600, 0, 0);
    ViaPad(1, 1, 2);
  }
  QNFigRec* Fig(SymPlace* p, int32_t i) {
    return reinterpret_cast<QNFigRec*>(PinRecAt(ctx, DDM_SymGetPageByCode(ctx, p, kPageCodePinFigure), i));
  }
  // The pin position found at (x, y) on the level, or {-1, -1}.
  FmtXY At(int16_t level, int skip, int32_t x, int32_t y) {
    FmtXY at{-1, -1};
    // A miss becomes (-1, -1), which is no pin's position in these tests, so hits and misses
    // compare alike.
    return DDM_PinPadSearch(ctx, level, skip, x, y, &at) ? at : FmtXY{-1, -1};
  }
};

TEST_F(PinPadSearch, APadOnTheLevelGivesItsPinsPositionInPartOrder) {
  SymPlace* a = AddPart({{1, 0, 0, 0, 0}, {1, 5000, 0, 0, 0}});
  AddPart({{1, 200, 0, 0, 0}});
  // The pad's radius is 300: x = 5299 lies 299 from the pin at 5000 and hits, while y = 301
  // misses. At x = 450 the first pin is 450 away but the one at 200 only 250.
  struct Case {
    int16_t level;
    int32_t x, y;
    FmtXY expect;
    const char* why;
  } cases[] = {
      {1, 250, 0, {0, 0}, "both pads hold it: the first part's pin"},
      {1, 5299, 0, {5000, 0}, "inside the round pad"},
      {1, 5000, 301, {-1, -1}, "outside it"},
      {1, 450, 0, {200, 0}, "only the second part's pad"},
      {2, 5000, 0, {-1, -1}, "no pad on level 2"},
      {0, 5000, 0, {-1, -1}, "no level"},
  };
  for (const Case& c : cases) {
    const FmtXY got = At(c.level, 0, c.x, c.y);
    EXPECT_EQ(got.x, c.expect.x) << c.why;
    EXPECT_EQ(got.y, c.expect.y) << c.why;
  }
  a->flags |= kSymPlaceDeleted;
  EXPECT_EQ(At(1, 0, 250, 0).x, 200) << "a deleted part is passed over";
}

TEST_F(PinPadSearch, DeletedPinsAlwaysAndHeldPinsOnlyWhenAskedArePassedOver) {
  // The pads are 100 apart with radius 300, so x = 50 lies on both and the flags alone decide
  // which pin answers.
  SymPlace* part = AddPart({{1, 0, 0, 0, 0}, {1, 100, 0, 0, 0}});
  Fig(part, 0)->status |= kFigHeld;
  EXPECT_EQ(At(1, 0, 50, 0).x, 0);
  EXPECT_EQ(At(1, 1, 50, 0).x, 100) << "the held pin is skipped";
  Fig(part, 1)->status |= kFigDeleted;
  EXPECT_EQ(At(1, 1, 50, 0).x, -1);
  EXPECT_EQ(At(1, 0, 50, 0).x, 0);
}

}  // namespace
