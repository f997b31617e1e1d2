// The whole job on a new design from the shipped template: two parts from a
// part library placed on it and their nets given (as the net input leaves
// them), then in the running program the rats routed from the routing menu,
// a plane drawn on the bottom and voided, the check run from its dialog
// (the error level chosen there, as its message asks) and the copper
// written as Gerber, which gerbv renders as the editor draws it, the same
// as RS-274D, then a plot and DXF that hp2xx and ezdxf read; with the
// board's edges drawn, IDF, the routing tool's file in both variants and
// tester data. No table is edited on the way.
#include <gtest/gtest.h>


#include "core/db/files/template_file.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_access.h"
#include "core/nets/net_group.h"
#include "core/nets/netlist_edit_pins.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats_remake.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/program/library_parts.h"
#include "tests/program/whole_job_outputs.h"
#include "tests/program/whole_job_steps.h"

namespace {

using namespace whole_job;
namespace bt = board_tables;

// Two parts of two pads 2 mm apart, R1 at (10, 30) mm and R2 at (40, 30) mm:
// pads 1 on SIG, pads 2 on GND.
struct Pad {
  const char* part;
  int pin;
  int32_t net;
  FmtXY at;
};
const Pad kPads[] = {{"R1", 0, 2, Mm(10, 30)}, {"R1", 1, 1, Mm(12, 30)}, {"R2", 0, 2, Mm(40, 30)},
                     {"R2", 1, 1, Mm(42, 30)}};
const char* NetName(int32_t n) { return n == 1 ? "GND" : "SIG"; }

bool OnTheTemplate(DDMContext* ctx) {
  DdmPathRecord path{};
  std::snprintf(path.folder, sizeof path.folder, "%s", plat::WindowsPath(plat::ProgramFolder()).c_str());
  std::snprintf(path.file, sizeof path.file, "%s", plat::ToSjis("ｵﾙﾆｸｽPCB.tqp").c_str());
  if (DDM_LoadTQP(nullptr, ctx, &path, "t") != 1) return false;
  for (int32_t n : {1, 2}) {
    NetGrpData* grp = DDM_NetGrpCreate(ctx, n, NetName(n), "", 4);
    if (!grp) return false;
    grp->ratsLevel = bt::kRatsLevel;
    grp->ratsLineNo = bt::kThinRow;
    grp->routeLineNo = bt::kTraceRow;
    DDM_PCBInf_AddNetPage(ctx, grp);
  }
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "fresh");
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  ENV_SetCenter(DDM_Open_EnvironTable(ctx), Mm(30, 20));
  return true;
}

// Each pad's pin joined to its net and the rats made, as the net input
// leaves a design.
bool JoinThePins() {
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  if (!ctx) return false;
  bool ok = true;
  for (int32_t k = 0; ok && k < SymPartCount(ctx); ++k) {
    const SymPlace* place = SymPartAt(ctx, k);
    for (const Pad& p : kPads) {
      if (std::strcmp(place->assignName, p.part) != 0) continue;
      PinRef ref{};
      DDM_MakeFmtPinRef(&ref, ctx, DAM_GetPageNo(ctx->dam, const_cast<SymPlace*>(place)), p.pin, -1);
      ok = ok && DDM_RegistorPinRef(ctx, &ref, p.net, NetName(p.net), "") > 0 &&
           DDM_EdtNetList_SetPinNet(ctx, &ref, DDM_GetNetGrpPageNo(ctx, p.net), p.net, nullptr);
    }
  }
  ok = ok && DDM_SigRats_ReOpti(ctx, nullptr) == 1;
  DDM_Close(ctx);
  return ok;
}

// "PAIR.chi" in the test folder, as a part library holds a resistor: two
// pads 2 mm apart, a body box on the silk level (its outline for IDF) and a
// height.
bool WritePairPart() {
  constexpr int32_t mm = 100000;
  chi_test::ChiImage img;
  for (int i = 0; i < 2; ++i) {
    chi_test::Pad p;
    p.x = i * 2 * mm;
    p.viaNo = uint16_t(bt::kPinRow);
    p.pinNo = int16_t(i + 1);
    p.name = std::to_string(i + 1);
    img.pads.push_back(p);
  }
  const int32_t box[5][2] = {{-mm, -mm}, {3 * mm, -mm}, {3 * mm, mm}, {-mm, mm}, {-mm, -mm}};
  for (int i = 0; i < 4; ++i) {
    chi_test::Line l = chi_test::Side(box[i][0], box[i][1], box[i + 1][0], box[i + 1][1]);
    l.level = bt::kSilkLevel;
    l.lineNo = uint16_t(bt::kThinRow);
    img.lines.push_back(l);
  }
  img.body[0] = -mm, img.body[1] = -mm, img.body[2] = 3 * mm, img.body[3] = mm;
  img.height = 60000;
  return plat::os::ReplaceFileContent(tolva::test::TempDir() + "PAIR.chi", img.Build());
}

int LiveRatsOfTheNets() {
  int n = 0;
  DDMContext* ctx = DDM_Open(ENGENV_WorkStore());
  for (int32_t net : {1, 2})
    if (NetGrpData* grp = NetGrpFind(ctx, net)) ForEachLiveRats(ctx, grp, [&](const Rats&) { ++n; });
  DDM_Close(ctx);
  return n;
}

struct NewDesignJob : WholeJob {
  // 図形線 → 連続線配置 on the level: a closed rectangle of figure lines.
  void DrawRectangle(int16_t level, FmtXY a, FmtXY b) {
    ASSERT_NO_FATAL_FAILURE(ChooseLevel(level));
    ASSERT_TRUE(editor->Menu("連続線配置"));
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    editor->Click(editor->Pixel(a.x, a.y));
    for (const FmtXY p : {FmtXY{b.x, a.y}, b, FmtXY{a.x, b.y}, a}) {
      ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT_LOCK));
      editor->Click(editor->Pixel(p.x, p.y));
    }
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT_LOCK));
    editor->Click(editor->Pixel(a.x, a.y), true, true);  // the chain is registered
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    editor->Click(editor->Pixel(a.x, a.y), true, true);  // and the command ends
    ASSERT_TRUE(editor->WaitIdle());
  }

  // 塗り込み作成 on the level: the outline clicked corner by corner, closed,
  // the plane written and the command ended.
  void DrawPlane(int16_t level, std::initializer_list<FmtXY> corners) {
    ASSERT_NO_FATAL_FAILURE(ChooseLevel(level));
    MsgBoxScript::Clear();
    MsgBoxScript::AllowAll(plat::IDYES);
    ASSERT_TRUE(editor->Menu("塗り込み作成"));
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    for (const FmtXY p : corners) {
      editor->Click(editor->Pixel(p.x, p.y));
      ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT_BASE));
    }
    const FmtXY last = *(corners.end() - 1);
    editor->Click(editor->Pixel(last.x, last.y), true, true);  // the outline closes
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    editor->Click(editor->Pixel(last.x, last.y), true, true);  // the plane is registered
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
    editor->Click(editor->Pixel(last.x, last.y), true, true);  // and the command ends
    ASSERT_TRUE(editor->WaitIdle());
  }

  void SetUp() override {
    ASSERT_TRUE(tolva::program::MakeWorkFile(OnTheTemplate));
    editor = std::make_unique<tolva::program::Editor>();
    ASSERT_TRUE(editor->Started());
    editor->Settle();
    base = tolva::test::TempDir() + "fresh";
  }
};

TEST_F(NewDesignJob, PartsPlacedOnTheTemplateAreRoutedVoidedCheckedAndWrittenWithoutATableEdited) {
  ASSERT_TRUE(WritePairPart());
  ASSERT_NE(tolva::program::PlaceLibraryPart("PAIR", "R1", "RES", 10 * kMm, 30 * kMm), nullptr);
  ASSERT_NE(tolva::program::PlaceLibraryPart("PAIR", "R2", "RES", 40 * kMm, 30 * kMm), nullptr);
  ASSERT_TRUE(JoinThePins());
  editor->Settle();
  ASSERT_EQ(LiveRatsOfTheNets(), 2);

  // Both nets routed on the top, round each other.
  ASSERT_TRUE(editor->SetInputGrid(kMm));
  ASSERT_NO_FATAL_FAILURE(RouteOn(bt::kTopLevel, {{"SIG", {Mm(10, 30), Mm(10, 25), Mm(40, 25), Mm(40, 30)}},
                                                  {"GND", {Mm(12, 30), Mm(12, 35), Mm(42, 35), Mm(42, 30)}}}));
  for (const FmtXY pin : {Mm(10, 30), Mm(12, 30)}) {
    ASSERT_TRUE(editor->MenuId(40372));
    ASSERT_TRUE(editor->WaitRequest(DIN_REQ_CLICK));
    editor->Click(editor->Pixel(pin.x, pin.y));
    ASSERT_TRUE(editor->WaitIdle());
  }
  EXPECT_EQ(LiveRatsOfTheNets(), 0);

  // A plane on the bottom under the parts and the SIG trace, drawn corner by
  // corner.
  ASSERT_NO_FATAL_FAILURE(DrawPlane(bt::kBottomLevel, {Mm(5, 20), Mm(45, 20), Mm(45, 32), Mm(5, 32)}));
  ASSERT_EQ(LivePlanes().size(), 1u);
  ASSERT_NO_FATAL_FAILURE(VoidThePlane(Mm(5, 24)));

  // The check: its first run names the error level it lacks, the level is
  // chosen in the same dialog, and the board is clean.
  check_dialog::Refusal().clear();
  ASSERT_NO_FATAL_FAILURE(CheckClean(&check_dialog::ChooseTheErrorLevelWhenAsked));
  EXPECT_NE(check_dialog::Refusal().find("出力レベル"), std::string::npos) << check_dialog::Refusal();

  // Gerber of the copper: gerbv draws the traces, the pads and the plane
  // where the editor draws them, and the plane is cleared round the pads.
  ASSERT_NO_FATAL_FAILURE(WriteCopperGerber());
  const struct {
    const char* ext;
    int16_t level;
  } copper[] = {{".G01", bt::kTopLevel}, {".G02", bt::kBottomLevel}};
  for (const auto& c : copper) {
    SCOPED_TRACE(c.ext);
    std::string said;
    const QImage picture = GerbvPicture(base + c.ext, &said);
    if (picture.isNull() && said.empty()) GTEST_SKIP() << "gerbv is not installed (tools/setup.sh installs it)";
    ASSERT_FALSE(picture.isNull()) << said;
    EXPECT_EQ(said, "");
    const QImage drawn = DrawnLevel(*editor, c.level);
    const bool top = c.level == bt::kTopLevel;
    // Copper on the top, on the bottom; the view hatches a plane, so a
    // plane's place is looked for within 6 pixels.
    const struct {
      const char* what;
      FmtXY at;
      bool onTop, onBottom;
      int reach;
    } places[] = {{"pad", Mm(10, 30), true, true, 1},
                  {"pad", Mm(42, 30), true, true, 1},
                  {"SIG trace, plane below", Mm(25, 25), true, true, 6},
                  {"GND trace", Mm(25, 35), true, false, 1},
                  {"plane", Mm(25, 21), false, true, 6},
                  {"bare board", Mm(25, 10), false, false, 0},
                  {"plane's clearance between R1's pads", Mm(11, 30), false, false, 0}};
    for (const auto& p : places) {
      const bool copper = top ? p.onTop : p.onBottom;
      const QPoint g = GerbvPixel(p.at), v = editor->Pixel(p.at.x, p.at.y);
      EXPECT_EQ(AllLit(picture, g, 0), copper) << p.what << " in the Gerber";
      EXPECT_EQ(Lit(drawn, v, copper ? p.reach : 0), copper) << p.what << " drawn";
    }
  }

  ASSERT_NO_FATAL_FAILURE(ExpectRs274dDrawsAsRs274x());

  // The plot and DXF of the top copper: hp2xx and ezdxf read them as written
  // (the plot's reader checks hp2xx's log), with the four pads and the six
  // trace segments.
  const hp_test::Hpgl plot = whole_job_outputs::WritePlot(*editor, base);
  EXPECT_GE(plot.strokes.size(), 6u);
  if (const auto dxf = whole_job_outputs::WriteTopDxf(*editor, base)) {
    int circles = 0, polylines = 0;
    for (const std::string& e : *dxf) {
      circles += e.rfind("CIRCLE ", 0) == 0;
      polylines += e.rfind("POLY ", 0) == 0;
      EXPECT_TRUE(e.rfind("CIRCLE ", 0) == 0 || e.rfind("POLY ", 0) == 0) << e;
    }
    EXPECT_EQ(circles, 4);
    EXPECT_EQ(polylines, 6);
  }

  // The board's edge and the routing edge drawn as figure lines, the board's
  // area as a plane: IDF (the area's outline closed, both parts placed, the
  // part's silk box its outline), the routing tool's design file in both
  // variants (balanced; pcb-rnd takes it with the board's size) and tester
  // data (the board's corners, then every pin).
  ASSERT_NO_FATAL_FAILURE(DrawRectangle(bt::kOutlineLevel, Mm(0, 0), Mm(50, 40)));
  ASSERT_NO_FATAL_FAILURE(DrawRectangle(bt::kRouteOutlineLevel, Mm(1, 1), Mm(49, 39)));
  ASSERT_NO_FATAL_FAILURE(DrawPlane(bt::kBoardAreaLevel, {Mm(0, 0), Mm(50, 0), Mm(50, 40), Mm(0, 40)}));
  namespace out = whole_job_outputs;
  idf_test::IdfBoard board;
  idf_test::IdfLibrary library;
  ASSERT_NO_FATAL_FAILURE(out::WriteIdf(*editor, base, &board, &library));
  ASSERT_EQ(board.outline.size(), 1u);
  const auto& loop = board.outline[0].points;
  ASSERT_GE(loop.size(), 5u);
  EXPECT_EQ(std::make_pair(loop.front().x, loop.front().y), std::make_pair(loop.back().x, loop.back().y));
  double w = 0, h = 0;
  for (const auto& p : loop) w = std::max(w, p.x), h = std::max(h, p.y);
  EXPECT_NEAR(w, 50, 1e-6);
  EXPECT_NEAR(h, 40, 1e-6);
  ASSERT_EQ(board.placement.size(), 2u);
  for (const auto& place : board.placement) EXPECT_TRUE(place.refdes == "R1" || place.refdes == "R2") << place.refdes;
  ASSERT_EQ(library.parts.size(), 1u);
  ASSERT_EQ(library.parts[0].loops.size(), 1u);
  const auto& body = library.parts[0].loops[0].points;
  ASSERT_EQ(body.size(), 5u);
  EXPECT_EQ(std::make_pair(body.front().x, body.front().y), std::make_pair(body.back().x, body.back().y));
  EXPECT_NEAR(library.parts[0].height, 0.6, 1e-6);

  for (const int menu : {40250, 40396}) {
    SCOPED_TRACE(menu);
    fs::remove(base + ".DSN");
    ASSERT_NO_FATAL_FAILURE(out::ExportForTheRouter(*editor, menu, Mm(25, 15)));
    const std::string dsn = Read(base + ".DSN");
    ASSERT_FALSE(dsn.empty());
    EXPECT_TRUE(out::Balanced(dsn));
    if (!out::HavePcbRnd()) continue;
    const std::string stat = out::PcbRndStat(base + ".DSN");
    EXPECT_EQ(out::BoardSize(stat), "width=50.0000 mm height=40.0000 mm ") << stat;
    for (const char* line : {"nets=2", "total=2"}) EXPECT_NE(stat.find(line), std::string::npos) << line << "\n" << stat;
  }
  const std::string tst = out::WriteTesterData(*editor, base);
  EXPECT_NE(tst.find("5000,   4000\r\n"), std::string::npos) << tst;
  for (const Pad& p : kPads) {
    char row[64];
    std::snprintf(row, sizeof row, ",%-16s,%-7d,%7d,%7d\r\n", p.part, p.pin + 1, p.at.x / 1000, p.at.y / 1000);
    EXPECT_NE(tst.find(row), std::string::npos) << row << "\n" << tst;
  }
}

}  // namespace
