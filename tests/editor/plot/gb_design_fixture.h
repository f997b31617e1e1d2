// A Gerber output request over a small design in memory: levels 1-8, level 1
// on via layer 1, via row 5 with base size 7 on that layer, line row 5; the
// record filled for board "B1" with level 1 as the first file's output and
// via level, RS-274D in absolute millimetres 3.4 with variable records, and
// an aperture work table of base sizes 7 (D10), 8 (D11) and 9 (D12). The
// body of the file is what the passes wrote between the frame's head and its
// return to the origin.
#pragma once
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/system_table.h"
#include "editor/plot/gb_param.h"
#include "tests/editor/figure/fig_paint_fixture.h"
#include "tests/editor/plot/gb_fixture.h"

namespace gb_test {

constexpr int32_t kMm = 100000;

struct GbDesignFixture : tolva::test::FigPaintFixture {
  GbOutParam p{};

  void SetUp() override {
    FigPaintFixture::SetUp();
    FillRecord(p);
    p.levelTbl = GbLevelTblNew(ctx);
    p.viaTbl = GbViaTblNew(ctx);
    Table({Circle(7, 10, 30000), Circle(8, 11, 20000), Circle(9, 12, 10000)});
    LineRow(5)->aptNo = 8;
    PlaneRow(4)->aptNo = 9;
    p.files[0].levels[0] = 1;
    p.files[0].viaLevel = 1;
    Set().recordLen = 0;
  }
  void TearDown() override {
    GbParamFree(&p);
    plat::ReleaseClock();
    FigPaintFixture::TearDown();
  }
  GbOutSet& Set() { return p.sets->sets[0]; }
  void Table(std::initializer_list<GbApertureRow> rows) {
    MemFree(nullptr, p.apertureTbl, nullptr);
    p.apertureTbl = Apertures(rows);
  }
  // Re-reads the via table after a test changed it.
  void ViasChanged() {
    MemFree(nullptr, p.viaTbl, nullptr);
    p.viaTbl = GbViaTblNew(ctx);
  }

  static void FigVia(int32_t x, int32_t y, int32_t viaNo = 5) {
    QNFigRec r = ViaRec(x, y, 0);
    r.tableNo = viaNo;
    ASSERT_NE(PDV_InsertNewData(&r, nullptr), nullptr);
  }
  static void FigLine(int16_t level, int32_t lineNo, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, lineNo, -1, -1, -1, x1, y1, x2, y2);
    ASSERT_NE(PDL_InsertNewData(level, &r, nullptr), nullptr);
  }
  static void FigArc(int16_t kind, int32_t lineNo, FmtXY s, FmtXY e, FmtXY c, int32_t radius) {
    QNFigRec r{};
    PDL_MakeNewQNArc(kind, &r, lineNo, -1, -1, -1, kPdlArcGiven, &s, &e, nullptr, &c, &radius);
    ASSERT_NE(PDL_InsertNewData(1, &r, nullptr), nullptr);
  }

  // A w x h mm rectangle plane on level 1 at (x, y) mm, of plane line row 4.
  static void Plane(int32_t x, int32_t y, int32_t w, int32_t h) {
    DataPH* plane = PZB_AppendPlanePage(1, 0, 4, 0, nullptr);
    ASSERT_NE(plane, nullptr);
    auto* recs = static_cast<PzbRec*>(DAM_GetPageData(plane));
    recs[0].head = MakePzbHead(kPzbOutlineHead, 4, 5, 0);
    recs[0].head.ox = x * kMm, recs[0].head.oy = y * kMm;
    // The head's first record repeats the start point, as every plane page has it.
    const int32_t corners[5][2] = {{0, 0}, {0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int i = 0; i < 5; ++i) {
      recs[1 + i] = PzbRec{};
      recs[1 + i].pt.kind = i == 1 ? kPzbStartPoint : kPzbPoint;
      recs[1 + i].pt.x = corners[i][0] * kMm, recs[1 + i].pt.y = corners[i][1] * kMm;
    }
    plane->cnt = 6;
  }
  PlnLinTbl* PlaneRow(int32_t k) {
    return reinterpret_cast<PlnLinTbl*>(static_cast<char*>(DDM_Open_PlaneLineTable(ctx)) + kDataPHBytes + 16 +
                                        size_t(k) * sizeof(PlnLinTbl));
  }

  std::string Gerber() { return ReadFile(tolva::test::TempDir() + "B1.G01"); }
  // The passes' part of the file.
  std::string Body() {
    const std::string g = Gerber();
    const size_t from = g.find("G75*"), to = g.rfind("G01X0000000Y0000000D02*M00*");
    if (from == std::string::npos || to == std::string::npos || to < from + 4) return "<" + g + ">";
    return g.substr(from + 4, to - from - 4);
  }
  std::string Summary() { return plat::FromSjis(ReadFile(tolva::test::TempDir() + "B1.gbs")); }
  int Run() { return GbOutRun(nullptr, &p); }
};

}  // namespace gb_test
