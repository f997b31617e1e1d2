// Figure via hit tests, searches, box selections and the catch list, on the
// selection fixture: via row 5 has a 1000 x 1000 circular pad (aperture 7) on
// the first display slot's level; row 6 is shown nowhere.
#include "editor/figure/fig_via_search.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/base/heap/heap.h"
#include "core/base/heap/heap_internal.h"
#include "core/editops/edit_batch_fig_via_box.h"
#include "core/tables/via_layer_table.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

struct FigViaSearchTest : tolva::test::SelEngineFixture {
  void SetUp() override {
    SelEngineFixture::SetUp();
    PdvSearchResetMarks();
  }
  static int32_t No(const QNFigRec* v) { return v ? v->elementNo : -1; }
  QNFigRec* Level0(int first, FmtXY p) { return PdvSearchLevel(ctx, first, 0, 1, kPdlTestPoint, &p, nullptr); }
};

TEST_F(FigViaSearchTest, PadShapesDecideThePointTest) {
  struct Case {
    const char* what;
    uint16_t shape;
    int32_t w, h;
    FmtXY at;  // from the centre
    int hit;
  };
  const Case cases[] = {
      {"rim of a circle", 0, 1000, 1000, {500, 0}, 1},
      {"one past the rim", 0, 1000, 1000, {501, 0}, 0},
      {"corner of the circle's square", 0, 1000, 1000, {400, 400}, 0},
      {"a circle ignores its height", 2, 1000, 200, {0, 450}, 1},
      {"corner of a rectangle", 1, 1000, 1000, {500, 500}, 1},
      {"beyond the height of a rectangle", 3, 1000, 400, {0, 201}, 0},
      {"height below 1 taken as the width", 5, 1000, 0, {0, 500}, 1},
      {"shape 8 anywhere", 8, 1000, 1000, {90000, -90000}, 1},
  };
  const int32_t no = ViaAt(5, 10000, 10000);
  for (const Case& c : cases) {
    SetAperture(7, c.w, c.h, c.shape);
    EXPECT_EQ(PdvPadHit(0, {10000 + c.at.x, 10000 + c.at.y}, &ViaRec(no)), c.hit) << c.what;
    EXPECT_EQ(PdvPadHit(1, {10000 + c.at.x, 10000 + c.at.y}, &ViaRec(no)), c.hit) << c.what << " on level 1";
  }
  EXPECT_EQ(PdvPadHit(2, {10000, 10000}, &ViaRec(no)), 0);  // no pad on level 2
}

TEST_F(FigViaSearchTest, ABoxMeetsAnyShapeOnlyThroughItsBoundingRectangle) {
  SetAperture(7, 1000, 1000, 8);
  const int32_t no = ViaAt(5, 0, 0);
  const FmtXY apart[4] = {{600, 600}, {900, 600}, {900, 900}, {600, 900}};
  const FmtXY touching[4] = {{400, 400}, {900, 400}, {900, 900}, {400, 900}};
  EXPECT_EQ(PdvSearchLevel(ctx, 1, 0, 1, kPdlTestBox, apart, nullptr), nullptr);
  EXPECT_EQ(No(PdvSearchLevel(ctx, 1, 0, 1, kPdlTestBox, touching, nullptr)), no);
  const FmtXY far{90000, 90000};
  EXPECT_EQ(No(PdvSearchLevel(ctx, 1, 0, 1, kPdlTestPoint, &far, nullptr)), no);  // the point test is any point
}

TEST_F(FigViaSearchTest, StackedViasCycleAndACollectionWalkEndsAtItsFirstHit) {
  const int32_t a = ViaAt(5, 0, 0), b = ViaAt(5, 0, 0), c = ViaAt(5, 700, 0);
  ViaAt(5, 50000, 0);
  // Single picks take them in turn and start again.
  const int32_t first = No(Level0(1, {0, 0}));
  const int32_t second = No(Level0(1, {0, 0}));
  EXPECT_NE(first, second);
  EXPECT_EQ(No(Level0(1, {0, 0})), first);
  for (int32_t n : {first, second}) EXPECT_TRUE(n == a || n == b) << n;
  // A walk from wherever the position is gives each of the three once.
  std::set<int32_t> seen;
  int steps = 0;
  for (QNFigRec* v = Level0(1, {350, 0}); v && steps < 10; v = Level0(0, {350, 0}), ++steps) seen.insert(No(v));
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(seen, (std::set<int32_t>{a, b, c}));
}

TEST_F(FigViaSearchTest, AMissClearsThePositionAndTestKindZeroTakesTheNextVia) {
  const int32_t a = ViaAt(5, 0, 0), b = ViaAt(5, 10000, 0);
  ViaAt(5, 20000, 0);
  ASSERT_EQ(No(Level0(1, {0, 0})), a);
  EXPECT_EQ(No(PdvSearchLevel(ctx, 1, 0, 1, 0, nullptr, nullptr)), b);  // after a, wherever it is
  EXPECT_EQ(Level0(1, {-90000, 0}), nullptr);
  EXPECT_EQ(No(PdvSearchLevel(ctx, 1, 0, 1, 0, nullptr, nullptr)), a);  // from the first page again
}

TEST_F(FigViaSearchTest, TheAllLevelSearchesDifferInTheLockAndFindHolesOnTheHoleLayer) {
  const int32_t locked = ViaAt(5, 0, 0, kViaLocked);
  DataPH* page = nullptr;
  EXPECT_EQ(PdvSearchAllLevels(ctx, {0, 0}, &page), nullptr);
  EXPECT_EQ(page, nullptr);  // untouched without a hit
  EXPECT_EQ(PdvSearchAllLevels4(ctx, {0, 0}, nullptr), nullptr);
  EXPECT_EQ(No(PdvSearchAllLevels2(ctx, {0, 0}, &page)), locked);
  EXPECT_NE(page, nullptr);
  EXPECT_EQ(No(PdvSearchAllLevels3(ctx, {0, 0}, nullptr)), locked);

  // Row 6 has no pad on a display level but a 3000-unit hole; the hole counts
  // once a via layer shows holes.
  MakeHoles(2);
  SetHole(1, 3000, 0, 0, 0);
  Via(6)->drlNo = 1;
  const int32_t drilled = ViaAt(6, 20000, 0);
  EXPECT_EQ(PdvSearchAllLevels(ctx, {21400, 0}, nullptr), nullptr);
  TVT_GetViaLayerRec(TVT_Get_TvtViaLayerTbl(Vias()), 2)->holeDispFlag = 1;
  EXPECT_EQ(No(PdvSearchAllLevels(ctx, {21400, 0}, nullptr)), drilled);
  EXPECT_EQ(PdvSearchAllLevels(ctx, {21600, 0}, nullptr), nullptr);
  FmtXY size{};
  int32_t shape = -1;
  EXPECT_EQ(PdvDrillSize(ctx, 6, 0, &size, &shape), 1);
  EXPECT_EQ(size.x, 3000);
  EXPECT_EQ(size.y, 3000);  // a y below 1 is the x
  EXPECT_EQ(PdvDrillSize(ctx, 6, kMarkSelected, &size, &shape), 0);
}

TEST_F(FigViaSearchTest, APickToMoveRefusesALockedViaWithItsMessage) {
  const int32_t locked = ViaAt(5, 0, 0, kViaLocked);
  MsgBoxScript::Expect("ロックされたＶＩＡは移動できません");
  EXPECT_EQ(PdvPickMovable(ctx, 0, {0, 0}, nullptr), nullptr);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown().back().caption, "VIA 編集");
  // An unlocked via over it: picks alternate between the message and the via.
  const int32_t free = ViaAt(5, 0, 0);
  int refused = 0, taken = 0;
  for (int i = 0; i < 4; ++i) {
    MsgBoxScript::Expect("ロックされたＶＩＡは移動できません");
    QNFigRec* v = PdvPickMovable(ctx, 0, {0, 0}, nullptr);
    if (v) {
      EXPECT_EQ(No(v), free);
      ++taken;
    } else {
      ++refused;
    }
  }
  EXPECT_EQ(taken, 2);
  EXPECT_EQ(refused, 2);
  MsgBoxScript::Clear();
  (void)locked;
}

TEST_F(FigViaSearchTest, TheBoxSelectionsPassOverHeldViasAndCountMarkedOnesAgain) {
  const int32_t free = ViaAt(5, 0, 0), locked = ViaAt(5, 100, 0, kViaLocked);
  const int32_t selected = ViaAt(5, 200, 0, kMarkSelected), lit = ViaAt(5, 300, 0, kMarkHighlighted);
  const int32_t marked = ViaAt(5, 400, 0, 0x8), out = ViaAt(5, 90000, 0);
  EXPECT_EQ(PdvSelectBox(ctx, 0, 0, -1000, -1000, 1000, 1000, 0x8), 2);  // free and marked; not locked
  EXPECT_EQ(ViaRec(free).status & 0x8, 0x8u);
  EXPECT_EQ(ViaRec(locked).status & 0x8, 0u);
  EXPECT_EQ(PdvSelectBox2(ctx, 0, 0, 1000, 1000, -1000, -1000, 0x8), 3);  // the locked one too
  for (int32_t n : {selected, lit, out}) EXPECT_EQ(ViaRec(n).status & 0x8, 0u) << n;
  // The clear flag takes the mark off every via first.
  ViaRec(marked).status |= 0x10;
  EXPECT_EQ(PdvSelectBox2(ctx, 1, 0, 89000, -1000, 91000, 1000, 0x10), 1);
  EXPECT_EQ(ViaRec(marked).status & 0x10, 0u);
  EXPECT_EQ(ViaRec(out).status & 0x10, 0x10u);
}

TEST_F(FigViaSearchTest, TheReportingBoxSelectionFiltersByNumberAndSendsEachRecord) {
  const int32_t five = ViaAt(5, 0, 0);
  ViaAt(6, 100, 0);  // shown nowhere: never in a box
  Via(6)->apt[1] = 7;
  const int32_t six = ViaAt(6, 200, 0);
  TZMC_TestTakeReports();
  EditBatch batch;
  EXPECT_EQ(PdvSelectBoxTzm(ctx, batch, 0, 0, -1000, -1000, 1000, 1000, 0x4, 0, 6), 2);  // both row-6 vias now show
  auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 2u);
  for (const TzmcReport& r : reports) {
    EXPECT_EQ(r.operation, kTzmcUpdate);
    EXPECT_EQ(r.dataCode, 0x14000u);
    EXPECT_EQ(r.payload.size(), 60u);
  }
  EXPECT_EQ(ViaRec(five).status & 0x4, 0u);
  EXPECT_EQ(ViaRec(six).status & 0x4, 0x4u);
  EXPECT_EQ(batch.Kind<FigViaBoxKind>().Count(), 2u);  // told through the batch
  EXPECT_EQ(PdvSelectBoxTzm(ctx, batch, 1, 0, -1000, -1000, 1000, 1000, 0x4, 0, 0), 3);  // number 0: no filter
  // The box stays the command's: its end tells nothing more.
  TZMC_TestTakeReports();
  batch.Commit(ctx);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

TEST_F(FigViaSearchTest, TheCatchListHoldsEachViaInTheBoxOrGivesNull) {
  const long blocks = MemTestLiveBlocks();
  EXPECT_EQ(PdvCatchToList(ctx, -1000, -1000, 1000, 1000), nullptr);
  EXPECT_EQ(MemTestLiveBlocks(), blocks);  // no block left behind
  const int32_t a = ViaAt(5, 0, 0), b = ViaAt(5, 500, 500);
  ViaAt(5, 0, 0, kMarkHighlighted);
  ViaAt(5, 90000, 0);
  PdvCatchList* list = PdvCatchToList(ctx, 1000, 1000, -1000, -1000);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 2);
  EXPECT_EQ(No(PdvCatchListRecord(list, 0)), a);
  EXPECT_EQ(No(PdvCatchListRecord(list, 1)), b);
  EXPECT_EQ(list->entries[2].serial, -1);  // the walk's closing empty entry
  EXPECT_EQ(PdvCatchListRecord(list, 2), nullptr);
  MemFree(nullptr, list, "test");
}

TEST_F(FigViaSearchTest, ACatchListThatCannotGrowEndsWithWhatItHolds) {
  const int32_t first = ViaAt(5, 0, 0);
  ViaAt(5, 300, 0);
  ViaAt(5, 600, 0);
  MsgBoxScript::Expect("メモリ(Heap)の再確保に失敗しました．");
  MemTestFailAfter(2);  // the block and its first growth
  PdvCatchList* list = PdvCatchToList(ctx, -1000, -1000, 1000, 1000);
  MemTestFailAfter(-1);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 1);
  EXPECT_EQ(No(PdvCatchListRecord(list, 0)), first);
  EXPECT_EQ(list->entries[1].serial, -1);
  MemFree(nullptr, list, "test");
  MsgBoxScript::Clear();
}

}  // namespace
