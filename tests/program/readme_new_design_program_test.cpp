// The README's walk through a new design, step by step in the running
// program: 新規 on the shipped template with a board name typed into the
// design information, the first save under the proposed name into the
// proposed folder, the parts of a parts list by 部品イン with the part files'
// folder walked to in the folder picker, the nets of a netlist by ネットイン
// onto the template's ratsnest level, the check with its error level chosen
// when it asks, and the save over the design's file.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>
#include <filesystem>
#include <string>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_context.h"
#include "core/db/store/page_lists.h"
#include "core/nets/net_group.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/rats.h"
#include "core/nets/rats_walk_internal.h"
#include "core/nets/sig_lin_nets.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "keyin/key_ids.h"
#include "keyin/quillet_test_hook.h"
#include "platform/os_file.h"
#include "platform/replace_file.h"
#include "platform/sjis.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/program/check_dialog_plays.h"
#include "tests/program/modal_steps.h"
#include "tests/program/new_design_start.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;
namespace fs = std::filesystem;
constexpr int32_t kMm = 100000;

QAbstractButton* ButtonOf(QWidget* d, int id) { return d->findChild<QAbstractButton*>(QString::number(id)); }

// The folder picker walked as a user walks it to folder (stored form,
// ending in a backslash): ↑ until the drives are listed, a double click on
// the drive and on each folder on the way, a click on the last one. True when
// the picker then shows that folder.
bool WalkFolderPicker(QWidget* d, const std::string& folder) {
  auto* list = d->findChild<QListWidget*>("1173");
  auto* up = d->findChild<QAbstractButton*>("1653");
  auto* path = d->findChild<QLabel*>("1659");
  if (!list || !up || !path) return false;
  const QString drive = QString::fromStdString(folder.substr(0, 3));
  for (int i = 0; i < 64 && list->findItems(drive, Qt::MatchFixedString).isEmpty(); ++i)
    QTest::mouseClick(up, Qt::LeftButton);
  if (!ClickRow(list, drive, true)) return false;
  QStringList names = QString::fromStdString(plat::FromSjis(folder.substr(3))).split('\\', Qt::SkipEmptyParts);
  for (int i = 0; i < names.size(); ++i)
    if (!ClickRow(list, names[i], i + 1 < names.size())) return false;
  return path->text().compare(QString::fromStdString(plat::FromSjis(folder)), Qt::CaseInsensitive) == 0;
}

int32_t RatsOf(const char* net) {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  int32_t rats = -1;
  const int32_t no = SigLin_GetNetnoFromName(ctx, net);
  if (NetGrpData* grp = no > 0 ? NetGrpFind(ctx, no) : nullptr) {
    rats = 0;
    ForEachLiveRats(ctx, grp, [&](const Rats&) { ++rats; });
  }
  DDM_Close(ctx);
  return rats;
}

int PlacedParts() {
  int n = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0)) ++n;
  return n;
}

TEST(ProgramReadmeNewDesign, TheWalkFromTheTemplateToNetsAndRats) {
  // 1. 新規, 開く, the template, and a name typed into the design information.
  quillet::ScriptAnswer({{"MYBOARD"}, quillet::kIdEsc});
  bool named = false;
  int asked = 0;
  auto editor = StartNewDesign(&asked, [&](QWidget* info) {
    named = true;
    QTest::mouseClick(info->findChild<QWidget*>("1099"), Qt::LeftButton);
  });
  quillet::ClearScript();
  ASSERT_TRUE(editor->Started());
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_TRUE(named);
  {
    DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
    EXPECT_NE(std::string(ENV_GetPCBname(DDM_Open_EnvironTable(ctx))).find("MYBOARD"), std::string::npos);
    DDM_Close(ctx);
  }

  // 2. ＰＣＢ名前付登録: the proposed name, then the proposed folder.
  const fs::path home = tolva::test::TempDir() + "designs";
  fs::create_directories(home);
  tolva::test::FileDialogScript::Answer(plat::WindowsPath(home.string() + "/") + "board.tpw");
  std::string proposedFolder;
  ModalSteps save;
  save.Then("フォルダの指定", [&](QWidget* d) {
    if (auto* edit = d->findChild<QLineEdit*>()) proposedFolder = edit->text().toStdString();
    ButtonOf(d, 1)->click();
  });
  MsgBoxScript::Expect("フォルダを新規作成しますか？", plat::IDOK);
  MsgBoxScript::Expect("フォルダを作成しました");
  const size_t dialogs = tolva::test::FileDialogScript::Shown().size();
  ASSERT_TRUE(editor->Menu("ＰＣＢ名前付登録"));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return save.Done(); })) << save.Waiting();
  ASSERT_TRUE(editor->WaitIdle());
  ASSERT_EQ(tolva::test::FileDialogScript::Shown().size(), dialogs + 1);
  EXPECT_EQ(tolva::test::FileDialogScript::Shown().back().name, "board.tpw");
  const fs::path designFolder = home / "board";
  EXPECT_TRUE(fs::exists(designFolder / "board.tpw")) << "proposed folder " << proposedFolder;

  // 3. 部品イン: the list in the design's folder, the part files in a
  // folder of their own chosen with the folder button.
  const fs::path parts = tolva::test::TempDir() + "parts";
  fs::create_directories(parts);
  chi_test::ChiImage img;
  img.body[0] = -kMm, img.body[1] = -kMm, img.body[2] = kMm, img.body[3] = kMm;
  chi_test::Pad a, b;
  a.x = -kMm / 2, a.viaNo = 1, a.pinNo = 1, a.name = "1";
  b.x = kMm / 2, b.viaNo = 1, b.pinNo = 2, b.name = "2";
  img.pads = {a, b};
  img.lines.push_back(chi_test::Side(-kMm, -kMm, kMm, -kMm));
  ASSERT_TRUE(plat::os::ReplaceFileContent((parts / "DIP14.chi").string(), img.Build()));
  ASSERT_TRUE(plat::os::ReplaceFileContent((designFolder / "board.cmp").string(),
                                           "U1 : 74HC00 : DIP14 : 10.5 : 20\r\nU2 : 74HC00 : DIP14 : 40 : 20\r\n"));
  MsgBoxScript::AllowAll();
  std::string pickedFolder;
  ModalSteps partIn;
  partIn
      .Then("部品イン",
            [&](QWidget* d) {
              auto* list = d->findChild<QLineEdit*>("1467");
              list->selectAll();
              QTest::keyClicks(list, QString::fromStdString((designFolder / "board.cmp").string()));
              ButtonOf(d, 1474)->click();  // the folder picker: the next step
              pickedFolder = d->findChild<QLabel*>("1610")->text().toStdString();
              ButtonOf(d, 1473)->click();  // OK
            })
      .Then("フォルダ選択", [&](QWidget* d) {
        EXPECT_TRUE(WalkFolderPicker(d, plat::WindowsPath(parts.string() + "/")));
        ButtonOf(d, 1)->click();
      });
  ASSERT_TRUE(editor->Menu("部品イン"));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return partIn.Done(); })) << partIn.Waiting();
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_EQ(pickedFolder, parts.string() + "/");
  EXPECT_EQ(PlacedParts(), 2);
  bool finished = false;
  for (const plat::MessageBoxCall& box : MsgBoxScript::Shown())
    finished = finished || box.text.find("正常終了しました") != std::string::npos;
  EXPECT_TRUE(finished);

  // 4. ネットイン: the netlist in the first row, the ratsnest level beside
  // it, OK, yes in the view, then the box about routed patterns.
  ASSERT_TRUE(plat::os::ReplaceFileContent((designFolder / "nets.net").string(),
                                           "GND [ U1-1, U2-1 ]\r\nSIG [ U1-2, U2-2 ]\r\n"));
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("実行すると配線済のパターンが削除されます。よろしいですか？", plat::IDOK);
  std::string offered;
  ModalSteps netIn;
  netIn.Then("ネットインパラメータ設定", [&](QWidget* d) {
    auto* row = d->findChild<QLineEdit*>("1039");
    row->selectAll();
    QTest::keyClicks(row, QString::fromStdString((designFolder / "nets.net").string()));
    auto* level = d->findChild<QComboBox*>("1244");
    for (int i = 0; i < level->count(); ++i) offered += level->itemText(i).toStdString() + "|";
    // Down the list with the keys until the ratsnest level shows.
    level->setFocus();
    for (int i = 0; i < level->count() && !level->currentText().contains(QStringLiteral("RATS")); ++i)
      QTest::keyClick(level, Qt::Key_Down);
    ButtonOf(d, 1)->click();
  });
  ASSERT_TRUE(editor->Menu("ネットイン"));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_CLICK)) << "levels offered: " << offered << " waiting for " << netIn.Waiting();
  EXPECT_TRUE(MsgBoxScript::Shown().empty()) << "the box about routed patterns comes after the yes";
  editor->Click(editor->Pixel(25 * kMm, 20 * kMm));  // yes
  ASSERT_TRUE(editor->WaitIdle());
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(RatsOf("GND"), 1) << offered;
  EXPECT_EQ(RatsOf("SIG"), 1);

  // 5. The check, which asks for the error level first, and the design
  // saved over its file.
  MsgBoxScript::Clear();
  MsgBoxScript::AllowAll(plat::IDNO);  // no result list after the run
  {
    check_dialog::Hooks hooks(&check_dialog::ChooseTheErrorLevelWhenAsked);
    ASSERT_TRUE(editor->MenuId(40246));
    ASSERT_TRUE(editor->WaitIdle(60000));
  }
  EXPECT_NE(check_dialog::Refusal().find("出力レベル"), std::string::npos) << check_dialog::Refusal();
  std::string report;
  ASSERT_TRUE(plat::os::ReadWholeFile((designFolder / "board.drc").string(), &report));
  EXPECT_NE(plat::FromSjis(report).find("[ＤＲＣ開始]"), std::string::npos);
  const auto saved = fs::last_write_time(designFolder / "board.tpw");
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("上書き保存しますか？", plat::IDOK);
  ASSERT_TRUE(editor->Menu("ＰＣＢ上書き登録"));
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_GT(fs::last_write_time(designFolder / "board.tpw"), saved);
}

}  // namespace
