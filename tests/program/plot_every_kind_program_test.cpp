// The plot output of a design holding every element kind, from the menu of
// the running program, in HPGL and HPGL/2 with fixed and variable records:
// every file reads back in the test's HPGL reader and in hp2xx, and its
// strokes are the design's geometry in plotter units (1 mm is 40 units):
// each element is drawn where the design has it, and nothing is drawn that
// no element explains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_board.h"
#include "core/base/font/font.h"
#include "core/base/heap/heap.h"
#include "core/base/records/sig_point.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/env_paths.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/nets/sig_register.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/text_line_table.h"
#include "dialogs/options/options_dialogs.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/core/display/redraw_board.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/editor/plot/hp_fixture.h"
#include "tests/program/every_kind_board.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using every_kind::kMm;
using every_kind::LineFamilyRow;
using tolva::test::MsgBoxScript;

constexpr double kPu = 40.0;  // plotter units of a millimetre at scale 1

std::string Read(const std::string& native) {
  std::ifstream in(native, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ---- The design ---------------------------------------------------------------
// Everything lies on level 1, the first via layer (millimetres):
//   figure lines (10,10)-(30,10)-(30,20) of line 1, a figure arc about (50,50)
//   of radius 10 from (60,50) to (50,60), a figure line (10,30)-(30,30) with a
//   taper to a 0.6 mm pad at (30,30);
//   a signal string of net 1 from (10,50) over a fillet corner of radius 2 at
//   (30,50) to (30,70);
//   a part of shape 77 at (100,50) whose shape holds the line (0,0)-(10,0) and
//   the half circle about (5,0) of radius 5 above it;
//   a part of ten 1.5 mm round pins from (150,20), 1 mm apart;
//   0.8 mm VIAs (base size 2, drawn with mark 3): a figure VIA at (60,20), a
//   signal VIA at (70,20) and the text ")6(" at (80,20), which is VIA 6;
//   a 1.0 mm round thermal VIA (base size 4) at (90,20);
//   the text "AA" 2 mm high at (30,80), "A" one stroke of three points;
//   a 20 x 10 mm plane at (100,100) with a 4 x 4 mm island at (108,103).
constexpr int32_t kThermalRow = 4;  // base size and via row of the thermal VIA

bool PlaneWithIsland(DDMContext*) {
  const int32_t islandPoints = 5;
  DataPH* plane = PZB_AppendPlanePage(1, 0, 5, 1, &islandPoints);
  if (!plane) return false;
  auto* recs = static_cast<PzbRec*>(DAM_GetPageData(plane));
  const auto loop = [&](int at, uint16_t head, int32_t x, int32_t y, int32_t w, int32_t h) {
    recs[at].head = MakePzbHead(head, 1, 5, 0);
    recs[at].head.ox = x * kMm, recs[at].head.oy = y * kMm;
    // The head's first record repeats the start point, as every plane page has it.
    const int32_t corners[5][2] = {{0, 0}, {0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int i = 0; i < 5; ++i) {
      PzbRec& r = recs[at + 1 + i];
      r = PzbRec{};
      r.pt.kind = i == 1 ? kPzbStartPoint : kPzbPoint;
      r.pt.lineNo = 1;
      r.pt.x = corners[i][0] * kMm, r.pt.y = corners[i][1] * kMm;
    }
  };
  loop(0, kPzbOutlineHead, 100, 100, 20, 10);
  loop(6, kPzbIslandHead, 108, 103, 4, 4);
  plane->cnt = 12;
  return true;
}

bool EveryKindOnLevelOne(DDMContext* ctx) {
  if (!redraw_board::PadTables(ctx)) return false;
  EnvPathFile design{};
  std::snprintf(design.folder, sizeof design.folder, "%s", plat::WindowsPath(tolva::test::TempDir()).c_str());
  std::snprintf(design.file, sizeof design.file, "board");
  ENV_SetPCBpathfile(DDM_Open_EnvironTable(ctx), &design);
  for (int16_t k = 1; k <= 2; ++k) TLV_SetViaLayerIdx(DDM_Open_LevelTable(ctx), k, k);

  // Base size 3: the 0.2 mm size of lines, texts and planes; 4: the thermal.
  DataPH* sizes = DDM_Open_APSizeTable(ctx);
  TszTblRec* lineSize = TSZ_Get_TszTblRec(sizes, 3);
  TszTblRec* thermal = TSZ_Get_TszTblRec(sizes, kThermalRow);
  void* vt = DDM_Open_ViaTable(ctx);
  if (!lineSize || !thermal || TVT_Get_ViaTbl_UseNum(vt) < kThermalRow) return false;
  TSZ_Get_TszTblRec(sizes, 1)->dCode = 10;
  TSZ_Get_TszTblRec(sizes, 2)->dCode = 11;
  *lineSize = TszTblRec{};
  lineSize->number = 3, lineSize->dCode = 12, lineSize->outX = lineSize->outY = 20000;
  *thermal = TszTblRec{};
  thermal->number = kThermalRow, thermal->dCode = 13, thermal->shape = 4;  // round thermal
  thermal->outX = thermal->outY = 100000;
  QNViaTblRec* thermalVia = TVT_Get_QNViaTblRec(vt, kThermalRow);
  *thermalVia = QNViaTblRec{};
  thermalVia->viaNo = kThermalRow;
  thermalVia->apt[1] = kThermalRow;
  LineFamilyRow<ZLinTbl>(DDM_Open_LineLineTable(ctx), 1)->aptNo = 3;
  LineFamilyRow<TLtblRec>(DDM_Open_TextLineTable(ctx), 1)->aptNo = 3;
  LineFamilyRow<PlnLinTbl>(DDM_Open_PlaneLineTable(ctx), 1)->aptNo = 3;

  const auto line = [](int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, x1 * kMm, y1 * kMm, x2 * kMm, y2 * kMm);
    return PDL_InsertNewData(1, &r, nullptr);
  };
  if (!line(10, 10, 30, 10) || !line(30, 10, 30, 20)) return false;
  QNFigRec arc{};
  FmtXY s{60 * kMm, 50 * kMm}, e{50 * kMm, 60 * kMm}, c{50 * kMm, 50 * kMm};
  int32_t r = 10 * kMm;
  PDL_MakeNewQNArc(kFigKindArcCcw, &arc, 1, -1, -1, -1, kPdlArcGiven, &s, &e, nullptr, &c, &r);
  if (!PDL_InsertNewData(1, &arc, nullptr)) return false;
  QNFigRec* tapered = line(10, 30, 30, 30);
  if (!tapered) return false;
  FigTaperRec t{};
  DDM_MakeFmtFigTaper(ctx, 1, 1, 0, 0, kFigTaperStraight, 10 * kMm, 30 * kMm, 30 * kMm, 30 * kMm, 0, 0, 0, kMm / 20,
                      30 * kMm, 30 * kMm, 3 * kMm / 10, 0, &t);
  if (!DDM_RegistorFigTaper(ctx, &t, 1, &tapered->taperPage)) return false;

  bench::AddNets(ctx, 1, 1);
  tolva::test::StringBuf string(3);
  string.Add(kSigPointFirst, 10 * kMm, 50 * kMm)
      .Add(kSigPointFillet, 30 * kMm, 50 * kMm, 2 * kMm)
      .Add(kSigPointLine, 30 * kMm, 70 * kMm);
  string.head()->lineNo = 1;
  string.head()->level = 1;
  string.head()->physNet = 1;
  DAMPageNo no{};
  if (DDM_RegistorSigLine2(ctx, string.data(), 1, "N1", "", &no) < 0) return false;

  DataPH* part = dam_AppendPage(kKindParts, int32_t(kDataPHBytes + sizeof(SymbolRec)), 0, 0, 0, 900, nullptr);
  DataPH* shape = PDP_AllocNewDataArea_ShpLin(1, 77, 2);
  if (!part || !shape) return false;
  auto* sym = static_cast<SymbolRec*>(DAM_GetPageData(part));
  *sym = SymbolRec{};
  sym->shapeKey = 77, sym->x = 100 * kMm, sym->y = 50 * kMm;
  QNFigRec shapeRecs[2]{};
  PDL_MakeNewQNLine(kFigKindLine, &shapeRecs[0], 1, -1, -1, -1, 0, 0, 10 * kMm, 0);
  FmtXY as{10 * kMm, 0}, ae{0, 0}, ac{5 * kMm, 0};
  int32_t ar = 5 * kMm;
  PDL_MakeNewQNArc(kFigKindArcCcw, &shapeRecs[1], 1, -1, -1, -1, kPdlArcGiven, &as, &ae, nullptr, &ac, &ar);
  std::memcpy(DAM_GetPageData(shape), shapeRecs, sizeof shapeRecs);
  dam_Set_cnt_of_DataPH(shape, 2);
  if (!redraw_board::Part(ctx, 1000, 150 * kMm, 20 * kMm)) return false;

  QNFigRec via = QNFigRec{};
  via.kind = kFigKindVia;
  via.tableNo = redraw_board::kViaRow;
  via.p.pos.x = 60 * kMm, via.p.pos.y = 20 * kMm;
  if (!PDV_InsertNewData(&via, nullptr)) return false;
  via.tableNo = kThermalRow;
  via.p.pos.x = 90 * kMm;
  if (!PDV_InsertNewData(&via, nullptr)) return false;
  SigVia sv = bench::Via(1);
  sv.viaNo = redraw_board::kViaRow;
  sv.x = 70 * kMm, sv.y = 20 * kMm;
  if (!DDM_RegistorSigVia(ctx, &sv, 1, "N1", "", nullptr)) return false;

  const FontPoint stroke[] = {{10, 0}, {0, 0}, {5, 10}};
  FNT_Entry('A', 3, stroke);
  const auto text = [](const char* chars, int32_t x, int32_t y) {
    TextRec t{};
    t.kind = kTextKind;
    t.textLineNo = 1;
    t.x = x * kMm, t.y = y * kMm;
    t.width = t.height = 2 * kMm;
    t.count = static_cast<int16_t>(std::strlen(chars));
    for (int i = 0; i < t.count; ++i) t.codes[i] = static_cast<uint8_t>(chars[i]);
    return PDT_InsertNewData(1, &t, nullptr) != nullptr;
  };
  return text("AA", 30, 80) && text(")6(", 80, 20) && PlaneWithIsland(ctx);
}

// ---- What each element may draw -------------------------------------------------

struct Pt {
  double x, y;
};

double SegDistance(Pt p, Pt a, Pt b) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  const double t = len2 == 0 ? 0 : std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0);
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

// An element's region in plotter units: the points within 'slack' of it.
struct Element {
  std::string name;
  std::function<double(Pt)> distance;  // 0 inside
  double slack;
  std::vector<Pt> mustDraw;  // points some stroke passes within 'slack' of
};

Element Segment(const std::string& name, Pt a, Pt b, double slack) {
  a = {a.x * kPu, a.y * kPu}, b = {b.x * kPu, b.y * kPu};
  std::vector<Pt> must;
  for (int i = 0; i <= 8; ++i) must.push_back({a.x + (b.x - a.x) * i / 8, a.y + (b.y - a.y) * i / 8});
  return {name, [a, b](Pt p) { return SegDistance(p, a, b); }, slack, must};
}

// The arc about c of radius r from angle a0 to a1 (degrees, counter-clockwise).
Element Arc(const std::string& name, Pt c, double r, double a0, double a1, double slack) {
  c = {c.x * kPu, c.y * kPu}, r *= kPu;
  const double from = a0 * M_PI / 180, to = a1 * M_PI / 180;
  std::vector<Pt> must;
  for (int i = 0; i <= 8; ++i) {
    const double a = from + (to - from) * i / 8;
    must.push_back({c.x + r * std::cos(a), c.y + r * std::sin(a)});
  }
  return {name,
          [c, r, from, to](Pt p) {
            double a = std::atan2(p.y - c.y, p.x - c.x);
            while (a < from - 1e-9) a += 2 * M_PI;
            if (a <= to + 1e-9) return std::fabs(std::hypot(p.x - c.x, p.y - c.y) - r);
            const Pt e0{c.x + r * std::cos(from), c.y + r * std::sin(from)};
            const Pt e1{c.x + r * std::cos(to), c.y + r * std::sin(to)};
            return std::min(std::hypot(p.x - e0.x, p.y - e0.y), std::hypot(p.x - e1.x, p.y - e1.y));
          },
          slack, must};
}

// A pad of radius r about c: marks and thermals stay within its square; its
// circle is drawn where 'circle' says so.
Element Pad(const std::string& name, Pt c, double r, bool circle) {
  c = {c.x * kPu, c.y * kPu}, r *= kPu;
  std::vector<Pt> must;
  if (circle)
    for (int i = 0; i < 4; ++i) must.push_back({c.x + r * std::cos(i * M_PI / 2), c.y + r * std::sin(i * M_PI / 2)});
  else
    must.push_back({c.x + r * std::cos(M_PI / 4), c.y + r * std::sin(M_PI / 4)});  // the thermal's first quarter
  return {name, [c, r](Pt p) { return std::max({std::fabs(p.x - c.x) - r, std::fabs(p.y - c.y) - r, 0.0}); }, 1.5,
          must};
}

// A box (millimetres) less an optional hole: where texts and hatching may lie.
Element Area(const std::string& name, Pt lo, Pt hi, Pt holeLo = {0, 0}, Pt holeHi = {0, 0}) {
  lo = {lo.x * kPu, lo.y * kPu}, hi = {hi.x * kPu, hi.y * kPu};
  holeLo = {holeLo.x * kPu, holeLo.y * kPu}, holeHi = {holeHi.x * kPu, holeHi.y * kPu};
  return {name,
          [=](Pt p) {
            if (p.x > holeLo.x + 0.5 && p.x < holeHi.x - 0.5 && p.y > holeLo.y + 0.5 && p.y < holeHi.y - 0.5)
              return 1e9;  // inside the island
            return std::max({lo.x - p.x, p.x - hi.x, lo.y - p.y, p.y - hi.y, 0.0});
          },
          1.5,
          {}};
}

// In HPGL a plane's sides are drawn as the outlines of 0.2 mm wide strokes,
// in HPGL/2 as strokes of that pen width.
std::vector<Element> Elements(bool hpgl2) {
  const double w = 0.1 * kPu + 1.5;  // half the 0.2 mm size, and rounding
  std::vector<Element> e{
      Segment("figure line", {10, 10}, {30, 10}, w),
      Segment("figure line", {30, 10}, {30, 20}, w),
      Arc("figure arc", {50, 50}, 10, 0, 90, w),
      Segment("tapered figure line", {10, 30}, {30, 30}, w),
      Segment("signal line", {10, 50}, {28, 50}, w),
      Arc("signal fillet", {28, 52}, 2, -90, 0, w),
      Segment("signal line", {30, 52}, {30, 70}, w),
      Segment("part line", {100, 50}, {110, 50}, w),
      Arc("part arc", {105, 50}, 5, 0, 180, w),
      Pad("figure VIA", {60, 20}, 0.4, true),
      Pad("signal VIA", {70, 20}, 0.4, true),
      Pad("text VIA", {80, 20}, 0.4, true),
      Pad("thermal VIA", {90, 20}, 0.5, false),
  };
  for (int i = 0; i < 10; ++i) e.push_back(Pad("pin", {150.0 + i, 20}, 0.75, true));
  // The plane's sides are its copper's edge: moved inwards by half the plane
  // line's width, the island's outwards.
  const double in = 0.1, side = hpgl2 ? 1.5 : 0.1 * kPu * std::sqrt(2.0) + 1.5;  // square caps
  const Pt o0{100 + in, 100 + in}, o1{120 - in, 110 - in}, i0{108 - in, 103 - in}, i1{112 + in, 107 + in};
  for (const auto& [lo, hi] : {std::pair{o0, o1}, std::pair{i0, i1}}) {
    e.push_back(Segment("plane side", {lo.x, lo.y}, {hi.x, lo.y}, side));
    e.push_back(Segment("plane side", {hi.x, lo.y}, {hi.x, hi.y}, side));
    e.push_back(Segment("plane side", {hi.x, hi.y}, {lo.x, hi.y}, side));
    e.push_back(Segment("plane side", {lo.x, hi.y}, {lo.x, lo.y}, side));
  }
  e.push_back(Area("taper", {10, 29.6}, {30.4, 30.4}));
  e.push_back(Area("text", {30, 80}, {36, 82.2}));
  e.push_back(Area("plane hatching", {100, 100}, {120, 110}, {108, 103}, {112, 107}));
  return e;
}

// The points of a stroke the check looks at: both ends and every unit between.
std::vector<Pt> Samples(const hp_test::Hpgl::Seg& g) {
  const double len = std::hypot(g.x2 - g.x1, g.y2 - g.y1);
  const int n = std::max(1, static_cast<int>(len));
  std::vector<Pt> out;
  for (int i = 0; i <= n; ++i) out.push_back({g.x1 + (g.x2 - g.x1) * i / n, g.y1 + (g.y2 - g.y1) * i / n});
  return out;
}

// Four files of level 1 with its VIAs: HPGL and HPGL/2, each in fixed records
// with CR LF and in variable records; every base size on pen 2, base size 2
// with mark 3; thermals drawn as thermals; scale one to one.
int g_dialogs = 0;
GbOutDialogAnswer FourFiles(PlotParam* param) {
  ++g_dialogs;
  const int32_t n = param->sizeTbl ? param->sizeTbl->count : 0;
  const size_t bytes = sizeof(PlotPenTbl) + sizeof(PlotPenRow) * (n + 1);
  param->sets->count = 4;
  for (int f = 0; f < 4; ++f) {
    PlotSet& s = param->sets->sets[f];
    s = param->sets->sets[0];
    s.format = static_cast<int16_t>(f / 2);
    s.recordMode = static_cast<int16_t>(f % 2);
    s.lineEnd = 1;
    s.mirror = 0, s.rotation = 0, s.scale = 100000, s.offsetX = s.offsetY = 0;
    s.singleLine = 0, s.fillOutline = 0, s.hatch = 0, s.netPen = 0, s.thermalShape = 1;
    param->files[f].levels[0] = 1;
    param->files[f].levels[1] = 0;
    param->files[f].viaLevel = 1;
    auto* pens = static_cast<PlotPenTbl*>(MemAlloc(nullptr, bytes, nullptr));
    std::memset(pens, 0, bytes);
    pens->pens = 8;
    for (int32_t i = 0; i <= n; ++i) pens->rows[i] = {2, 2, static_cast<int16_t>(i == 2 ? 3 : 0), 0};
    param->penTbls[f] = pens;
  }
  return {1, 0};
}

TEST(ProgramPlotOut, EveryElementKindIsDrawnWhereTheDesignHasItInEachFormatAndRecordMode) {
  ASSERT_TRUE(MakeWorkFile(EveryKindOnLevelOne));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  MsgBoxScript::Clear();
  MsgBoxScript::AllowAll();
  g_dialogs = 0;
  DLG_PlotSetTestHook(FourFiles);
  TZMC_TestTakeReports();
  const tolva::test::StoreImage before = tolva::test::SnapshotStore(ENGENV_WorkStore());
  ASSERT_TRUE(editor.MenuId(40234));
  ASSERT_TRUE(tolva::test::PumpEventsUntil([] { return DLG_PlotLastRunResult() != -1; }));
  ASSERT_TRUE(editor.WaitIdle());
  const int runResult = DLG_PlotLastRunResult();
  DLG_PlotSetTestHook(nullptr);
  EXPECT_EQ(g_dialogs, 1);
  const std::string summary = plat::FromSjis(Read(tolva::test::TempDir() + "board.hps"));
  ASSERT_EQ(runResult, 1) << summary;

  const char* const kFiles[] = {"HPGL, fixed", "HPGL, variable", "HPGL/2, fixed", "HPGL/2, variable"};
  for (int f = 0; f < 4; ++f) {
    SCOPED_TRACE(kFiles[f]);
    char name[16];
    std::snprintf(name, sizeof name, "board.H%02d", f + 1);
    const std::string native = tolva::test::TempDir() + name;
    const std::string plot = Read(native);
    ASSERT_FALSE(plot.empty());
    if (f % 2 == 0) {  // fixed records: 128 characters, then CR LF
      for (size_t at = 128; at < plot.size(); at += 130) EXPECT_EQ(plot.substr(at, 2), "\r\n") << at;
    }
    // A record ends between instructions (a fixed one filled up with
    // blanks), never inside a number.
    for (size_t at = plot.find("\r\n"); at != std::string::npos; at = plot.find("\r\n", at + 2)) {
      const size_t last = plot.find_last_not_of(' ', at - 1);
      ASSERT_NE(last, std::string::npos);
      EXPECT_EQ(plot[last], ';') << plot.substr(last > 20 ? last - 20 : 0, 40);
    }
    const hp_test::Hpgl h = hp_test::ReadHpgl(plot);
    const std::vector<Element> elements = Elements(f >= 2);
    EXPECT_EQ(h.unknown, std::vector<std::string>{});

    // Nothing drawn that no element explains.
    std::vector<int> drawnBy(elements.size(), 0);
    int strays = 0;
    for (const hp_test::Hpgl::Seg& g : h.strokes) {
      const std::vector<Pt> samples = Samples(g);
      bool explained = false;
      for (size_t k = 0; k < elements.size() && !explained; ++k) {
        explained = std::all_of(samples.begin(), samples.end(),
                                [&](Pt p) { return elements[k].distance(p) <= elements[k].slack; });
        if (explained) ++drawnBy[k];
      }
      if (!explained && ++strays <= 5)
        ADD_FAILURE() << "a stroke no element explains: (" << g.x1 << "," << g.y1 << ")-(" << g.x2 << "," << g.y2
                      << ")";
    }
    // Every element drawn, along its whole length where it is a line.
    for (size_t k = 0; k < elements.size(); ++k) {
      EXPECT_GT(drawnBy[k], 0) << elements[k].name;
      for (const Pt& want : elements[k].mustDraw) {
        bool reached = false;
        for (const hp_test::Hpgl::Seg& g : h.strokes)
          if (SegDistance(want, {g.x1, g.y1}, {g.x2, g.y2}) <= elements[k].slack) {
            reached = true;
            break;
          }
        EXPECT_TRUE(reached) << elements[k].name << " not drawn at (" << want.x << "," << want.y << ")";
      }
    }
    // The taper fans out from its line: strokes in its box that are not the line.
    const Element& taper = *std::find_if(elements.begin(), elements.end(), [](const Element& e) { return e.name == "taper"; });
    int fan = 0;
    for (const hp_test::Hpgl::Seg& g : h.strokes)
      if (taper.distance({g.x1, g.y1}) == 0 && taper.distance({g.x2, g.y2}) == 0 && g.y1 != g.y2) ++fan;
    EXPECT_GT(fan, 0) << "the taper";

    // hp2xx reads the file as it was written.
    std::string complaints;
    if (hp_test::Hp2xxComplaints(native, &complaints)) {
      EXPECT_EQ(complaints, "") << plot;
    }
  }
  // The special text is a VIA, never a text; the run counted what it drew.
  EXPECT_EQ(summary.find("ＶＩＡ変換しません"), std::string::npos) << summary;
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_TRUE(tolva::test::SameStore(before, tolva::test::SnapshotStore(ENGENV_WorkStore())));
}

}  // namespace
