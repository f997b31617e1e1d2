#include "core/editops/edit_batch_part.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

// Each report with its data code and sub-mode: the net notices of carried
// rats and strings name the net in the mode.
std::vector<std::string> ToldCoded() {
  std::vector<std::string> out;
  for (const TzmcReport& r : TZMC_TestTakeReports()) {
    char line[64];
    std::snprintf(line, sizeof line, "%d:%x:%d/%d:%d", r.operation, r.dataCode, r.subMode, r.levelOrMode, r.elementNo);
    out.push_back(line);
  }
  return out;
}

// A part carrying a rats of net 7 and a string end of net 8, the caller's
// lists gone once carried.
struct PartCarryTest : PartEditKindTest {
  EditBatch batch{view};
  PartEditKind& parts = batch.Kind<PartEditKind>();
  void Carry() {
    ASSERT_TRUE(parts.Touch(ctx, view, Page(0), 0));
    std::vector<ConnectRatsEntry> rats(1);
    std::vector<ConnectLineEntry> lines(1);
    rats[0].netNo = 7, rats[0].slot = 3;
    lines[0].netNo = 8, lines[0].pointIndex = 2;
    ASSERT_TRUE(parts.Carry(ctx, view, 0, PartMoveLinks{0, nullptr, 1, rats.data(), 1, lines.data()}));
    EXPECT_FALSE(parts.Carry(ctx, view, 0, PartMoveLinks{}));
    EXPECT_FALSE(parts.Carry(ctx, view, 1, PartMoveLinks{}));
  }
};

TEST_F(PartCarryTest, WhatThePartCarriesIsClaimedWithItKeptByTheKindAndLetGoBeforeIt) {
  Told();
  Carry();
  // The part held, then each net claimed between access warning resets.
  EXPECT_EQ(ToldCoded(), (std::vector<std::string>{"4:64090:0/0:71", "3:f00b0:0/0:0", "3:f00d0:1/7:0", "3:f00b0:0/0:0",
                                                   "3:f00b0:0/0:0", "3:f00d0:1/8:0", "3:f00b0:0/0:0"}));
  const PartMoveLinks l = parts.Links(0);
  ASSERT_EQ(l.ratsCount, 1);
  ASSERT_EQ(l.lineCount, 1);
  EXPECT_EQ(l.figCount, 0);
  EXPECT_EQ(l.rats[0].slot, 3);
  EXPECT_EQ(l.lines[0].pointIndex, 2);
  EXPECT_EQ(parts.Links(1).ratsCount, 0);
  ASSERT_TRUE(batch.Commit(ctx));
  EXPECT_EQ(ToldCoded(), (std::vector<std::string>{"3:f00d0:0/7:0", "3:f00d0:0/8:0", "5:64090:0/0:71"}));
  EXPECT_EQ(Rec(0).head & (kPdpInUse | kPdpHeld), 0u);
}

// A step of a set's move: what the set covered (rectangles in either corner
// order) repainted once; the redraw request only when the step asks.
TEST_F(PartEditKindTest, ASetsStepRepaintsWhatItCoveredOnceAndClosesOnlyWhenAsked) {
  for (const bool redraw : {false, true}) {
    SCOPED_TRACE(redraw ? "redraw asked" : "no redraw");
    EditBatch step(view);
    const int32_t left[4] = {1000, 20000, 9000, 2000};  // left, top, right, bottom
    const int32_t right[4] = {70000, 3000, 60000, 18000};
    step.Kind<PartSetEditKind>().Covered(left);
    step.Kind<PartSetEditKind>().Covered(right);
    if (redraw) step.AskRedraw();
    Told();
    const size_t invalidations = port.Invalidations().size();
    ASSERT_TRUE(step.Commit(ctx));
    EXPECT_EQ(Told(), redraw ? std::vector<std::string>{"3:0/0"} : std::vector<std::string>{});
    ASSERT_EQ(port.Invalidations().size(), invalidations + 1);
    ExpectRepaintedOver({5000, 10000});
    ExpectRepaintedOver({65000, 10000});
    EXPECT_TRUE(step.Empty());
    EXPECT_FALSE(step.Commit(ctx)) << "nothing left";
  }
}

// A followed part is changed without a hold: no lock, no marks; the commit
// tells it updated with its record, a take back gives its image back and
// tells that; without a view nothing is repainted.
TEST_F(PartEditKindTest, AFollowedPartIsToldUpdatedWithItsRecordAndNeverHeld) {
  for (const bool takeBack : {false, true}) {
    SCOPED_TRACE(takeBack ? "take back" : "commit");
    const SymbolRec was = Rec(0);
    EditBatch batch;
    PartEditKind& parts = batch.Kind<PartEditKind>();
    ASSERT_TRUE(parts.Follow(ctx, Page(0)));
    EXPECT_FALSE(parts.Follow(ctx, Page(0)));
    EXPECT_FALSE(parts.Touch(ctx, view, Page(0), 0)) << "held once, either way";
    EXPECT_TRUE(Told().empty());
    EXPECT_EQ(Rec(0).head & (kPdpInUse | kPdpHeld), 0u);
    Rec(0).side = 1538;
    const size_t invalidations = port.Invalidations().size();
    ASSERT_TRUE(takeBack ? batch.TakeBack(ctx) : batch.Commit(ctx));
    const std::vector<TzmcReport> told = TZMC_TestTakeReports();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].operation, 3);
    EXPECT_EQ(told[0].levelOrMode, 1);
    EXPECT_EQ(told[0].elementNo, 71);
    ASSERT_EQ(told[0].payload.size(), kDataPHBytes + sizeof(SymbolRec));
    SymbolRec sent{};
    std::memcpy(&sent, told[0].payload.data() + kDataPHBytes, sizeof sent);
    EXPECT_EQ(sent.side, takeBack ? was.side : 1538) << "the record as it stands";
    EXPECT_EQ(Rec(0).side, takeBack ? was.side : 1538);
    EXPECT_EQ(port.Invalidations().size(), invalidations);
    Rec(0) = was;
  }
}

// A held part changed step by step in place (the change dialog's lines):
// each change told at once with its record, the repaint left to the commit,
// which reaches over every place the part stood; a part not held takes none.
TEST_F(PartEditKindTest, AHeldPartChangedInPlaceIsToldAtEachChangeAndRepaintedOnceOverEveryPlace) {
  const SymbolRec was = Rec(0);
  EditBatch batch(view);
  PartEditKind& parts = batch.Kind<PartEditKind>();
  ASSERT_TRUE(parts.Follow(ctx, Page(1)));
  EXPECT_FALSE(parts.Changed(ctx, Page(1))) << "followed, not held";
  EXPECT_FALSE(parts.Changed(ctx, nullptr));
  ASSERT_TRUE(parts.Touch(ctx, view, Page(0), 0));
  Told();
  const size_t invalidations = port.Invalidations().size();
  // Up 30000 units, then down and right: the place between is off the line
  // from the first to the last.
  for (const FmtXY d : {FmtXY{0, 30000}, FmtXY{30000, -30000}}) {
    Rec(0).x += d.x, Rec(0).y += d.y;
    for (int k = 0; k < 4; ++k) Rec(0).body[2 * k] += d.x, Rec(0).body[2 * k + 1] += d.y;
    ASSERT_TRUE(parts.Changed(ctx, Page(0)));
    const std::vector<TzmcReport> told = TZMC_TestTakeReports();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].operation, 3);
    EXPECT_EQ(told[0].levelOrMode, 0);
    EXPECT_EQ(told[0].elementNo, 71);
    ASSERT_EQ(told[0].payload.size(), kDataPHBytes + sizeof(SymbolRec));
    SymbolRec sent{};
    std::memcpy(&sent, told[0].payload.data() + kDataPHBytes, sizeof sent);
    EXPECT_EQ(sent.x, Rec(0).x);
  }
  EXPECT_EQ(port.Invalidations().size(), invalidations) << "shown by the commit only";
  ASSERT_TRUE(batch.Commit(ctx));
  EXPECT_EQ(Told(), (std::vector<std::string>{"3:72/1", "5:71/0"}));
  ASSERT_EQ(port.Invalidations().size(), invalidations + 1);
  ExpectRepaintedOver({9500, 10000});
  ExpectRepaintedOver({10000, 40500});  // where it stood between the changes
  ExpectRepaintedOver({40500, 10000});
  Rec(0) = was;
}

// A copy's edit: the picked part held without telling, let go at the copy
// without telling either (another member may hold it) and passed by
// afterwards; the copy added, let go by the commit or deleted again by the
// take back (told deleted, mode 1), which tells the picked part nothing.
TEST_F(PartEditKindTest, APartLetGoEarlyIsPassedByAndAnAddedPartIsLetGoOrDeletedAgain) {
  for (const bool takeBack : {false, true}) {
    SCOPED_TRACE(takeBack ? "take back" : "commit");
    EditBatch batch(view);
    PartEditKind& parts = batch.Kind<PartEditKind>();
    ASSERT_TRUE(parts.Touch(ctx, view, Page(0), 0, false));
    EXPECT_EQ(Rec(0).head & (kPdpInUse | kPdpHeld), uint32_t{kPdpHeld});
    EXPECT_TRUE(Told().empty()) << "the hold not told";
    ASSERT_TRUE(parts.LetGo(ctx, view, 0));
    EXPECT_FALSE(parts.LetGo(ctx, view, 0));
    EXPECT_TRUE(Told().empty()) << "the let-go not told";
    EXPECT_EQ(Rec(0).head & (kPdpInUse | kPdpHeld), 0u);
    ASSERT_TRUE(parts.Added(ctx, view, Page(1), nullptr));
    EXPECT_FALSE(parts.Added(ctx, view, Page(1), nullptr));
    ASSERT_TRUE(takeBack ? batch.TakeBack(ctx) : batch.Commit(ctx));
    const std::vector<TzmcReport> told = TZMC_TestTakeReports();
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].elementNo, 72);
    EXPECT_EQ(told[0].operation, takeBack ? 2 : 5);
    if (takeBack) {
      EXPECT_EQ(told[0].values[0], 1);
    }
    Rec(1).head &= ~kPdpDeleted;
  }
}

}  // namespace
