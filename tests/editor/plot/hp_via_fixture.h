// The VIA pass of a plot file over a small design: levels 1-4 on via layers
// (via layer v has defined-VIA level v), eight defined VIAs whose pads are
// via_board::Apt, a VIA work table of 1300 rows without pads, and base sizes
// 1..64 of 0.5 mm round pads (half size 10 plotter units at scale 1), flash
// pen 1 + k % 8 and D-code 10. File 1 plots level 1 with VIA level 1 in HPGL
// without line ends; the plot file holds "CT0;" when a test starts.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/font/font.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/figures/via_kind.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "editor/plot/gb_param.h"
#include "editor/plot/hp_draw.h"
#include "editor/plot/hp_param.h"
#include "editor/plot/hp_run.h"
#include "editor/plot/hp_vias.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/tables/via_board_fixture.h"
#include "tests/editor/plot/hp_fixture.h"

namespace hp_test {

constexpr int32_t U = kHpUnit;  // a plotter unit in design units
constexpr int32_t kMm = 100000;
constexpr int32_t kViaRows = 1300;
constexpr int32_t kSizes = 64;

struct HpViaFixture : via_board::ViaBoard {
  // The run state of tests of single steps (a whole run makes its own).
  HpRunState run;
  PlotParam p{};
  PlotCountTbl counts;

  void SetUp() override {
    ViaBoard::SetUp();
    Up();
    ASSERT_EQ(PDV_ModuleInit(ctx), 1);
    ENGENV_SetWorkStore(store);
    tolva::test::MsgBoxScript::AllowAll();
    std::strcpy(p.boardName, "B1");
    std::snprintf(p.summaryPath, sizeof p.summaryPath, "%sB1.hps", Folder().c_str());
    HpSetDefaults(&p.cur, 1);
    p.sets = HpSetsNew(&p.cur);
    Set().scale = 100000;
    Set().lineEnd = 0;
    Set().format = 0;
    HpFileNamesInit(p.files, Folder().c_str(), "B1");
    p.files[0].levels[0] = 1;
    p.files[0].viaLevel = 1;
    std::snprintf(run.outSummaryPath, sizeof run.outSummaryPath, "%s", p.summaryPath);
    std::remove(Native("B1.hps").c_str());
    p.sizeTbl = static_cast<PlotSizeTbl*>(std::calloc(1, sizeof(PlotSizeTbl) + kSizes * sizeof(PlotSizeRow)));
    p.sizeTbl->count = kSizes;
    p.penTbls[0] = static_cast<PlotPenTbl*>(std::calloc(1, sizeof(PlotPenTbl) + kSizes * sizeof(PlotPenRow)));
    for (int k = 1; k <= kSizes; ++k) {
      p.sizeTbl->rows[k] = Size(k, 20 * U);
      p.penTbls[0]->rows[k] = {k, 1 + k % 8, 0, 0};
    }
    ASSERT_EQ(HpFileBegin(run, &p, &counts), 1);
    p.viaTbl = static_cast<GbViaTbl*>(std::calloc(1, sizeof(GbViaTbl) + kViaRows * sizeof(GbViaRow)));
    p.viaTbl->count = kViaRows;
    p.levelTbl = GbLevelTblNew(ctx);
    ASSERT_NE(p.levelTbl, nullptr);
  }
  void TearDown() override {
    HpParamFree(&p);
    ENGENV_SetWorkStore(nullptr);
    ViaBoard::TearDown();
  }
  PlotSet& Set() { return p.sets->sets[0]; }
  static std::string Folder() { return plat::WindowsPath(tolva::test::TempDir()); }
  static std::string Native(const std::string& name) { return tolva::test::TempDir() + name; }

  // The work table's layer index of the level.
  int32_t LayerIdx(int16_t level) const { return p.levelTbl->rows[level].viaLayerIdx; }
  // VIA viaNo gets base size s on the level's via layer.
  void Pad(int32_t viaNo, int16_t level, int32_t s) { p.viaTbl->rows[viaNo].aptNo[LayerIdx(level)] = s; }
  // The row of base size s for the file being written; the pens, marks and
  // width flags that a new file takes are PenRow's.
  PlotSizeRow& SizeRow(int32_t s) { return p.sizeTbl->rows[s]; }
  PlotPenRow& PenRow(int32_t s) { return p.penTbls[0]->rows[s]; }
  // Starts the test again on a fresh design.
  void Fresh() {
    TearDown();
    SetUp();
  }

  static void FigVia(int32_t x, int32_t y, int32_t viaNo) {
    QNFigRec r{};
    r.kind = kFigKindVia;
    r.tableNo = viaNo;
    r.p.pos.x = x, r.p.pos.y = y;
    ASSERT_NE(PDV_InsertNewData(&r, nullptr), nullptr);
  }
  void SigVia(int32_t net, int32_t viaNo, int32_t x, int32_t y) { ASSERT_NE(Via(net, viaNo, x, y), nullptr); }

  struct PinAt {
    int32_t viaNo, x, y;
  };
  // A placed part of the shape at (x, y) with the placement word, its pins
  // at the given (placed) points; part keys are 100, 101, ...
  void Part(int32_t shapeKey, int32_t x, int32_t y, uint32_t placement, const std::vector<PinAt>& pins = {}) {
    const int32_t key = 100 + parts_++;
    DataPH* sym = dam_AppendPage(kKindParts, int32_t(kDataPHBytes + sizeof(SymbolRec)), 0, 0, 0, key, nullptr);
    ASSERT_NE(sym, nullptr);
    auto* s = static_cast<SymbolRec*>(DAM_GetPageData(sym));
    *s = SymbolRec{};
    s->shapeKey = shapeKey, s->x = x, s->y = y, s->placement = placement;
    if (pins.empty()) return;
    DataPH* page =
        dam_AppendPage(kKindPartPins, int32_t(kDataPHBytes + sizeof(QNFigRec) * pins.size()), 0, 0, 0, key, nullptr);
    ASSERT_NE(page, nullptr);
    auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(page));
    for (size_t i = 0; i < pins.size(); ++i) {
      recs[i] = QNFigRec{};
      recs[i].kind = kFigKindVia;
      recs[i].tableNo = pins[i].viaNo;
      recs[i].p.pos.x = pins[i].x, recs[i].p.pos.y = pins[i].y;
    }
    page->cnt = int32_t(pins.size());
  }

  static TextRec Text(const std::string& sjis, int32_t x, int32_t y, int32_t textLineNo = 1) {
    TextRec t{};
    t.kind = kTextKind;
    t.textLineNo = textLineNo;
    t.x = x, t.y = y;
    t.count = int16_t(Char2Short(t.codes, sjis.c_str(), int(sjis.size())));
    return t;
  }
  // A text page of one text: a figure text on the level (kind kKindTexts),
  // or a text of the shape's pages (kKindShapeText) on the level.
  static void PutText(int kind, int16_t level, int32_t shapeKey, const TextRec& t) {
    DataPH* h = dam_AppendPage(kind, int32_t(kDataPHBytes + sizeof(TextRec)), level, 0, 0, shapeKey, nullptr);
    ASSERT_NE(h, nullptr);
    *static_cast<TextRec*>(DAM_GetPageData(h)) = t;
    h->cnt = 1;
  }

  int Run() { return HpViaOut(run, &p, &counts); }
  std::string Plot() { return ReadFile(Native("B1.H01")); }
  // The plot file after the "CT0;" of its start.
  std::string Body() { return Plot().substr(4); }
  std::string Summary() { return plat::FromSjis(ReadFile(Native("B1.hps"))); }
  static int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) ++n;
    return n;
  }
  // The centres of the circles the plot file draws (HPGL pads without a
  // mark), in plotter units.
  std::vector<std::pair<double, double>> Centres() {
    std::vector<std::pair<double, double>> out;
    for (const std::string& c : ReadHpgl(Plot()).commands)
      if (c.rfind("AA", 0) == 0) {
        const std::vector<double> n = Numbers(c.substr(2));
        out.push_back({n[0], n[1]});
      }
    return out;
  }

 private:
  int parts_ = 0;
};

}  // namespace hp_test
