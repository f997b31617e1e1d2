// The routing-tool exports in the running program: the menu shows the
// output-level panel and asks for a confirming click; the levels are chosen
// on the panel's list and radios, "DB変換" answers the waiting command, a
// left click and Yes write the files, and the request stack is back where it
// was. The board simulator's variant shows its advice and keeps three kinds
// off while it runs; a right click ends either without a file. pcb-rnd reads
// both design files as written, on a board of the outline's size. A design
// outside the home folder exports beside itself; an outline level without a
// closed figure stops with a message naming the level and the panel button.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QListWidget>
#include <QWidget>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/tables/level_table.h"
#include "core/tables/level_table_internal.h"
#include "core/tables/rule_table.h"
#include "core/tables/via_table.h"
#include "editor/exchange/dsn_level_panel_model.h"
#include "editor/figure/fig_kinds.h"
#include "editor/shell/din_request.h"
#include "editor/shell/status_bar.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;
using namespace tolva::program;
using tolva::test::MsgBoxScript;

constexpr int32_t kMm = 100000;

// The home folder (drive C) of the run: the board lives below it, so the
// router's export writes into its root.
std::string Drive() { return tolva::test::TempDir() + "drive/"; }
std::string BoardFolder() { return Drive() + "work/board/"; }
// Where the design lies and its name: "board" below the home folder unless
// a test says otherwise.
std::string& DesignFolder() {
  static std::string folder;
  return folder;
}
std::string& DesignName() {
  static std::string name;
  if (name.empty()) name = "board";
  return name;
}

void AddLine(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x1, y1, x2, y2);
  DataPH* page = nullptr;
  PDL_InsertNewData(level, &r, &page);
}

void Rectangle(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  AddLine(level, x1, y1, x2, y1);
  AddLine(level, x2, y1, x2, y2);
  AddLine(level, x2, y2, x1, y2);
  AddLine(level, x1, y2, x1, y1);
}

// Levels 1 and 2 on the two layers in use (DB-conversion numbers 1 and 2),
// the board outline on level 10 and the wiring outline on 11, relay via 1
// with lands on both layers; the design "board" in the board folder.
bool Board(DDMContext* ctx) {
  DataPH* lt = DDM_Open_LevelTable(ctx);
  int32_t rows = 0;
  LevelRec* row = TLV_LevelRows(lt, &rows);
  if (rows < 11) return false;
  for (int32_t i = 1; i <= rows; ++i) {
    LevelRec& r = row[i];
    r.layer = r.number == 1 ? 1 : r.number == 2 ? 2 : 0;
    r.dbConvNo = r.layer;
    if (r.layer) r.viaLayerIdx = r.number;
    if (r.number == 1 || r.number == 2 || r.number == 10 || r.number == 11)
      std::snprintf(r.name, sizeof r.name, "LV%d", r.number);
  }
  TLV_Set_Layer_UseNum(lt, 2);
  // Rule 1 on every level: width 0.2, grids 0.05 and 0.1, clearances 0.15.
  void* rules = DDM_Open_RuleTable(ctx);
  if (!rules || TRL_Get_RuleTbl_UseNum(rules) < 1) return false;
  RuleRec& rule = reinterpret_cast<RuleRec*>(static_cast<char*>(rules) + kRuleRowsOffset)[1];
  rule.number = 1;
  const RuleEntry entries[] = {
      {kRuleWidth, 0, 20000},
      {kRuleWireGrid, 0, 5000},
      {kRuleViaGrid, 0, 10000},
      {kRuleDirection, 1, 0},
      {TRL_MakeClearanceCode(kRuleClearance, 32, 32), 0, 15000},
      {TRL_MakeClearanceCode(kRuleClearance, 48, 32), 0, 15000},
      {TRL_MakeClearanceCode(kRuleClearance, 18, 17), 0, 15000},
      {0, 0, 0},
  };
  std::copy(std::begin(entries), std::end(entries), rule.entries);
  for (int32_t i = 1; i <= rows; ++i) row[i].rule = 1;
  Rectangle(10, 0, 0, 30 * kMm, 20 * kMm);
  Rectangle(11, kMm, kMm, 29 * kMm, 19 * kMm);
  QNViaTblRec* v = TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), 1);
  if (!v) return false;
  v->viaNo = 1;
  v->setMode = kViaSetUser;
  v->convTarget = 1;
  v->apt[1] = v->apt[2] = 3;
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s",
                plat::WindowsPath(DesignFolder().empty() ? BoardFolder() : DesignFolder()).c_str());
  std::snprintf(design.file, sizeof design.file, "%s", DesignName().c_str());
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  return true;
}

template <class W>
W* Control(Editor& editor, const char* id) {
  return editor.MainWindow()->findChild<W*>(id);
}

// Selects the list lines of these levels (the lines begin "%3ld ").
void SelectLevels(QListWidget* list, std::initializer_list<int> levels) {
  for (int i = 0; i < list->count(); ++i) {
    const int level = list->item(i)->text().left(3).trimmed().toInt();
    for (int l : levels)
      if (l == level) list->item(i)->setSelected(true);
  }
}


bool HavePcbRnd() {
  return std::system("command -v pcb-rnd >/dev/null 2>&1") == 0 &&
         (fs::exists("/usr/lib/pcb-rnd/plugins/io_dsn.so") || fs::exists("/usr/local/lib/pcb-rnd/plugins/io_dsn.so"));
}

// pcb-rnd's board statistics of a copy of the design file (byte for byte).
std::string PcbRndStat(const std::string& dsn) {
  const std::string dir = tolva::test::TempDir() + "rnd/";
  fs::create_directories(dir);
  fs::copy_file(dsn, dir + "board.dsn", fs::copy_options::overwrite_existing);
  const std::string cmd = "cd '" + dir + "' && pcb-rnd -x stat board.dsn >said.txt 2>&1";
  if (std::system(cmd.c_str()) != 0) return "";
  std::string stat;
  plat::os::ReadWholeFile(dir + "board.stat.lht", &stat);
  return stat;
}
// "width=..." and "height=..." of the board block.
std::string BoardSize(const std::string& stat) {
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

struct HomeInDrive {
  std::string old;
  HomeInDrive() {
    if (const char* h = std::getenv("HOME")) old = h;
    fs::create_directories(BoardFolder());
    setenv("HOME", Drive().c_str(), 1);
  }
  ~HomeInDrive() { setenv("HOME", old.c_str(), 1); }
};

TEST(ProgramSpectraOut, ThePanelChoosesTheLevelsAndAClickExports) {
  HomeInDrive home;
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.WaitIdle());
  const std::string idle = editor.Prompt();
  MsgBoxScript::Clear();

  // スペクトラアウト: panel 27 and the confirming click's prompt.
  ASSERT_TRUE(editor.MenuId(40250));
  ASSERT_TRUE(editor.WaitPrompt("よろしいですか？[Y|N]")) << editor.Prompt();
  editor.Settle();
  auto* list = Control<QListWidget>(editor, "1417");
  ASSERT_NE(list, nullptr);
  ASSERT_TRUE(list->isVisible());
  EXPECT_TRUE(Control<QAbstractButton>(editor, "1435")->isChecked());
  ASSERT_EQ(list->count(), 2);  // the levels on the layers in use
  SelectLevels(list, {1, 2});
  Control<QAbstractButton>(editor, "1420")->click();
  SelectLevels(list, {11});
  Control<QAbstractButton>(editor, "1441")->click();
  SelectLevels(list, {10});

  // DB変換 answers the waiting command, which keeps waiting.
  Control<QAbstractButton>(editor, "1456")->click();
  editor.Settle();
  ASSERT_TRUE(editor.WaitPrompt("よろしいですか？[Y|N]")) << editor.Prompt();
  EXPECT_EQ(SpectraLevels_Copy().dbConv, 1);

  MsgBoxScript::Expect("設定を確認して下さい。処理を開始しますか？", plat::IDYES);
  MsgBoxScript::Expect("正常終了しました ［確認］");
  editor.Click(editor.Pixel(15 * kMm, 10 * kMm));
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_EQ(MsgBoxScript::Shown().size(), 2u);
  EXPECT_NE(MsgBoxScript::Shown()[0].text.find("Signal      ： LV1   LV2   "), std::string::npos)
      << MsgBoxScript::Shown()[0].text;
  EXPECT_EQ(editor.Prompt(), idle);
  EXPECT_FALSE(list->isVisible());
  EXPECT_TRUE(list->isEnabled());

  std::string sum;
  ASSERT_TRUE(plat::os::ReadWholeFile(Drive() + "SpOut.SUM", &sum));
  sum = plat::FromSjis(sum);
  EXPECT_EQ(sum.rfind("エラー：\r\n    無\r\n", 0), 0u) << sum;
  EXPECT_NE(sum.find("DB変換 : ON"), std::string::npos) << sum;
  EXPECT_NE(sum.find("基板外形  ： LV10   \r\n"), std::string::npos);
  EXPECT_TRUE(fs::exists(Drive() + "board.DSN"));
  EXPECT_FALSE(fs::exists(Drive() + "SpOut.TMP"));
  if (HavePcbRnd()) {
    EXPECT_EQ(BoardSize(PcbRndStat(Drive() + "board.DSN")), "width=30.0000 mm height=20.0000 mm ");
  }

  // SimOut: the advice, three kinds off while it waits, the files beside
  // the board.
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("BordSim用ｺﾝﾊﾞｰﾄを開始します");
  ASSERT_TRUE(editor.MenuId(40396));
  ASSERT_TRUE(editor.WaitPrompt("よろしいですか？[Y|N]")) << editor.Prompt();
  editor.Settle();
  for (const char* id : {"1421", "1422", "1420"}) EXPECT_FALSE(Control<QAbstractButton>(editor, id)->isEnabled()) << id;
  EXPECT_TRUE(Control<QAbstractButton>(editor, "1441")->isEnabled());
  MsgBoxScript::Expect("設定を確認して下さい。処理を開始しますか？", plat::IDYES);
  MsgBoxScript::Expect("正常終了しました ［確認］");
  editor.Click(editor.Pixel(15 * kMm, 10 * kMm));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(MsgBoxScript::Shown().size(), 3u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "BoardSimConverterご注意");
  EXPECT_EQ(editor.Prompt(), idle);
  EXPECT_TRUE(fs::exists(BoardFolder() + "board.DSN"));
  EXPECT_TRUE(fs::exists(BoardFolder() + "SpOut.SUM"));
  if (HavePcbRnd()) {
    EXPECT_EQ(BoardSize(PcbRndStat(BoardFolder() + "board.DSN")), "width=30.0000 mm height=20.0000 mm ");
  }
  editor.Settle();
  for (const char* id : {"1421", "1422", "1420"}) EXPECT_TRUE(Control<QAbstractButton>(editor, id)->isEnabled()) << id;

  // A right click ends the command without a file.
  fs::remove(Drive() + "board.DSN");
  fs::remove(Drive() + "SpOut.SUM");
  MsgBoxScript::Clear();
  ASSERT_TRUE(editor.MenuId(40250));
  ASSERT_TRUE(editor.WaitPrompt("よろしいですか？[Y|N]")) << editor.Prompt();
  editor.Click(editor.Pixel(15 * kMm, 10 * kMm), true);
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  EXPECT_EQ(editor.Prompt(), idle);
  EXPECT_FALSE(fs::exists(Drive() + "board.DSN"));
  EXPECT_FALSE(fs::exists(Drive() + "SpOut.SUM"));
}

TEST(ProgramSpectraOut, ADesignWithoutLayersEndsAtTheStart) {
  HomeInDrive home;
  ASSERT_TRUE(MakeWorkFile([](DDMContext* ctx) {
    if (!Board(ctx)) return false;
    TLV_Set_Layer_UseNum(DDM_Open_LevelTable(ctx), 0);
    return true;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.WaitIdle());
  const std::string idle = editor.Prompt();
  MsgBoxScript::Clear();
  for (int menu : {40250, 40396}) {
    if (menu == 40396) MsgBoxScript::Expect("BordSim用ｺﾝﾊﾞｰﾄを開始します");
    MsgBoxScript::Expect("ファイル－ＰＣＢ情報－層数が設定されていません 処理を中断します");
    ASSERT_TRUE(editor.MenuId(menu));
    ASSERT_TRUE(tolva::test::PumpEventsUntil([&] { return MsgBoxScript::Shown().size() == (menu == 40250 ? 1u : 3u); }));
    ASSERT_TRUE(editor.WaitIdle());
    EXPECT_EQ(editor.Prompt(), idle);
    EXPECT_FALSE(Control<QListWidget>(editor, "1417")->isVisible());
  }
  EXPECT_EQ(MsgBoxScript::Shown()[0].type & 0xF0u, unsigned(plat::MB_ICONERROR));
  editor.Settle();
  for (const char* id : {"1421", "1422", "1420"}) EXPECT_TRUE(Control<QAbstractButton>(editor, id)->isEnabled()) << id;
  EXPECT_FALSE(fs::exists(Drive() + "SpOut.SUM"));
}

// Chooses levels 1 and 2 as Signal, 'wiring' as the wiring outline and
// 'board' as the board outline on the shown panel.
void ChooseLevels(Editor& editor, int wiring, int board) {
  auto* list = Control<QListWidget>(editor, "1417");
  SelectLevels(list, {1, 2});
  Control<QAbstractButton>(editor, "1420")->click();
  SelectLevels(list, {wiring});
  Control<QAbstractButton>(editor, "1441")->click();
  SelectLevels(list, {board});
}

// The design lies outside the home folder (its stored drive is the file
// system's root): the router's files go beside it, none into "/".
TEST(ProgramSpectraOut, ADesignOutsideTheHomeFolderExportsBesideIt) {
  const std::string outside = tolva::test::TempDir() + "outside/";
  fs::create_directories(outside);
  const std::string name = "dsnidf" + std::to_string(::getpid());
  DesignFolder() = outside;
  DesignName() = name;
  const bool made = MakeWorkFile(Board);
  DesignFolder().clear();
  DesignName().clear();
  ASSERT_TRUE(made);
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.WaitIdle());
  MsgBoxScript::Clear();
  ASSERT_TRUE(editor.MenuId(40250));
  ASSERT_TRUE(editor.WaitPrompt("よろしいですか？[Y|N]")) << editor.Prompt();
  editor.Settle();
  ChooseLevels(editor, 11, 10);
  MsgBoxScript::AllowAll(plat::IDYES);
  const std::string root = "/" + name;
  const bool wasInRoot = fs::exists(root + ".DSN");
  editor.Click(editor.Pixel(15 * kMm, 10 * kMm));
  ASSERT_TRUE(editor.WaitIdle());
  const bool inRoot = !wasInRoot && fs::exists(root + ".DSN");
  if (inRoot)  // what a wrong export left there goes again
    for (const char* ext : {".DSN", ".W"}) fs::remove(root + ext);
  EXPECT_FALSE(inRoot);
  ASSERT_FALSE(MsgBoxScript::Shown().empty());
  EXPECT_EQ(MsgBoxScript::Shown().back().text, "正常終了しました ［確認］\n\n出力先: " + outside + "\n  " + name +
                                                  ".DSN\n  SpOut.SUM\n");
  EXPECT_TRUE(fs::exists(outside + name + ".DSN"));
  EXPECT_TRUE(fs::exists(outside + "SpOut.SUM"));
}

// The board outline chosen is a level without a closed figure: the export
// stops with the level's number and name and the panel button that sets it,
// and no design file is left.
TEST(ProgramSpectraOut, AnOutlineLevelWithoutAClosedFigureNamesTheLevel) {
  HomeInDrive home;
  ASSERT_TRUE(MakeWorkFile(Board));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  ASSERT_TRUE(editor.WaitIdle());
  MsgBoxScript::Clear();
  ASSERT_TRUE(editor.MenuId(40250));
  ASSERT_TRUE(editor.WaitPrompt("よろしいですか？[Y|N]")) << editor.Prompt();
  editor.Settle();
  ChooseLevels(editor, 11, 2);  // level 2 holds no figure
  MsgBoxScript::AllowAll(plat::IDYES);
  editor.Click(editor.Pixel(15 * kMm, 10 * kMm));
  ASSERT_TRUE(editor.WaitIdle());
  std::string told;
  for (const auto& m : MsgBoxScript::Shown())
    if (m.text.find("基板外形層に閉図形ラインがありません") != std::string::npos) told = m.text;
  ASSERT_NE(told, "");
  EXPECT_NE(told.find("基板外形に指定したレベル： 2 [LV2]"), std::string::npos) << told;
  EXPECT_NE(told.find("レベル指定パネルの「基板外形」"), std::string::npos) << told;
  EXPECT_FALSE(fs::exists(Drive() + "board.DSN"));
}

}  // namespace
