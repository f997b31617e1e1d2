// The manufacturing and exchange files of the whole job, each written from
// its menu and dialog in the running program on the open design: plot,
// DXF, IDF, the routing tool's design file in both variants and tester data;
// and the outside readers that take them as written (hp2xx, ezdxf, an IDF
// reader written from the format, pcb-rnd).
#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "dialogs/options/dxfout_dialog.h"
#include "dialogs/options/options_dialogs.h"
#include "dialogs/tables/column_list_widget.h"
#include "editor/shell/din_request.h"
#include "platform/os_file.h"
#include "platform/sjis.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/editor/exchange/dxf_out_fixture.h"
#include "tests/editor/exchange/idf_reader.h"
#include "tests/editor/plot/hp_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"
#include "tools/board_template/board_tables.h"

namespace whole_job_outputs {

namespace fs = std::filesystem;
using tolva::test::MsgBoxScript;
namespace bt = board_tables;

inline std::string Read(const std::string& native) {
  std::string s;
  return plat::os::ReadWholeFile(native, &s) ? s : std::string();
}

// ---- Plot ------------------------------------------------------------------------

// The top copper with its vias, every line and pad on pen 2.
inline GbOutDialogAnswer TopCopperOnPenTwo(PlotParam* param) {
  param->files[0].levels[0] = bt::kTopLevel;
  param->files[0].viaLevel = bt::kTopLevel;
  const int32_t n = param->sizeTbl ? param->sizeTbl->count : 0;
  const size_t bytes = sizeof(PlotPenTbl) + sizeof(PlotPenRow) * size_t(n + 1);
  auto* pens = static_cast<PlotPenTbl*>(MemAlloc(nullptr, bytes, nullptr));
  std::memset(pens, 0, bytes);
  pens->pens = 8;
  for (int32_t i = 0; i <= n; ++i) pens->rows[i] = {2, 2, 0, 0};
  param->penTbls[0] = pens;  // the command frees it with the record
  return {1, 0};
}

// ファイル出力 → プロット: "<base>.H01" of the top copper; hp2xx reads it as
// written. The plot's strokes, or none when the run failed.
inline hp_test::Hpgl WritePlot(tolva::program::Editor& editor, const std::string& base) {
  MsgBoxScript::Clear();
  MsgBoxScript::AllowAll();
  DLG_PlotSetTestHook(TopCopperOnPenTwo);
  EXPECT_TRUE(editor.MenuId(40234));
  const bool ran = tolva::test::PumpEventsUntil([] { return DLG_PlotLastRunResult() != -1; });
  EXPECT_TRUE(editor.WaitIdle());
  const int result = DLG_PlotLastRunResult();
  DLG_PlotSetTestHook(nullptr);
  EXPECT_TRUE(ran);
  EXPECT_EQ(result, 1) << plat::FromSjis(Read(base + ".hps"));
  const std::string native = base + ".H01";
  const hp_test::Hpgl h = hp_test::ReadHpgl(Read(native));
  EXPECT_EQ(h.unknown, std::vector<std::string>{});
  std::string complaints;
  if (hp_test::Hp2xxComplaints(native, &complaints)) {
    EXPECT_EQ(complaints, "") << native;
  }
  return h;
}

// ---- DXF -------------------------------------------------------------------------

// ファイル出力 → DXF OUT: the first level of the dialog's list (TOP)
// double-clicked into row A, then run; ezdxf reads "<base>-A.dxf" after its
// audit. What it read, or nullopt without ezdxf.
inline std::optional<std::vector<std::string>> WriteTopDxf(tolva::program::Editor& editor, const std::string& base) {
  MsgBoxScript::Clear();
  MsgBoxScript::Expect(" DXF OUT Finished! ");
  bool played = false;
  QTimer player;
  player.setInterval(20);
  QObject::connect(&player, &QTimer::timeout, [&] {
    auto* dlg = tolva::test::OpenDialogOf<zev::DxfOutDialog>();
    if (!dlg || played) return;
    player.stop();
    played = true;
    zev::ZevColumnList* levels = dlg->LevelList();
    if (levels->count() > 0) {
      QWidget* vp = levels->viewport();
      const QPoint at = levels->visualItemRect(levels->item(0)).center();
      QTest::mouseClick(vp, Qt::LeftButton, {}, at);
      QTest::mouseDClick(vp, Qt::LeftButton, {}, at);
    }
    tolva::test::Click(dlg, zev::kDxfOutOk);
    if (dlg->isVisible()) tolva::test::Click(dlg, zev::kDxfOutClose);
  });
  player.start();
  EXPECT_TRUE(editor.MenuId(40425));
  EXPECT_TRUE(tolva::test::PumpEventsUntil([&] { return played && !MsgBoxScript::Shown().empty(); }, 20000));
  EXPECT_TRUE(editor.WaitIdle());
  const std::string dxf = base + "-A.dxf";
  EXPECT_TRUE(fs::exists(dxf));
  const auto read = dxf_out_test::EzdxfEntities({dxf});
  if (!read) return std::nullopt;
  EXPECT_EQ(read->size(), 1u);
  return read->empty() ? std::vector<std::string>{} : read->front();
}

// ---- IDF -------------------------------------------------------------------------

inline int BoardAreaAndSilk(IdfOutParam* p) {
  p->boardLevel = int16_t(bt::kBoardAreaLevel - 1);  // list rows from 0
  p->partLevel1 = int16_t(bt::kSilkLevel - 1);
  return 1;
}

// ファイル出力 → IDF出力 with the board-area level for the outline and the
// silk for the parts: "<base>.emn" and ".emp" read by the format's reader.
inline void WriteIdf(tolva::program::Editor& editor, const std::string& base, idf_test::IdfBoard* board,
                     idf_test::IdfLibrary* library) {
  MsgBoxScript::Clear();
  MsgBoxScript::Expect(" IDF OUT Finished! ");
  DLG_IDFOUTSetTestHook(BoardAreaAndSilk);
  EXPECT_TRUE(editor.MenuId(40456));
  EXPECT_TRUE(editor.WaitIdle());
  DLG_IDFOUTSetTestHook(nullptr);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u) << MsgBoxScript::Shown().back().text;
  ASSERT_EQ(idf_test::ReadBoard(Read(base + ".emn"), board), "");
  ASSERT_EQ(idf_test::ReadLibrary(Read(base + ".emp"), library), "");
}

// ---- The routing tool's design file ---------------------------------------------

inline bool HavePcbRnd() {
  return std::system("command -v pcb-rnd >/dev/null 2>&1") == 0 &&
         (fs::exists("/usr/lib/pcb-rnd/plugins/io_dsn.so") || fs::exists("/usr/local/lib/pcb-rnd/plugins/io_dsn.so"));
}

// Whether the text's parentheses balance outside double-quoted strings, none
// closing before it opened.
inline bool Balanced(const std::string& text) {
  int depth = 0;
  bool quoted = false;
  for (char c : text) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '(') ++depth;
    if (c == ')' && --depth < 0) return false;
  }
  return depth == 0 && !quoted;
}

// pcb-rnd's statistics of the file as written, run in its folder; empty when
// it refused the file.
inline std::string PcbRndStat(const std::string& dsn) {
  const fs::path p(dsn);
  const std::string said = tolva::test::TempDir() + "pcb_rnd_said.txt";
  const std::string cmd = "cd '" + p.parent_path().string() + "' && pcb-rnd -x stat '" + p.filename().string() +
                          "' >'" + said + "' 2>&1";
  if (std::system(cmd.c_str()) != 0) return "";
  return Read(dsn + ".stat.lht");
}

// The "width=..." and "height=..." lines of pcb-rnd's board block.
inline std::string BoardSize(const std::string& stat) {
  const size_t b = stat.find("ha:board {");
  if (b == std::string::npos) return "<no board>";
  std::string out;
  for (const char* key : {"width=", "height="}) {
    const size_t k = stat.find(key, b);
    out += k == std::string::npos ? "?" : stat.substr(k, stat.find('\n', k) - k);
    out += " ";
  }
  return out;
}

// Selects the list lines of these levels (the lines begin "%3ld ").
inline void SelectLevels(QListWidget* list, std::initializer_list<int16_t> levels) {
  for (int i = 0; i < list->count(); ++i) {
    const int level = list->item(i)->text().left(3).trimmed().toInt();
    list->item(i)->setSelected(std::find(levels.begin(), levels.end(), level) != levels.end());
  }
}

// The routing-tool export from its menu item (40250 the router's, 40396 the
// board simulator's, which keeps the panel's levels of the run before): the
// copper levels for the wiring, the routing edge and the board's edge chosen
// in the panel, a click in the view to start, the confirmation answered.
inline void ExportForTheRouter(tolva::program::Editor& editor, int menu, const FmtXY& click) {
  MsgBoxScript::Clear();
  if (menu == 40396) MsgBoxScript::Expect("BordSim用ｺﾝﾊﾞｰﾄを開始します");
  ASSERT_TRUE(editor.MenuId(menu));
  ASSERT_TRUE(editor.WaitRequest(DIN_REQ_CLICK));
  editor.Settle();
  auto* list = editor.MainWindow()->findChild<QListWidget*>("1417");
  ASSERT_NE(list, nullptr);
  if (menu == 40250) {
    SelectLevels(list, {bt::kTopLevel, bt::kBottomLevel});
    editor.MainWindow()->findChild<QAbstractButton*>("1420")->click();  // wiring outline
    SelectLevels(list, {bt::kRouteOutlineLevel});
    editor.MainWindow()->findChild<QAbstractButton*>("1441")->click();  // board outline
    SelectLevels(list, {bt::kOutlineLevel});
  }
  MsgBoxScript::Expect("設定を確認して下さい。処理を開始しますか？", plat::IDYES);
  MsgBoxScript::Expect("正常終了しました");
  editor.Click(editor.Pixel(click.x, click.y));
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_EQ(MsgBoxScript::Shown().size(), menu == 40396 ? 3u : 2u) << MsgBoxScript::Shown().back().text;
}

// ---- Tester data ------------------------------------------------------------------

// Plays the steps on the modal dialog titled 'title' once it is up and has
// its event loop; true when they were played.
inline bool OnDialog(const QString& title, const std::function<void(QWidget*)>& steps) {
  bool played = false;
  std::function<void()> poll;
  poll = [&] {
    QWidget* d = QApplication::activeModalWidget();
    const bool candidate = d && d->isVisible() && d->windowTitle() == title && !d->property("played").toBool();
    if (candidate && !d->property("seen").toBool()) {
      d->setProperty("seen", true);
    } else if (candidate) {
      d->setProperty("played", true);
      steps(d);
      played = true;
      return;
    }
    QTimer::singleShot(10, poll);
  };
  QTimer::singleShot(0, poll);
  tolva::test::PumpEventsUntil([&] { return played; });
  return played;
}

// ファイル出力 → テスタデータ出力 with the board's edge as the outline level
// and coordinates in 0.01 mm (the options last for the program's run, so an
// earlier run may have left 0.001 mm chosen): "<base>.tst".
inline std::string WriteTesterData(tolva::program::Editor& editor, const std::string& base) {
  fs::remove(base + ".tst");
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("テスタデータ出力終了");
  EXPECT_TRUE(editor.MenuId(40385));
  EXPECT_TRUE(OnDialog("テスタデータ出力", [](QWidget* d) {
    d->findChild<QComboBox*>("1750")->setCurrentIndex(bt::kOutlineLevel - 1);
    if (d->findChild<QAbstractButton*>("1755")->isChecked()) d->findChild<QAbstractButton*>("1754")->click();
    d->findChild<QPushButton*>("1")->click();
  }));
  EXPECT_TRUE(editor.WaitIdle());
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
  return Read(base + ".tst");
}

}  // namespace whole_job_outputs
