// The defined-via table editor and its grid on a design in memory: opening
// repairs, the grid's frame and cells, the pad class checks, the display
// count, the limit level, the nested base-size editor and what OK writes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <functional>

#include "core/concurrent/member_client_internal.h"
#include "core/tables/defvia_table.h"
#include "dialogs/grid_widget.h"
#include "dialogs/tables/defvia_table_dialog.h"
#include "dialogs/tables/size_row_dialog.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "platform/sjis.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/dialogs/layout_check.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::Click;
using tolva::test::MsgBoxScript;
using tolva::test::OpenDialogOf;

// These tests drive the defined-via table editor on a design in memory, partly through its model
// alone, partly through a dialog built on the model, and partly through the export DLG_DFVia with
// its modal loop. The fixture prepares base sizes, holes and defined vias, with one flash size
// each for land, thermal and clearance. Edits collect in the model's working rows and reach the
// design's via page on register. Base sizes changed in the nested editor are kept or put back
// separately, by the answer to its save question.
constexpr int kLand = 3, kThermal = 4, kClear = 5;  // flash base sizes by class

// Extends the shared design fixture with this dialog's tables, keyboard parameters and limit
// level. TearDown resets the process-wide settings before the base class takes the design down.
struct DefViaDialog : tables2_test::DesignTables {
  QuilletParam keys{};
  void SetUp() override {
    DesignTables::SetUp();
    MakeApertures(12);
    // The pad class is held from bit 2 of the flags upward: 1 for land, 2 for thermal, 3 for
    // clearance. The column checks work on that class.
    SetAperture(kLand, 100000, 100000, 0, kTszUseFlash | (1u << 2));
    SetAperture(kThermal, 120000, 120000, 4, kTszUseFlash | (2u << 2));
    SetAperture(kClear, 140000, 140000, 0, kTszUseBoth | (3u << 2));
    MakeHoles(6);
    MakeDefVias(8, 8);
    // The counts are written straight into the page by byte offset. A display count of 6 leaves
    // some of the created rows outside the number list.
    tables2_test::Put<int32_t>(defVias, 12, 6);  // display count
    tables2_test::Put<int32_t>(defVias, 16, 2);  // active
    NameDefViaLevel(1, plat::ToSjis("信号表面").c_str());  // stored in CP932
    TablesUp();
    TZMC_TestTakeDialogNotices();
    QuilletInitialize(nullptr, &keys, nullptr);
  }
  void TearDown() override {
    TZMC_TestSetDlgLimitLevel(0);
    quillet::ClearScript();
    QuilletInitialize(nullptr, nullptr, nullptr);
    DesignTables::TearDown();
  }
  // Numbers start at 1 and a row takes 426 bytes, so defined via 1 begins at 358 + 426 = 784 bytes
  // into the page.
  DefViaTblRec* PageDefVia(int n) { return reinterpret_cast<DefViaTblRec*>(defVias + 358 + size_t(n) * 426); }

  // Runs DLG_DFVia with the script queued to act inside its modal loop, and returns the export's
  // result.
  int RunDefVia(const std::function<void(zev::DefViaTableDialog*)>& script) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      auto* dlg = OpenDialogOf<zev::DefViaTableDialog>();
      ran = dlg != nullptr;
      if (dlg) script(dlg);
      // The dialog is looked up again because the script may already have closed it. If it is
      // still open it is cancelled, so that DLG_DFVia can return.
      if ((dlg = OpenDialogOf<zev::DefViaTableDialog>())) dlg->EndCancelled();
    });
    const int result = DLG_DFVia(store);
    EXPECT_TRUE(ran) << "the dialog was not shown";
    return result;
  }
};

TEST_F(DefViaDialog, OpeningShowsTheGridFrameTheCellsAndNoColourForAColourOutOfRange) {
  // A colour of 120 is outside the list. The box must fall back to entry 0, and that alone must
  // not count as a change by the user.
  PageDefVia(1)->colour = 120;
  SetDefViaApt(1, 1, 1, 7);  // level 1, connected land: column "結線"
  SetDefViaApt(1, 2, 3, 9);  // level 2, thermal: column "ｻｰﾏﾙ"
  zev::DefViaTableModel model(ctx, 0);
  zev::DefViaTableDialog dlg(model);
  EXPECT_FALSE(model.State().Modified());
  EXPECT_EQ(static_cast<QComboBox*>(dlg.Control(1089))->currentIndex(), 0);
  zev::ZevGrid* g = dlg.Grid();
  EXPECT_EQ(g->CellText(0, 0).toStdString(), " 定義VIA層名");
  const char* heads[] = {"結線", "未結", "ｻｰﾏﾙ", "ｸﾘｱ"};
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(g->CellText(0, c).toStdString(), heads[c - 1]);
  EXPECT_EQ(g->CellText(1, 0).toStdString(), " 信号表面");
  EXPECT_EQ(g->CellText(1, 1).toStdString(), "7 ");
  EXPECT_EQ(g->CellText(2, 3).toStdString(), "9 ");
  EXPECT_EQ(g->CellText(2, 1).toStdString(), "");
  // The first column is three and a half times as wide as a pad column, in integer arithmetic: a
  // width of 41 gives 143.
  EXPECT_EQ(g->ColWidth(0), g->ColWidth(1) * 7 / 2);
  EXPECT_EQ(static_cast<QComboBox*>(dlg.Control(1087))->currentIndex(), 1);  // active A2
  EXPECT_EQ(static_cast<QComboBox*>(dlg.Control(1092))->count(), 6);
  EXPECT_EQ(dlg.Settings()->count(), 32);
  // Twelve sizes exist, but only the three set up with flash or shared use are offered.
  EXPECT_EQ(dlg.SizeList()->count(), 3);  // flash and shared rows only
  EXPECT_FALSE(dlg.Control(1272)->isEnabled());
}

TEST_F(DefViaDialog, APadOfAClassTheColumnsRefuseChangesNothing) {
  struct Case {
    int size, col1, col2;
    const char* text;
  };
  // One unsuitable column refuses the whole range. In the first case thermal fits column 3 but not
  // column 4, and column 3 must stay empty too. Size 0 stands for no base size chosen.
  const Case cases[] = {
      {kThermal, 3, 4, "( サーマルのフラッシュは設定できません。 )"},
      {kLand, 1, 3, "( サーマル以外のフラッシュは設定できません。 )"},
      {kClear, 1, 3, "( 設定できない種別が含まれています。 )"},
      {kThermal, 1, 2, "( サーマル、クリアのフラッシュは設定できません。 )"},
      {0, 1, 1, "基準サイズの指定がありません"},
  };
  zev::DefViaTableModel model(ctx, 0);
  for (const Case& c : cases) {
    MsgBoxScript::Expect(c.text);
    EXPECT_FALSE(model.AssignPad(c.size, {1, 16, c.col1, c.col2})) << c.text;
  }
  // Row 0 is the heading, so the levels run from 1 to 16, each with four pad kinds.
  for (int r = 1; r <= 16; ++r)
    for (int k = 0; k < 4; ++k) EXPECT_EQ(model.Rec()->apertures[r][k], 0);
  EXPECT_FALSE(model.State().Modified());
  // Accepted: thermal into "ｻｰﾏﾙ" (kind 3), clearance into "ｸﾘｱ" (kind 2).
  EXPECT_TRUE(model.AssignPad(kThermal, {2, 3, 3, 3}));
  EXPECT_TRUE(model.AssignPad(kClear, {2, 2, 4, 4}));
  EXPECT_EQ(model.Rec()->apertures[2][3], kThermal);
  EXPECT_EQ(model.Rec()->apertures[3][3], kThermal);
  EXPECT_EQ(model.Rec()->apertures[2][2], kClear);
  EXPECT_TRUE(model.State().Modified());
}

TEST_F(DefViaDialog, HoleSettingsNeedAHoleAndASetting) {
  zev::DefViaTableModel model(ctx, 0);
  // Hole 0 means that none is chosen and an empty list that no setting is. Each pair gets its own
  // message, the first one for both missing.
  const std::pair<int, std::vector<int>> missing[] = {{0, {}}, {0, {1}}, {3, {}}};
  const char* texts[] = {"ホールと番号の指定", "ホールの指定", "番号の指定"};
  for (size_t i = 0; i < std::size(missing); ++i) {
    MsgBoxScript::Expect(texts[i]);
    EXPECT_FALSE(model.AssignHole(missing[i].first, missing[i].second));
  }
  EXPECT_TRUE(model.AssignHole(3, {1, 4}));
  // Setting numbers start at 1. Settings 1 and 4 got hole 3, so setting 2 must still read as
  // having none.
  EXPECT_EQ(model.SettingCell(4, 1), "3");
  EXPECT_EQ(model.SettingCell(2, 1), "ホール無し");
  EXPECT_TRUE(model.ClearHoles({4}));
  EXPECT_EQ(model.SettingCell(4, 1), "ホール無し");
}

TEST_F(DefViaDialog, ADisplayCountChangeShowsDefinedViaOneAndCopyFollowsTheSource) {
  zev::DefViaTableModel model(ctx, 0);
  zev::DefViaTableDialog dlg(model);
  // The argument is a list index, so 3 selects defined via 4. Stepping 5 further would reach 9 and
  // is held at 6.
  dlg.ChooseNumber(3);
  EXPECT_EQ(model.Current(), 4);
  dlg.Step(5);
  EXPECT_EQ(model.Current(), 6);  // held at the display count
  quillet::ScriptAnswer({{"4"}});
  dlg.AskField(1100);
  // Defined via 6 no longer exists in a list of 4, so the editor goes back to number 1 and refills
  // the list.
  EXPECT_EQ(model.Current(), 1);
  EXPECT_EQ(static_cast<QComboBox*>(dlg.Control(1092))->count(), 4);
  EXPECT_EQ(static_cast<QComboBox*>(dlg.Control(1092))->currentIndex(), 0);

  // The source is edited in the working rows, not in the design, so the copy must read the unsaved
  // state. Index 2 of the source box is defined via 3.
  model.Rows().Of(3)->apertures[5][1] = kLand;
  auto* from = static_cast<QComboBox*>(dlg.Control(1093));
  from->setCurrentIndex(2);
  from->activated(2);
  EXPECT_TRUE(dlg.Control(1272)->isEnabled());
  dlg.CopyClicked();
  // Pad kind 1 is shown in column 1, so the copied land appears there on level 5.
  EXPECT_EQ(dlg.Grid()->CellText(5, 1).toStdString(), std::to_string(kLand) + " ");
  dlg.ChooseNumber(2);  // the source itself
  EXPECT_FALSE(dlg.Control(1272)->isEnabled());
}

TEST_F(DefViaDialog, ClearAllAsksFirstAndClearsThePadsAndTheSelectedSettings) {
  SetDefViaApt(1, 4, 2, kClear);
  PageDefVia(1)->drills[0] = 2;
  PageDefVia(1)->drills[1] = 3;
  zev::DefViaTableModel model(ctx, 0);
  zev::DefViaTableDialog dlg(model);
  // List item 1 is the second setting, which is drills[1]; drills[0] stays unselected to show that
  // it is kept.
  dlg.Settings()->item(1)->setSelected(true);
  MsgBoxScript::Expect("全項目をクリアします", plat::IDNO);
  dlg.ClearAllClicked();
  EXPECT_EQ(model.Rec()->apertures[4][2], kClear);
  EXPECT_FALSE(model.State().Modified());
  MsgBoxScript::Expect("全項目をクリアします", plat::IDYES);
  dlg.ClearAllClicked();
  EXPECT_EQ(model.Rec()->apertures[4][2], 0);
  EXPECT_EQ(dlg.Grid()->CellText(4, 4).toStdString(), "");
  EXPECT_EQ(model.Rec()->drills[0], 2);  // not selected: kept
  EXPECT_EQ(model.Rec()->drills[1], 0);
  EXPECT_TRUE(model.State().Modified());
}

TEST_F(DefViaDialog, UnderTheLimitRegisterIsOffAndCancelAsksAfterACountChange) {
  TZMC_TestSetDlgLimitLevel(1);
  const int result = RunDefVia([](zev::DefViaTableDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle().toStdString(), "ZU-VOREV 定義VIA表 : 操作制限中");
    for (int id : {1, 1274, 1115, 1098, 1089, 1330, 1676, 1677, 1093, 1272, 1357})
      EXPECT_FALSE(dlg->Control(id)->isEnabled()) << id;
    // The display count can still be changed under the limit, and doing so makes Cancel ask before
    // it drops the change.
    quillet::ScriptAnswer({{"3"}});
    dlg->AskField(1100);
    MsgBoxScript::Expect("変更した内容は保存されません。", plat::IDYES);
    Click(dlg, 1679);
  });
  EXPECT_EQ(result, 0);
  // The design's page still has the count from SetUp, since the new one lived only in the model.
  EXPECT_EQ(tables2_test::Get<int32_t>(defVias, 12), 6);
}

TEST_F(DefViaDialog, ABaseSizeKeptByYesStaysInTheDesignAfterCancel) {
  const int result = RunDefVia([](zev::DefViaTableDialog* dlg) {
    // OpenSize blocks in the nested editor's own loop, so the steps for that editor must be queued
    // before the call.
    QTimer::singleShot(0, [] {
      auto* row = OpenDialogOf<zev::SizeRowDialog>();
      ASSERT_NE(row, nullptr);
      quillet::ScriptAnswer({{"1.2"}});
      row->AskField(1120);
      Click(row, 1);
    });
    MsgBoxScript::Expect("変更した内容を保存してもよろしいですか？", plat::IDYES);
    dlg->OpenSize(0);  // size 3
    Click(dlg, 1679);   // nothing of the defined vias changed: no question
  });
  EXPECT_EQ(result, 0);
  // Yes wrote the size to the design at once: 1.2 mm is 120000. Cancelling the outer dialog does
  // not take it back, although the result is 0.
  EXPECT_EQ(TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), kLand)->outX, 120000);
}

TEST_F(DefViaDialog, NoToTheSaveQuestionPutsTheKeptSizesBack) {
  zev::DefViaTableModel model(ctx, 0);
  zev::DefViaTableDialog dlg(model);
  QTimer::singleShot(0, [] {
    auto* row = OpenDialogOf<zev::SizeRowDialog>();
    ASSERT_NE(row, nullptr);
    quillet::ScriptAnswer({{"1.2"}});
    row->AskField(1120);
    Click(row, 1);
  });
  MsgBoxScript::Expect("変更した内容を保存してもよろしいですか？", plat::IDNO);
  dlg.OpenSize(0);
  // Both the model's copy and the design's table must be back at 1.0 mm, or the list and the
  // stored size would differ.
  EXPECT_EQ(model.Sizes().At(kLand)->outX, 100000);
  EXPECT_EQ(TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), kLand)->outX, 100000);
}

TEST_F(DefViaDialog, RegisterWritesTheDefinedViasAndActiveNumber) {
  const int result = RunDefVia([](zev::DefViaTableDialog* dlg) {
    // The range is given as first row, last row, first column, last column: levels 1 and 2,
    // columns 1 and 2.
    dlg->Grid()->Select({1, 2, 1, 2});
    dlg->SizeList()->setCurrentRow(0);  // size 3, a land
    dlg->TakePad();
    auto* active = static_cast<QComboBox*>(dlg->Control(1087));
    active->setCurrentIndex(4);
    active->activated(4);
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(PageDefVia(1)->apertures[1][1], kLand);
  // Columns do not follow the order of the pad kinds: columns 1, 2, 3 and 4 hold kinds 1, 0, 3 and
  // 2. The second column of level 2 is therefore apertures[2][0].
  EXPECT_EQ(PageDefVia(1)->apertures[2][0], kLand);
  // Index 4 of the active list is stored as number 5.
  EXPECT_EQ(tables2_test::Get<int32_t>(defVias, 16), 5);
  std::vector<std::pair<int, int>> notices;
  for (const TzmcDialogNotice& n : TZMC_TestTakeDialogNotices()) notices.push_back({n.entering, n.dialogId});
  EXPECT_EQ(notices, (std::vector<std::pair<int, int>>{{1, 154}, {0, 154}}));
}

TEST_F(DefViaDialog, TheDialogLaysOutWithoutClippingOrOverlap) {
  zev::DefViaTableModel model(ctx, 0);
  zev::DefViaTableDialog dlg(model);
  dlg.show();
  tolva::test::ExpectCleanLayout(&dlg);
}

TEST(ZevGrid, FixedCellsAreNeverSelectedAndAlignmentsFollowTheColumn) {
  // Five rows and four columns, of which the first row and the first column are fixed.
  zev::ZevGrid grid(nullptr, 5, 4, 1, 1);
  grid.SetColAlignment(2, zev::kGridRight);
  grid.SetFixedAlignment(2, zev::kGridCentre);
  // SetText writes to the current cell, so SetCurrent has to come first each time.
  grid.SetCurrent(0, 2);
  grid.SetText("head");
  grid.SetCurrent(3, 2);
  grid.SetText("7 ");
  EXPECT_EQ(grid.CellText(0, 2).toStdString(), "head");
  EXPECT_EQ(grid.item(3, 2)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
  EXPECT_EQ(grid.item(0, 2)->textAlignment(), int(Qt::AlignCenter));
  EXPECT_FALSE(grid.item(0, 2)->flags() & Qt::ItemIsSelectable);
  grid.Select({0, 9, 0, 2});  // clipped to the scrolling cells
  // The request for rows 0 to 9 and columns 0 to 2 shrinks to rows 1 to 4 and columns 1 to 2.
  EXPECT_EQ(grid.Selection(), (zev::GridRange{1, 4, 1, 2}));
  grid.clearSelection();
  grid.SetCurrent(0, 0);
  // With nothing selected and the current cell fixed, the answer is still a valid range that a pad
  // can be assigned to.
  EXPECT_EQ(grid.Selection(), (zev::GridRange{1, 1, 1, 1}));  // the first scrolling cell
  grid.SetRows(7);
  // Rows added later must get the same fixed first column as those made by the constructor.
  EXPECT_FALSE(grid.item(6, 0)->flags() & Qt::ItemIsSelectable);
}

}  // namespace
