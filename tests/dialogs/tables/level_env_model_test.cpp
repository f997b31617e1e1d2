// The level environment editor's models on a design: the repairs and texts of
// the list, the row editor's layer, usage, polarity, pair and defined-via
// changes with their questions, OK and the linking of levels to via layers.
#include "tests/dialogs/tables/level_fixture.h"
// The core's headers first: their records have fields named as Qt's keywords.
#include "dialogs/tables/level_env_model.h"
#include "dialogs/tables/level_table_model.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using tolva::test::MsgBoxScript;
using zev::LevelEnvModel;
using zev::LevelEnvRowModel;

// The models are tested here without dialogs, with scripted answers to their questions. Row models
// on one context work on a common copy of the level table, so a change made through one is seen by
// the next, while the page read through PageLevel changes only when the list model's Ok writes it.
// Tests therefore prepare the page first and open the models afterwards. Models are opened by row
// counted from 0, whereas notices and pair numbers use the level number counted from 1.
class LevelEnvModelTest : public tolva::test::LevelDesignTest {
 protected:
  // Notices the row editor sends, as (level, flag).
  std::vector<std::pair<int, int>> notices_;
  // All models given a recorder append to the same notices_, so the order of notices across
  // several models can be checked too.
  LevelEnvRowModel::Notice Recorder() {
    return [this](int level, int flag) { notices_.push_back({level, flag}); };
  }
  // Writes to the page, so it has to come before the model that should see it. flags is replaced
  // as a whole: left out, it clears polarity and check, and a bare usage clears the type bits.
  void Shape(int k, int16_t layer, uint32_t usage, uint32_t flags = 0) {
    LevelRec* r = PageLevel(k);
    r->layer = layer;
    r->levelCode = usage;
    r->flags = flags;
  }
};

// Levels 1 and 2 and the head get values the model has to repair, level 3 gets one value for
// nearly every column. The repairs must show in the texts yet not count as changes.
TEST_F(LevelEnvModelTest, OpeningRepairsWithoutMarkingAndTheColumnsFollowTheirFormats) {
  PageLevel(1)->colour = 120;
  PageLevel(2)->flags = 2;
  // Ten more than there are levels; the count shown comes back as the number of levels.
  PageHead()->levelDispNum = PageLevelCount() + 10;
  LevelRec* r = PageLevel(3);
  r->layer = 0;
  r->rule = 5;
  r->dbConvNo = 0;
  r->pairLevel = 4;
  r->flags = 1 | kLevFlagDrc;
  // Usage 3 in the low four bits and type 2 in the next four, 0x23 together; they fill columns 3
  // and 4 of the row.
  r->levelCode = 3 | (2 << 4);
  std::strcpy(r->name, "RES");
  LevelEnvModel m(ctx_, 0);
  ASSERT_TRUE(m.Ready());
  EXPECT_EQ(m.ShownCount(), m.LevelCount());
  // Colour 120 on level 1 is shown as 4.
  EXPECT_EQ(m.CellTexts(0)[5], "4 ");
  // Flag value 2 on level 2 is shown as positive.
  EXPECT_EQ(m.CellTexts(1)[6], "ポジ");
  // Layer 0 and conversion number 0 show as a blank, while rule 5 and pair 4 show as numbers with
  // a blank behind them.
  EXPECT_EQ(m.CellTexts(2), (std::vector<std::string>{"3", " ", " RES", " レジスト層", " 裏面共通", std::to_string(r->colour) + " ",
                                                      "ネガ", "ON", " ", "5 ", " ", "4 "}));
  EXPECT_FALSE(m.State().Modified());
}

TEST_F(LevelEnvModelTest, LayerListOffersTheBoardsLayersAndRatsLayerAndAsksBeforeALayerIsLost) {
  // Four layers in use give the items 0 to 4, and with 128 behind them the six items checked
  // below.
  ASSERT_EQ(TLV_Get_Layer_UseNum(DDM_Open_LevelTable(ctx_)), 4);
  Shape(5, 3, 2);
  Shape(6, 128, 14);
  Shape(7, 2, 2);
  for (int k = 1; k <= PageLevelCount(); ++k)
    if (k != 5 && PageLevel(k)->layer == 3) PageLevel(k)->layer = 0;
  {
    LevelEnvRowModel six(ctx_, 5);
    EXPECT_EQ(six.LayerItems(), (std::vector<std::string>{"0", "1", "2", "3", "4", "128"}));
    EXPECT_EQ(six.LayerItem(), 5) << "layer 128 selects the last item";
  }
  LevelEnvRowModel m(ctx_, 4, Recorder());
  ASSERT_EQ(m.Current()->number, 5);
  // The only level on layer 3: 2004 with "3"; No keeps it.
  MsgBoxScript::Expect("レイヤー3の設定がなくなります", plat::IDNO);
  // The argument is an item index; index 2 happens to be layer 2 as well.
  EXPECT_FALSE(m.ChooseLayer(2));
  EXPECT_EQ(m.Current()->layer, 3);
  EXPECT_TRUE(notices_.empty());
  MsgBoxScript::Expect("レイヤー3の設定がなくなります", plat::IDYES);
  // Here index and layer differ: item 5 is layer 128.
  EXPECT_TRUE(m.ChooseLayer(5));
  EXPECT_EQ(m.Current()->layer, 128);
  // Only the accepted change is told to the list; the refused one before it left no notice.
  EXPECT_EQ(notices_, (std::vector<std::pair<int, int>>{{5, 0}}));
  EXPECT_TRUE(m.Changed());
  // A layer another level shares asks nothing.
  LevelEnvRowModel seven(ctx_, 6);
  // Level 7 leaves layer 2, which level 2 still uses, so the number of questions stays at two.
  EXPECT_TRUE(seven.ChooseLayer(1));
  EXPECT_EQ(MsgBoxScript::Shown().size(), 2u);
}

TEST_F(LevelEnvModelTest, UsageChangesAskWhenPadsWouldBeLostAndKeepTheCheckOnlyForCheckedUsages) {
  struct Case {
    uint32_t from, to;
    bool asks;
    bool checkKept;
  };
  // The usage left and the usage chosen together decide the question: 2 to 5 asks, 5 to 2 does
  // not. The check survives a change to 5 or 2 and is dropped for 6, 7 and 4.
  const Case cases[] = {
      {2, 6, true, false},   // 配線層 → 寸法線層
      {2, 5, true, true},    // 配線層 → シルク層
      {5, 2, false, true},   // シルク層 → 配線層
      {2, 7, true, false},   // 配線層 → 外形層
      {3, 4, false, false},  // レジスト層 → ペースト層: both carry pads
  };
  for (const Case& c : cases) {
    // The check is set afresh for each case, so finding it gone afterwards proves that the change
    // cleared it.
    Shape(4, 1, c.from, kLevFlagDrc);
    MsgBoxScript::Clear();
    if (c.asks) MsgBoxScript::Expect("フラッシュが設定できない層", plat::IDYES);
    LevelEnvRowModel m(ctx_, 3);
    EXPECT_TRUE(m.ChooseUsage(c.to)) << c.from << " → " << c.to;
    EXPECT_EQ(MsgBoxScript::Shown().size(), c.asks ? 1u : 0u) << c.from << " → " << c.to;
    EXPECT_EQ(m.Current()->levelCode & 0xF, c.to);
    EXPECT_EQ((m.Current()->flags & kLevFlagDrc) != 0, c.checkKept) << c.from << " → " << c.to;
    // m has changed the context's copy of the table. It is closed here so that the next case
    // starts from the row Shape writes to the page.
    DDM_CloseLevelTable(ctx_, DDM_OpenLevelTable(ctx_));
  }
  // No to 2005 leaves the usage.
  Shape(4, 1, 2, kLevFlagDrc);
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("フラッシュが設定できない層", plat::IDNO);
  LevelEnvRowModel m(ctx_, 3, Recorder());
  // A refusal has to leave everything alone, the check flag and the changed mark included, even
  // though usage 6 would have dropped the check.
  EXPECT_FALSE(m.ChooseUsage(6));
  EXPECT_EQ(m.Current()->levelCode & 0xF, 2u);
  EXPECT_EQ(m.Current()->flags, kLevFlagDrc);
  EXPECT_FALSE(m.Changed());
}

TEST_F(LevelEnvModelTest, PairsAreRefusedWhileThePartnerIsTakenAndSetOnBothOtherwise) {
  PageLevel(5)->pairLevel = 0;
  // A level carrying its own number counts as taken, so level 5 cannot have it until that entry is
  // cleared.
  PageLevel(6)->pairLevel = 6;  // as the table is written: its own number
  PageLevel(7)->pairLevel = 0;
  LevelEnvRowModel five(ctx_, 4, Recorder());
  MsgBoxScript::Expect("レベル6　ペア番号6");
  EXPECT_FALSE(five.ChoosePair(6));
  EXPECT_EQ(five.Current()->pairLevel, 0);
  EXPECT_TRUE(notices_.empty());
  {
    LevelEnvRowModel six(ctx_, 5, Recorder());
    // Choosing 0 frees level 6 in the common copy, which is why the model for level 5, opened
    // earlier, gets its pair below.
    EXPECT_TRUE(six.ChoosePair(0));
  }
  EXPECT_EQ(notices_, (std::vector<std::pair<int, int>>{{6, 0}}));
  notices_.clear();
  EXPECT_TRUE(five.ChoosePair(6));
  EXPECT_EQ(five.Current()->pairLevel, 6);
  EXPECT_EQ(five.Row(5)->pairLevel, 5);
  // One choice changes two rows and sends two notices, the partner's first and then the level's
  // own.
  EXPECT_EQ(notices_, (std::vector<std::pair<int, int>>{{6, 0}, {5, 0}}));
  EXPECT_FALSE(five.Changed()) << "the pair list tells the list, not its own flag";

  // Level 7 asks for 5, which is paired with 6: nothing changes.
  LevelEnvRowModel seven(ctx_, 6);
  // Level 6 carries 5 as its pair: 2117.
  MsgBoxScript::Expect("レベル6　ペア番号5");
  EXPECT_FALSE(seven.ChoosePair(5));
  // Clearing 5 clears its partner too.
  notices_.clear();
  // Works from level 5 alone: its partner 6 is found through the pair number, so no row is left
  // pointing back at 5.
  EXPECT_TRUE(five.ChoosePair(0));
  EXPECT_EQ(five.Row(5)->pairLevel, 0);
  EXPECT_EQ(notices_, (std::vector<std::pair<int, int>>{{6, 0}, {5, 0}}));
}

TEST_F(LevelEnvModelTest, APairedPartnerOfAThirdLevelIsReported) {
  for (int k : {5, 6, 7}) PageLevel(k)->pairLevel = 0;
  // A one-sided entry: 6 points at 8, but 8 points at nothing.
  PageLevel(6)->pairLevel = 8;  // 6 belongs to 8; nobody pairs with 6
  PageLevel(8)->pairLevel = 0;
  LevelEnvRowModel five(ctx_, 4);
  // Another refusal than in the test before. There some level already carried the wanted number as
  // its pair; here none carries 6, but level 6 itself has a pair. The two texts also differ in the
  // space between their halves, half width here and full width there.
  MsgBoxScript::Expect("レベル6 ペア番号8");
  EXPECT_FALSE(five.ChoosePair(6));
  EXPECT_EQ(five.Current()->pairLevel, 0);
  EXPECT_EQ(five.Row(5)->pairLevel, 8);
}

TEST_F(LevelEnvModelTest, PolarityTypeAndSteppingTellTheList) {
  LevelEnvRowModel m(ctx_, 0, Recorder());
  EXPECT_FALSE(m.Step(-1)) << "row 1 stays";
  EXPECT_TRUE(m.Step(1));
  EXPECT_TRUE(m.SetNegative(true));
  // Already negative, so it returns false and sends no notice.
  EXPECT_FALSE(m.SetNegative(true));
  EXPECT_EQ(m.Current()->flags & 3, 1u);
  EXPECT_TRUE(m.ChooseType(4));
  EXPECT_EQ((m.Current()->levelCode >> 4) & 0xF, 4u);
  // Flag 1 tells of a move to another row and flag 0 of a changed one: Step, SetNegative and
  // ChooseType in turn. The refused Step(-1) left nothing.
  EXPECT_EQ(notices_, (std::vector<std::pair<int, int>>{{2, 1}, {2, 0}, {2, 0}}));
  EXPECT_TRUE(m.MoveTo(m.LevelCount() + 5));
  // A target past the end still succeeds; it lands on the last row, whose index is one less than
  // the count.
  EXPECT_EQ(m.CurrentRow(), m.LevelCount() - 1) << "held within the levels in use";
}

TEST_F(LevelEnvModelTest, ADefinedViaNameIsGivenOnceAndConfirmedAtOk) {
  const int k = LevelWithViaLayer();
  ASSERT_GT(k, 0);
  const int32_t vl = PageLevel(k)->viaLayerIdx;
  ViaPage()->layers[vl].defViaLevel = 0;
  LevelEnvModel list(ctx_, 0);
  {
    // The row model reports to the list model through this callback, so list has to outlive row.
    LevelEnvRowModel row(ctx_, k - 1, [&](int level, int flag) { list.RowEditorNotice(level, flag); });
    ASSERT_FALSE(row.DefViaNames().empty());
    EXPECT_EQ(row.DefViaItem(), -1);
    ASSERT_TRUE(row.DefViaEditable());
    // Item 1 is stored as 2 after OK, because 0 in defViaLevel means no name.
    EXPECT_TRUE(row.ChooseDefVia(1));
    EXPECT_EQ(row.DefViaItem(), 1);
    EXPECT_FALSE(row.DefViaEditable()) << "once given it cannot be changed";
    EXPECT_FALSE(row.ChooseDefVia(0));
    // Hands on that a name was given, which Ok below asks about before it writes.
    list.RowEditorEnded(1, row.DefViaNameSet());
  }
  // The list shows the new name at once, although the page still holds 0 until OK is confirmed.
  EXPECT_EQ(list.CellTexts(k - 1)[8], " " + list.DefViaNames()[1]);
  // Cancel in the question: nothing written, the dialog stays.
  MsgBoxScript::Expect("定義VIA層名は一度設定すると変更できません", plat::IDCANCEL);
  EXPECT_FALSE(list.Ok());
  EXPECT_EQ(ViaPage()->layers[vl].defViaLevel, 0);
  MsgBoxScript::Expect("定義VIA層名は一度設定すると変更できません", plat::IDOK);
  EXPECT_TRUE(list.Ok());
  EXPECT_EQ(ViaPage()->layers[vl].defViaLevel, 2);
  EXPECT_EQ(MsgBoxScript::Shown().size(), 2u);
}

TEST_F(LevelEnvModelTest, OkLinksLevelsToTheirViaLayersAndReportsAFailedLevelWrite) {
  // Level 3 moves onto level 2's layer with level 2's usage: one via layer.
  const int32_t two = PageLevel(2)->viaLayerIdx;
  ASSERT_GT(two, 0);
  Shape(3, PageLevel(2)->layer, 2);
  // Both links are set wrong on purpose, 0 here and 9 on level 4, so the right values at the end
  // can only come from Ok.
  PageLevel(3)->viaLayerIdx = 0;
  Shape(4, 0, 2);
  PageLevel(4)->viaLayerIdx = 9;
  MsgBoxScript::AllowAll();
  {
    LevelEnvModel m(ctx_, 0);
    int writes = 0;
    // The first write reports failure with 0 and the second goes through to the real function.
    m.levelWriter = [&](DDMContext* c, const void* copy) { return ++writes == 1 ? 0 : DDM_UpdateLevelTable(c, copy); };
    EXPECT_TRUE(m.Ok());
    // Ok goes on after the failed write and still returns true; the second write carries the links
    // to the page.
    EXPECT_EQ(writes, 2);
  }
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_NE(MsgBoxScript::Shown()[0].text.find("DDM_UpdateLevelTable"), std::string::npos);
  EXPECT_EQ(PageLevel(3)->viaLayerIdx, two);
  EXPECT_EQ(PageLevel(4)->viaLayerIdx, 0) << "a level without a layer links none";
}

// The layer-structure view runs the editors one after the other on one
// context: what a cancelled environment run changed must not reach the
// design through a later level table OK.
TEST_F(LevelEnvModelTest, ACancelledRunLeavesNoChangedCopyForTheNextEditorOnTheContext) {
  PageLevel(4)->levelCode = 5;
  {
    // list is declared first, so row, whose callback refers to it, is destroyed before it. Ok is
    // not called, which makes this a cancelled run.
    LevelEnvModel list(ctx_, 0);
    LevelEnvRowModel row(ctx_, 3, [&](int level, int flag) { list.RowEditorNotice(level, flag); });
    EXPECT_TRUE(row.ChooseUsage(2));
  }
  {
    zev::LevelTableModel table(ctx_, 0);
    ASSERT_TRUE(table.Ready());
    EXPECT_EQ(table.Row(3)->levelCode & 0xF, 5u);
    // Writes the table's copy back. A usage of 2 left over from the run above would reach the page
    // at this point.
    table.WriteBack(false, false);
  }
  EXPECT_EQ(PageLevel(4)->levelCode & 0xF, 5u);
}

TEST(LinkLevelsToViaLayers, LinksByUsageAndLayerToTheFirstRowAndNeverForLayerZero) {
  // The levels are passed as one block, the head with the rows directly behind it, and rows[0] is
  // already level 1.
  struct LevelCopy {
    LevelCopyHead head;
    LevelRec rows[4];
  };
  auto copy = std::make_unique<LevelCopy>();
  copy->head.levelUseNum = 4;
  const int16_t layers[4] = {0, 2, 2, 3};
  // The third value is 18, usage 2 with type 1; it has to link like the plain 2, so the type bits
  // must not take part in the match.
  const uint32_t usages[4] = {2, 2, 2 | (1 << 4), 5};
  for (int i = 0; i < 4; ++i) copy->rows[i] = LevelRec{int16_t(i + 1), 0, 0, layers[i], 77, 0, 4, usages[i], 0, 0, 0, {}};
  struct ViaCopy {
    int32_t count[2] = {128, 128};
    ViaLayerRec rows[129] = {};
  };
  auto vias = std::make_unique<ViaCopy>();
  vias->rows[0] = ViaLayerRec{1, 2, 1, 0, 0, {}, 0, 0, 0};   // layer 0 links nothing
  vias->rows[1] = ViaLayerRec{3, 5, 4, 2, 0, {}, 0, 0, 0};   // silk on 2: another usage
  vias->rows[2] = ViaLayerRec{4, 2, 2, 2, 0, {}, 0, 0, 0};   // wiring on 2
  vias->rows[3] = ViaLayerRec{5, 2, 3, 2, 0, {}, 0, 0, 0};   // wiring on 2 again
  EXPECT_TRUE(zev::LinkLevelsToViaLayers(copy.get(), vias.get()));
  EXPECT_EQ(copy->rows[0].viaLayerIdx, 0);
  // The link is the number in the row's first field, 4, and not its place in the array. The row
  // numbered 5 matches as well but comes later.
  EXPECT_EQ(copy->rows[1].viaLayerIdx, 4);
  EXPECT_EQ(copy->rows[2].viaLayerIdx, 4) << "two levels of one usage and layer share the row";
  // Usage 5 does occur in the via rows, but on layer 2 and not on this level's layer 3.
  EXPECT_EQ(copy->rows[3].viaLayerIdx, 0);
  copy->rows[1].layer = copy->rows[2].layer = 0;
  // With all levels unlinked the result turns false.
  EXPECT_FALSE(zev::LinkLevelsToViaLayers(copy.get(), vias.get()));
}

}  // namespace
