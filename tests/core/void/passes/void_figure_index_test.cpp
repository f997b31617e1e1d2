// The figure pass over the kept index of a run of voids (void_figure_index.h)
// against its walk of every page: the same cuts, in the same order, with the
// same progress said.
#include "core/void/passes/void_figure_index.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/concurrent/member_client.h"
#include "core/tables/level_table.h"
#include "core/void/passes/auto_void.h"
#include "core/void/passes/void_net_index.h"
#include "core/void/passes/void_pass_common.h"
#include "core/void/passes/void_passes.h"
#include "tests/core/void/bool_compare.h"
#include "tests/core/void/passes/void_design.h"

namespace {

using namespace void_passes_test;

constexpr int32_t kMm = 100000;

struct VoidFigureIndex : VoidDesign {
  void SetUp() override {
    VoidDesign::SetUp();
    vs.lineClearance = vs.viaClearance = vs.holeClearance = vs.fillClearance = 0.2;
    SetLineWidth(1, 20000);
  }
  VoidSettings vs = NoClearances();

  QNFigRec Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx, int32_t cy, int32_t r, int32_t net) {
    QNFigRec a = Line(x1, y1, x2, y2, net);
    a.kind = kFigKindArcCcw;
    a.p.centre.x = cx;
    a.p.centre.y = cy;
    a.length = r;
    return a;
  }
  // A full figure-line page of short lines in the 3 mm square at (x, y).
  void FarPage(int32_t x, int32_t y) {
    for (int32_t i = 0; i < kFigPageRecords; ++i) {
      const int32_t at = (i % 25) * 12000, row = (i / 25) * 15000;
      FigLine(kFillLevel, Line(x + at, y + row, x + at + 8000, y + row, 40 + i % 3));
    }
  }
  // The figure pass of the fill, and the port's log when given one.
  NurisPtr Pass(DataPH* fill, RecordingPort* port) {
    VoidWork w = Work(fill, port);
    return NurisPtr(AutoVoidFigurePass(ctx, SetOf(fill), kFillLevel, &vs, &w, nullptr));
  }
};

// A fill with figure lines and arcs on its level and on level 0, figure vias
// of several nets, and other fills, each near it, far from it and just at
// its reach, among pages all of whose records lie far.
TEST_F(VoidFigureIndex, TheIndexedPassCutsAndSaysWhatTheWalkOfEveryPageDoes) {
  DataPH* fill = Fill(kFillLevel, 8 * kMm, 8 * kMm, 12 * kMm, 12 * kMm, 9);
  fill->status |= kPageStsHighlighted;
  // The distance of a line: 0.2 mm at the line factor and the half width.
  const int32_t dLine = 20160 + kPlaneWidth / 2;
  // Each of the arc and the line that only just reaches is the one near
  // record of a page of far lines: those pages are walked for it alone.
  FigLine(kFillLevel, Arc(7 * kMm, 9 * kMm, 7 * kMm, 11 * kMm, 7 * kMm, 10 * kMm, kMm, 5));  // bulges 0.5 mm in
  FarPage(0, 0);
  // Its grown box touches the fill's top edge; one unit higher it does not.
  FigLine(kFillLevel, Line(9 * kMm, 12 * kMm + 10000 + dLine, 10 * kMm, 12 * kMm + 10000 + dLine, 4));
  FarPage(0, 15 * kMm);
  FigLine(kFillLevel, Line(10 * kMm, 12 * kMm + 10001 + dLine, 11 * kMm, 12 * kMm + 10001 + dLine, 4));
  FigLine(kFillLevel, Line(7 * kMm, 10 * kMm, 9 * kMm, 10 * kMm, 1));    // over the edge
  FigLine(kFillLevel, Line(10 * kMm, 10 * kMm, 11 * kMm, 11 * kMm, 2));  // inside
  FigLine(kFillLevel, Line(15 * kMm, 15 * kMm, 16 * kMm, 15 * kMm, 3));  // far
  FigLine(kFillLevel, Arc(3 * kMm, 15 * kMm, 3 * kMm, 17 * kMm, 3 * kMm, 16 * kMm, kMm, 5));  // far
  FigLine(0, Line(11 * kMm, 7 * kMm, 11 * kMm, 9 * kMm, 6));  // level 0: every level's
  FigLine(3, Line(9 * kMm, 9 * kMm, 9 * kMm, 11 * kMm, 6));   // another level's
  FigVia(11, kViaWithPad, 12 * kMm + 40000, 10 * kMm);          // its pad reaches
  FigVia(12, kViaNoPad, 8 * kMm - 30000, 11 * kMm);             // its hole reaches
  FigVia(13, kViaShortHole, 9 * kMm, 9 * kMm);                  // no hole on this layer
  FigVia(14, kViaWithPad, 17 * kMm, 3 * kMm);                   // far
  FigVia(15, kViaWithPad, 9 * kMm, 11 * kMm + 30000);           // inside
  Fill(kFillLevel, 12 * kMm + 20000, 9 * kMm, 14 * kMm, 10 * kMm, 3);  // near
  Fill(kFillLevel, 16 * kMm, 16 * kMm, 18 * kMm, 18 * kMm, 3);        // far
  Fill(3, 9 * kMm, 9 * kMm, 10 * kMm, 10 * kMm, 3);                    // another level's

  RecordingPort walkedPort, indexedPort;
  NurisPtr walked = Pass(fill, nullptr), walkedTold = Pass(fill, &walkedPort);
  VoidNetIndexScope index(ctx);
  NurisPtr indexed = Pass(fill, nullptr), indexedTold = Pass(fill, &indexedPort);
  ASSERT_NE(walked, nullptr);
  ASSERT_NE(indexed, nullptr);
  // The near elements were cut out: the inner line and via leave holes, the
  // others bite the outline.
  EXPECT_GE(HoleBoxes(walked.get()).size(), 2u);
  EXPECT_TRUE(void_test::SameSet(indexed.get(), walked.get()));
  EXPECT_TRUE(void_test::SameSet(indexedTold.get(), walked.get()));
  EXPECT_TRUE(void_test::SameSet(walkedTold.get(), walked.get()));
  EXPECT_EQ(indexedPort.log, walkedPort.log);
  EXPECT_EQ(indexedPort.asked, walkedPort.asked);

  // The pages of far lines are passed over.
  VoidWork w = Work(fill);
  VoidFigureWalk walk;
  const int32_t d = VoidDistance(&w, vs.lineClearance, kVoidLineFactor);
  ASSERT_TRUE(VoidFigureIndexWalk(ctx, kFillLevel, w.planeArea, {d, d, d, d}, &walk));
  int32_t farPages = 0;
  for (size_t slot = 0; slot < walk.pages.size(); ++slot) {
    void* page = DAM_GetPage(dam(), walk.pages[slot]);
    if (page && DAM_GetPageCode(page) == kPageCodeFigLines) farPages += walk.reaches[slot] ? 0 : 1;
  }
  EXPECT_GE(farPages, 2);
}

struct FreshBoard : VoidFigureIndex {
  void TestBody() override {}
};

// What voiding three fills 0.1 mm apart in turn wrote (the pages' records)
// and said, on a fresh board, with one index kept over the run or none.
struct RunOfThree {
  std::vector<std::vector<char>> written;
  std::vector<std::string> said;
};

RunOfThree VoidThreeInTurn(bool indexed) {
  FreshBoard d;
  d.SetUp();
  // Element numbers run on across boards: both start from the same one.
  TZMC_ReqInitElementNo(TZMC_GetClient(), 1000);
  TLV_SetActiveLevel(DDM_Open_LevelTable(d.ctx), kFillLevel);
  std::vector<DAMPageNo> fills;
  for (int32_t i = 0; i < 3; ++i)
    fills.push_back(d.Fill(kFillLevel, 2 * kMm + i * 410000, 2 * kMm, 2 * kMm + i * 410000 + 400000, 6 * kMm, 20 + i)
                        ->pageNo);
  RunOfThree run;
  RecordingPort port;
  std::unique_ptr<VoidNetIndexScope> index;
  if (indexed) index = std::make_unique<VoidNetIndexScope>(d.ctx);
  for (DAMPageNo no : fills) {
    DataPH* f = DAM_GetPageHeader(DAM_GetPage(d.dam(), no));
    f->status |= kPageStsHighlighted;
    int code = -1;
    VoidOpeBack* ob = DDM_AutoVoid(nullptr, d.ctx, f, &d.vs, &port, &code);
    EXPECT_EQ(code, kVoidDone);
    for (int32_t k = 0; ob && ob->newFills && k < ob->newFills->count; ++k) {
      const DataPH* made = DAM_GetPageHeader(DAM_GetPage(d.dam(), ob->newFills->Entries()[k].pageNo));
      const auto* data = static_cast<const char*>(DAM_GetPageData(made));
      run.written.emplace_back(data, data + size_t(made->cnt) * sizeof(PzbRec));
    }
    DDM_AutoVoidOpeBackFlush(nullptr, d.ctx, ob);
  }
  index.reset();
  run.said = port.log;
  d.TearDown();
  return run;
}

// Fills voided in turn on one index: the pieces a void writes are cut around
// by the voids after it as the walk of every page cuts around them.
TEST(VoidFigureIndexRun, PiecesWrittenByAVoidAreCutAroundByTheNextOfTheRun) {
  const RunOfThree walked = VoidThreeInTurn(false);
  const RunOfThree indexed = VoidThreeInTurn(true);
  ASSERT_EQ(walked.written.size(), 3u);
  EXPECT_EQ(indexed.written, walked.written);
  EXPECT_EQ(indexed.said, walked.said);
}

}  // namespace
