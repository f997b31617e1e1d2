// The plot element passes over a small design: levels 1-8, line rows 5 and 6
// with base sizes 8 and 9, the first plot file of board "B1" begun with level
// 1 as its output level at scale 1, a base-size table whose every row draws with pen 1
// and D-code 10, placed parts and signal strings as the tests add them; and
// the pen-down chains of the plot file as the HPGL reader sees them.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_strings.h"
#include "editor/plot/gb_param.h"
#include "editor/plot/hp_lines.h"
#include "editor/plot/hp_param.h"
#include "editor/plot/hp_pass.h"
#include "editor/plot/hp_run.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/editor/figure/fig_paint_fixture.h"
#include "tests/editor/plot/hp_fixture.h"

namespace hp_test {

constexpr int32_t kMm = 100000;
constexpr int32_t kUnitsPerMm = kMm / kHpUnit;  // plotter units

// A pen-down polyline of the plot file in millimetres.
struct PenChain {
  std::vector<std::pair<double, double>> points;
  bool operator==(const PenChain&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const PenChain& c) {
  for (const auto& [x, y] : c.points) o << "(" << x << "," << y << ")";
  return o;
}

// The polylines drawn with PA between PD and PU (arcs are not followed).
inline std::vector<PenChain> PenChains(const Hpgl& h) {
  std::vector<PenChain> out;
  double x = 0, y = 0;
  bool down = false;
  for (const std::string& c : h.commands) {
    const std::string name = c.substr(0, 2);
    if (name == "PD") {
      down = true;
      out.push_back({{{x / kUnitsPerMm, y / kUnitsPerMm}}});
    } else if (name == "PU") {
      down = false;
    } else if (name == "PA") {
      const std::vector<double> n = Numbers(c.substr(2));
      for (size_t i = 0; i + 1 < n.size(); i += 2) {
        x = n[i], y = n[i + 1];
        if (down) out.back().points.push_back({x / kUnitsPerMm, y / kUnitsPerMm});
      }
    }
  }
  return out;
}

struct HpElementFixture : tolva::test::FigPaintFixture {
  // The run state of tests of single steps (a whole run makes its own).
  HpRunState run;
  PlotParam p{};
  PlotCountTbl counts;

  void SetUp() override {
    FigPaintFixture::SetUp();
    ASSERT_EQ(PDP_ModuleInit(ctx), 1);
    tolva::test::MsgBoxScript::AllowAll();
    LineRow(5)->aptNo = 8;
    LineRow(6)->aptNo = 9;
    std::strcpy(p.boardName, "B1");
    std::snprintf(p.summaryPath, sizeof p.summaryPath, "%sB1.hps", Folder().c_str());
    HpSetDefaults(&p.cur, 1);
    p.cur.scale = 100000;  // one to one
    p.sets = HpSetsNew(&p.cur);
    HpFileNamesInit(p.files, Folder().c_str(), "B1");
    p.files[0].levels[0] = 1;
    std::snprintf(run.outSummaryPath, sizeof run.outSummaryPath, "%s", p.summaryPath);
    std::remove(Native("B1.hps").c_str());
    std::remove(Native("B1.H01").c_str());
    p.levelTbl = GbLevelTblNew(ctx);
    const size_t bytes = sizeof(PlotSizeTbl) + 16 * sizeof(PlotSizeRow);
    p.sizeTbl = static_cast<PlotSizeTbl*>(MemAlloc(nullptr, bytes, nullptr));
    std::memset(p.sizeTbl, 0, bytes);
    p.sizeTbl->count = 16;
    for (int k = 1; k <= 16; ++k) p.sizeTbl->rows[k] = Size(k, 20000, 10, 1);
    Begin();
  }
  void TearDown() override {
    HpSignalListsFree(run);
    HpParamFree(&p);
    FigPaintFixture::TearDown();
  }
  static std::string Folder() { return plat::WindowsPath(tolva::test::TempDir()); }
  static std::string Native(const std::string& name) { return tolva::test::TempDir() + name; }

  // Begins the file anew with the settings of p.cur and the pens of the
  // base-size table as they are.
  void Begin() {
    std::remove(Native("B1.H01").c_str());
    p.sets->sets[0] = p.cur;
    const std::vector<PlotSizeRow> rows(p.sizeTbl->rows, p.sizeTbl->rows + p.sizeTbl->count + 1);
    ASSERT_EQ(HpFileBegin(run, &p, &counts), 1);
    std::copy(rows.begin(), rows.end(), p.sizeTbl->rows);
  }
  std::string Plot() { return ReadFile(Native("B1.H01")); }
  std::string Summary() { return plat::FromSjis(ReadFile(Native("B1.hps"))); }
  std::vector<PenChain> PlotChains() { return PenChains(ReadHpgl(Plot())); }
  // The count of a kind of element of a base size (0 when not counted).
  int32_t Counted(int32_t sizeNo, int16_t kind = 2) const {
    int32_t n = 0;
    for (const HpCountEntry& e : counts.entries)
      if (e.sizeNo == sizeNo && e.kind == kind) n += e.count;
    return n;
  }

  // A figure line in millimetres.
  static void FigLine(int16_t level, int32_t lineNo, double x1, double y1, double x2, double y2, int32_t net = -1) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, lineNo, net, net, -1, int32_t(x1 * kMm), int32_t(y1 * kMm), int32_t(x2 * kMm),
                      int32_t(y2 * kMm));
    ASSERT_NE(PDL_InsertNewData(level, &r, nullptr), nullptr);
  }
  static QNFigRec ArcRec(int16_t kind, int32_t lineNo, FmtXY s, FmtXY e, FmtXY c, int32_t radius) {
    QNFigRec r{};
    PDL_MakeNewQNArc(kind, &r, lineNo, -1, -1, -1, kPdlArcGiven, &s, &e, nullptr, &c, &radius);
    return r;
  }
  static void FigArc(int16_t level, const QNFigRec& r) {
    QNFigRec copy = r;
    ASSERT_NE(PDL_InsertNewData(level, &copy, nullptr), nullptr);
  }
  // A placed part of the shape at (x, y) mm.
  static void Part(int32_t shapeKey, double x, double y, PlaceFlags placement = 0) {
    DataPH* page = PDP_AllocNewDataArea_Sym();
    ASSERT_NE(page, nullptr);
    dam_Set_cnt_of_DataPH(page, 1);
    auto& s = *static_cast<SymbolRec*>(DAM_GetPageData(page));
    s = SymbolRec{};
    s.shapeKey = shapeKey, s.x = int32_t(x * kMm), s.y = int32_t(y * kMm), s.placement = placement;
  }
  // A shape-line page of the shape holding the records.
  static void ShapeRecords(int16_t level, int32_t shapeKey, const std::vector<QNFigRec>& recs) {
    DataPH* page = PDP_AllocNewDataArea_ShpLin(level, shapeKey, int32_t(recs.size()));
    ASSERT_NE(page, nullptr);
    std::memcpy(DAM_GetPageData(page), recs.data(), recs.size() * sizeof(QNFigRec));
    dam_Set_cnt_of_DataPH(page, int32_t(recs.size()));
  }
  static QNFigRec LineRecMm(int32_t lineNo, double x1, double y1, double x2, double y2) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, lineNo, -1, -1, -1, int32_t(x1 * kMm), int32_t(y1 * kMm), int32_t(x2 * kMm),
                      int32_t(y2 * kMm));
    return r;
  }
  // A signal string of the net on level 1 through the points (mm), straight.
  void Signal(int32_t net, int32_t lineNo, const std::vector<std::pair<double, double>>& pts) {
    tolva::test::StringBuf s(int32_t(pts.size()));
    bool first = true;
    for (const auto& [x, y] : pts) {
      s.Add(first ? kSigPointFirst : kSigPointLine, int32_t(x * kMm), int32_t(y * kMm));
      first = false;
    }
    s.head()->lineNo = lineNo;
    Store(net, s);
  }
  // The string stored on level 1 in the net (its physical net too); the
  // stored record.
  SigStringData* Store(int32_t net, tolva::test::StringBuf& s) {
    s.head()->level = 1;
    s.head()->physNet = net;
    DAMPageNo no{};
    const int32_t slot = DDM_RegistorSigLine2(ctx, s.data(), net, ("N" + std::to_string(net)).c_str(), "", &no);
    EXPECT_GE(slot, 0);
    return static_cast<SigStringData*>(DDM_GetSigStringData(ctx, DAM_GetPage(ctx->dam, no), slot));
  }
  // A string of net 7 and line 5 from (0, 0) to a fillet corner of radius 2
  // at (10, 0) and on to (10, 10) (mm).
  SigStringData* FilletString() {
    tolva::test::StringBuf s(3);
    s.Add(kSigPointFirst, 0, 0).Add(kSigPointFillet, 10 * kMm, 0, 2 * kMm).Add(kSigPointLine, 10 * kMm, 10 * kMm);
    s.head()->lineNo = 5;
    return Store(7, s);
  }
  // The first file's net pens: {net, pen, width flag}.
  void NetPens(std::initializer_list<std::array<int32_t, 3>> pens) {
    p.cur.netPen = 1;
    p.netPens[0] = HpNetListNew(int32_t(pens.size()));
    p.netPens[0]->count = int32_t(pens.size());
    int i = 1;
    for (const auto& e : pens) p.netPens[0]->entries[i++] = {e[0], "N", int16_t(e[1]), int16_t(e[2])};
  }
  // Sets the base size of line row 'line' to be drawn with the pen.
  void LinePen(int32_t line, int32_t pen, int16_t widthFlag = 0) {
    const int32_t s = LineRow(line)->aptNo;
    p.sizeTbl->rows[s].linePen = pen;
    p.sizeTbl->rows[s].widthFlag = widthFlag;
  }
};

}  // namespace hp_test
