// The layer change steps: lines moved to the swap level and reported, a
// failed change taken back to the design before it; the vias at the ends.
#include "editor/figure/fig_layer_change.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/db/store/page_store_internal.h"
#include "core/editops/edit_batch.h"
#include "editor/figure/fig_search.h"
#include "editor/figure/fig_work_blocks.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/support/test_env.h"

namespace {

struct FigLayerChangeTest : tolva::test::SelEngineFixture {
  PdlChainItem* items = nullptr;
  int32_t count = 0;

  void SetUp() override {
    SelEngineFixture::SetUp();
    tables2_test::Put<int16_t>(Level(1), 32, 2);  // level 1 pairs with level 2
  }
  void TearDown() override {
    DAM_TestFailAfter(kDamFailCreate, -1);
    tolva::test::MsgBoxScript::Clear();
    PdlChainFree(items);
    SelEngineFixture::TearDown();
  }
  void Chain(std::initializer_list<int32_t> lines) {
    for (int32_t no : lines) {
      by_flag::Found f = by_flag::FindFirst<FigLineKind>([&](int16_t, QNFigRec& r) { return r.elementNo == no; });
      items = PdlChainPut(items, count++, f);
    }
  }
  // {level, live} of the record item i names.
  std::pair<int16_t, bool> Item(int32_t i) {
    const FigAt at = PdlFoundAt(items[i].at);
    return {FigLineKind::Level(at.page), !(at.rec->status & kFigDeleted)};
  }
  // The chain held by a batch as the command holds it, let go for the change.
  void Hold(EditBatch& batch) {
    for (int32_t i = 0; i < count; ++i) {
      const FigAt at = PdlFoundAt(items[i].at);
      ASSERT_TRUE(batch.Touch(ctx, at.page, at.rec, 0, EditBatch::Hold::kMarked));
      ASSERT_TRUE(batch.LetGo(ctx, size_t(i), 0));
    }
    TZMC_TestTakeReports();
  }
  // The live line on the level ending at x2.
  int32_t LiveEndingAt(int16_t level, int32_t x2) {
    int32_t no = 0;
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t l, QNFigRec& r) {
      if (l == level && !(r.status & kFigDeleted) && r.u.ends.x2 == x2) no = r.elementNo;
      return true;
    });
    return no;
  }
  // The live lines on the level.
  int32_t LiveOn(int16_t level) {
    int32_t n = 0;
    by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t l, QNFigRec& r) {
      n += l == level && !(r.status & kFigDeleted);
      return true;
    });
    return n;
  }
  // The operations reported since the last call, in order.
  static std::vector<int> Ops() {
    std::vector<int> out;
    for (const TzmcReport& r : TZMC_TestTakeReports()) out.push_back(r.operation);
    return out;
  }
};

TEST_F(FigLayerChangeTest, TheChainMovesToTheSwapLevelAndIsGivenBackUnderItsOwnNumbers) {
  const int32_t a = Line(1, 0, 0, 1000, 0), b = Line(1, 1000, 0, 2000, 0);
  Chain({a, b});
  EditBatch batch;
  Hold(batch);
  ASSERT_TRUE(PdlLayerChangeCommit(ctx, nullptr, batch));
  EXPECT_EQ(LiveOn(1), 0);
  EXPECT_EQ(LiveOn(2), 2);
  EXPECT_NE(LiveEndingAt(2, 2000), 0);
  EXPECT_TRUE(LineRec(a).status & kFigDeleted);
  EXPECT_EQ(Ops(), (std::vector<int>{kTzmcRegister, kTzmcDelete, kTzmcRegister, kTzmcDelete}));
  ASSERT_TRUE(batch.CommitKept(ctx));
  Ops();
  ASSERT_TRUE(batch.TakeBack(ctx));
  EXPECT_EQ(LiveOn(2), 0);
  EXPECT_EQ(LiveEndingAt(1, 1000), a);
  EXPECT_EQ(LiveEndingAt(1, 2000), b);
}

TEST_F(FigLayerChangeTest, AFailedChangeLeavesTheOldLinesAndNoCopies) {
  // Level 2's page has room for one more line: the second copy needs a new
  // page, which the store refuses.
  Line(2, 0, 9000, 10, 9000);
  DataPH* page = dam_NextPage(nullptr, kKindFigLines, 1, 2);
  ASSERT_NE(page, nullptr);
  while (page->cnt < page->max - 1) Line(2, 0, 9000, 10, 9000);
  const int32_t fillers = LiveOn(2);
  const int32_t a = Line(1, 0, 0, 1000, 0), b = Line(1, 1000, 0, 2000, 0);
  Chain({a, b});
  EditBatch batch;
  Hold(batch);
  DAM_TestFailAfter(kDamFailCreate, 0);
  tolva::test::MsgBoxScript::AllowAll();
  EXPECT_FALSE(PdlLayerChangeCommit(ctx, nullptr, batch));
  for (int32_t i = 0; i < 2; ++i) EXPECT_EQ(Item(i), (std::pair<int16_t, bool>{1, true})) << i;
  EXPECT_EQ(LiveOn(1), 2);
  EXPECT_EQ(LiveOn(2), fillers);
  EXPECT_TRUE(batch.Empty());
  // The copy made and the old line deleted are both reported taken back,
  // and the members asked to redraw.
  EXPECT_EQ(Ops(), (std::vector<int>{kTzmcRegister, kTzmcDelete, kTzmcDelete, kTzmcUpdate, kTzmcUpdate}));
}

// The vias at the chain's ends: level 1 (via layer 1) pairs with level 2
// (via layer 2); the active via row 5 has pads on both.
struct FigLayerChangeViasTest : FigLayerChangeTest {
  void SetUp() override {
    FigLayerChangeTest::SetUp();
    SetLevel(1, 1, 2);
    TVT_Get_TvtViaLayerTbl(Vias())[1].levelCode = 2;
    SetLevel(2, 2, 2);
    SetLevelName(2, "L2");
    TVT_Get_TvtViaLayerTbl(Vias())[2].layer = 2;
    TVT_Get_TvtViaLayerTbl(Vias())[2].levelCode = 2;
    tables2_test::Put<int32_t>(Level(2), 12, 2);
    Via(5)->apt[2] = 7;
    TVT_Set_ActiveQNViaNo(Vias(), 5);
  }
  PdlViaPlan plans[2] = {};
  int32_t cancel = 7;
  // Plans the end at (1000, 0) of the chain of line a (the start end at
  // (0, 0) has nothing) and returns its action.
  int32_t Plan(int32_t a) {
    Chain({a});
    plans[0] = PdlLayerChangeViaPlan(ctx, nullptr, items, count, 1, {0, 0}, &cancel);
    plans[1] = PdlLayerChangeViaPlan(ctx, nullptr, items, count, 1, {1000, 0}, &cancel);
    EXPECT_EQ(plans[0].action, kPdlEndKeep);
    return plans[1].action;
  }
  // The plans carried out through the batch, as the change does them.
  EditBatch batch;
  int Apply() { return PdlLayerChangeVias(ctx, batch, plans, {0, 0}, {1000, 0}, 1); }
  // The change kept and taken back: the reports of the take back.
  std::vector<TzmcReport> Back() {
    EXPECT_TRUE(batch.CommitKept(ctx));
    TZMC_TestTakeReports();
    EXPECT_TRUE(batch.TakeBack(ctx));
    return TZMC_TestTakeReports();
  }
  using SelEngineFixture::Vias;
  int32_t LiveVias() {
    int32_t n = 0;
    by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) { return n += !(r.status & kFigDeleted), true; });
    return n;
  }
};

TEST_F(FigLayerChangeViasTest, AnEndMeetingALineThatStaysGetsAViaUnlessOneIsThere) {
  const int32_t a = Line(1, 0, 0, 1000, 0);
  Line(1, 1000, 0, 1000, 1000);
  const int32_t away = ViaAt(5, 1100, 0);  // 100 units off: not the end's via
  ASSERT_EQ(Plan(a), kPdlEndPlaceVia);
  EXPECT_EQ(cancel, 0);
  ViaRec(away).status |= kFigDeleted;
  TZMC_TestTakeReports();
  EXPECT_EQ(Apply(), 1);
  EXPECT_EQ(LiveVias(), 1);
  const FigAt placed = PdvFoundAt(plans[1].via);
  ASSERT_NE(placed.rec, nullptr);
  EXPECT_EQ(placed.rec->tableNo, 5);
  EXPECT_EQ(placed.rec->p.pos.x, 1000);
  EXPECT_EQ(Ops(), (std::vector<int>{kTzmcRegister}));
  // Taken back: deleted again, then the members' redraw request.
  const std::vector<TzmcReport> back = Back();
  EXPECT_EQ(LiveVias(), 0);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].operation, kTzmcDelete);
  EXPECT_EQ(back[0].elementNo, placed.rec->elementNo);
  EXPECT_EQ(back[1].elementNo, 0);

  // A pin at the point: nothing placed.
  Part(500, -500, 1000, 1000);
  plans[1] = {kPdlEndPlaceVia, {}};
  EXPECT_EQ(Apply(), 1);
  EXPECT_EQ(plans[1].action, kPdlEndKeep);
  EXPECT_EQ(LiveVias(), 0);
}

TEST_F(FigLayerChangeViasTest, AnEndViaNoOtherLevelNeedsIsDeletedAndComesBack) {
  const int32_t a = Line(1, 0, 0, 1000, 0);
  Line(2, 1000, 0, 1000, 1000);  // on the target level: the chain meets it there
  const int32_t via = ViaAt(5, 1050, 0);
  ASSERT_EQ(Plan(a), kPdlEndDeleteVia);
  TZMC_TestTakeReports();
  Apply();
  EXPECT_TRUE(ViaRec(via).status & kFigDeleted);
  EXPECT_EQ(Ops(), (std::vector<int>{kTzmcDelete}));
  // Taken back: given back under its own number (updated with its record),
  // then the members' redraw request.
  const std::vector<TzmcReport> back = Back();
  EXPECT_FALSE(ViaRec(via).status & kFigDeleted);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].operation, kTzmcUpdate);
  EXPECT_EQ(back[0].elementNo, via);
  EXPECT_EQ(back[0].payload.size(), sizeof(QNFigRec));
  EXPECT_EQ(back[1].elementNo, 0);
  // A line staying on the chain's level still needs the via.
  Line(1, 1000, 0, 1000, -1000);
  PdlChainFree(items), count = 0;
  EXPECT_EQ(Plan(a), kPdlEndKeep);
}

TEST_F(FigLayerChangeViasTest, NoToAViaWithoutAPadCancels) {
  Via(5)->apt[2] = 0;  // no pad on the target level
  const int32_t a = Line(1, 0, 0, 1000, 0);
  Line(1, 1000, 0, 1000, 1000);
  tolva::test::MsgBoxScript::Expect("にフラッシュの設定がありません。配置しますか", plat::IDNO);
  EXPECT_EQ(Plan(a), kPdlEndPlaceVia);
  EXPECT_EQ(cancel, -1);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown().back().text, "［L2］にフラッシュの設定がありません。配置しますか");
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown().back().caption, "警　告");
}

}  // namespace

TEST_F(FigLayerChangeTest, TheWorkWordsOfAChainAreFreedAndClearedAndNoOtherBlock) {
  const int32_t a = Line(1, 0, 0, 1000, 0), b = Line(1, 1000, 0, 2000, 0), c = Line(1, 2000, 0, 3000, 0);
  const int32_t outside = Line(1, 0, 500, 1000, 500);
  const int32_t before = FigWorkBlockCount();
  LineRec(a).work = static_cast<int32_t>(FigWorkBlockHold(FigWorkBlock(60, 1)));
  // A level a search left in the word is no block: it is cleared, nothing freed.
  LineRec(b).work = 3;
  const uint32_t stale = FigWorkBlockHold(FigWorkBlock(8));
  FigWorkBlockRelease(stale);
  LineRec(c).work = static_cast<int32_t>(stale);
  const uint32_t kept = FigWorkBlockHold(FigWorkBlock(60, 2));
  LineRec(outside).work = static_cast<int32_t>(kept);
  ASSERT_NE(LineRec(a).work, 0);
  EXPECT_EQ(FigWorkBlockCount(), before + 2);
  Chain({a, b, c});

  EXPECT_EQ(PdlWorkWordFree(items, count), 3);
  for (int32_t no : {a, b, c}) EXPECT_EQ(LineRec(no).work, 0) << no;
  EXPECT_EQ(FigWorkBlockCount(), before + 1);
  ASSERT_NE(FigWorkBlockAt(kept), nullptr);
  EXPECT_EQ(FigWorkBlockAt(kept)->at(0), 2);
  EXPECT_EQ(LineRec(outside).work, static_cast<int32_t>(kept));
  FigWorkBlockRelease(kept);
}
