// The routing-tool design file read by an outside tool: pcb-rnd (its io_dsn
// plugin) loads the export of a small board — parts on both sides, pads
// drawn by lines and by a plane, a relay via and a defined via, wiring and a
// power plane — and its statistics and XY list must show the board's nets,
// terminals and parts where they are, on a board of the outline's size. The
// file goes to pcb-rnd exactly as the export wrote it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/root_pages.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_via.h"
#include "core/tables/defvia_table.h"
#include "core/tables/level_table.h"
#include "core/tables/rule_table.h"
#include "core/tables/via_table.h"
#include "editor/exchange/dsn_out_cmd.h"
#include "editor/shell/engine_env.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "tests/core/db/planes/plane_page_builder.h"
#include "tests/editor/drc/drc_conv_fixture.h"
#include "tests/support/test_env.h"

namespace {

namespace fs = std::filesystem;
using tolva::test::MsgBoxScript;

constexpr int32_t kMm = 100000;

// The placement word of a side and an angle in degrees.
PlaceFlags Placed(int32_t degrees, bool back) {
  return static_cast<PlaceFlags>(static_cast<uint32_t>(degrees * 1000) << 8) | (back ? 1u : 0u);
}

bool HavePcbRnd() {
  return std::system("command -v pcb-rnd >/dev/null 2>&1") == 0 &&
         (fs::exists("/usr/lib/pcb-rnd/plugins/io_dsn.so") || fs::exists("/usr/local/lib/pcb-rnd/plugins/io_dsn.so"));
}

std::string ReadAll(const std::string& path) {
  std::string s;
  return plat::os::ReadWholeFile(path, &s) ? s : std::string();
}

struct OutsideBoard : drc_test::ConvBoard {
  std::string oldHome;
  SpectraExportRun run;

  void SetUp() override {
    ConvBoard::SetUp();
    ENGENV_SetWorkStore(store);
    DsnRun() = DsnRunState{};
    if (const char* h = std::getenv("HOME")) oldHome = h;
    fs::create_directories(Drive() + "board");
    setenv("HOME", Drive().c_str(), 1);
    MsgBoxScript::Clear();
    Build();
  }
  void TearDown() override {
    setenv("HOME", oldHome.c_str(), 1);
    DsnRun() = DsnRunState{};
    ENGENV_SetWorkStore(nullptr);
    ConvBoard::TearDown();
  }
  static std::string Drive() { return tolva::test::TempDir() + "drive/"; }

  void Level(int16_t k, int16_t layer, const char* name, int16_t kind) {
    board.SetLevel(k, layer, 2);
    std::snprintf(board.Levels()[k].name, sizeof board.Levels()[k].name, "%s", name);
    run.list.entries.push_back({kind, k, kDsnChosen});
    run.list.count = int32_t(run.list.entries.size());
  }
  void Rule() {
    RuleRec& r = board.Rule(1);
    const RuleEntry more[] = {
        {kRuleWidth, 0, 20000}, {kRuleWireGrid, 0, 5000}, {kRuleViaGrid, 0, 10000}, {kRuleDirection, 1, 0}};
    size_t n = 0;
    while (r.entries[n].code != 0) ++n;
    for (const RuleEntry& e : more) r.entries[n++] = e;
    r.entries[n] = RuleEntry{0, 0, 0};
  }
  void Outline(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    const int32_t c[5][2] = {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
    for (int i = 0; i < 4; ++i) {
      QNFigRec r{};
      PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, c[i][0], c[i][1], c[i + 1][0], c[i + 1][1]);
      DataPH* page = nullptr;
      ASSERT_NE(PDL_InsertNewData(level, &r, &page), nullptr);
    }
  }
  // A square plane pad of the shape on the level for pin 'pin' about (cx, cy).
  void PlanePad(DataPH* shape, int16_t level, int16_t pin, int32_t cx, int32_t cy, int32_t half) {
    const plane_test::Pt pts[] = {{kPzbPoint, cx + half, cy + half, 0},
                                  {kPzbStartPoint, cx + half, cy + half, 0},
                                  {kPzbPoint, cx - half, cy + half, 0},
                                  {kPzbPoint, cx - half, cy - half, 0},
                                  {kPzbPoint, cx + half, cy - half, 0}};
    std::vector<PzbRec> recs(std::size(pts) + 1);
    recs[0].head = MakePzbHead(kPzbOutlineHead, 1, int32_t(std::size(pts)), 0);
    recs[0].head.pinNo = pin;
    for (size_t i = 0; i < std::size(pts); ++i) {
      PzbPoint& p = recs[i + 1].pt;
      p.kind = pts[i].kind, p.x = pts[i].x, p.y = pts[i].y, p.length = pts[i].length;
    }
    DataPH* p = dam_AppendPage(kKindShapePlane, int32_t(kDataPHBytes + sizeof(PzbRec) * recs.size()), level, 0, 0,
                               shape->key[3].value, nullptr);
    ASSERT_NE(p, nullptr);
    std::memcpy(PdpRecords<PzbRec>(p), recs.data(), sizeof(PzbRec) * recs.size());
    p->cnt = int32_t(recs.size());
  }
  void Net(int32_t no, const char* name) { DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, no, name, "", 4)); }
  void Route(int32_t net, const char* name, int16_t level, std::vector<FmtXY> pts) {
    const int32_t n = static_cast<int32_t>(pts.size());
    std::vector<char> buf(static_cast<size_t>(SigStringBytes(n)));
    DDM_MakeFmtSigLine(ctx, 1, level, -1, 0, n, n, pts.data(), buf.data());
    DAMPageNo no{};
    ASSERT_GE(DDM_RegistorSigLine2(ctx, buf.data(), net, name, "", &no), 0);
  }
  void SignalVia(int32_t viaNo, int32_t net, const char* name, int32_t x, int32_t y) {
    SigVia v{};
    DDM_MakeFmtSigVia(ctx, viaNo, -1, 0, x, y, &v);
    ASSERT_TRUE(DDM_RegistorSigVia(ctx, &v, net, name, "", nullptr));
  }

  // Signal levels 1 and 2 on layers 1 and 2, Power level 3 on layer 3; the
  // board outline on level 10, the wiring outline on 11. Via row 1 is relay
  // via 1 with lands on all three layers; via row 2 is made from defined
  // via 2 (DB-conversion number 12). Two shapes: "CHIP" with line pads on
  // level 1 (or 2 placed on the back), "TAB" with a plane pad. Nets SIG and
  // GND; SIG routed with both vias on it; a GND plane on level 3.
  void Build() {
    board.LevelHead()->levelUseNum = 11;
    Level(1, 1, "TOP", kDsnSignal);
    Level(2, 2, "BOTTOM", kDsnSignal);
    Level(3, 3, "GND", kDsnPower);
    Level(10, 0, "BOARD", kDsnBoardOutline);
    Level(11, 0, "ROUTE", kDsnWiringOutline);
    TLV_Set_Layer_UseNum(TLV_Get_TlvClass(), 3);
    board.RebuildViaLayers();
    Rule();
    Outline(10, 0, 0, 40 * kMm, 30 * kMm);
    Outline(11, kMm, kMm, 39 * kMm, 29 * kMm);

    for (int32_t k : {1, 2}) {
      QNViaTblRec* v = board.Via(k);
      v->viaNo = k;
      v->setMode = kViaSetUser;
      for (int16_t l = 1; l <= 3; ++l) v->apt[TLV_GetViaLayerIdx(TLV_Get_TlvClass(), l)] = 2;
      v->drlNo = 1;
    }
    board.Via(1)->convTarget = 1;
    void* defs = DDM_Open_DefViaTable(ctx);
    reinterpret_cast<DefViaTableHead*>(defs)->useSwitch = 1;
    DefViaTblRec* d = TDV_Get_DefViaTblRec(defs, 2);
    d->dbCodeNo = 12;
    for (int16_t l = 1; l <= 3; ++l) {
      const int32_t idx = TLV_GetViaLayerIdx(TLV_Get_TlvClass(), l);
      d->apertures[idx][1] = 2;
      TVT_Get_TvtViaLayerTbl(DDM_Open_ViaTable(ctx))[idx].defViaLevel = l;
    }
    board.Via(2)->defViaNo = 2;

    Net(1, "SIG");
    Net(2, "GND");
    DataPH* chip = NewShape({{"1", 1, 1, -kMm, 0}, {"2", 2, 1, kMm, 0}});
    ShapeLine(chip, 1, 1, -kMm - 20000, 0, -kMm + 20000, 0);
    ShapeLine(chip, 1, 2, kMm - 20000, 0, kMm + 20000, 0);
    std::snprintf(PdpRecords<ShapeRec>(chip)->name, sizeof PdpRecords<ShapeRec>(chip)->name, "CHIP");
    DataPH* tab = NewShape({{"1", 1, 1, 0, 0}});
    std::snprintf(PdpRecords<ShapeRec>(tab)->name, sizeof PdpRecords<ShapeRec>(tab)->name, "TAB");
    PlanePad(tab, 1, 1, 0, 0, 40000);
    Place(chip, 10 * kMm, 10 * kMm, Placed(0, false), "U1");
    Pin(0).lgNet = 1, Pin(1).lgNet = 2;
    Place(chip, 25 * kMm, 20 * kMm, Placed(90, true), "U2");
    Pin(0).lgNet = 1, Pin(1).lgNet = 2;
    Place(tab, 30 * kMm, 8 * kMm, Placed(0, false), "J1");
    Pin(0).lgNet = 2;

    Route(1, "SIG", 1, {{9 * kMm, 10 * kMm}, {15 * kMm, 10 * kMm}});
    Route(1, "SIG", 2, {{15 * kMm, 10 * kMm}, {25 * kMm, 10 * kMm}, {25 * kMm, 19 * kMm}});
    SignalVia(1, 1, "SIG", 15 * kMm, 10 * kMm);
    SignalVia(2, 1, "SIG", 25 * kMm, 10 * kMm);
    using plane_test::Pt;
    ASSERT_NE(plane_test::BuildPlanePage({{kPzbOutlineHead, 0, 0,
                                           {Pt{kPzbPoint, 2 * kMm, 2 * kMm}, Pt{kPzbStartPoint, 2 * kMm, 2 * kMm},
                                            Pt{kPzbPoint, 38 * kMm, 2 * kMm}, Pt{kPzbPoint, 38 * kMm, 28 * kMm},
                                            Pt{kPzbPoint, 2 * kMm, 28 * kMm}}}},
                                         1, 3, 2),
              nullptr);
    run.boardFolder = "C:\\board\\";
    run.boardName = "outside";
  }

  static std::string DsnPath(int variant) { return (variant == 0 ? Drive() : Drive() + "board/") + "outside.DSN"; }
  // Exports the variant; the design file's text.
  std::string Export(int variant) {
    run.variant = variant;
    MsgBoxScript::AllowAll(plat::IDYES);
    testing::internal::CaptureStdout();
    SpectraExport(ctx, run);
    testing::internal::GetCapturedStdout();
    return ReadAll(DsnPath(variant));
  }

  // pcb-rnd's export of the design file (copied as it is): its output
  // file's text; what it said goes to *said.
  static std::string PcbRnd(const std::string& dsnPath, const char* exporter, const char* ext, std::string* said) {
    const std::string dir = tolva::test::TempDir() + "rnd/";
    fs::create_directories(dir);
    fs::copy_file(dsnPath, dir + "board.dsn", fs::copy_options::overwrite_existing);
    const std::string cmd = "cd '" + dir + "' && pcb-rnd -x " + exporter + " board.dsn >said.txt 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << ReadAll(dir + "said.txt");
    *said = ReadAll(dir + "said.txt");
    return ReadAll(dir + "board." + ext);
  }
  // "key=value" of the first line with that key after 'block'.
  static std::string StatValue(const std::string& stat, const std::string& block, const std::string& key) {
    const size_t b = stat.find(block);
    if (b == std::string::npos) return "";
    const size_t k = stat.find(key + "=", b);
    if (k == std::string::npos) return "";
    const size_t e = stat.find('\n', k);
    return stat.substr(k + key.size() + 1, e - k - key.size() - 1);
  }
};

TEST_F(OutsideBoard, PcbRndReadsTheDesignFileWithEveryNetPinAndPart) {
  if (!HavePcbRnd()) GTEST_SKIP() << "pcb-rnd with its io_dsn plugin is not installed (tools/setup.sh installs it)";
  for (int variant : {0, 1}) {
    SCOPED_TRACE(variant);
    const std::string dsn = Export(variant);
    ASSERT_FALSE(dsn.empty());
    EXPECT_EQ(DsnRun().errorFlag, 0) << ReadAll((variant == 0 ? Drive() : Drive() + "board/") + "SpOut.SUM");

    std::string said;
    const std::string stat = PcbRnd(DsnPath(variant), "stat", "stat.lht", &said);
    EXPECT_EQ(said.find("Unknown via"), std::string::npos) << said;
    // The board of the outline, 40 x 30 mm, in both variants' units.
    EXPECT_EQ(StatValue(stat, "ha:board", "width"), "40.0000 mm") << stat;
    EXPECT_EQ(StatValue(stat, "ha:board", "height"), "30.0000 mm") << stat;
    EXPECT_EQ(StatValue(stat, "li:netlist", "nets"), "2") << stat;
    EXPECT_EQ(StatValue(stat, "li:netlist", "terminals"), "5") << stat;
    EXPECT_EQ(StatValue(stat, "ha:subcircuits", "total"), "3") << stat;
    EXPECT_EQ(StatValue(stat, "ha:subcircuits", "bottom_side"), "1") << stat;

    // The XY list in millimetres: every part on its side and at its place.
    const std::string xy = PcbRnd(DsnPath(variant), "XY --xy-unit mm", "xy", &said);
    std::map<std::string, std::string> parts;
    std::istringstream in(xy);
    for (std::string line; std::getline(in, line);) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream f(line);
      std::string ref;
      std::getline(f, ref, ',');
      parts[ref] = line;
    }
    ASSERT_EQ(parts.size(), 3u) << xy;
    const struct {
      const char* ref;
      double x, y;
      const char* side;
    } want[] = {{"U1", 10, 10, "top"}, {"U2", 25, 20, "bottom"}, {"J1", 30, 8, "top"}};
    for (const auto& w : want) {
      ASSERT_TRUE(parts.count(w.ref)) << w.ref << "\n" << xy;
      std::istringstream f(parts[w.ref]);
      std::vector<std::string> cells;
      for (std::string c; std::getline(f, c, ',');) cells.push_back(c);
      ASSERT_GE(cells.size(), 7u) << parts[w.ref];
      EXPECT_NEAR(std::atof(cells[3].c_str()), w.x, 0.01) << parts[w.ref];
      EXPECT_NEAR(std::fabs(std::atof(cells[4].c_str())), w.y, 0.01) << parts[w.ref];
      EXPECT_NE(cells[6].find(w.side), std::string::npos) << parts[w.ref];
    }
  }
}

}  // namespace
