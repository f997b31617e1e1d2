// Paths in the dialogs of the running program: with the design in a folder
// of the test, ネットイン (its net and inner-layer rows), 正ネット出力, 部品イン
// (the list and the part folder), 文字リスト and 文字チェック show every path
// native, never in the stored form with backslashes and a drive.
#include <gtest/gtest.h>

#include <QDialog>

#include <cstdio>
#include <string>

#include "core/db/figures/pds_netin.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "platform/paths.h"
#include "tests/program/program_harness.h"
#include "tests/program/shown_paths.h"
#include "tests/program/whole_job_outputs.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;

constexpr int16_t kRatsLevel = 3;

// The design's file, its part folder and one net and one inner-layer row of
// the net input in the test's folder; a ratsnest level so that the net input
// opens without a warning.
bool Board(DDMContext* ctx) {
  const std::string folder = plat::WindowsPath(tolva::test::TempDir());
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", folder.c_str());
  std::snprintf(design.file, sizeof design.file, "board2.tpw");
  EnvironTable* env = DDM_Open_EnvironTable(ctx);
  ENV_SetPCBpathfile(env, &design);
  ENV_SetPLBpathname(env, folder.c_str());
  int32_t rows = 0;
  LevelRec* row = TLV_LevelRows(DDM_Open_LevelTable(ctx), &rows);
  if (rows <= kRatsLevel) return false;
  row[kRatsLevel].levelCode = kLevDataTypeRats;
  NetInSettings s = NetInSettingsGet(DDM_Open_PDSCommon(ctx));
  s.netFileCount = 1;
  s.netFiles[0] = design;
  std::snprintf(s.netFiles[0].file, sizeof s.netFiles[0].file, "board2.net");
  s.netFileLevel[0] = kRatsLevel;
  s.innFileCount = 1;
  s.innFiles[0] = design;
  std::snprintf(s.innFiles[0].file, sizeof s.innFiles[0].file, "board2.inn");
  NetInSettingsPut(DDM_Open_PDSCommon(ctx), s);
  return true;
}

struct PathDialog {
  int menu;
  const char* title;
};

void PrintTo(const PathDialog& d, std::ostream* os) { *os << d.title; }

const PathDialog kDialogs[] = {
    {40126, "ネットインパラメータ設定"},
    {40366, "正ネット出力"},
    {40128, "部品イン"},
    {40132, "TEXTLIST"},
    {40255, "ﾀﾞｲｱﾛｸﾞ"},  // 文字チェック
};

class ProgramShownPaths : public ::testing::TestWithParam<PathDialog> {};

TEST_P(ProgramShownPaths, EveryPathOnTheDialogIsNative) {
  const PathDialog& d = GetParam();
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.WaitIdle());
  QStringList stored, all;
  ASSERT_TRUE(editor.MenuId(d.menu));
  ASSERT_TRUE(whole_job_outputs::OnDialog(QString::fromUtf8(d.title), [&](QWidget* dialog) {
    stored = StoredTexts(dialog);
    for (const QLineEdit* e : dialog->findChildren<QLineEdit*>()) all << e->text();
    for (const QLabel* l : dialog->findChildren<QLabel*>()) all << l->text();
    static_cast<QDialog*>(dialog)->reject();
  }));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_TRUE(stored.isEmpty()) << stored.join(QStringLiteral(" | ")).toStdString();
  // The design's folder is on the dialog, native.
  const QString folder = QString::fromStdString(tolva::test::TempDir());
  EXPECT_TRUE(all.filter(folder).size() > 0) << all.join(QStringLiteral(" | ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ProgramShownPaths, ::testing::ValuesIn(kDialogs));

}  // namespace
