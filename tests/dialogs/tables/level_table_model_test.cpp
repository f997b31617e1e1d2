// The level table editor's model on a design: repairs on opening, the column
// texts, the placement marks, shown/hidden, the combinations, the via display
// lists and OK; the level row editor's and the names editor's models.
#include "tests/dialogs/tables/level_fixture.h"
// The core's headers first: their records have fields named as Qt's keywords.
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/root_pages.h"
#include "core/nets/rats.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "dialogs/tables/level_names_model.h"
#include "dialogs/tables/level_row_model.h"
#include "dialogs/tables/level_table_model.h"

#include <vector>

#include "platform/sjis.h"

namespace {

using tolva::test::MsgBoxScript;
using zev::LevelTableModel;

class LevelTableModelTest : public tolva::test::LevelDesignTest {};

TEST_F(LevelTableModelTest, OpeningRepairsColoursAndPolarityWithoutMarkingAndOkWritesThem) {
  PageLevel(1)->colour = 120;
  PageLevel(2)->colour = 3;
  PageLevel(3)->flags = 2 | kLevFlagDrc;
  PageLevel(4)->flags = 3;
  {
    LevelTableModel m(ctx_, 0);
    ASSERT_TRUE(m.Ready());
    EXPECT_EQ(m.Row(0)->colour, 4);
    EXPECT_EQ(m.Row(1)->colour, 4);
    EXPECT_EQ(m.CellTexts(0)[6], "4 ");
    EXPECT_EQ(m.Row(2)->flags, kLevFlagDrc);  // positive, the check bit kept
    EXPECT_EQ(m.CellTexts(3)[7], "ポジ");
    EXPECT_FALSE(m.State().Modified());  // Cancel would ask nothing
    m.WriteBack(false, false);
  }
  EXPECT_EQ(PageLevel(1)->colour, 4);
  EXPECT_EQ(PageLevel(2)->colour, 4);
  EXPECT_EQ(PageLevel(4)->flags & 3, 0u);
}

TEST_F(LevelTableModelTest, CellTextsFollowTheColumnFormats) {
  LevelRec* r = PageLevel(2);
  r->layer = 0;
  r->rule = 0;
  r->dbConvNo = 17;
  r->pairLevel = 3;
  r->flags = 1 | kLevFlagDrc;
  r->levelCode = 2 | (9 << 4);
  std::strcpy(r->name, "TOP");
  ENV_SetHaichiIchiran(ctx_, 0);
  LevelTableModel m(ctx_, 0);
  const std::vector<std::string> c = m.CellTexts(1);
  EXPECT_EQ(c, (std::vector<std::string>{"2", "  ", " ", " TOP", " 配線層", " 配置レベルの表面", std::to_string(r->colour) + " ",
                                         "ネガ", "ON", " ", " ", "17 ", "3 "}));
}

// A line, a text, a plane page, a figure via and rats on levels of their own.
TEST_F(LevelTableModelTest, PlacementMarksShowWhatLiesOnEachLevelOnlyWithTheSwitchOn) {
  const int padLevel = LevelWithViaLayer();
  ASSERT_GT(padLevel, 0);
  const int viaLayer = PageLevel(padLevel)->viaLayerIdx;
  // Via 1 has a pad on that via layer; a figure via of number 1 is placed.
  auto* via1 = reinterpret_cast<QNViaTblRec*>(ViaPage() + 1) + 1;
  ASSERT_EQ(via1->viaNo, 1);
  std::memset(via1->apt, 0, sizeof via1->apt);
  via1->apt[viaLayer] = 11;
  QNFigRec via{};
  via.tableNo = 1;
  DataPH* page = nullptr;
  ASSERT_NE(PDV_InsertNewData(&via, &page), nullptr);
  const int lineLevel = padLevel == 1 ? 2 : 1, textLevel = 3, planeLevel = 4;
  ASSERT_TRUE(lineLevel != padLevel && textLevel != padLevel && planeLevel != padLevel);
  QNFigRec line{};
  ASSERT_NE(PDL_InsertNewData(int16_t(lineLevel), &line, &page), nullptr);
  TextRec text{};
  ASSERT_NE(PDT_InsertNewData(int16_t(textLevel), &text, &page), nullptr);
  ASSERT_NE(PZB_AppendPlanePage(int16_t(planeLevel), 0, 4, 0, nullptr), nullptr);
  // A deleted line marks nothing.
  QNFigRec gone{};
  QNFigRec* stored = PDL_InsertNewData(5, &gone, &page);
  ASSERT_NE(stored, nullptr);
  stored->status |= 0x80000000u;

  // Rats of one net on level 6.
  Rats rats{};
  DDM_MakeFmtRats(ctx_, 6, 1, 0, 0, 1000, 0, 0, 0, &rats);
  ASSERT_GT(DDM_RegistorRats(ctx_, &rats, 1, "N", ""), 0);

  // A signal string of the net on level 7 marks it L.
  const int stringLevel = 7;
  ASSERT_NE(stringLevel, padLevel);
  const FmtXY pts[2] = {{0, 0}, {1000, 0}};
  std::vector<char> str(size_t(SigStringBytes(2)));
  ASSERT_EQ(DDM_MakeFmtSigLine(ctx_, 1, int16_t(stringLevel), -1, 0, 2, 2, pts, str.data()), 1);
  ASSERT_GE(DDM_RegistorSigLine(ctx_, str.data(), 1, "N", ""), 0);

  ENV_SetHaichiIchiran(ctx_, 0);
  {
    LevelTableModel off(ctx_, 0);
    EXPECT_FALSE(off.PlacementListOn());
    EXPECT_EQ(off.CellTexts(lineLevel - 1)[1], "  ");
    EXPECT_EQ(off.Marks(lineLevel - 1), 0u);
  }
  ENV_SetHaichiIchiran(ctx_, 1);
  LevelTableModel on(ctx_, 0);
  EXPECT_EQ(on.CellTexts(padLevel - 1)[1], " F");
  EXPECT_EQ(on.CellTexts(lineLevel - 1)[1], " L");
  EXPECT_EQ(on.CellTexts(planeLevel - 1)[1], " P");
  EXPECT_EQ(on.CellTexts(textLevel - 1)[1], " T");
  EXPECT_EQ(on.CellTexts(5)[1], " R");
  EXPECT_EQ(on.CellTexts(stringLevel - 1)[1], " L");
  EXPECT_EQ(on.CellTexts(4)[1], " ");
}

// A mirrored part: its shape's lines and planes count on the pair levels,
// its texts on their own; a deleted part counts nothing.
TEST_F(LevelTableModelTest, PlacedPartsMarkTheLevelsOfTheirShapes) {
  ASSERT_EQ(PDP_ModuleInit(ctx_), 1);
  constexpr int32_t kShape = 500, kGoneShape = 501;
  PageLevel(7)->pairLevel = 10;
  PageLevel(8)->pairLevel = 11;
  ASSERT_NE(PDP_AllocNewDataArea_ShpLin(7, kShape, 1), nullptr);
  ASSERT_NE(PDP_AllocNewDataArea_ShpPln2(8, 0, kShape, 1), nullptr);
  ASSERT_NE(PDP_AllocNewDataArea_ShpTxt(9, kShape, 1), nullptr);
  ASSERT_NE(PDP_AllocNewDataArea_ShpLin(12, kGoneShape, 1), nullptr);
  for (auto [shape, head] : {std::pair{kShape, 0u}, {kGoneShape, 0x80000000u}}) {
    DataPH* sym = PDP_AllocNewDataArea_Sym();
    ASSERT_NE(sym, nullptr);
    SymbolRec part{};
    part.head = head;
    part.shapeKey = shape;
    part.placement = kPlaceMirrorX;
    std::memcpy(reinterpret_cast<char*>(sym) + kDataPHBytes, &part, sizeof part);
  }
  ENV_SetHaichiIchiran(ctx_, 1);
  LevelTableModel m(ctx_, 0);
  const std::vector<std::pair<int, uint32_t>> expected{{7, 0}, {10, zev::kMarkLine}, {8, 0}, {11, zev::kMarkPlane},
                                                       {9, zev::kMarkText}, {12, 0}};
  for (auto [level, marks] : expected) EXPECT_EQ(m.Marks(level - 1), marks) << level;
}

// Pads of signal vias and of pins mark F on the levels whose via layers they
// have an aperture on; a pin of a mirrored part with a user via counts on the
// levels whose pair level has that via layer, even on a level without one.
TEST_F(LevelTableModelTest, SignalViasAndPinsMarkTheLevelsOfTheirPads) {
  ASSERT_EQ(PDP_ModuleInit(ctx_), 1);
  for (int k : {3, 4}) {
    LevelRec* r = PageLevel(k);
    r->layer = int16_t(k);
    r->levelCode = 2;
    r->viaLayerIdx = DDM_AddViaLayerRec(ctx_, int16_t(k));
    ASSERT_GT(r->viaLayerIdx, 0);
  }
  PageLevel(9)->pairLevel = 1;  // no via layer of its own
  ASSERT_EQ(PageLevel(10)->viaLayerIdx, 0);
  auto* vias = reinterpret_cast<QNViaTblRec*>(ViaPage() + 1);
  ASSERT_GE(ViaPage()->useNum, 7);
  // Via n has its one pad on the via layer of level padOf[n].
  const int padOf[8] = {0, 0, 2, 3, 1, 0, 4, 4};
  for (int n = 1; n <= 7; ++n) {
    std::memset(vias[n].apt, 0, sizeof vias[n].apt);
    if (padOf[n]) vias[n].apt[PageLevel(padOf[n])->viaLayerIdx] = 11;
  }
  // Signal via 2 (level 2), a deleted signal via 6 (level 4), on a named net.
  DDM_PCBInf_AddNetPage(ctx_, DDM_NetGrpCreate(ctx_, 1, "N", "", 0));
  for (auto [no, deleted] : {std::pair{2, false}, {6, true}}) {
    char rec[kSigViaBytes];
    DDM_MakeFmtSigVia(ctx_, no, -1, 0, 100 * no, 0, rec);
    auto* stored = static_cast<SigVia*>(DDM_RegistorSigVia(ctx_, rec, 1, "N", "", nullptr));
    ASSERT_NE(stored, nullptr);
    if (deleted) stored->status |= kSigStsDeleted;
  }
  // Pins: via 3 (level 3); via 4 on a mirrored part (level 1, so level 9 by
  // its pair); via 7 deleted (level 4).
  DataPH* pinPage = PDP_AllocNewDataArea_Pin(77, 3);
  ASSERT_NE(pinPage, nullptr);
  pinPage->cnt = 3;
  auto* pins = static_cast<QNFigRec*>(DAM_GetPageData(pinPage));
  pins[0].tableNo = 3;
  pins[1].tableNo = 4;
  pins[1].status = kPdpMirrorX;
  pins[2].tableNo = 7;
  pins[2].status = kPdpDeleted;

  ENV_SetHaichiIchiran(ctx_, 1);
  LevelTableModel m(ctx_, 0);
  const std::vector<std::pair<int, uint32_t>> expected{
      {1, zev::kMarkPad}, {2, zev::kMarkPad}, {3, zev::kMarkPad}, {4, 0}, {9, zev::kMarkPad}, {10, 0}};
  for (auto [level, marks] : expected) EXPECT_EQ(m.Marks(level - 1), marks) << level;
  EXPECT_EQ(m.CellTexts(8)[1], " F");
}

TEST_F(LevelTableModelTest, ShownAndHiddenChangesMarkTheTable) {
  LevelTableModel m(ctx_, 0);
  m.ToggleHidden({0, 2});
  EXPECT_TRUE(m.Row(0)->dispSts & kLevDispHidden);
  EXPECT_FALSE(m.Row(1)->dispSts & kLevDispHidden);
  EXPECT_TRUE(m.State().Modified());
  m.ToggleAllHidden();
  EXPECT_FALSE(m.Row(0)->dispSts & kLevDispHidden);
  EXPECT_TRUE(m.Row(1)->dispSts & kLevDispHidden);
  m.ShowAll();
  for (int i = 0; i < m.LevelCount(); ++i) EXPECT_FALSE(m.Row(i)->dispSts & kLevDispHidden) << i;
  EXPECT_FALSE(m.SetShownCount(0));
  EXPECT_FALSE(m.SetShownCount(m.LevelCount() + 1));
  EXPECT_TRUE(m.SetShownCount(2));
  EXPECT_EQ(m.ShownCount(), 2);
}

TEST_F(LevelTableModelTest, CombinationsStoreAndRecallTheDisplay) {
  LevelTableModel m(ctx_, 0);
  // A new table: every combination empty, named by its number.
  EXPECT_FALSE(m.CombinationStored(0));
  EXPECT_EQ(m.CombinationLabel(0), "1");
  EXPECT_EQ(m.CombinationLabel(39), "40");
  // Recalling an empty one changes nothing.
  m.Row(0)->dispSts = kLevDispHidden;
  EXPECT_FALSE(m.PressCombination(5));
  EXPECT_TRUE(m.Row(0)->dispSts & kLevDispHidden);
  EXPECT_FALSE(m.State().Modified());
  // Registration: stores, leaves the mode, marks the table.
  m.Row(1)->colour = 30;
  m.ToggleRegistering();
  EXPECT_FALSE(m.PressCombination(5));
  EXPECT_FALSE(m.Registering());
  EXPECT_TRUE(m.CombinationStored(5));
  EXPECT_TRUE(m.State().Modified());

  m.Row(0)->dispSts = 0;
  m.Row(1)->colour = 40;
  // Colour keep off: the display comes back, the colours stay.
  ENV_SetLevelCororKeep(ctx_, 0);
  EXPECT_TRUE(m.PressCombination(5));
  EXPECT_TRUE(m.Row(0)->dispSts & kLevDispHidden);
  EXPECT_EQ(m.Row(1)->colour, 40);
  ENV_SetLevelCororKeep(ctx_, 1);
  EXPECT_TRUE(m.PressCombination(5));
  EXPECT_EQ(m.Row(1)->colour, 30);
}

TEST_F(LevelTableModelTest, RecallingDoesNotMarkTheTable) {
  PageHead()->presets[2].registered = 0;
  PageHead()->presets[2].dispSts[0] = int16_t(kLevDispHidden);
  LevelTableModel m(ctx_, 0);
  EXPECT_TRUE(m.PressCombination(2));
  EXPECT_TRUE(m.Row(0)->dispSts & kLevDispHidden);
  EXPECT_FALSE(m.State().Modified());
}

TEST_F(LevelTableModelTest, ViaDisplayListsFollowTheSlotsAndRefillThem) {
  const int k = LevelWithViaLayer();
  ASSERT_GT(k, 0);
  auto* disp = static_cast<int32_t*>(DDM_OpenDispViaLevelTable(ctx_));
  auto* slots = reinterpret_cast<ViaDispSlot*>(disp + 1);
  for (int s = 0; s < 6; ++s) slots[s] = {0, 0};
  slots[0] = {int16_t(k), 7};
  slots[1] = {int16_t(PageLevelCount() + 5), 7};  // a level no row holds: ignored
  LevelTableModel m(ctx_, 0);
  ASSERT_GT(m.ViaItems().size(), 1u);
  EXPECT_EQ(m.ViaItems()[0], "設定なし");
  const int item = m.ViaSelection(0);
  EXPECT_GT(item, 0);
  EXPECT_EQ(m.ViaSelection(1), 0);
  // The same via layer in a second list: one flag, one slot.
  m.SelectVia(2, item);
  EXPECT_FALSE(m.State().Modified());
  m.WriteBack(false, false);
  const ViaTableHead* page = ViaPage();
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->slots[0].level, k);
  EXPECT_EQ(page->slots[1].level, 0);
  // The via-layer copy went back with its display flag.
  EXPECT_EQ(page->layers[PageLevel(k)->viaLayerIdx].dispFlag, 1);
  m.ClearVias();
  EXPECT_TRUE(m.State().Modified());
  EXPECT_EQ(m.Slot(0).level, 0);
}

TEST_F(LevelTableModelTest, AFailedLevelWriteIsReportedAndTheOtherTablesAreStillWritten) {
  MsgBoxScript::AllowAll();
  {
    LevelTableModel m(ctx_, 0);
    m.levelWriter = [](DDMContext*, const void*) { return 0; };
    m.ClearVias();
    m.WriteBack(true, true);
  }
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_NE(MsgBoxScript::Shown()[0].text.find("DDM_UpdateLevelTable"), std::string::npos);
  EXPECT_NE(MsgBoxScript::Shown()[0].text.find("内部エラー"), std::string::npos);
  const ViaTableHead* page = ViaPage();
  for (const ViaDispSlot& s : page->slots) EXPECT_EQ(s.level, 0);
  EXPECT_EQ(DDM_Open_EnvironTable(ctx_)->mapSecondRow, 1);
  // OK 5 leaves the window-map switch.
  LevelTableModel again(ctx_, 0);
  again.WriteBack(false, false);
  EXPECT_EQ(DDM_Open_EnvironTable(ctx_)->mapSecondRow, 1);
}

// ---------------------------------------------------------------- row editor

struct Notices {
  std::vector<std::pair<int, int>> seen;
  zev::LevelRowModel::Notice Sink() {
    return [this](int row, int flag) { seen.push_back({row, flag}); };
  }
};

TEST_F(LevelTableModelTest, RowEditorMovesWithinTheShownRows) {
  LevelTableModel table(ctx_, 0);
  ASSERT_TRUE(table.SetShownCount(3));
  Notices n;
  zev::LevelRowModel m(ctx_, 3, 0, n.Sink());
  EXPECT_FALSE(m.Step(1));  // down on the last shown row
  EXPECT_EQ(m.CurrentRow(), 3);
  EXPECT_TRUE(m.Step(-1));
  EXPECT_TRUE(m.MoveTo(1));
  EXPECT_FALSE(m.Step(-1));  // up on row 1
  EXPECT_EQ(m.CurrentRow(), 1);
  EXPECT_FALSE(m.MoveTo(4));
  EXPECT_EQ(n.seen, (std::vector<std::pair<int, int>>{{2, 1}, {1, 1}}));
}

TEST_F(LevelTableModelTest, RowEditorTextsAndChanges) {
  LevelTableModel table(ctx_, 0);
  Notices n;
  zev::LevelRowModel m(ctx_, 1, 0, n.Sink());
  // The row editor works on the table editor's copy.
  EXPECT_EQ(m.Current(), table.Row(0));
  for (auto [bits, text] : {std::pair{0u, "ポジ"}, {1u, "ネガ"}, {2u, "未定義"}, {3u, ""}}) {
    table.Row(0)->flags = bits;
    EXPECT_EQ(m.PolarityText(), text) << bits;
  }
  const int colour = table.Row(0)->colour;
  EXPECT_FALSE(m.SetColour(colour));
  EXPECT_FALSE(m.ColourChanged());
  EXPECT_TRUE(n.seen.empty());
  EXPECT_TRUE(m.SetColour(colour == 50 ? 51 : 50));
  EXPECT_TRUE(m.ColourChanged());
  m.SetName("ベタ");
  EXPECT_STREQ(table.Row(0)->name, plat::ToSjis("ベタ").c_str());
  m.SetCheck(true);
  EXPECT_TRUE(table.Row(0)->flags & kLevFlagDrc);
  EXPECT_EQ(n.seen, (std::vector<std::pair<int, int>>{{1, 0}, {1, 0}, {1, 0}}));
}

TEST_F(LevelTableModelTest, LockIsRefusedForWiringAndRatsUsages) {
  LevelTableModel table(ctx_, 0);
  zev::LevelRowModel m(ctx_, 1, 0);
  for (auto [usage, allowed] : {std::pair{14u, false}, {2u, false}, {15u, false}, {5u, true}}) {
    table.Row(0)->status &= ~kLevStatusLock;
    table.Row(0)->levelCode = usage;
    EXPECT_EQ(m.ToggleLock(), allowed) << usage;
    EXPECT_EQ((table.Row(0)->status & kLevStatusLock) != 0, allowed) << usage;
  }
  // Unlocking always works.
  table.Row(0)->levelCode = 14;
  EXPECT_TRUE(m.ToggleLock());
  EXPECT_FALSE(table.Row(0)->status & kLevStatusLock);
  // "ON" only for the usages the check covers, never under the limit.
  table.Row(0)->levelCode = 3;
  EXPECT_TRUE(m.CheckSwitchAllowed());
  table.Row(0)->levelCode = 1;
  EXPECT_FALSE(m.CheckSwitchAllowed());
  zev::LevelRowModel limited(ctx_, 1, zev::kLimitLevelLimited);
  table.Row(0)->levelCode = 3;
  EXPECT_FALSE(limited.CheckSwitchAllowed());
}

// ---------------------------------------------------------------- names

TEST_F(LevelTableModelTest, NamesEditorKeepsDefaultNamesAndClearsAndAsks) {
  LevelTableModel table(ctx_, 0);
  std::vector<std::string> answers;
  int asked = 0;
  zev::LevelNamesModel m(table.Head(), [&](std::string& text, bool) {
    ++asked;
    if (answers.empty()) return false;
    text = answers.front();
    answers.erase(answers.begin());
    return true;
  });
  for (int n = 0; n < 40; ++n) {
    EXPECT_EQ(m.Name(n), std::to_string(n + 1));
    EXPECT_FALSE(m.Checked(n));
  }
  // Set: the name goes; focusing its edit then opens no box.
  m.CheckClicked(3, true);
  EXPECT_EQ(m.Name(3), "");
  m.EditFocused(3);
  EXPECT_EQ(asked, 0);
  // Cleared again and the box cancelled: set again, still no name.
  m.CheckClicked(3, false);
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(m.Checked(3));
  EXPECT_EQ(m.Name(3), "");
  answers = {"電源"};
  m.EditFocused(7);
  EXPECT_EQ(m.Name(7), "電源");
  m.Write();
  EXPECT_EQ(table.CombinationName(7), "電源");
  EXPECT_EQ(table.CombinationName(3), "");
  EXPECT_EQ(table.CombinationLabel(3), "４");
  EXPECT_EQ(zev::LevelNameCheckLabel(0), "　１");
  EXPECT_EQ(zev::LevelNameCheckLabel(39), " ４０");
}

}  // namespace
