#include "core/editops/edit_batch_part.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/store/page_store.h"
#include "tests/core/editops/fig_taper_fixture.h"

namespace {

// Two parts' record pages, bodies 2000 units square about (10000, 10000) and
// (50000, 10000), element numbers 71 and 72, on the batch tests' design
// (apertures up to 10000 units) and view.
struct PartEditKindTest : fig_taper_test::FigTaperDesign {
  DAMPageNo parts[2]{};

  void SetUp() override {
    FigTaperDesign::SetUp();
    for (int k = 0; k < 2; ++k) {
      const int32_t keys[4] = {0, 0, 0, k + 1};
      auto* s = static_cast<SymbolRec*>(
          DAM_CreateKeyedPage(dam(), kDamParts, kPageCodeSymbol, sizeof(SymbolRec), keys));
      ASSERT_NE(s, nullptr);
      const int32_t cx = 10000 + 40000 * k, cy = 10000;
      s->elementNo = 71 + k;
      s->x = cx, s->y = cy;
      const int32_t body[8] = {cx - 1000, cy - 1000, cx + 1000, cy - 1000, cx + 1000, cy + 1000, cx - 1000, cy + 1000};
      std::memcpy(s->body, body, sizeof body);
      std::memcpy(s->padArea, body, sizeof body);
      parts[k] = DAM_GetPageNo(dam(), s);
    }
    TZMC_TestTakeReports();
  }
  DataPH* Page(int k) { return DAM_GetPageHeader(DAM_GetPage(dam(), parts[k])); }
  SymbolRec& Rec(int k) { return *static_cast<SymbolRec*>(DAM_GetPage(dam(), parts[k])); }
  // Operation, element number and mode of each report.
  static std::vector<std::string> Told() {
    std::vector<std::string> out;
    for (const TzmcReport& r : TZMC_TestTakeReports())
      out.push_back(std::to_string(r.operation) + ":" + std::to_string(r.elementNo) + "/" +
                    std::to_string(r.levelOrMode));
    return out;
  }
  // The last invalidation reaches over the design point.
  void ExpectRepaintedOver(FmtXY p) {
    ExpectLastRepaintOver(p);
  }
};

TEST_F(PartEditKindTest, ATouchHoldsThePartTellsItOnceAndShowsIt) {
  EditBatch batch(view);
  PartEditKind& parts = batch.Kind<PartEditKind>();
  const size_t invalidations = port.Invalidations().size();
  ASSERT_TRUE(parts.Touch(ctx, view, Page(0), 1));
  EXPECT_EQ(Rec(0).head & (kPdpInUse | kPdpHeld), kPdpInUse | kPdpHeld);
  ASSERT_TRUE(parts.Touch(ctx, view, Page(1), 0));
  EXPECT_EQ(Rec(1).head & (kPdpInUse | kPdpHeld), uint32_t{kPdpHeld});
  // The mode says whether it is in use.
  EXPECT_EQ(Told(), (std::vector<std::string>{"4:71/1", "4:72/0"}));
  EXPECT_EQ(port.Invalidations().size(), invalidations + 2);
  ExpectRepaintedOver({50000 + 1000 + 4000, 10000});  // the pads past its body too

  // Held once; no page, or a page holding no part, is not taken.
  EXPECT_FALSE(parts.Touch(ctx, view, Page(0), 1));
  EXPECT_FALSE(parts.Touch(ctx, view, nullptr, 1));
  const int32_t keys[4] = {0, 0, 0, 9};
  void* other = DAM_CreateKeyedPage(dam(), kDamParts, 0x12345, sizeof(SymbolRec), keys);
  ASSERT_NE(other, nullptr);
  EXPECT_FALSE(parts.Touch(ctx, view, DAM_GetPageHeader(other), 1));
  EXPECT_TRUE(Told().empty());
  EXPECT_EQ(parts.Count(), 2u);
  EXPECT_EQ(parts.Part(ctx, 1), Page(1));
  EXPECT_EQ(parts.Part(ctx, 2), nullptr);
}

// How a commit and a take back end two touched parts, the first moved by
// 30000 units: the reports, the records, the one repaint.
TEST_F(PartEditKindTest, CommitAndTakeBackLetEachGoOnceAndRepaintOnceOverWhereTheyWereAndAre) {
  for (const bool takeBack : {false, true}) {
    SCOPED_TRACE(takeBack ? "take back" : "commit");
    const SymbolRec was = Rec(0);
    EditBatch batch(view);
    PartEditKind& parts = batch.Kind<PartEditKind>();
    ASSERT_TRUE(parts.Touch(ctx, view, Page(0), 1));
    ASSERT_TRUE(parts.Touch(ctx, view, Page(1), 0));
    SymbolRec& moved = Rec(0);
    moved.x += 30000;
    for (int k = 0; k < 4; ++k) moved.body[2 * k] += 30000;
    Told();
    const size_t invalidations = port.Invalidations().size();
    ASSERT_TRUE(takeBack ? batch.TakeBack(ctx) : batch.Commit(ctx));
    // Let go in touch order, or the reverse; nothing deleted: no redraw request.
    EXPECT_EQ(Told(), takeBack ? (std::vector<std::string>{"5:72/0", "5:71/0"})
                               : (std::vector<std::string>{"5:71/0", "5:72/0"}));
    EXPECT_EQ(Rec(0).head & (kPdpInUse | kPdpHeld), 0u);
    EXPECT_EQ(Rec(1).head & (kPdpInUse | kPdpHeld), 0u);
    EXPECT_EQ(Rec(0).x, takeBack ? was.x : was.x + 30000);
    if (takeBack) {
      EXPECT_EQ(std::memcmp(&Rec(0), &was, sizeof was), 0);
    }
    ASSERT_EQ(port.Invalidations().size(), invalidations + 1);
    ExpectRepaintedOver({9500, 10000});
    ExpectRepaintedOver({40500, 10000});  // where the first stood moved
    ExpectRepaintedOver({50500, 10000});
    EXPECT_TRUE(batch.Empty());
    Rec(0) = was;
  }
}

TEST_F(PartEditKindTest, ADeletedPartStaysDeletedWithoutMarksOrUnlockAndClosesWithTheRedrawRequest) {
  for (const bool takeBack : {false, true}) {
    SCOPED_TRACE(takeBack ? "take back" : "commit");
    EditBatch batch(view);
    PartEditKind& parts = batch.Kind<PartEditKind>();
    ASSERT_TRUE(parts.Touch(ctx, view, Page(0), 0));
    Rec(0).head |= kPdpDeleted;  // as the core's part delete leaves it
    ASSERT_TRUE(parts.Deleted(0));
    EXPECT_FALSE(parts.Deleted(1));
    Told();
    ASSERT_TRUE(takeBack ? batch.TakeBack(ctx) : batch.Commit(ctx));
    EXPECT_EQ(Told(), (std::vector<std::string>{"3:0/0"}));
    EXPECT_EQ(Rec(0).head & (kPdpDeleted | kPdpInUse | kPdpHeld), uint32_t{kPdpDeleted}) << "no mark kept";
    Rec(0).head &= ~kPdpDeleted;
  }
}

}  // namespace
