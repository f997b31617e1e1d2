#include "core/editops/edit_batch_pin.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/store/page_store.h"
#include "core/nets/sym_place.h"
#include "tests/core/editops/fig_taper_fixture.h"

namespace {

constexpr uint32_t kMarks = kFigInUse | kFigHeld;

// One pin page with three pins at (10000, 10000), (30000, 10000) and
// (50000, 10000), element numbers 81-83, on the batch tests' design and view.
struct PinEditKindTest : fig_taper_test::FigTaperDesign {
  DAMPageNo pins{};

  void SetUp() override {
    FigTaperDesign::SetUp();
    auto* p = static_cast<QNFigRec*>(DAM_CreatePage(dam(), kDamPartPins, kPageCodePinFigure, 4 * sizeof(QNFigRec)));
    ASSERT_NE(p, nullptr);
    for (int k = 0; k < 3; ++k) {
      p[k].elementNo = 81 + k;
      p[k].tableNo = 1;
      p[k].p.pos = {10000 + 20000 * k, 10000};
    }
    DAM_GetPageHeader(p)->cnt = 3;
    DAM_GetPageHeader(p)->max = 4;
    pins = DAM_GetPageNo(dam(), p);
    TZMC_TestTakeReports();
  }
  DataPH* Page() { return DAM_GetPageHeader(DAM_GetPage(dam(), pins)); }
  QNFigRec& Pin(int k) { return static_cast<QNFigRec*>(DAM_GetPage(dam(), pins))[k]; }
  // Operation, element number and whether a record came with each report.
  static std::vector<std::string> Told() {
    std::vector<std::string> out;
    for (const TzmcReport& r : TZMC_TestTakeReports())
      out.push_back(std::to_string(r.operation) + ":" + std::to_string(r.elementNo) + (r.payload.empty() ? "" : "+"));
    return out;
  }
  static std::string T(int op, int e, bool record = false) {
    return std::to_string(op) + ":" + std::to_string(e) + (record ? "+" : "");
  }
  static std::string Redraw() { return T(kTzmcUpdate, 0); }
};

TEST_F(PinEditKindTest, AHeldPinIsMarkedToldAndLetGoOnceAndOnlyAChangedPinIsToldWithItsRecord) {
  EditBatch batch(view);
  PinEditKind& kind = batch.Kind<PinEditKind>();
  ASSERT_TRUE(kind.Touch(ctx, view, Page(), &Pin(0)));
  EXPECT_FALSE(kind.Touch(ctx, view, Page(), &Pin(0))) << "held already";
  ASSERT_TRUE(kind.Touch(ctx, view, Page(), &Pin(1)));
  EXPECT_EQ(Pin(0).status & kMarks, kFigHeld);
  EXPECT_EQ(Told(), (std::vector<std::string>{T(kTzmcLock, 81), Redraw(), T(kTzmcLock, 82), Redraw()}));
  ExpectLastRepaintOver({30000, 10000});
  ASSERT_TRUE(kind.Touch(ctx, view, Page(), &Pin(2), false));
  EXPECT_EQ(Told(), (std::vector<std::string>{T(kTzmcLock, 83)})) << "a lock alone when no redraw is asked";

  Pin(1).tableNo = 7;
  ASSERT_TRUE(batch.Commit(ctx));
  EXPECT_EQ(Told(), (std::vector<std::string>{T(kTzmcUnlock, 81), T(kTzmcUpdate, 82, true), T(kTzmcUnlock, 82),
                                              T(kTzmcUnlock, 83), Redraw()}));
  EXPECT_EQ(Pin(0).status & kMarks, 0u);
  EXPECT_EQ(Pin(1).status & kMarks, 0u);
  EXPECT_EQ(Pin(1).tableNo, 7);
  EXPECT_TRUE(batch.Empty());

  // Let go unchanged: no redraw request.
  ASSERT_TRUE(batch.Kind<PinEditKind>().Touch(ctx, view, Page(), &Pin(0), false));
  Told();
  ASSERT_TRUE(batch.Commit(ctx));
  EXPECT_EQ(Told(), (std::vector<std::string>{T(kTzmcUnlock, 81)}));
}

TEST_F(PinEditKindTest, FollowedPinsAreToldOnlyWhenChangedAndARunThatChangedNoneTellsNothing) {
  {
    EditBatch batch(view);
    PinEditKind& kind = batch.Kind<PinEditKind>();
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(kind.Follow(ctx, Page(), &Pin(k)));
    EXPECT_EQ(Told(), std::vector<std::string>{}) << "a follow is not a hold";
    Pin(2).tableNo = 9;
    ASSERT_TRUE(batch.Commit(ctx));
    EXPECT_EQ(Told(), (std::vector<std::string>{T(kTzmcUpdate, 83, true), Redraw()}));
    ExpectLastRepaintOver({50000, 10000});
  }
  EditBatch batch(view);
  for (int k = 0; k < 3; ++k) batch.Kind<PinEditKind>().Follow(ctx, Page(), &Pin(k));
  batch.Commit(ctx);
  EXPECT_EQ(Told(), std::vector<std::string>{});
}

TEST_F(PinEditKindTest, ATakeBackGivesEachPinItsImageToldAsAChangeAndLetsTheHeldOnesGo) {
  EditBatch batch(view);
  PinEditKind& kind = batch.Kind<PinEditKind>();
  ASSERT_TRUE(kind.Touch(ctx, view, Page(), &Pin(0)));
  ASSERT_TRUE(kind.Follow(ctx, Page(), &Pin(2)));
  ASSERT_TRUE(kind.Follow(ctx, Page(), &Pin(1)));
  Told();
  Pin(0).tableNo = 5;
  Pin(2).tableNo = 6;
  ASSERT_TRUE(batch.TakeBack(ctx));
  EXPECT_EQ(Told(), (std::vector<std::string>{T(kTzmcUpdate, 83, true), T(kTzmcUpdate, 81, true),
                                              T(kTzmcUnlock, 81), Redraw()}));
  EXPECT_EQ(Pin(0).tableNo, 1);
  EXPECT_EQ(Pin(2).tableNo, 1);
  EXPECT_EQ(Pin(0).status & kMarks, 0u);
}

// A pin whose mutator tells its change (the via-number updates): the kind
// tells its hold, marks it in use for the change without a second lock, and
// at the commit its unlock alone; the change still closes with the redraw
// request. Given back, its image is told: no mutator told that.
TEST_F(PinEditKindTest, APinWhoseMutatorTellsItsChangeIsToldHeldAndLetGoOnly) {
  {
    EditBatch batch(view);
    PinEditKind& kind = batch.Kind<PinEditKind>();
    ASSERT_TRUE(kind.Touch(ctx, view, Page(), &Pin(0), true, PinEditKind::Told::kByMutator));
    ASSERT_TRUE(kind.Touch(ctx, view, Page(), &Pin(1), false, PinEditKind::Told::kByMutator));
    EXPECT_EQ(Told(), (std::vector<std::string>{T(kTzmcLock, 81), Redraw(), T(kTzmcLock, 82)}));
    kind.MarkInUse(ctx, view);
    EXPECT_EQ(Pin(0).status & kMarks, kMarks);
    EXPECT_EQ(Told(), std::vector<std::string>{});
    Pin(0).tableNo = 4;
    ASSERT_TRUE(batch.Commit(ctx));
    EXPECT_EQ(Told(), (std::vector<std::string>{T(kTzmcUnlock, 81), T(kTzmcUnlock, 82), Redraw()}));
    EXPECT_EQ(Pin(0).status & kMarks, 0u);
    ExpectLastRepaintOver({10000, 10000});
  }
  EditBatch batch(view);
  ASSERT_TRUE(batch.Kind<PinEditKind>().Touch(ctx, view, Page(), &Pin(0), false, PinEditKind::Told::kByMutator));
  Told();
  Pin(0).tableNo = 5;
  ASSERT_TRUE(batch.TakeBack(ctx));
  EXPECT_EQ(Told(), (std::vector<std::string>{T(kTzmcUpdate, 81, true), T(kTzmcUnlock, 81), Redraw()}));
  EXPECT_EQ(Pin(0).tableNo, 4);
}

// A dialog that changes its held pin and stays up shows the change through
// the kind at once: the pin drawn as it is, one repaint over where it was
// and is, nothing told
// and no mark beyond the hold; the commit still tells the change once.
TEST_F(PinEditKindTest, AChangeShownWhileHeldIsRepaintedOverBothPlacesAndToldOnlyAtTheCommit) {
  EditBatch batch(view);
  PinEditKind& kind = batch.Kind<PinEditKind>();
  ASSERT_TRUE(kind.Touch(ctx, view, Page(), &Pin(0)));
  ASSERT_TRUE(kind.Touch(ctx, view, Page(), &Pin(2), false));
  Told();
  const size_t invalidations = port.Invalidations().size(), drawn = port.OwnDc().Entries().size();
  Pin(0).p.pos = {10000, 30000};
  kind.ShowChanged(ctx, view);
  EXPECT_GT(port.OwnDc().Entries().size(), drawn) << "drawn as it now is at once";
  ASSERT_EQ(port.Invalidations().size(), invalidations + 1) << "one repaint";
  ExpectLastRepaintOver({10000, 10000});
  ExpectLastRepaintOver({10000, 30000});
  EXPECT_EQ(Told(), std::vector<std::string>{});
  EXPECT_EQ(Pin(0).status & kMarks, kFigHeld);
  ASSERT_TRUE(batch.Commit(ctx));
  EXPECT_EQ(Told(), (std::vector<std::string>{T(kTzmcUpdate, 81, true), T(kTzmcUnlock, 81), T(kTzmcUnlock, 83),
                                              Redraw()}));
}

TEST_F(PinEditKindTest, APinItsPageDoesNotHoldIsRefused) {
  PinEditKind kind;
  EXPECT_FALSE(kind.Follow(ctx, Page(), &Pin(0) + 3)) << "past the page's count";
  EXPECT_FALSE(kind.Follow(ctx, nullptr, &Pin(0)));
  EXPECT_TRUE(kind.Empty());
}

}  // namespace
