// Dialog 255 over Qt on the open design's report: marking selected entries
// with "チェック" and closing writes the marks back, the next opening counts
// them, a count line selects exactly its entries, and a missing report ends
// the dialog with its box.
#include "editor/drc/drc_result_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "editor/drc/drc_result_model.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

// The report and the model hold Shift-JIS bytes, while these sources are UTF-8, so Japanese
// literals pass through here before they are written or searched for.
std::string S(const char* utf8) { return plat::ToSjis(utf8); }

// Three entries, one without a type tag, one tagged C (cross) and one tagged F (connection
// failure), so each count line has at most one entry to select. All lines end in a bare LF, which
// lets a rewritten line be told apart by its CR LF.
std::string Report() {
  std::string s = S("\n@E----------------　ＤＲＣエラー（開始）　-------------------------------------\n");
  s += S("    1 VIAとVIAが接触;100,200,300,400\n");
  s += S("    2 信号ラインと信号ラインがクロス;;C1,2,3,4\n");
  s += S("    3 信号ラインと信号ラインが接続不良;;F5,6,7,8\n");
  s += S("------------------　ＤＲＣエラー（終了）　合計     3(    3) 件  ---------------\n");
  s += "\n@P" + std::string(77, '*') + "\n";
  s += S("@z1:--\n 接続不良エラー  1件 \n@z2:--\n クロスエラー　  1件 \n@z3:--\n T分岐エラー     0件 \n");
  return s;
}

// Binary mode keeps CR and LF as stored, because the tests compare line ends too.
std::string Contents() {
  std::ifstream in(tolva::test::TempDir() + "board.drc", std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct ResultDialog : tolva::test::DesignStore {
  void SetUp() override {
    DesignStore::SetUp();
    DrcResultModel::ResetForTest();
    EnvPathFile design{};
    std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
    std::snprintf(design.file, sizeof design.file, "board");
    ENV_SetPCBpathfile(ENV_Of(DDM_SessionContext()), &design);
    std::ofstream(tolva::test::TempDir() + "board.drc", std::ios::binary) << Report();
  }
  void TearDown() override {
    DrcResultModel::ResetForTest();
    DesignStore::TearDown();
  }
  // Runs the dialog with 'play' on it once it is up; whether it came up.
  static bool Run(const std::function<void(QDialog*)>& play) {
    bool seen = false;
    // The timer must be queued before the modal call below, which blocks: it fires inside the
    // dialog's own event loop. 'play' therefore has to close the dialog, or Run does not return.
    // Capturing locals by reference works because they outlive that call.
    QTimer::singleShot(0, [&] {
      auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      seen = dlg && dlg->objectName() == QString::number(kDrcResultTemplate);
      if (dlg) play(dlg);
    });
    EXPECT_EQ(DrcResultDlg_Run(nullptr), 1);
    return seen;
  }
  // Controls carry their numeric dialog id as object name. The result is null when no child has
  // both that name and type W.
  template <typename W>
  static W* Get(QDialog* d, int id) {
    return d->findChild<W*>(QString::number(id));
  }
};

TEST_F(ResultDialog, CheckedEntriesAreWrittenBackAndCountedAtTheNextOpening) {
  ASSERT_TRUE(Run([](QDialog* d) {
    auto* list = Get<QListWidget>(d, kDrcResultList);
    // Three entries plus the closing banner, which has a row but is not in the count of 3.
    ASSERT_EQ(list->count(), 4);
    EXPECT_EQ(Get<QLineEdit>(d, kDrcResultCount)->text(), "3");
    // Row n holds entry n + 1, so rows 1 and 2 are entries 2 and 3.
    list->setCurrentRow(1);
    list->item(2)->setSelected(true);
    Get<QAbstractButton>(d, kDrcResultCheck)->click();
    EXPECT_EQ(Get<QLineEdit>(d, kDrcResultDoneCount)->text(), "2");
    EXPECT_EQ(list->item(1)->text().toStdString().rfind("  ○     2", 0), 0u);
    Get<QAbstractButton>(d, kDrcResultClose)->click();
  }));
  const std::string bytes = Contents();
  // A marked line gains "*" and a CR before its LF; unmarked entry 1 keeps its bare LF.
  EXPECT_NE(bytes.find(S("    2 信号ラインと信号ラインがクロス;;C1,2,3,4*\r\n")), std::string::npos);
  EXPECT_NE(bytes.find(S("    3 信号ラインと信号ラインが接続不良;;F5,6,7,8*\r\n")), std::string::npos);
  EXPECT_NE(bytes.find(S("    1 VIAとVIAが接触;100,200,300,400\n")), std::string::npos);

  ASSERT_TRUE(Run([](QDialog* d) {
    EXPECT_EQ(Get<QLineEdit>(d, kDrcResultDoneCount)->text(), "2");
    // With only unchecked entries listed, entry 1 and the banner remain.
    Get<QAbstractButton>(d, kDrcResultUncheckedOnly)->click();
    EXPECT_EQ(Get<QListWidget>(d, kDrcResultList)->count(), 2);
    Get<QAbstractButton>(d, kDrcResultClose)->click();
  }));
}

TEST_F(ResultDialog, TheCrossCountLineSelectsExactlyTheCrossEntries) {
  ASSERT_TRUE(Run([](QDialog* d) {
    auto* counts = Get<QListWidget>(d, kDrcResultCounts);
    // The count lines are sorted by their bytes, not kept in file order: T-branch, cross,
    // connection failure. Row 1 thus picks entry 2 (list row 1) and row 2 picks entry 3 (list row
    // 2), replacing the earlier selection.
    ASSERT_EQ(counts->count(), 3);
    EXPECT_EQ(counts->item(1)->text().toStdString(), " クロスエラー　  1件 ");
    counts->setCurrentRow(1);
    auto* list = Get<QListWidget>(d, kDrcResultList);
    std::vector<int> selected;
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->isSelected()) selected.push_back(i);
    EXPECT_EQ(selected, std::vector<int>{1});
    counts->setCurrentRow(2);
    selected.clear();
    for (int i = 0; i < list->count(); ++i)
      if (list->item(i)->isSelected()) selected.push_back(i);
    EXPECT_EQ(selected, std::vector<int>{2});
    Get<QAbstractButton>(d, kDrcResultClose)->click();
  }));
  EXPECT_EQ(Contents(), Report());  // nothing marked: the report is left alone
}

TEST_F(ResultDialog, AMissingReportEndsTheDialogWithItsBox) {
  std::remove((tolva::test::TempDir() + "board.drc").c_str());
  MsgBoxScript::Expect("ファイルがオープンできません。");
  // Called directly instead of through Run, as no dialog comes up to play on. The return value is
  // 1 here as well, so only the box tells of the failure.
  EXPECT_EQ(DrcResultDlg_Run(nullptr), 1);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "ＤＲＣエラー");
}

}  // namespace
