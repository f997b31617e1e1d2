// The sample board and the template the program ships, as a newcomer meets
// them: the sample opened from the menu shows its levels in colours of their
// own and with their uses, and goes through the design rule check, the
// Gerber, IDF, routing-tool and plot outputs from the menu without a table
// edited first; a new design on the template has the same levels, and its
// check asks only for the one setting the user chooses in the check's own
// dialog.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QListWidget>
#include <QAbstractButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/files/template_file.h"
#include "core/db/pages/drc_param.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/nets/net_group.h"
#include "core/nets/net_group_siglin.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_via.h"
#include "core/db/store/root_pages.h"
#include "core/tables/level_table.h"
#include "core/tables/via_table.h"
#include "dialogs/options/drc_options_model.h"
#include "dialogs/options/options_dialogs.h"
#include "editor/drc/drc_setting.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/editor/exchange/idf_reader.h"
#include "tests/editor/plot/gb_fixture.h"
#include "tests/editor/plot/hp_fixture.h"
#include "tests/program/check_dialog_plays.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

namespace fs = std::filesystem;
using namespace tolva::program;
using tolva::test::MsgBoxScript;
constexpr int32_t kMm = sample_board::kUnitsPerMm;

std::string Read(const std::string& native) {
  std::string s;
  return plat::os::ReadWholeFile(native, &s) ? s : std::string();
}

// The level of that name in the open design; 0 when none.
int16_t LevelNamed(DataPH* t, const char* name) {
  for (int16_t k = 1; k <= TLV_Get_Level_UseNum(t); ++k)
    if (std::strcmp(TLV_Get_LevelName(t, k), name) == 0) return k;
  return 0;
}

// What the levels a board designer looks for are used as.
struct Use {
  const char* name;
  uint32_t use;
};
constexpr Use kUses[] = {{"TOP", 2},        {"BOTTOM", 2},    {"RESIST TOP", 3},    {"RESIST BOTTOM", 3},
                         {"SILK", 5},       {"SILK BOTTOM", 5}, {"OUTLINE", 7},     {"ROUTE OUTLINE", 7},
                         {"BOARD AREA", 7}, {"RATS", 14},     {"DRC ERROR", 1}};

// Every named level has its use, lies on a copper layer only when it is
// drawn on the board's copper or masks, and no two shown levels share a
// colour.
void ExpectLevels(DDMContext* ctx) {
  DataPH* t = DDM_Open_LevelTable(ctx);
  ASSERT_NE(t, nullptr);
  std::map<int16_t, std::string> shown;
  for (const Use& u : kUses) {
    const int16_t k = LevelNamed(t, u.name);
    ASSERT_GT(k, 0) << u.name;
    EXPECT_EQ(TLV_GetLevCode_DatType(t, k), u.use) << u.name;
    const bool onCopper = u.use == 2 || u.use == 3 || u.use == 5;
    EXPECT_EQ(TLV_Get_Layer(t, k) != 0, onCopper || u.use == 14) << u.name;
    if (TLV_Get_DispSts(t, k) & kLevDispHidden) continue;
    const auto [at, fresh] = shown.emplace(TLV_Get_DispColor(t, k), u.name);
    EXPECT_TRUE(fresh) << u.name << " has the colour of " << at->second;
  }
  EXPECT_EQ(TLV_Get_Layer(t, LevelNamed(t, "TOP")), 1);
  EXPECT_EQ(TLV_Get_Layer(t, LevelNamed(t, "BOTTOM")), 2);
  EXPECT_EQ(TLV_Get_Layer_UseNum(t), 2);
  // The copper levels swap into each other (a level without a partner swaps
  // into itself, and the layer swap then changes nothing).
  EXPECT_EQ(TLV_GetSwapLevel(t, LevelNamed(t, "TOP")), LevelNamed(t, "BOTTOM"));
  EXPECT_EQ(TLV_GetSwapLevel(t, LevelNamed(t, "BOTTOM")), LevelNamed(t, "TOP"));
  // Only the copper levels are checked.
  for (int16_t k = 1; k <= TLV_Get_Level_UseNum(t); ++k)
    EXPECT_EQ(TLV_Get_DrcMode(t, k) == 0, TLV_GetLevCode_DatType(t, k) == 2) << TLV_Get_LevelName(t, k);
}

// The active via (the one routing and the layer swap place) has a pad on
// both copper levels: with the empty first row they refuse to place one.
void ExpectAnActiveViaWithPads(DDMContext* ctx) {
  void* vt = DDM_Open_ViaTable(ctx);
  ASSERT_NE(vt, nullptr);
  const int32_t active = TVT_Get_ActiveQNViaNo(vt);
  const QNViaTblRec* row = TVT_Get_QNViaTblRec(vt, active);
  ASSERT_NE(row, nullptr) << active;
  const ViaLayerRec* layers = TVT_Get_TvtViaLayerTbl(vt);
  DataPH* t = DDM_Open_LevelTable(ctx);
  for (const char* level : {"TOP", "BOTTOM"})
    EXPECT_GT(TVT_Get_AptNo_Level(layers, row, LevelNamed(t, level)), 0) << "via " << active << " on " << level;
}

// The most frequent lit colour within r pixels of the point.
QRgb Dominant(const QImage& image, QPoint at, int r) {
  std::map<QRgb, int> seen;
  for (int y = at.y() - r; y <= at.y() + r; ++y)
    for (int x = at.x() - r; x <= at.x() + r; ++x)
      if (image.rect().contains(x, y))
        if (const QRgb c = image.pixel(x, y) & 0xFFFFFF; c != 0) ++seen[c];
  QRgb best = 0;
  int most = 0;
  for (const auto& [c, n] : seen)
    if (n > most) best = c, most = n;
  return best;
}

int Count(const std::vector<std::string>& elements, const char* prefix) {
  return int(std::count_if(elements.begin(), elements.end(),
                           [prefix](const std::string& e) { return e.rfind(prefix, 0) == 0; }));
}

struct ShippedSample : testing::Test {
  std::unique_ptr<Editor> editor;
  DDMContext* ctx = nullptr;

  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
    editor = std::make_unique<Editor>();
    ASSERT_TRUE(editor->Started());
    ASSERT_TRUE(editor->OpenDesign(Here() + sample_board::kFileName));
    editor->Settle();
    ctx = DDM_Open(ENGENV_WorkStore());
    ASSERT_NE(ctx, nullptr);
    MsgBoxScript::Clear();
  }
  void TearDown() override {
    if (ctx) DDM_Close(ctx);
    editor.reset();
  }
  static std::string Here() { return plat::ProgramFolder(); }
  int16_t Level(const char* name) const { return LevelNamed(DDM_Open_LevelTable(ctx), name); }
};

TEST_F(ShippedSample, LevelsHaveTheirUsesAndTheTracesOfEachSideTheirColour) {
  ExpectLevels(ctx);
  ExpectAnActiveViaWithPads(ctx);
  // The rats of every net lie on the rats level.
  for (const sample_board::Net& n : sample_board::kNets) {
    int16_t ratsLevel = 0;
    int32_t ratsLine = 0, routeLine = 0, rule = 0;
    DDM_GetNetGrpSigLinData(ctx, n.name, &ratsLevel, &ratsLine, &routeLine, &rule);
    EXPECT_EQ(ratsLevel, Level("RATS")) << n.name;
  }
  // Drawn: a top trace, a bottom trace, the board's edge and the routing
  // edge each in a colour of its own.
  const QImage shown = editor->ViewImage();
  const struct {
    const char* what;
    FmtXY at;
  } places[] = {{"top trace", {20 * kMm, 36 * kMm}},
                {"bottom trace", {1016000, 24 * kMm}},
                {"board edge", {0, 20 * kMm}},
                {"routing edge", {kMm, 20 * kMm}}};
  std::map<QRgb, std::string> colours;
  for (const auto& p : places) {
    const QRgb c = Dominant(shown, editor->Pixel(p.at.x, p.at.y), 1);
    EXPECT_NE(c, 0u) << p.what << " is drawn";
    EXPECT_NE(c, QColor(Qt::cyan).rgb() & 0xFFFFFF) << p.what;
    const auto [at, fresh] = colours.emplace(c, p.what);
    EXPECT_TRUE(fresh) << p.what << " is drawn in the colour of the " << at->second;
  }
}

// ---- The design rule check ----------------------------------------------------

using check_dialog::ChooseTheErrorLevelWhenAsked;
using check_dialog::RunAsShown;
using CheckHooks = check_dialog::Hooks;

TEST_F(ShippedSample, TheCheckRunsOnTheSettingsAsShippedAndFindsNothing) {
  const std::string report = Here() + "sample.drc";
  fs::remove(report);
  CheckHooks hooks(&RunAsShown);
  MsgBoxScript::AllowAll(plat::IDNO);  // no result list after the run
  ASSERT_TRUE(editor->MenuId(40246));
  ASSERT_TRUE(editor->WaitIdle(60000));
  for (const auto& box : MsgBoxScript::Shown()) EXPECT_EQ(box.text.find("指定されていません"), std::string::npos) << box.text;
  const std::string text = plat::FromSjis(Read(report));
  ASSERT_NE(text.find("[ＤＲＣ開始]"), std::string::npos) << text;
  EXPECT_NE(text.find("合計     0("), std::string::npos) << text;
}

// ---- Gerber -------------------------------------------------------------------------

// RS-274X files of the top and bottom copper with their pads, the board's
// edge and the top silk.
int16_t g_gerberLevels[4];
GbOutDialogAnswer FourFiles(GbOutParam* param) {
  GbOutSetBlock* sets = param->sets;
  sets->count = 4;
  sets->sets[0].recordLen = 0;
  sets->sets[0].fileFormat = 1;
  for (int i = 1; i < 4; ++i) sets->sets[i] = sets->sets[0];
  for (int i = 0; i < 4; ++i) {
    param->files[i].levels[0] = g_gerberLevels[i];
    param->files[i].viaLevel = i < 2 ? g_gerberLevels[i] : 0;
  }
  return {1, 0};
}

TEST_F(ShippedSample, GerberWritesTheCopperWithItsTracesAndPadsAndGerbvReadsIt) {
  const int16_t levels[4] = {Level("TOP"), Level("BOTTOM"), Level("OUTLINE"), Level("SILK")};
  std::copy(std::begin(levels), std::end(levels), g_gerberLevels);
  MsgBoxScript::AllowAll();
  DLG_GBOutSetTestHook(FourFiles);
  ASSERT_TRUE(editor->MenuId(40233));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return DLG_GBOutLastRunResult() != -1; }));
  ASSERT_TRUE(editor->WaitIdle());
  const int result = DLG_GBOutLastRunResult();
  DLG_GBOutSetTestHook(nullptr);
  const std::string summary = plat::FromSjis(Read(Here() + "sample.gbs"));
  ASSERT_EQ(result, 1) << summary;
  EXPECT_EQ(summary.find("未設定"), std::string::npos) << summary;
  EXPECT_EQ(summary.find("自動になっています"), std::string::npos) << summary;
  std::string complaints, exported;
  if (!gb_test::GerbvComplaints(Here() + "sample.G01", &complaints, &exported))
    GTEST_SKIP() << "gerbv is not installed (tools/setup.sh installs it)";
  int pins = 0;
  for (const sample_board::Part& p : sample_board::kParts) pins += p.pins;
  const int vias = int(std::size(sample_board::kVias));
  const struct {
    const char* file;
    int flashes;
    int minStrokes;
  } expected[] = {{"sample.G01", pins + vias, 3},  // the top traces' segments
                  {"sample.G02", pins + vias, 3},  // the bottom traces and the plane
                  {"sample.G03", 0, 4},            // the board's edge
                  {"sample.G04", 0, 16}};          // the parts' boxes and the texts
  for (const auto& e : expected) {
    SCOPED_TRACE(e.file);
    ASSERT_TRUE(gb_test::GerbvComplaints(Here() + e.file, &complaints, &exported));
    EXPECT_EQ(complaints, "");
    const std::vector<std::string> read = gb_test::GerbvElements(exported);
    EXPECT_EQ(Count(read, "F "), e.flashes);
    EXPECT_GE(Count(read, "L ") + Count(read, "A "), e.minStrokes);
  }
}

// ---- IDF ----------------------------------------------------------------------------

int16_t g_idfBoard = 0, g_idfParts = 0;
int BoardAreaAndSilk(IdfOutParam* p) {
  p->boardLevel = int16_t(g_idfBoard - 1);  // list rows from 0
  p->partLevel1 = int16_t(g_idfParts - 1);
  return 1;
}

TEST_F(ShippedSample, IdfTakesTheBoardAreaForTheOutline) {
  g_idfBoard = Level("BOARD AREA");
  g_idfParts = Level("SILK");
  MsgBoxScript::Expect(" IDF OUT Finished! ");
  DLG_IDFOUTSetTestHook(BoardAreaAndSilk);
  ASSERT_TRUE(editor->MenuId(40456));
  ASSERT_TRUE(editor->WaitIdle());
  DLG_IDFOUTSetTestHook(nullptr);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u) << MsgBoxScript::Shown()[0].text;
  idf_test::IdfBoard board;
  idf_test::IdfLibrary library;
  ASSERT_EQ(idf_test::ReadBoard(Read(Here() + "sample.emn"), &board), "");
  ASSERT_EQ(idf_test::ReadLibrary(Read(Here() + "sample.emp"), &library), "");
  ASSERT_EQ(board.outline.size(), 1u);
  EXPECT_EQ(board.outline[0].points.size(), 5u);
  EXPECT_EQ(board.placement.size(), std::size(sample_board::kParts));
}

// ---- The routing-tool export --------------------------------------------------------

// The home folder (drive C) of the run: the router's export writes into its root.
std::string Drive() { return tolva::test::TempDir() + "drive/"; }

struct HomeInDrive {
  std::string old;
  HomeInDrive() {
    if (const char* h = std::getenv("HOME")) old = h;
    fs::create_directories(Drive());
    setenv("HOME", Drive().c_str(), 1);
  }
  ~HomeInDrive() { setenv("HOME", old.c_str(), 1); }
};

// Selects the list lines of these levels (the lines begin "%3ld ").
void SelectLevels(QListWidget* list, std::initializer_list<int16_t> levels) {
  for (int i = 0; i < list->count(); ++i) {
    const int level = list->item(i)->text().left(3).trimmed().toInt();
    list->item(i)->setSelected(std::find(levels.begin(), levels.end(), level) != levels.end());
  }
}

TEST_F(ShippedSample, TheRoutingToolExportFindsBothOutlinesAndPcbRndReadsIt) {
  HomeInDrive home;
  const int16_t top = Level("TOP"), bottom = Level("BOTTOM"), edge = Level("OUTLINE"), route = Level("ROUTE OUTLINE");
  DDM_Close(ctx);
  ctx = nullptr;
  // The sample copied into a folder of the drive, whose root takes the export.
  const std::string folder = Drive() + "work/";
  fs::create_directories(folder);
  fs::copy_file(Here() + sample_board::kFileName, folder + sample_board::kFileName);
  ASSERT_TRUE(editor->OpenDesign(folder + sample_board::kFileName));
  editor->Settle();
  ASSERT_TRUE(editor->MenuId(40250));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_CLICK));
  editor->Settle();
  auto* list = editor->MainWindow()->findChild<QListWidget*>("1417");
  ASSERT_NE(list, nullptr);
  SelectLevels(list, {top, bottom});
  editor->MainWindow()->findChild<QAbstractButton*>("1420")->click();  // wiring outline
  SelectLevels(list, {route});
  editor->MainWindow()->findChild<QAbstractButton*>("1441")->click();  // board outline
  SelectLevels(list, {edge});
  MsgBoxScript::Expect("設定を確認して下さい。処理を開始しますか？", plat::IDYES);
  MsgBoxScript::Expect("正常終了しました");
  editor->Click(editor->Pixel(30 * kMm, 20 * kMm));
  ASSERT_TRUE(editor->WaitIdle());
  ASSERT_EQ(MsgBoxScript::Shown().size(), 2u) << MsgBoxScript::Shown().back().text;
  const std::string sum = plat::FromSjis(Read(Drive() + "SpOut.SUM"));
  EXPECT_EQ(sum.rfind("エラー：\r\n    無\r\n", 0), 0u) << sum;
  const std::string dsn = Drive() + "sample.DSN";
  ASSERT_TRUE(fs::exists(dsn));
  if (std::system("command -v pcb-rnd >/dev/null 2>&1") != 0 ||
      !(fs::exists("/usr/lib/pcb-rnd/plugins/io_dsn.so") || fs::exists("/usr/local/lib/pcb-rnd/plugins/io_dsn.so")))
    GTEST_SKIP() << "pcb-rnd with its io_dsn plugin is not installed (tools/setup.sh installs it)";
  const std::string cmd = "cd '" + Drive() + "' && pcb-rnd -x stat sample.DSN >said.txt 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << Read(Drive() + "said.txt");
  // Its netlist and parts as the sample has them: five nets, the twelve
  // pins on them, four parts.
  // pcb-rnd names its report after the file it loaded.
  const std::string stat = Read(Drive() + "sample.DSN.stat.lht");
  for (const char* line : {"nets=5", "terminals=12", "total=4"})
    EXPECT_NE(stat.find(line), std::string::npos) << line << "\n" << stat << Read(Drive() + "said.txt");
}

// ---- Plot ---------------------------------------------------------------------------

int16_t g_plotLevel = 0;
GbOutDialogAnswer TopCopperWithPenTwo(PlotParam* param) {
  param->files[0].levels[0] = g_plotLevel;
  param->files[0].viaLevel = g_plotLevel;
  const int32_t n = param->sizeTbl ? param->sizeTbl->count : 0;
  const size_t bytes = sizeof(PlotPenTbl) + sizeof(PlotPenRow) * size_t(n + 1);
  auto* pens = static_cast<PlotPenTbl*>(MemAlloc(nullptr, bytes, nullptr));
  std::memset(pens, 0, bytes);
  pens->pens = 8;
  for (int32_t i = 0; i <= n; ++i) pens->rows[i] = {2, 2, 0, 0};  // lines and pads
  param->penTbls[0] = pens;  // the command frees it with the record
  return {1, 0};
}

// Plotter units (0.025 mm) per millimetre at the plot's default scale of 2.
constexpr double kPlotUnitsPerMm = 40 * 2;

TEST_F(ShippedSample, ThePlotOfTheTopCopperDrawsItsPins) {
  g_plotLevel = Level("TOP");
  MsgBoxScript::AllowAll();
  DLG_PlotSetTestHook(TopCopperWithPenTwo);
  ASSERT_TRUE(editor->MenuId(40234));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return DLG_PlotLastRunResult() != -1; }));
  ASSERT_TRUE(editor->WaitIdle());
  const int result = DLG_PlotLastRunResult();
  DLG_PlotSetTestHook(nullptr);
  ASSERT_EQ(result, 1) << plat::FromSjis(Read(Here() + "sample.hps"));
  const std::string native = Here() + "sample.H01";
  const std::string plot = Read(native);
  const hp_test::Hpgl h = hp_test::ReadHpgl(plot);
  EXPECT_EQ(h.unknown, std::vector<std::string>{});
  // Every pin's pad is drawn around its centre.
  for (const sample_board::Part& p : sample_board::kParts)
    for (int k = 0; k < p.pins; ++k) {
      const FmtXY c = sample_board::PinPosition(p, k);
      const double cx = c.x * kPlotUnitsPerMm / kMm, cy = c.y * kPlotUnitsPerMm / kMm;
      const double reach = 0.8 * kPlotUnitsPerMm + 1;  // the pad's radius
      const bool drawn = std::any_of(h.strokes.begin(), h.strokes.end(), [&](const hp_test::Hpgl::Seg& s) {
        return std::abs(s.x1 - cx) <= reach && std::abs(s.y1 - cy) <= reach;
      });
      EXPECT_TRUE(drawn) << p.name << "." << k + 1 << "\n" << plot;
    }
  std::string complaints;
  if (hp_test::Hp2xxComplaints(native, &complaints)) {
    EXPECT_EQ(complaints, "");
  }
}

// ---- A new design on the template -----------------------------------------------------

// Joins two points on a level by a trace of the net.
bool AddTrace(DDMContext* ctx, int32_t net, const char* name, int16_t level, FmtXY a, FmtXY b) {
  std::vector<char> rec(SigStringBytes(2));
  auto* s = reinterpret_cast<SigStringData*>(rec.data());
  s->length = static_cast<uint16_t>(rec.size());
  s->kind = kSigKindString;
  s->level = level;
  s->lineNo = board_tables::kTraceRow;
  s->physNet = -1;
  s->capacity = s->used = 2;
  const FmtXY pts[2] = {a, b};
  for (int i = 0; i < 2; ++i) {
    SigPoint* p = SigStringPoint(rec.data(), i);
    p->kind = i == 0 ? kSigPointFirst : kSigPointLine;
    p->x = pts[i].x, p->y = pts[i].y;
  }
  return DDM_RegistorSigLine(ctx, rec.data(), net, name, "") > 0;
}

// A design on the shipped template with a net routed on the top, through a
// via and on along the bottom, saved as "fresh" in the test folder.
bool OnTheTemplate(DDMContext* ctx) {
  DdmPathRecord path{};
  std::snprintf(path.folder, sizeof path.folder, "%s", plat::WindowsPath(plat::ProgramFolder()).c_str());
  std::snprintf(path.file, sizeof path.file, "%s", plat::ToSjis("ｵﾙﾆｸｽPCB.tqp").c_str());
  if (DDM_LoadTQP(nullptr, ctx, &path, "t") != 1) return false;
  NetGrpData* grp = DDM_NetGrpCreate(ctx, 1, "N1", "", 4);
  if (!grp) return false;
  DDM_PCBInf_AddNetPage(ctx, grp);
  const FmtXY a{5 * kMm, 5 * kMm}, b{15 * kMm, 5 * kMm}, c{15 * kMm, 15 * kMm};
  SigVia via{};
  via.length = kSigViaBytes;
  via.kind = kSigKindVia;
  via.viaNo = board_tables::kViaRow;
  via.physNet = -1;
  via.x = b.x, via.y = b.y;
  if (!AddTrace(ctx, 1, "N1", board_tables::kTopLevel, a, b) ||
      !AddTrace(ctx, 1, "N1", board_tables::kBottomLevel, b, c) ||
      !DDM_RegistorSigVia(ctx, &via, 1, "N1", "", nullptr))
    return false;
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "fresh");
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  return true;
}

TEST(ShippedTemplate, ANewDesignHasTheLevelsAndGoesThroughTheCheckAndGerber) {
  ASSERT_TRUE(MakeWorkFile(OnTheTemplate));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  ASSERT_NE(ctx, nullptr);
  ExpectLevels(ctx);
  ExpectAnActiveViaWithPads(ctx);
  DDM_Close(ctx);

  MsgBoxScript::Clear();
  MsgBoxScript::Expect("出力レベル");
  MsgBoxScript::Expect("結果を表示しますか", plat::IDNO);
  {
    CheckHooks hooks(&ChooseTheErrorLevelWhenAsked);
    ASSERT_TRUE(editor.MenuId(40246));
    ASSERT_TRUE(editor.WaitIdle(60000));
  }
  EXPECT_NE(check_dialog::Refusal().find("出力レベル"), std::string::npos) << check_dialog::Refusal();
  const std::string report = plat::FromSjis(Read(tolva::test::TempDir() + "fresh.drc"));
  EXPECT_NE(report.find("合計     0("), std::string::npos) << report;

  g_gerberLevels[0] = board_tables::kTopLevel;
  g_gerberLevels[1] = board_tables::kBottomLevel;
  g_gerberLevels[2] = board_tables::kOutlineLevel;
  g_gerberLevels[3] = board_tables::kSilkLevel;
  MsgBoxScript::AllowAll();
  DLG_GBOutSetTestHook(FourFiles);
  ASSERT_TRUE(editor.MenuId(40233));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return DLG_GBOutLastRunResult() != -1; }));
  ASSERT_TRUE(editor.WaitIdle());
  const int result = DLG_GBOutLastRunResult();
  DLG_GBOutSetTestHook(nullptr);
  const std::string summary = plat::FromSjis(Read(tolva::test::TempDir() + "fresh.gbs"));
  ASSERT_EQ(result, 1) << summary;
  EXPECT_EQ(summary.find("未設定"), std::string::npos) << summary;
  std::string complaints, exported;
  for (const char* name : {"fresh.G01", "fresh.G02"}) {
    SCOPED_TRACE(name);
    if (!gb_test::GerbvComplaints(tolva::test::TempDir() + name, &complaints, &exported))
      GTEST_SKIP() << "gerbv is not installed (tools/setup.sh installs it)";
    EXPECT_EQ(complaints, "");
    const std::vector<std::string> read = gb_test::GerbvElements(exported);
    EXPECT_EQ(Count(read, "L "), 1) << "the trace";
    EXPECT_EQ(Count(read, "F "), 1) << "the via's pad";
  }
}

}  // namespace
