// The base-size and line-family table editors' windows and exports on a
// design in memory: what reaches the design on OK and Cancel, the limit
// level, the nested editors, and the offscreen layout of every dialog.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>

#include <functional>

#include "core/base/font/font.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/store/root_pages.h"
#include "dialogs/tables/line_row_dialog.h"
#include "dialogs/tables/line_table_dialog.h"
#include "dialogs/tables/size_row_dialog.h"
#include "dialogs/tables/size_table_dialog.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/dialogs/layout_check.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::Click;
using tolva::test::MsgBoxScript;
using tolva::test::OpenDialogOf;

// Fixture for both table editors: a design with 12 base sizes and its line tables, and a key-in
// that tests answer by script. Tests compare the design's own pages with what the dialogs show,
// since edits go to working copies until OK.
struct TableDialogs : tables2_test::DesignTables {
  QuilletParam keys{};
  void SetUp() override {
    DesignTables::SetUp();
    MakeApertures(12);
    TablesUp();
    TZMC_TestTakeDialogNotices();
    // keys is a member because the key-in holds its address for the whole test; TearDown passes
    // null before the fixture goes.
    QuilletInitialize(nullptr, &keys, nullptr);
  }
  void TearDown() override {
    TZMC_TestSetDlgLimitLevel(0);
    quillet::ClearScript();
    QuilletInitialize(nullptr, nullptr, nullptr);
    // Last, because the base class takes down the design that the steps above may still refer to.
    DesignTables::TearDown();
  }
  // Reads size k, counted from 1, in the design's page. DDM_OpenAPSizeTable, without the second
  // underscore, gives the shared working copy, which can differ until OK.
  TszTblRec* PageSize(int k) { return TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), k); }

  // Runs export on the store with script playing the open dialog of type D
  // (from the event loop); the export's result.
  template <typename D>
  int RunWith(int (*exportFn)(WpsHeader*), const std::function<void(D*)>& script) {
    bool ran = false;
    // Has to be queued before exportFn, which blocks in the dialog's loop until the dialog is
    // closed.
    QTimer::singleShot(0, [&] {
      D* dlg = OpenDialogOf<D>();
      ran = dlg != nullptr;
      if (dlg) script(dlg);
      // Looked up anew, since the script has usually closed the dialog and the old pointer may be
      // stale.
      if ((dlg = OpenDialogOf<D>())) dlg->EndCancelled();  // a script that left it open
    });
    const int result = exportFn(store);
    EXPECT_TRUE(ran) << "the dialog was not shown";
    return result;
  }
  // Plays script on the next row editor of type D that opens.
  template <typename D>
  static void WhenRowEditorOpens(const std::function<void(D*)>& script) {
    // script is captured by value because this function returns before the timer fires. Call it
    // before OpenRow or EditSize: those block until the nested editor closes. An editor the script
    // leaves open is closed by OK, so its changes are kept.
    QTimer::singleShot(0, [script] {
      D* dlg = OpenDialogOf<D>();
      ASSERT_NE(dlg, nullptr) << "no row editor";
      script(dlg);
      if ((dlg = OpenDialogOf<D>())) Click(dlg, 1);
    });
  }
};

TEST_F(TableDialogs, BaseSizesReachTheDesignOnOkAndNotOnCancel) {
  // Cancel after a change: 2002 asked; No keeps the dialog and the change.
  const int cancelled = RunWith<zev::SizeTableDialog>(DLG_Size, [](zev::SizeTableDialog* dlg) {
    static_cast<QRadioButton*>(dlg->Control(1186))->setChecked(true);  // "自動"
    // Changes the codes in the working copy only; row 1 of the design still has 0 after Cancel.
    dlg->AssignClicked();
    MsgBoxScript::Expect("変更した内容は保存されません。", plat::IDNO);
    Click(dlg, 2);
    // The answer No leaves the dialog open with its changes, so the second Cancel asks again.
    ASSERT_TRUE(dlg->isVisible());
    MsgBoxScript::Expect("変更した内容は保存されません。", plat::IDYES);
    Click(dlg, 2);
  });
  EXPECT_EQ(cancelled, 0);
  EXPECT_EQ(PageSize(1)->dCode, 0);

  const int confirmed = RunWith<zev::SizeTableDialog>(DLG_Size, [](zev::SizeTableDialog* dlg) {
    dlg->AssignClicked();  // "ｼﾘｱﾙ"
    Click(dlg, 1);
  });
  EXPECT_EQ(confirmed, 1);
  // Serial codes start at 10 and go up by one per row, so row k gets k + 9: row 1 has 10 and row
  // 12 has 21.
  EXPECT_EQ(PageSize(1)->dCode, 10);
  EXPECT_EQ(PageSize(12)->dCode, 21);
  std::vector<std::pair<int, int>> notices;
  for (const TzmcDialogNotice& n : TZMC_TestTakeDialogNotices()) notices.push_back({n.entering, n.dialogId});
  // Two runs, each with one notice on entering and one on leaving; the questions asked in between
  // add none.
  EXPECT_EQ(notices, (std::vector<std::pair<int, int>>{{1, 149}, {0, 149}, {1, 149}, {0, 149}}));
}

TEST_F(TableDialogs, CancelRightAfterOpeningAsksNothingAndDropsTheRepairs) {
  PageSize(3)->shape = 12;  // repaired at opening
  const int result = RunWith<zev::SizeTableDialog>(DLG_Size, [](zev::SizeTableDialog* dlg) { Click(dlg, 2); });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  // The repair was made in the working copy, so Cancel leaves the design's odd value as it was,
  // and no question was asked because a repair does not count as a change.
  EXPECT_EQ(PageSize(3)->shape, 12);
}

TEST_F(TableDialogs, UnderTheLimitTheBaseSizeEditorIsReadOnlyButOkStillWrites) {
  TZMC_TestSetDlgLimitLevel(1);
  const TzcTablesHeldByAnother held;  // its tables are another designer's now
  PageSize(2)->dCode = 5;  // repaired to 0 at opening, written by OK
  const int result = RunWith<zev::SizeTableDialog>(DLG_Size, [](zev::SizeTableDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle().toStdString(), "ZU-VOREV 基準サイズ表 : 操作制限中");
    // The buttons that edit are off, while 1100 stays usable under the limit.
    for (int id : {1280, 1186, 1187, 1281, 1011}) EXPECT_FALSE(dlg->Control(id)->isEnabled()) << id;
    EXPECT_TRUE(dlg->Control(1100)->isEnabled());
    dlg->OpenRow(0);  // the double-click opens nothing
    EXPECT_EQ(OpenDialogOf<zev::SizeRowDialog>(), nullptr);
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  // OK writes the copy back even under the limit, and with it the repair made at opening.
  EXPECT_EQ(PageSize(2)->dCode, 0);
}

TEST_F(TableDialogs, TheRowEditorEditsTheSharedCopyAndTheListFollowsIt) {
  const int result = RunWith<zev::SizeTableDialog>(DLG_Size, [this](zev::SizeTableDialog* dlg) {
    WhenRowEditorOpens<zev::SizeRowDialog>([](zev::SizeRowDialog* row) {
      // The answer must be waiting before AskField asks for it.
      quillet::ScriptAnswer({{"1.5"}});
      row->AskField(1120);  // outer X
      EXPECT_EQ(static_cast<QLineEdit*>(row->Control(1120))->text().toStdString(), "1.500");
      row->Model().MoveTo(4);
    });
    dlg->OpenRow(2);
    EXPECT_TRUE(dlg->List()->item(3)->isSelected());  // the row the editor moved to
    // Opening twice gives the same pointer: the table and its row editor work on one copy, which
    // is why the list can follow the edits.
    EXPECT_EQ(DDM_OpenAPSizeTable(ctx), DDM_OpenAPSizeTable(ctx));
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  // Lengths are stored as 100000 to the millimetre, so the 1.5 typed above becomes 150000. Row 3
  // was edited before the move to row 4.
  EXPECT_EQ(PageSize(3)->outX, 150000);
}

TEST_F(TableDialogs, TheDisplayCountRefillsTheListAndTheActiveList) {
  const int result = RunWith<zev::LineTableDialog>(DLG_LineLine, [](zev::LineTableDialog* dlg) {
    // Goes down to 10 first, so that the 12 that follows must really add lines again in both
    // lists.
    quillet::ScriptAnswer({{"10"}});
    dlg->AskShown();
    EXPECT_EQ(dlg->List()->count(), 10);
    quillet::ScriptAnswer({{"12"}});
    dlg->AskShown();
    EXPECT_EQ(dlg->List()->count(), 12);
    EXPECT_EQ(dlg->ActiveList()->count(), 12);
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  // Read from the design after OK: the count is stored with the table and not just used by the
  // window.
  EXPECT_EQ(TLL_Get_ZLinTbl_DispNum(DDM_Open_LineLineTable(ctx)), 12);
}

TEST_F(TableDialogs, MovingInTheRowEditorSelectsTheRowButLeavesTheActiveNumber) {
  const int result = RunWith<zev::LineTableDialog>(DLG_LineLine, [](zev::LineTableDialog* dlg) {
    WhenRowEditorOpens<zev::LineRowDialog>([](zev::LineRowDialog* row) { row->Model().MoveTo(5); });
    dlg->OpenRow(1);
    EXPECT_TRUE(dlg->List()->item(4)->isSelected());
    // The selection followed the editor to row 5, but the active number still stands on its first
    // entry.
    EXPECT_EQ(dlg->ActiveList()->currentIndex(), 0);
    Click(dlg, 2);  // nothing changed: no question
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST_F(TableDialogs, ABatchChangeToOutlineIsDroppedByCancelWithoutAQuestion) {
  const int result = RunWith<zev::LineTableDialog>(DLG_LineLine, [](zev::LineTableDialog* dlg) {
    for (int i : {0, 1, 2}) dlg->List()->item(i)->setSelected(true);
    static_cast<QRadioButton*>(dlg->Control(1677))->setChecked(true);  // "輪郭"
    // Applies the chosen mode to the three selected rows, then sets the radio back to its default.
    // The batch does not mark the table as changed, so the Cancel below asks nothing.
    dlg->BatchClicked();
    EXPECT_TRUE(static_cast<QRadioButton*>(dlg->Control(1673))->isChecked());  // back to "デフォルト"
    Click(dlg, 2);
  });
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  EXPECT_EQ(TLL_GetDispMode(ctx, 2), TLL_GetDispMode(ctx, 40));  // the design-wide mode, as before
}

TEST_F(TableDialogs, UnderTheLimitEachLineEditorDisablesItsOwnControls) {
  TZMC_TestSetDlgLimitLevel(1);
  const TzcTablesHeldByAnother held;  // its tables are another designer's now
  // Which controls go off depends on the editor: 1676 is disabled in the line table but stays
  // enabled in the text-line table.
  const struct {
    int (*fn)(WpsHeader*);
    std::vector<int> disabled, enabled;
  } cases[] = {
      {DLG_LineLine, {1036, 1210, 1211, 1011, 1676}, {1087, 1100, 1, 2}},
      {DLG_PlaneLine, {1036, 1210, 1211, 1011}, {1087, 1100, 1, 2}},
      {DLG_TextLine, {1210, 1211, 1011, 1036}, {1676, 1087, 1100}},
  };
  for (const auto& c : cases) {
    RunWith<zev::LineTableDialog>(c.fn, [&](zev::LineTableDialog* dlg) {
      EXPECT_TRUE(dlg->windowTitle().endsWith(QString::fromUtf8(" : 操作制限中")));
      for (int id : c.disabled) EXPECT_FALSE(dlg->Control(id)->isEnabled()) << id;
      for (int id : c.enabled) EXPECT_TRUE(dlg->Control(id)->isEnabled()) << id;
      dlg->OpenRow(0);
      EXPECT_EQ(OpenDialogOf<zev::LineRowDialog>(), nullptr);
      // Closes the dialog so that the next case can run; nothing changed, so no question comes up.
      Click(dlg, 2);
    });
  }
}

TEST_F(TableDialogs, TheLineRowEditorsChangesMarkTheListAndOkWritesThem) {
  const int result = RunWith<zev::LineTableDialog>(DLG_PlaneLine, [](zev::LineTableDialog* dlg) {
    WhenRowEditorOpens<zev::LineRowDialog>([](zev::LineRowDialog* row) {
      quillet::ScriptAnswer({{"GND"}});
      row->AskField(1115);
      EXPECT_EQ(static_cast<QLineEdit*>(row->Control(1115))->text().toStdString(), "GND");
    });
    dlg->OpenRow(4);
    // That this question appears proves the row editor's change marked the table. The answer No
    // keeps the dialog open for the OK that follows.
    MsgBoxScript::Expect("変更した内容は保存されません。", plat::IDNO);
    Click(dlg, 2);  // the name marked the table
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_STREQ(TPL_Get_PlnTblName(DDM_Open_PlaneLineTable(ctx), 5), "GND");
}

TEST_F(TableDialogs, ASizeMadeToQualifyInTheNestedEditorIsListedSelectedAndWrittenAtOnce) {
  PageSize(1)->outX = 10000;
  PageSize(2)->outX = 20000;
  PageSize(2)->outY = 30000;  // not a line size until the nested edit changes it
  const int result = RunWith<zev::LineTableDialog>(DLG_LineLine, [this](zev::LineTableDialog* dlg) {
    WhenRowEditorOpens<zev::LineRowDialog>([this](zev::LineRowDialog* row) {
      // Size 2 is the one left out: its outer X of 20000 and outer Y of 30000 differ, and a line
      // size needs them equal or outer Y zero.
      ASSERT_EQ(row->SizeList()->count(), 12 - 1);
      WhenRowEditorOpens<zev::SizeRowDialog>([](zev::SizeRowDialog* size) {
        size->Model().MoveTo(2);
        // The order matters: outer Y is open to a flash but not to a line. The use is switched,
        // 0.2 mm is set (20000, equal to outer X), and the use is switched back to line.
        size->Model().SetUse(kTszUseFlash);  // outer Y may be set on a flash
        size->Model().SetSize(zev::SizeField::OuterY, 0.2);
        size->Model().SetUse(kTszUseLine);
      });
      row->EditSize(0);
      EXPECT_EQ(row->SizeList()->count(), 12);
      EXPECT_TRUE(row->SizeList()->item(1)->isSelected());
      EXPECT_EQ(PageSize(2)->outY, 20000);  // in the design before the list dialog's OK
    });
    dlg->OpenRow(0);
    // Cancel drops the line table's copy only. The nested size edit is already in the design and
    // stays, as the last check shows.
    Click(dlg, 2);  // no line row changed: nothing to ask
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(PageSize(2)->outY, 20000);
}

TEST_F(TableDialogs, EachRadioGroupOfTheRowEditorKeepsItsOwnChoice) {
  TszTblRec* r = PageSize(3);
  // The flags pack two values: the use in the lowest two bits and the class above them, hence the
  // shift by 2.
  r->flags = kTszUseFlash | (kTszClassThermal << 2);
  r->shape = 6;
  r->outX = r->outY = 100000;
  r->inX = 50000;
  r->dCode = 33;
  // The line tables use size 3, so the flash turns shared, round and blank.
  zev::SizeRowDialog dlg(ctx, 3, nullptr, {});
  // Radio buttons of one group exclude each other, so all four can be checked together only if
  // each belongs to a group of its own.
  for (int id : {1223, 1195, 1224, 1185})
    EXPECT_TRUE(static_cast<QRadioButton*>(dlg.Control(id))->isChecked()) << id;
  EXPECT_EQ(static_cast<QLineEdit*>(dlg.Control(1099))->text().toStdString(), "33");
}

// A design with one text on text-line 3, not measured yet.
struct TextLineDialog : TableDialogs {
  char* text = nullptr;
  // Builds the text's page by hand, writing fields at their byte offsets. Offset 22, which
  // Measured reads, is not written here and must still be 0 until OK has been pressed.
  void SetUp() override {
    TableDialogs::SetUp();
    ASSERT_EQ(FNT_Initialize(), 1);
    text = static_cast<char*>(DAM_CreatePage(dam(), 3, 0x34020, 200));
    ASSERT_GT(DDM_AddPageToLevelPage(ctx, text, 2), 0);
    DAM_GetPageHeader(text)->cnt = 1;
    tables2_test::Put<int32_t>(text, 6, 3);  // text-line 3
    tables2_test::Put<int32_t>(text, 26, 100000);
    tables2_test::Put<int16_t>(text, 62, 3);
    const uint16_t codes[3] = {'T', 'o', 'l'};
    std::memcpy(text + 68, codes, sizeof codes);
  }
  int32_t Measured() { return tables2_test::Get<int32_t>(text, 22); }
};

// Both runs use the same design: Cancel comes first and must leave the text unmeasured, so that
// the later value can only come from OK.
TEST_F(TextLineDialog, TextsAreMeasuredAnewOnlyAfterOk) {
  EXPECT_EQ(RunWith<zev::LineTableDialog>(DLG_TextLine, [](zev::LineTableDialog* dlg) { Click(dlg, 2); }), 0);
  EXPECT_EQ(Measured(), 0);
  EXPECT_EQ(RunWith<zev::LineTableDialog>(DLG_TextLine, [](zev::LineTableDialog* dlg) { Click(dlg, 1); }), 1);
  EXPECT_GT(Measured(), 0);
}

TEST_F(TableDialogs, TheColourListShowsNoColourFirstAndColourFourSecond) {
  // A second context on the same store with its own table copies. The dialog is given this context
  // too, since otherwise it would not see the colour set in the copy.
  DDMContext* own = DDM_Open(store);
  zev::LineRows rows(zev::LineKind::Line, DDM_OpenLineLineTable(own));
  rows.SetColour(1, 4);
  zev::LineRowDialog dlg(own, zev::LineKind::Line, 1, nullptr, {}, {});
  auto* colours = static_cast<QComboBox*>(dlg.Control(1089));
  EXPECT_EQ(colours->count(), 97);
  EXPECT_EQ(colours->currentIndex(), 1);
  EXPECT_EQ(colours->itemText(0).toStdString(), " 指定なし");
  EXPECT_EQ(colours->itemText(96).toStdString(), " 99");
  DDM_Close(own);
}

// ---- layout ------------------------------------------------------------------------

TEST_F(TableDialogs, EveryDialogLaysOutWithoutClippingOrOverlap) {
  {
    zev::SizeTableModel model(ctx, 0);
    zev::SizeTableDialog dlg(model);
    // show() lays the dialog out without a modal loop, so the check can run straight after it and
    // no timer is needed.
    dlg.show();
    tolva::test::ExpectCleanLayout(&dlg);
  }
  {
    zev::SizeRowDialog dlg(ctx, 1, nullptr, {});
    dlg.show();
    tolva::test::ExpectCleanLayout(&dlg);
  }
  for (zev::LineKind kind : {zev::LineKind::Line, zev::LineKind::Plane, zev::LineKind::Text}) {
    zev::LineTableModel model(ctx, 0, kind);
    zev::LineTableDialog dlg(model);
    dlg.show();
    tolva::test::ExpectCleanLayout(&dlg);
    // Given the table dialog above and declared after it, so it is destroyed first.
    zev::LineRowDialog row(ctx, kind, 1, &dlg, {}, {});
    row.show();
    tolva::test::ExpectCleanLayout(&row);
  }
}

}  // namespace
