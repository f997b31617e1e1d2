// The parameter comparison's window on the offscreen platform: its layout,
// the buttons as the user meets them (browse, compare, show, save, EXCEL,
// All) and the export's answer.
#include "tests/dialogs/tools/param_compare_fixture.h"

#include "dialogs/tools/param_compare_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include "platform/file_dialog.h"
#include "platform/instances.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/dialogs/layout_check.h"

namespace {

using namespace zev;
using tolva::test::Click;
using tolva::test::FileDialogScript;

// Drives the comparison dialog by clicks and reads its list and buttons back, with the world
// outside the window replaced: file dialogs answer from a script, and opening a document only
// records its path in this variable. The master is the file saved by the base fixture, while the
// open design is edited in place, so a difference appears without another save. A test queues its
// file answer before the click that asks for it. The hook is global state, so TearDown clears it
// before the base fixture closes the design.
std::string g_opened;

class CompareDialogTest : public tolva::test::CompareDesignTest {
 protected:
  void SetUp() override {
    CompareDesignTest::SetUp();
    // The folder is stored in Windows form and the file name without an extension; the window is
    // expected to show it as board.tpw.
    std::snprintf(path_.folder, sizeof path_.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
    std::snprintf(path_.file, sizeof path_.file, "board");
    g_opened.clear();
    // The comma expression stores the path and then returns true, so the caller sees a successful
    // opening while no program starts.
    plat::SetOpenDocumentHook([](const std::string& p) { return g_opened = p, true; });
  }
  void TearDown() override {
    plat::SetOpenDocumentHook(nullptr);
    CompareDesignTest::TearDown();
  }
  static QStringList Lines(ParamCompareDialog& dlg) {
    QStringList out;
    auto* list = static_cast<QListWidget*>(dlg.Control(kPcListId));
    for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
    return out;
  }
  EnvPathFile path_{};
};

TEST_F(CompareDialogTest, TheWindowPassesTheLayoutCheckAndStartsAsTheDialogOpens) {
  ParamCompareModel model(path_, ctx_, nullptr);
  ParamCompareDialog dlg(model, nullptr);
  dlg.show();
  tolva::test::ExpectCleanLayout(&dlg);
  EXPECT_EQ(dlg.windowTitle(), "Tpwﾊﾟﾗﾒｰﾀ比較");
  EXPECT_EQ(static_cast<QLabel*>(dlg.Control(kPcCurrentId))->text().toStdString(), Native("board.tpw"));
  // These defaults explain the summary in the next test: the three ticked boxes cover five tables,
  // and the other three tables read No Compare.
  const bool ticked[kCmpSwitches] = {true, true, true, false, false, false};
  for (int i = 0; i < kCmpSwitches; ++i) EXPECT_EQ(static_cast<QCheckBox*>(dlg.Control(kPcBoxIds[i]))->isChecked(), ticked[i]);
  for (int id : {kPcCompareId, kPcSaveId, kPcShowId, kPcExcelId}) EXPECT_FALSE(dlg.Control(id)->isEnabled()) << id;
  EXPECT_TRUE(dlg.Control(kPcUnusedEditId)->isHidden());
  Click(&dlg, kPcAllId);
  for (int i = 0; i < kCmpSwitches; ++i) EXPECT_TRUE(static_cast<QCheckBox*>(dlg.Control(kPcBoxIds[i]))->isChecked());
}

TEST_F(CompareDialogTest, BrowseCompareShowSaveAndExcel) {
  ParamCompareModel model(path_, ctx_, nullptr);
  ParamCompareDialog dlg(model, nullptr);
  dlg.show();
  FileDialogScript::Answer(Stored("master.tpw"));
  Click(&dlg, kPcBrowseId);
  EXPECT_EQ(FileDialogScript::Shown().back().folder, plat::WindowsPath(tolva::test::TempDir()));
  // The script answers with a Windows path, but the edit shows its native form.
  EXPECT_EQ(static_cast<QLineEdit*>(dlg.Control(kPcMasterEditId))->text().toStdString(), Native("master.tpw"));
  ASSERT_TRUE(dlg.Control(kPcCompareId)->isEnabled());

  // The same design: counts 0 and the result buttons stay off.
  Click(&dlg, kPcCompareId);
  EXPECT_EQ(Lines(dlg), (QStringList{"［比較結果］", "Via表:ｴﾗｰ:0", "基準ｻｲｽﾞ表:ｴﾗｰ:0", "ﾗｲﾝ表:ｴﾗｰ:0", "塗込ﾗｲﾝ表:ｴﾗｰ:0",
                                     "文字ﾗｲﾝ表:ｴﾗｰ:0", "ホール表:No Compare", "定義VIA表:No Compare",
                                     "ﾚﾍﾞﾙ表:No Compare"}));
  // A finished comparison is not enough to enable these buttons; it must also have found a
  // difference.
  for (int id : {kPcSaveId, kPcShowId, kPcExcelId}) EXPECT_FALSE(dlg.Control(id)->isEnabled()) << id;

  // One line-table difference: the buttons, then every line listed.
  Put<int32_t>(kCmpLine, 16 + 72 * 2 + 4, 7);
  // The edit lands at 16 + 72 * 2 + 4 = 164, the field at offset 4 of row 2. The list therefore
  // names No 2, with 2 from the master and 7 from the open design.
  Click(&dlg, kPcCompareId);
  for (int id : {kPcSaveId, kPcShowId, kPcExcelId}) EXPECT_TRUE(dlg.Control(id)->isEnabled()) << id;
  Click(&dlg, kPcShowId);
  const QStringList lines = Lines(dlg);
  // The heading and the eight table lines take indexes 0 to 8, so index 9 is the first line that
  // Show adds.
  EXPECT_EQ(lines[9], " ");
  EXPECT_TRUE(lines.contains("ライン表エラー****************************1件"));
  EXPECT_TRUE(lines.contains("No 2 :基準サイズ番号  2 → 7"));

  Click(&dlg, kPcExcelId);
  EXPECT_EQ(g_opened, ParamCompareModel::TempCsvPath());

  FileDialogScript::Answer(Stored("saved.csv"));
  Click(&dlg, kPcSaveId);
  const plat::FileDialogCall& save = FileDialogScript::Shown().back();
  EXPECT_EQ(save.kind, plat::FileDialogKind::Save);
  EXPECT_EQ(save.defaultExt, "csv");
  ASSERT_EQ(save.filters.size(), 2u);
  EXPECT_EQ(save.filters[1].second, "*.err");
  // Searching the bytes on disk proves that the export was written to the chosen path, not merely
  // that the dialog was shown.
  EXPECT_NE(Bytes("saved.csv").find("LinNo,,"), std::string::npos);

  // A new choice turns the result buttons off again.
  FileDialogScript::Answer(Stored("master.tpw"));
  Click(&dlg, kPcBrowseId);
  for (int id : {kPcSaveId, kPcShowId, kPcExcelId}) EXPECT_FALSE(dlg.Control(id)->isEnabled()) << id;
}

TEST_F(CompareDialogTest, TheExportAnswersOneHoweverTheDialogIsClosed) {
  bool shown = false;
  // The timer must be set before the export is called, because that call blocks in the modal
  // dialog; the zero timeout then fires inside the dialog's event loop.
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<ParamCompareDialog*>(QApplication::activeModalWidget());
    shown = dlg != nullptr;
    if (dlg) Click(dlg, kPcCloseId);
  });
  EXPECT_EQ(APL_PARAMCP(path_, nullptr, ctx_), 1);
  // The answer 1 alone would not prove that a dialog came up, so the flag is checked as well.
  EXPECT_TRUE(shown);
}

}  // namespace
