/*
 * Tests the searches that find a via or pin pad at a point, and the catches built for the same
 * pads. A search remembers its place in a cursor kept outside the call, so repeated calls step
 * through pads lying on top of each other and the order of calls matters. The fixtures therefore
 * reset the editing state before and after each test.
 */
#include "core/editops/fig_taper_pad_search.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/db/pages/environ_access.h"
#include "core/editops/edit_ops_state.h"
#include "tests/core/editops/fig_taper_fixture.h"

namespace {

// Three figure vias of row 1 (a 20000 round pad on level 1) at the origin
// and one of row 2 far away.
struct FigTaperPadSearch : fig_taper_test::FigTaperDesign {
  int32_t far = 0;  // the far via's element number
  void SetUp() override {
    FigTaperDesign::SetUp();
    EditOpsStateReset();
    SetAperture(2, 20000, 20000);
    ViaPad(1, 1, 2);
    ViaPad(2, 1, 2);
    DisplaySlots({1});
    // k = 0 to 2 store the row 1 vias at x = 0, and k = 3 the row 2 via at 900000. That one comes
    // last, so its number is what stays in far.
    for (int k = 0; k < 4; ++k) {
      QNFigRec v{};
      v.kind = kFigKindVia;
      v.tableNo = k < 3 ? 1 : 2;
      v.p.pos.x = k < 3 ? 0 : 900000;
      DataPH* page = nullptr;
      const QNFigRec* stored = PDV_InsertNewData(&v, &page);
      ASSERT_NE(stored, nullptr);
      far = stored->elementNo;
    }
  }
  void TearDown() override {
    // The reset takes no context, so what it clears is not tied to this design and could reach the
    // next test.
    EditOpsStateReset();
    FigTaperDesign::TearDown();
  }
  // Gives the element number, or 0 for no hit. The default point is 1000 off the centre, well
  // inside a pad 20000 across.
  int32_t Search(int restart, FmtXY p = {1000, 0}, int32_t viaNo = 0) {
    DataPH* page = nullptr;
    const QNFigRec* r = DDM_FigTaperViaSearch(ctx, 0, 0, 0, viaNo, 0, 0, 0, 0, restart, 1, 1, kFigTaperPadAtPoint, 1,
                                              &p, &page);
    return r ? r->elementNo : 0;
  }
  EnvSearchCursor& Cursor() { return *ENV_GetPdppinSearchPointer(env); }
};

TEST_F(FigTaperPadSearch, RestartedSearchesCycleThroughThePadsAtThePoint) {
  std::vector<int32_t> hits;
  // Each call restarts, yet goes on to the next pad; with three pads there, the fourth call is
  // back at the first.
  for (int k = 0; k < 4; ++k) hits.push_back(Search(1));
  EXPECT_EQ(hits[0], hits[3]);  // wrapped round
  EXPECT_NE(hits[0], hits[1]);
  EXPECT_NE(hits[1], hits[2]);
  EXPECT_NE(hits[0], hits[2]);
}

TEST_F(FigTaperPadSearch, AContinuedSearchEndsAtItsFirstHitAndAMissEmptiesTheCursor) {
  const int32_t first = Search(1);
  ASSERT_NE(first, 0);
  // Two continued calls give the other two pads. The third would return to the first hit and ends
  // with 0, but the cursor keeps its page.
  EXPECT_NE(Search(0), 0);
  EXPECT_NE(Search(0), 0);
  EXPECT_EQ(Search(0), 0);  // back at the first hit
  EXPECT_NE(Cursor().page, 0u);
  EXPECT_EQ(Search(1, {500000, 500000}), 0);
  EXPECT_EQ(Cursor().page, 0u);
  EXPECT_EQ(Search(1, {1000, 0}, 2), 0);  // the number filter
  EXPECT_EQ(Search(1, {900000, 0}, 2), far);
}

TEST_F(FigTaperPadSearch, TheCatchTakesHeldPadsOff) {
  DataPH* page = nullptr;
  const QNFigRec* hit = DDM_FigTaperViaCatch(ctx, 0, 0, 0, 0, 0, 0, 0, 0, {900000, 0}, &page);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->elementNo, far);
  EXPECT_NE(page, nullptr);
  // Sets the bit in the stored record itself. No other via lies at this point, so skipping it
  // leaves nothing to catch.
  const_cast<QNFigRec*>(hit)->status |= kFigHeld;
  EXPECT_EQ(DDM_FigTaperViaCatch(ctx, 0, 0, 0, 0, 0, 0, 0, 0, {900000, 0}, &page), nullptr);
}

}  // namespace

namespace {

// The same search over pins: two parts, three pins on the origin (one of
// net 5) and one far away.
struct FigTaperPinSearch : fig_taper_test::FigTaperDesign {
  void SetUp() override {
    FigTaperDesign::SetUp();
    EditOpsStateReset();
    SetAperture(2, 20000, 20000);
    ViaPad(1, 1, 2);
    DisplaySlots({1});
    // The last two numbers of a pin are its net and its element number, so 32 is the pin on net 5.
    AddPart({{1, 0, 0, -1, 31}, {1, 0, 0, 5, 32}});
    AddPart({{1, 0, 0, -1, 33}, {1, 900000, 0, -1, 34}});
  }
  void TearDown() override {
    EditOpsStateReset();
    FigTaperDesign::TearDown();
  }
  int32_t Search(int restart, FmtXY p, int32_t net = 0) {
    DataPH* page = nullptr;
    const QNFigRec* r = DDM_FigTaperPinSearch(ctx, 0, 0, 0, 0, 0, 0, 0, net, restart, 1, 1, kFigTaperPadAtPoint, 1,
                                              &p, &page);
    return r ? r->elementNo : 0;
  }
};

TEST_F(FigTaperPinSearch, PinsCycleAtOnePointAndTheCatchTakesThem) {
  std::vector<int32_t> hits;
  for (int k = 0; k < 4; ++k) hits.push_back(Search(1, {1000, 0}));
  EXPECT_EQ(hits[0], hits[3]);
  // Sorted because the order of the hits is not part of the check, only that pins of both parts
  // come up once each.
  std::vector<int32_t> three(hits.begin(), hits.begin() + 3);
  std::sort(three.begin(), three.end());
  EXPECT_EQ(three, (std::vector<int32_t>{31, 32, 33}));
  EXPECT_EQ(Search(1, {1000, 0}, 5), 32);  // the net filter
  // 5000 off the centre is still inside the pad's radius of 10000.
  EXPECT_EQ(Search(1, {900000, 5000}), 34);
  EXPECT_EQ(Search(1, {500000, 0}), 0);
  DataPH* page = nullptr;
  const QNFigRec* hit = DDM_FigTaperPinCatch(ctx, 0, 0, 0, 0, 0, 0, 0, 0, {900000, 0}, &page);
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->elementNo, 34);
  EXPECT_EQ(DDM_FigTaperViaCatch(ctx, 0, 0, 0, 0, 0, 0, 0, 0, {900000, 0}, &page), nullptr);  // no figure via there
}

}  // namespace
