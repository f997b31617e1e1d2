// The inner-layer conduction dialog under the offscreen platform, opened the
// way the editor opens it (INN_ModifayDlg through the port the dialog library
// registers when it loads), with the keyboard boxes answered by script.
// The core's headers first: their records have fields named as Qt's keywords.
#include "core/db/pages/inner_dialog.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/pages/inner_table.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"
#include "core/tables/aperture_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/system_table.h"
#include "core/tables/via_table.h"
#include "dialogs/tools/inner_layer_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>
#include <memory>

#include "keyin/key_ids.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "platform/window_class.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/support/test_env.h"

namespace {

using quillet::ScriptAnswer;
using quillet::ScriptedPrompts;
using tolva::test::MsgBoxScript;
using zev::InnerLayerDialog;

using tolva::test::Button;
using tolva::test::Click;

InnerLayerDialog* OpenDialog() { return tolva::test::OpenDialogOf<InnerLayerDialog>(); }

// Clicks on the viewport because CellRect gives viewport coordinates. The ASSERT leaves only this
// helper: after a missing cell the calling script goes on, without the double click.
void DoubleClickCell(InnerLayerDialog* dlg, int row, int column) {
  QRect cell = dlg->List()->CellRect(row, column);
  ASSERT_FALSE(cell.isEmpty()) << row << "," << column;
  QTest::mouseDClick(dlg->List()->viewport(), Qt::LeftButton, {}, cell.center());
}

class InnerLayerDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QuilletInitialize(nullptr, &param_, nullptr);
    store_ = WPS_OpenInMemory(32 * 1048576);
    ctx_ = DDM_Open(store_);
    ASSERT_NE(ctx_, nullptr);
    for (auto init : {SYS_ModuleInit, TLV_ModuleInit, TSZ_ModuleInit, THL_ModuleInit, TDV_ModuleInit, TVT_ModuleInit})
      ASSERT_EQ(init(ctx_, 0), 1);
    ASSERT_EQ(DDM_Init_InnerTable(ctx_), 1);
    page_ = DDM_Open_InnerTable(ctx_);
    // Row 0 holds the column heads and the later rows hold the nets. In the first half via[k]
    // stands in list column k + 3 and its head on button 1002 + k, so via[3] is column 6 and
    // button 1005.
    page_->rows[0].via[3] = 12;  // head of list column 6
    Name(5, "VCC", 'A');
    page_->rows[5].via[3] = 40;
    // The tests use the row count as the largest via number that can be typed. It has to exceed
    // 40, because row 5 already refers to via 40.
    via_rows_ = TVT_Get_ViaTbl_UseNum(DDM_Open_ViaTable(ctx_));
    ASSERT_GT(via_rows_, 40);
    // Drops the notices raised so far, so that a test counts only those of its own dialog runs.
    TZMC_TestTakeDialogNotices();
  }
  // Undoes the settings that outlive a test: the answer script, the keyboard box's pointer to
  // param_, which would dangle once the fixture is gone, and the limit level. The context is
  // closed before the store it was opened on.
  void TearDown() override {
    quillet::ClearScript();
    QuilletInitialize(nullptr, nullptr, nullptr);
    TZMC_TestSetDlgLimitLevel(0);
    DDM_Close(ctx_);
    WPS_Close(store_);
  }

  // Clears the whole name field first, so a shorter name leaves no bytes of a longer one behind;
  // 'name' must fit the field with its terminating zero. The net number is 100 + row, the same
  // rule the dialog follows for a name typed in.
  void Name(int row, const char* name, int code) {
    std::memset(page_->rows[row].name, 0, kInnerNameBytes);
    std::strcpy(page_->rows[row].name, name);
    page_->rows[row].netNo = 100 + row;
    page_->rows[row].code = code;
  }

  // Runs the dialog as the editor does while 'script' drives it; a dialog
  // the script leaves open is cancelled so the test never hangs.
  int WithDialog(const std::function<void(InnerLayerDialog*)>& script) {
    bool ran = false;
    // Queued before the call below, which blocks until the dialog closes. The dialog is looked up
    // again after the script, since the script has usually closed it and the first pointer may no
    // longer be valid.
    QTimer::singleShot(0, [&] {
      InnerLayerDialog* dlg = OpenDialog();
      ran = dlg != nullptr;
      if (!dlg) return;
      script(dlg);
      if ((dlg = OpenDialog())) dlg->reject();
    });
    int result = INN_ModifayDlg(store_, nullptr);
    EXPECT_TRUE(ran) << "the dialog was not shown";
    // Fetched again so that the checks after a run read the page as the run left it, not through a
    // pointer taken earlier.
    page_ = DDM_Open_InnerTable(ctx_);
    return result;
  }

  QuilletParam param_{};
  WPSHandle store_ = nullptr;
  DDMContext* ctx_ = nullptr;
  InnerTable* page_ = nullptr;
  int via_rows_ = 0;
};

TEST_F(InnerLayerDialogTest, ShowsItsHeadingsHeadsAndColumnsAsFormatted) {
  WithDialog([](InnerLayerDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle(), QString("内層導通表"));
    std::vector<std::string> headings;
    // The comparison includes the order, so the headings must also be created from left to right.
    for (QWidget* w : dlg->findChildren<QWidget*>())
      if (plat::GetClassName(w) == "QNWheader") headings.push_back(plat::GetWindowText(w));
    EXPECT_EQ(headings, (std::vector<std::string>{"番号", "ネット名", "ｺｰﾄﾞ", "変換ＶＩＡ番号"}));
    EXPECT_EQ(Button(dlg, 1002)->text(), QString("---"));
    EXPECT_EQ(Button(dlg, 1005)->text(), QString(" 12"));
    EXPECT_EQ(Button(dlg, 2)->text(), QString("ｷｬﾝｾﾙ"));
    EXPECT_EQ(Button(dlg, 1001)->text(), QString("クリア"));
    EXPECT_TRUE(Button(dlg, 1)->isEnabled());
    // The opening size is also the smallest: the window can grow but not shrink.
    EXPECT_EQ(dlg->minimumSize(), dlg->size());
    // The list: the first row selected, its name cell under the cursor, and
    // the cells of the model in their columns.
    inn::InnerDialogModel& m = dlg->Model();
    EXPECT_EQ(m.SelectedRow(), 1);
    EXPECT_EQ(m.ColumnCursor(), 1);
    EXPECT_EQ(m.CellText(5, 1), "VCC            ");
    EXPECT_EQ(m.CellText(5, 6), " 40 ");
    EXPECT_EQ(dlg->List()->ColumnAt(dlg->List()->CellRect(5, 6).center().x()), 6);
    EXPECT_EQ(dlg->List()->verticalScrollBar()->isVisible(), true);
    QImage shot = dlg->grab().toImage();
    EXPECT_TRUE(shot.save(QCoreApplication::applicationDirPath() + "/inner_layer_dialog.png"));
    // The list follows the window.
    int list_height = dlg->List()->height();
    dlg->resize(dlg->width(), dlg->height() + 100);
    EXPECT_EQ(dlg->List()->height(), list_height + 100);
  });
}

TEST_F(InnerLayerDialogTest, CodeOrViaOnARowWithoutANameIsRefused) {
  // Copied by value, because page_ points at the live table. The byte comparison at the end then
  // notices a change in any field, not just in row 7.
  InnerTable before = *page_;
  int result = WithDialog([](InnerLayerDialog* dlg) {
    MsgBoxScript::Expect("ネット名が設定されていません");
    // The answer is scripted before the click, since the message box opens and closes inside it.
    // Row 7 has no name; only row 5 was given one.
    DoubleClickCell(dlg, 7, 2);
    MsgBoxScript::Expect("ネット名が設定されていません");
    DoubleClickCell(dlg, 7, 6);
    EXPECT_TRUE(ScriptedPrompts().empty()) << "no keyboard box may open";
    EXPECT_EQ(MsgBoxScript::Shown().size(), 2u);
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(std::memcmp(page_, &before, sizeof before), 0);
}

TEST_F(InnerLayerDialogTest, DuplicateNameIsRefusedAndANewNameTakesNetNumberHundredPlusRow) {
  // One double click uses up both answers: "VCC" is already on row 5 and is refused with a
  // warning, then "GND" is taken. The result is 1, so the refused try is not counted.
  int result = WithDialog([](InnerLayerDialog* dlg) {
    MsgBoxScript::Expect("ネット名が重複します");
    ScriptAnswer({{"VCC"}});
    ScriptAnswer({{"GND"}});  // the box opens again
    DoubleClickCell(dlg, 2, 1);
    EXPECT_EQ(ScriptedPrompts().size(), 2u);
    EXPECT_EQ(dlg->Model().CellText(2, 1), "GND            ");
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_STREQ(page_->rows[2].name, "GND");
  // The unary plus hands the macro a promoted copy instead of a reference to the record's own
  // field.
  EXPECT_EQ(+page_->rows[2].netNo, 102);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "警告");
}

TEST_F(InnerLayerDialogTest, OkReturnsTheAcceptedEditsAndCancelLeavesThePage) {
  // Shared by the Cancel and the OK run so that both make the same edits. The name on row 9 has to
  // come before its code, because a code on a row without a name is refused.
  auto edit = [this](InnerLayerDialog* dlg) {
    ScriptAnswer({{"5V"}});
    DoubleClickCell(dlg, 9, 1);
    ScriptAnswer({{"C"}});
    DoubleClickCell(dlg, 9, 2);
    ScriptAnswer({{std::to_string(via_rows_)}});
    DoubleClickCell(dlg, 5, 6);
    ScriptAnswer({{}, quillet::kIdEsc});  // escaped: no edit
    DoubleClickCell(dlg, 5, 6);
    // Heads and "クリア" are saved but not counted.
    ScriptAnswer({{"7"}});
    Click(dlg, 1002);
    EXPECT_EQ(Button(dlg, 1002)->text(), QString("  7"));
  };
  InnerTable before = *page_;
  EXPECT_EQ(WithDialog([&](InnerLayerDialog* dlg) {
              edit(dlg);
              Click(dlg, 2);
            }),
            0);
  EXPECT_EQ(std::memcmp(page_, &before, sizeof before), 0);
  // A single run leaves two notices, one on entering the dialog and one on leaving it, and a
  // cancelled run leaves both.
  auto notices = TZMC_TestTakeDialogNotices();
  ASSERT_EQ(notices.size(), 2u);
  EXPECT_EQ(notices[0].entering, 1);
  EXPECT_EQ(notices[1].entering, 0);

  // 3 is the name and the code on row 9 plus the via number on row 5. The escaped box adds
  // nothing, and head 7 reaches rows[0].via[0] without being counted.
  EXPECT_EQ(WithDialog([&](InnerLayerDialog* dlg) {
              edit(dlg);
              Click(dlg, 1);
            }),
            3);
  EXPECT_STREQ(page_->rows[9].name, "5V");
  EXPECT_EQ(+page_->rows[9].netNo, 109);
  EXPECT_EQ(+page_->rows[9].code, 'C');
  EXPECT_EQ(+page_->rows[5].via[3], via_rows_);
  EXPECT_EQ(+page_->rows[0].via[0], 7);
  EXPECT_EQ(+page_->rowCount, 64);
}

TEST_F(InnerLayerDialogTest, SecondHalfHeadsClearAndArrowKeys) {
  int result = WithDialog([](InnerLayerDialog* dlg) {
    // The same eight head buttons now stand for via[8] to via[15]: button 1002 edits via[8], and
    // 1005 shows via[11], which is unset. The edit goes to the model's working copy and reaches
    // the page with OK.
    Click(dlg, 1011);  // ">>": the via columns show table columns 8-15
    ScriptAnswer({{"9"}});
    Click(dlg, 1002);
    EXPECT_EQ(dlg->Model().Working().rows[0].via[8], 9);
    EXPECT_EQ(Button(dlg, 1005)->text(), QString("---"));
    Click(dlg, 1010);  // "<<"
    EXPECT_EQ(Button(dlg, 1005)->text(), QString(" 12"));
    // Select row 5's code by a click, step right four times to its via
    // cell under head 12, and clear it.
    QWidget* list = dlg->List()->viewport();
    // The click sets the column cursor to 2, and four steps right make it 6, the column of via[3],
    // which holds 40 on this row.
    QTest::mouseClick(list, Qt::LeftButton, {}, dlg->List()->CellRect(5, 2).center());
    for (int i = 0; i < 4; ++i) QTest::keyClick(dlg->List(), Qt::Key_Right);
    EXPECT_EQ(dlg->Model().ColumnCursor(), 6);
    Click(dlg, 1001);
    EXPECT_EQ(dlg->Model().CellText(5, 6), "--- ");
    QTest::keyClick(dlg->List(), Qt::Key_Down);
    EXPECT_EQ(dlg->Model().SelectedRow(), 6);
    Click(dlg, 1);
  });
  // A result of 0 does not mean an unchanged page: the cleared cell is saved as -1 and the new
  // head as 9, although neither is counted as an edit.
  EXPECT_EQ(result, 0);  // nothing typed into a cell
  EXPECT_EQ(+page_->rows[5].via[3], -1);
  EXPECT_EQ(+page_->rows[0].via[8], 9);
}

TEST_F(InnerLayerDialogTest, LimitedDialogsAreReadOnly) {
  // Set before the dialog is opened, which then shows the limit in its title; TearDown puts the
  // level back to 0 for the next test.
  TZMC_TestSetDlgLimitLevel(1);
  InnerTable before = *page_;
  int result = WithDialog([](InnerLayerDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle(), QString("内層導通表 : 操作制限中"));
    // OK, clear, and the first and last of the eight head buttons; Cancel stays usable, as the way
    // out.
    for (int id : {1, 1001, 1002, 1009}) EXPECT_FALSE(Button(dlg, id)->isEnabled()) << id;
    EXPECT_TRUE(Button(dlg, 2)->isEnabled());
    DoubleClickCell(dlg, 5, 1);
    DoubleClickCell(dlg, 5, 6);
    EXPECT_TRUE(ScriptedPrompts().empty());
    Click(dlg, 1);  // off: the dialog stays open
    EXPECT_NE(OpenDialog(), nullptr);
    Click(dlg, 2);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(std::memcmp(page_, &before, sizeof before), 0);
}

}  // namespace
