// The pick of a via or pin for a direct connection and the change of its via
// number, with the reports and the repaint it hands its sink.
#include "core/editops/direct_connect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/editops/edit_batch.h"
#include "core/nets/pin_lookup.h"
#include "tests/core/select/select_fixture.h"
#include "tests/support/recording_sink.h"

namespace {

// Via row 1: a round pad of 600 on level 1, shown in the first display slot.
struct DirectConnect : select_test::SelectDesign {
  void SetUp() override {
    SelectDesign::SetUp();
    SetAperture(2, 600, 0, 0);
    ViaPad(1, 1, 2);
    DisplaySlots({1, 0, 0, 0, 0, 0});
  }
  // Picks at (x, y) with the condition; the kind picked (-1 none) and what
  // the outputs say.
  struct Pick {
    // Kind 0 is a via and 1 a pin.
    int32_t kind = -1, net = 0, viaNo = 0;
    FmtXY at{};
    SelectObj* sel = nullptr;
  };
  // The point goes in as the pick position and comes back moved to the centre of what was caught.
  // The kind counts only when a selection came back, so it is forced to -1 otherwise and tests can
  // compare it alone.
  Pick PickAt(SelCondition* cond, int32_t x, int32_t y) {
    Pick p;
    p.at = {x, y};
    p.sel = Keep(DDM_SigDirectConnect_ViaPinCatch(ctx, cond, &p.at, &p.net, &p.kind, &p.viaNo));
    if (!p.sel) p.kind = -1;
    return p;
  }
  // Each page visited overwrites rec, so the last pin figure page decides, and a part without one
  // gives null.
  QNFigRec* PinRec(SymPlace* part, int32_t k) {
    QNFigRec* rec = nullptr;
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) { rec = reinterpret_cast<QNFigRec*>(PinRecAt(ctx, page, k)); });
    return rec;
  }
};

TEST_F(DirectConnect, AViaOverAPinIsPicked) {
  AddPart({{1, 100, 0, 5, 40}});
  SigVia* via = AddVia(5, 1, 0, 0);
  // Both pads reach 300 from their centres, so x 150 lies on the via at 0 and on the pin at 100.
  // The pin's centre is nearer, yet the via wins.
  const Pick p = PickAt(Cond(), 150, 0);
  EXPECT_EQ(p.kind, 0);
  EXPECT_EQ(p.net, 5);
  EXPECT_EQ(p.viaNo, 1);
  EXPECT_EQ(p.at.x, 0) << "the point moves to the via's centre";
  // With the via deleted the same position falls through to the pin beneath it.
  via->status |= kSigStsDeleted;
  const Pick q = PickAt(Cond(), 150, 0);
  EXPECT_EQ(q.kind, 1);
  EXPECT_EQ(q.at.x, 100);
  EXPECT_EQ(q.net, 5);
}

TEST_F(DirectConnect, StackedPinsAlternateUnderTheCallersConditionOnly) {
  SymPlace* part = AddPart({{1, 0, 0, 5, 40}, {1, 100, 0, 6, 41}});
  SelCondition* cond = Cond();
  std::vector<int32_t> nets;
  // The condition remembers the last catch, so repeated calls at one position step through the
  // stacked pins and come round again: 5, 6, 5.
  for (int i = 0; i < 3; ++i) {
    SelectObj* sel = Keep(DDM_PinPadPointCatch(ctx, cond, 50, 0));
    ASSERT_NE(sel, nullptr);
    nets.push_back(PinRec(part, sel->grp[0]->data[0].index)->lgNet);
    EXPECT_EQ(sel->grp[0]->data[0].ownerPageNo, DAM_GetPageNo(dam(), part));
  }
  EXPECT_EQ(nets, (std::vector<int32_t>{5, 6, 5}));
  // The pick itself starts afresh each time.
  SelCondition* viaCond = Cond();
  // The same condition is passed twice, yet net 5 comes back both times: the direct connect pick
  // does not carry the alternation over.
  EXPECT_EQ(PickAt(viaCond, 50, 0).net, 5);
  EXPECT_EQ(PickAt(viaCond, 50, 0).net, 5);
}

TEST_F(DirectConnect, SelectedOrHighlightedPinsAreNeverPicked) {
  SymPlace* part = AddPart({{1, 0, 0, 5, 40}});
  // Each status bit is tried alone, since any one of them is enough to keep the pin out.
  for (uint32_t bit : {0x40000000u, 0x20000000u, 0x80000000u}) {
    PinRec(part, 0)->status = bit;
    EXPECT_EQ(PickAt(Cond(), 0, 0).kind, -1) << std::hex << bit;
  }
  // The pin is caught again once its status is zero, which shows that the bits caused the refusals
  // and not the position.
  PinRec(part, 0)->status = 0;
  EXPECT_EQ(PickAt(Cond(), 0, 0).kind, 1);
  EXPECT_EQ(PickAt(Cond(), 400, 0).kind, -1) << "outside the pad";
}

TEST_F(DirectConnect, APinChangeReportsPinAndPartPinAndPaintsNothingItself) {
  SymPlace* part = AddPart({{1, 0, 0, 5, 40}});
  const Pick p = PickAt(Cond(), 0, 0);
  ASSERT_EQ(p.kind, 1);
  SymPin* sym = DDM_GetSymPinAdr_QnPin(ctx, DAM_GetPage(dam(), p.sel->grp[0]->data[0].pageNo), 0,
                                       DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin));
  ASSERT_NE(sym, nullptr);
  // A number different from the pin figure's 40, so the two reports can be told apart.
  sym->elementNo = 61;
  TZMC_TestTakeReports();
  const size_t before = port.Paints().size(), invalidations = port.Invalidations().size();
  EXPECT_EQ(DDM_SigDirectConnect_ChangeVno(ctx, EditSink_Members(), p.sel, 3), 1);
  QNFigRec* pin = PinRec(part, 0);
  // The via number is held twice, in the pin figure and in the part's pin, and both have to change
  // together.
  EXPECT_EQ(pin->tableNo, 3);
  EXPECT_EQ(sym->viaNo, 3);
  EXPECT_EQ(pin->status, 0u);
  EXPECT_EQ(port.Paints().size(), before);
  EXPECT_EQ(port.Invalidations().size(), invalidations);
  const auto r = TZMC_TestTakeReports();
  // The pin figure is reported first, then the part's pin.
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].dataCode, 0x740A0u);
  EXPECT_EQ(r[0].elementNo, 40);
  EXPECT_EQ(r[0].payload.size(), 60u);
  EXPECT_EQ(r[1].dataCode, 0xA5000u);
  EXPECT_EQ(r[1].elementNo, 61);
  EXPECT_EQ(r[1].payload.size(), 78u);
}

// The via change is told and shown to the sink: an edit's batch tells it in
// the member client's place and repaints the pad once, at its commit.
TEST_F(DirectConnect, AViaChangeReportsTheViaAndHandsItsPadToTheEditsOneRepaint) {
  SigVia* via = AddVia(5, 1, 0, 0);
  via->elementNo = 62;
  const Pick p = PickAt(Cond(), 0, 0);
  ASSERT_EQ(p.kind, 0);
  TZMC_TestTakeReports();
  const size_t before = port.Paints().size();
  // The member sink sends the report straight out but draws nothing.
  EXPECT_EQ(DDM_SigDirectConnect_ChangeVno(ctx, EditSink_Members(), p.sel, 3), 1);
  EXPECT_EQ(via->viaNo, 3);
  EXPECT_EQ(via->status, 0u);
  EXPECT_EQ(port.Paints().size(), before);
  const auto r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].operation, kTzmcUpdate);
  EXPECT_EQ(r[0].dataCode, 0xA5040u);
  EXPECT_EQ(r[0].elementNo, 62);
  EXPECT_EQ(r[0].payload.size(), size_t(kSigViaBytes));
  // An edit's sink hears the change in the member client's place.
  tolva::test::RecordingSink sink;
  EXPECT_EQ(DDM_SigDirectConnect_ChangeVno(ctx, sink, p.sel, 4), 1);
  EXPECT_EQ(via->viaNo, 4);
  // With another sink nothing reaches the member reports; the change is found only in what that
  // sink recorded.
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_EQ(sink.told, (std::vector<std::string>{"u:a5040:0/0:62"}));
  ASSERT_EQ(sink.shown.size(), 2u) << "the pad with the old row and with the new";
  // The corners of a box come in no fixed order, hence min and max. Each box must enclose the
  // origin, where the via stands.
  for (const EditBox& b : sink.shown) {
    EXPECT_LT(std::min(b.x1, b.x2), 0);
    EXPECT_GT(std::max(b.x1, b.x2), 0);
    EXPECT_LT(std::min(b.y1, b.y2), 0);
    EXPECT_GT(std::max(b.y1, b.y2), 0);
  }
  {
    EditBatch batch(view);
    const size_t invalidations = port.Invalidations().size();
    EXPECT_EQ(DDM_SigDirectConnect_ChangeVno(ctx, batch, p.sel, 5), 1);
    EXPECT_EQ(port.Invalidations().size(), invalidations) << "nothing drawn before the commit";
    // The report goes out with the change itself; only the repaint waits for the commit.
    EXPECT_EQ(TZMC_TestTakeReports().size(), 1u);
    batch.Commit(ctx);
    EXPECT_EQ(port.Invalidations().size(), invalidations + 1) << "one repaint";
  }
  // A page that does not exist makes the change answer 0.
  SelectObj* gone = Keep(DDM_SelectObj_AddData(ctx, nullptr, 0, int32_t(MakeDAMPageNo(9, 999)), 0, 0, 0, 0, 0, 0, 0,
                                               0, 0));
  EXPECT_EQ(DDM_SigDirectConnect_ChangeVno(ctx, EditSink_Members(), gone, 3), 0);
}

}  // namespace
