// Plot passes over a small design: the Gerber test design (levels 1-8,
// plane line row 4 and text line row 4 on base size 9) with a plot request
// for board "B1" whose first file outputs level 1 at scale 1. The base-size table is
// the design's; base size k plots with pen k (the file's pen table) and has
// D-code 10. Placed parts and their shape pages are made here too.
#pragma once
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/heap/heap.h"
#include "core/db/figures/text_kind.h"
#include "core/db/parts/part_records.h"
#include "core/tables/text_line_table.h"
#include "editor/plot/hp_commands.h"
#include "editor/plot/hp_param.h"
#include "editor/plot/hp_pass.h"
#include "editor/plot/hp_run.h"
#include "editor/plot/out_design_read.h"
#include "tests/editor/plot/gb_design_fixture.h"
#include "tests/editor/plot/hp_fixture.h"

namespace hp_test {

using gb_test::kMm;

struct HpDesignFixture : gb_test::GbDesignFixture {
  // The run state of tests of single steps (a whole run makes its own).
  HpRunState run;
  PlotParam hp{};
  PlotCountTbl counts;
  int32_t nextPartKey = 501;

  void SetUp() override {
    GbDesignFixture::SetUp();
    ASSERT_EQ(PDT_ModuleInit(ctx), 1);
    TextRow(4)->aptNo = 9;
    tolva::test::MsgBoxScript::AllowAll();
    std::strcpy(hp.boardName, "B1");
    std::snprintf(hp.summaryPath, sizeof hp.summaryPath, "%sB1.hps", Folder().c_str());
    HpSetDefaults(&hp.cur, 1);
    hp.cur.scale = 100000;  // one to one: 1 mm is 40 plotter units
    hp.runProc = HpOutRun;
    hp.setCapacity = 1;
    hp.sets = HpSetsNew(&hp.cur);
    HpFileNamesInit(hp.files, Folder().c_str(), "B1");
    hp.files[0].levels[0] = 1;
    hp.levelTbl = GbLevelTblNew(ctx);
    SizesChanged();
    std::remove(Native("B1.hps").c_str());
    std::remove(Native("B1.H01").c_str());
  }
  void TearDown() override {
    HpParamFree(&hp);
    GbDesignFixture::TearDown();
  }

  static std::string Folder() { return plat::WindowsPath(tolva::test::TempDir()); }
  static std::string Native(const std::string& name) { return tolva::test::TempDir() + name; }
  PlotSet& Set() { return hp.sets->sets[0]; }

  // Re-reads the base sizes after the design's apertures changed; every
  // base size k plots with pen k.
  void SizesChanged() {
    MemFree(nullptr, hp.sizeTbl, nullptr);
    hp.sizeTbl = HpSizeTblNew(ctx);
    ASSERT_NE(hp.sizeTbl, nullptr);
    for (int32_t k = 0; k <= hp.sizeTbl->count; ++k) hp.sizeTbl->rows[k].dcode = 10;
    MemFree(nullptr, hp.penTbls[0], nullptr);
    const size_t bytes = sizeof(PlotPenTbl) + sizeof(PlotPenRow) * (static_cast<size_t>(hp.sizeTbl->count) + 1);
    hp.penTbls[0] = static_cast<PlotPenTbl*>(MemAlloc(nullptr, bytes, nullptr));
    std::memset(hp.penTbls[0], 0, bytes);
    for (int32_t k = 1; k <= hp.sizeTbl->count; ++k) hp.penTbls[0]->rows[k].linePen = k;
  }
  PlotPenRow& Pen(int32_t sizeNo) { return hp.penTbls[0]->rows[sizeNo]; }

  // The file begun as the run begins it (its pens in the base sizes), then
  // one pass written into it.
  int Pass(int (*pass)(HpRunState&, PlotParam*, PlotCountTbl*)) {
    OutRunState& o = run;
    std::snprintf(o.outSummaryPath, sizeof o.outSummaryPath, "%s", hp.summaryPath);
    o.gbFigPlaneOffset = OutFigPlaneOffset();
    if (!HpFileBegin(run, &hp, &counts)) return -1;
    return pass(run, &hp, &counts);
  }
  std::string Plot() { return ReadFile(Native("B1.H01")); }
  // What the passes wrote after the file's "CT0;" (a whole run: up to the
  // file's end).
  std::string Body() {
    const std::string f = Plot();
    return f.rfind("CT0;", 0) == 0 ? f.substr(4) : "<" + f + ">";
  }
  std::string HpSummary() { return plat::FromSjis(ReadFile(Native("B1.hps"))); }
  int RunPlot() { return HpOutRun(nullptr, &hp); }
  // The count entry of the kind and base size (count 0 when none).
  int32_t Counted(int16_t kind, int32_t sizeNo) const {
    for (const HpCountEntry& e : counts.entries)
      if (e.kind == kind && e.sizeNo == sizeNo) return e.count;
    return 0;
  }

  TLtblRec* TextRow(int32_t k) {
    return reinterpret_cast<TLtblRec*>(static_cast<char*>(DDM_Open_TextLineTable(ctx)) + kDataPHBytes + 16 +
                                       size_t(k) * sizeof(TLtblRec));
  }
  // A text of text line 4 at (x, y), h high.
  static TextRec TextOf(const char* chars, int32_t x, int32_t y, int32_t h) {
    TextRec t{};
    t.kind = kTextKind;
    t.textLineNo = 4;
    t.x = x, t.y = y;
    t.width = t.height = h;
    t.count = static_cast<int16_t>(std::strlen(chars));
    for (int i = 0; i < t.count; ++i) t.codes[i] = static_cast<uint8_t>(chars[i]);
    return t;
  }

  // A placed part of the shape at (x, y) with the placement flags.
  void PlacePart(int32_t shape, int32_t x, int32_t y, PlaceFlags placement) {
    DataPH* page =
        dam_AppendPage(kKindParts, int32_t(kDataPHBytes + sizeof(SymbolRec)), 0, 0, 0, nextPartKey++, nullptr);
    ASSERT_NE(page, nullptr);
    auto* s = static_cast<SymbolRec*>(DAM_GetPageData(page));
    *s = SymbolRec{};
    s->shapeKey = shape, s->x = x, s->y = y, s->placement = placement;
  }
  // A shape page of the kind on the level holding the records.
  template <typename Rec>
  static DataPH* ShapePage(int kind, int16_t level, int32_t shape, const std::vector<Rec>& recs) {
    DataPH* page = dam_AppendPage(kind, int32_t(kDataPHBytes + sizeof(Rec) * (recs.size() + 4)), level, 0, 0, shape,
                                  nullptr);
    EXPECT_NE(page, nullptr);
    if (!page) return nullptr;
    std::copy(recs.begin(), recs.end(), static_cast<Rec*>(DAM_GetPageData(page)));
    page->cnt = static_cast<int32_t>(recs.size());
    return page;
  }
  // The records of a w x h rectangle plane of plane line 4 with its lower
  // left corner at (x, y), the start point repeated by the head's first
  // record as every plane page has it.
  static std::vector<PzbRec> RectanglePlane(int32_t x, int32_t y, int32_t w, int32_t h) {
    std::vector<PzbRec> recs(6);
    recs[0].head = MakePzbHead(kPzbOutlineHead, 4, 5, 0);
    recs[0].head.ox = x, recs[0].head.oy = y;
    const int32_t corners[5][2] = {{0, 0}, {0, 0}, {w, 0}, {w, h}, {0, h}};
    for (int i = 0; i < 5; ++i) {
      recs[1 + i] = PzbRec{};
      recs[1 + i].pt.kind = i == 1 ? kPzbStartPoint : kPzbPoint;
      recs[1 + i].pt.x = corners[i][0], recs[1 + i].pt.y = corners[i][1];
    }
    return recs;
  }
};

// The pen-down chains of a plot file, each as its points in plotter units
// from the point where the pen went down (arcs are left out).
using Chain = std::vector<std::pair<double, double>>;
inline std::vector<Chain> Chains(const Hpgl& h) {
  std::vector<Chain> out;
  bool down = false;
  double x = 0, y = 0;
  for (const std::string& c : h.commands) {
    const std::string name = c.substr(0, 2);
    const std::vector<double> n = Numbers(c.substr(2));
    if (name == "PD") {
      down = true;
      out.push_back({{x, y}});
    } else if (name == "PU") {
      down = false;
    } else if (name == "PA") {
      for (size_t i = 0; i + 1 < n.size(); i += 2) {
        x = n[i], y = n[i + 1];
        if (down) out.back().push_back({x, y});
      }
    }
  }
  return out;
}

}  // namespace hp_test
