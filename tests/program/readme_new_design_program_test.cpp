// The README's walk through a new design, step by step in the running
// program: 新規 on the shipped template with a board name typed into the
// design information, the first save under the proposed name into the
// proposed folder, the parts of a parts list by 部品イン, and the nets of a
// netlist by ネットイン onto the template's ratsnest level.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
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
#include "platform/replace_file.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/program/new_design_start.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;
namespace fs = std::filesystem;
constexpr int32_t kMm = 100000;

// Runs 'play' on every active modal window until it returns true.
struct ModalPlayer {
  explicit ModalPlayer(std::function<bool(QWidget*)> play) {
    QObject::connect(&timer, &QTimer::timeout, [this, play] {
      if (QWidget* d = QApplication::activeModalWidget(); d && d->isVisible() && play(d)) ++played;
    });
    timer.start(10);
  }
  QTimer timer;
  int played = 0;
};

QAbstractButton* ButtonOf(QWidget* d, int id) { return d->findChild<QAbstractButton*>(QString::number(id)); }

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

// Disabled: it does not yet reach its end (it waits in the part or net input
// step); to be finished before it runs with the others.
TEST(ProgramReadmeNewDesign, DISABLED_TheWalkFromTheTemplateToNetsAndRats) {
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
  ModalPlayer folder([&](QWidget* d) {
    if (d->windowTitle() != QStringLiteral("フォルダの指定")) return false;
    if (auto* edit = d->findChild<QLineEdit*>()) proposedFolder = edit->text().toStdString();
    ButtonOf(d, 1)->click();
    return true;
  });
  MsgBoxScript::Expect("フォルダを新規作成しますか？", plat::IDOK);
  MsgBoxScript::Expect("フォルダを作成しました");
  const size_t dialogs = tolva::test::FileDialogScript::Shown().size();
  ASSERT_TRUE(editor->Menu("ＰＣＢ名前付登録"));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return folder.played > 0; }));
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
                                           "U1 : DIP14 : 10.5 : 20\r\nU2 : DIP14 : 40 : 20\r\n"));
  tolva::test::FileDialogScript::Answer(plat::WindowsPath(parts.string() + "/"));
  MsgBoxScript::AllowAll();
  ModalPlayer partIn([&](QWidget* d) {
    if (d->windowTitle() != QStringLiteral("部品イン")) return false;
    auto* list = d->findChild<QLineEdit*>("1467");
    list->selectAll();
    QTest::keyClicks(list, QString::fromStdString((designFolder / "board.cmp").string()));
    ButtonOf(d, 1474)->click();  // the part files' folder
    ButtonOf(d, 1473)->click();  // OK
    return true;
  });
  ASSERT_TRUE(editor->Menu("部品イン"));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return partIn.played > 0 && !QApplication::activeModalWidget(); }));
  ASSERT_TRUE(editor->WaitIdle());
  partIn.timer.stop();
  EXPECT_EQ(PlacedParts(), 2);
  bool finished = false;
  for (const plat::MessageBoxCall& box : MsgBoxScript::Shown())
    finished = finished || box.text.find("正常終了しました") != std::string::npos;
  EXPECT_TRUE(finished);

  // 4. ネットイン: the netlist in the first row, the ratsnest level beside
  // it, OK, the question about routed patterns, yes in the view.
  ASSERT_TRUE(plat::os::ReplaceFileContent((designFolder / "nets.net").string(),
                                           "GND [ U1-1, U2-1 ]\r\nSIG [ U1-2, U2-2 ]\r\n"));
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("実行すると配線済のパターンが削除されます。よろしいですか？", plat::IDOK);
  MsgBoxScript::AllowAll();
  std::string offered;
  ModalPlayer netIn([&](QWidget* d) {
    if (d->windowTitle() == QStringLiteral("ネットインログ表示")) {
      ButtonOf(d, 1)->click();
      return false;
    }
    if (d->windowTitle() != QStringLiteral("ネットインパラメータ設定")) return false;
    auto* row = d->findChild<QLineEdit*>("1039");
    row->selectAll();
    QTest::keyClicks(row, QString::fromStdString((designFolder / "nets.net").string()));
    auto* level = d->findChild<QComboBox*>("1244");
    for (int i = 0; i < level->count(); ++i) offered += level->itemText(i).toStdString() + "|";
    const int rats = level->findText(QStringLiteral("RATS"), Qt::MatchContains);
    if (rats >= 0) {
      level->setCurrentIndex(rats);
      Q_EMIT level->activated(rats);
    }
    ButtonOf(d, 1)->click();
    return true;
  });
  ASSERT_TRUE(editor->Menu("ネットイン"));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_CLICK)) << "levels offered: " << offered;
  editor->Click(editor->Pixel(25 * kMm, 20 * kMm));  // yes
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_EQ(RatsOf("GND"), 1) << offered;
  EXPECT_EQ(RatsOf("SIG"), 1);
}

}  // namespace
