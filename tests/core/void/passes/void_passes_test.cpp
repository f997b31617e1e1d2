#include "core/void/passes/void_passes.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_status.h"
#include "core/nets/sym_walk_internal.h"
#include "core/tables/level_table.h"
#include "core/void/passes/void_net_index.h"
#include "tests/core/void/passes/void_design.h"
#include "tests/core/void/void_fixtures.h"

namespace {

using namespace void_passes_test;

// Clearance 0.2 mm at factor 1.002 plus the half width, and 0.1 mm.
constexpr int32_t kPadD2 = 20040 + 1000;
constexpr int32_t kPadD1 = 10020 + 1000;

struct VoidPasses : VoidDesign {
  DataPH* fill = nullptr;
  VoidSettings vs = NoClearances();
  void SetUp() override {
    VoidDesign::SetUp();
    fill = BoardFill();
    fill->status |= kPageStsHighlighted;  // as the command leaves the fill being voided
  }
  // The hole boxes as numbers.
  static std::vector<int32_t> Flat(const Nuris* set) {
    std::vector<int32_t> out;
    for (const MinMaxRect& r : HoleBoxes(set)) out.insert(out.end(), {r.minx, r.miny, r.maxx, r.maxy});
    return out;
  }
  // The pass run as it is, and again with the batch index of signal data
  // and part boxes installed, which must leave out only what cannot reach.
  std::vector<MinMaxRect> Run(Nuris* (*pass)(DDMContext*, Nuris*, int16_t, const VoidSettings*, VoidWork*),
                              VoidWork w) {
    VoidWork again = w;
    NurisPtr s(pass(ctx, SetOf(fill), kFillLevel, &vs, &w));
    EXPECT_NE(s, nullptr);
    EXPECT_EQ(w.failures, 0);
    VoidNetIndexScope index(ctx);
    NurisPtr indexed(pass(ctx, SetOf(fill), kFillLevel, &vs, &again));
    EXPECT_EQ(Flat(indexed.get()), Flat(s.get()));
    return HoleBoxes(s.get());
  }
  // The same for the figure pass, whose index of the level's figure pages
  // lives in the same one.
  std::vector<MinMaxRect> RunFigure(VoidWork w) {
    VoidWork again = w;
    NurisPtr s(AutoVoidFigurePass(ctx, SetOf(fill), kFillLevel, &vs, &w, nullptr));
    EXPECT_NE(s, nullptr);
    VoidNetIndexScope index(ctx);
    NurisPtr indexed(AutoVoidFigurePass(ctx, SetOf(fill), kFillLevel, &vs, &again, nullptr));
    EXPECT_EQ(Flat(indexed.get()), Flat(s.get()));
    return HoleBoxes(s.get());
  }
};

TEST_F(VoidPasses, SignalViaWithAPadIsCutAroundThePadOnlyWithoutAPadAroundItsHole) {
  vs.viaClearance = 0.2;
  vs.holeClearance = 0.1;
  SigVia(5, kViaWithPad, 500000, 500000);
  SigVia(6, kViaNoPad, 1500000, 1500000);
  SigVia(7, kViaShortHole, 1500000, 500000);  // its hole does not reach layer 1
  std::vector<MinMaxRect> holes = Run(AutoVoidSignalPass, Work(fill));
  ASSERT_EQ(holes.size(), 2u);
  EXPECT_NEAR(Width(holes[0]), 2 * (30000 + kPadD2), 4);
  EXPECT_NEAR(Width(holes[1]), 2 * (15000 + kPadD1), 4);
  EXPECT_EQ(holes[1].minx + Width(holes[1]) / 2, 1500000);
}

TEST_F(VoidPasses, SignalDataOfTheExcludedNetIsSparedClassByClass) {
  vs.viaClearance = vs.holeClearance = 0.2;
  SigVia(5, kViaWithPad, 500000, 500000);
  SigVia(5, kViaNoPad, 1500000, 1500000);
  struct Case {
    int32_t bits;
    size_t holes;
  } cases[] = {{0, 2}, {kVoidSpareVias, 1}, {kVoidSpareHoles, 1}, {kVoidSpareVias | kVoidSpareHoles, 0}};
  for (const Case& c : cases) EXPECT_EQ(Run(AutoVoidSignalPass, Work(fill, nullptr, 5, c.bits)).size(), c.holes) << c.bits;
  // Another net's number spares nothing.
  EXPECT_EQ(Run(AutoVoidSignalPass, Work(fill, nullptr, 6, kVoidSpareAll)).size(), 2u);
}

TEST_F(VoidPasses, FigureViaPadsNeedBothBitsAndTheirHolesBit4Alone) {
  vs.viaClearance = vs.holeClearance = 0.2;
  struct Case {
    int32_t viaNo, bits;
    bool cut;
  } cases[] = {
      {kViaWithPad, kVoidSpareVias | kVoidSpareHoles, false},
      {kViaWithPad, kVoidSpareVias, true},
      {kViaWithPad, kVoidSpareHoles, true},
      {kViaNoPad, kVoidSpareHoles, false},
      {kViaNoPad, kVoidSpareVias, true},
      {kViaNoPad, 0, true},
  };
  // Case i's via on net 10 + i at its own place; only that net is excluded.
  for (int32_t i = 0; i < 6; ++i) FigVia(10 + i, cases[i].viaNo, 200000 + 300000 * i, 700000);
  for (int32_t i = 0; i < 6; ++i) {
    std::vector<MinMaxRect> holes = RunFigure(Work(fill, nullptr, 10 + i, cases[i].bits));
    EXPECT_EQ(holes.size(), cases[i].cut ? 6u : 5u) << i;
    EXPECT_EQ(CutAt(holes, 200000 + 300000 * i, 700000), cases[i].cut) << i;
  }
}

TEST_F(VoidPasses, HighlightedFillsAreNeverCutAroundAndOtherLevelsNotAtAll) {
  vs.fillClearance = 0.1;
  DataPH* near = Fill(kFillLevel, 500000, 500000, 600000, 600000);
  Fill(3, 1200000, 1200000, 1300000, 1300000);  // level 3: not this fill's
  std::vector<MinMaxRect> holes = RunFigure(Work(fill));
  ASSERT_EQ(holes.size(), 1u);
  EXPECT_NEAR(Width(holes[0]), 100000 + 2 * (10080 + 1000), 4);
  near->status |= kPageStsHighlighted;
  EXPECT_TRUE(RunFigure(Work(fill)).empty());
}

// A fill beside this one whose corners all keep clear of it but whose arc
// bulges into its reach: the arc's extent, not its ends, decides.
TEST_F(VoidPasses, AFillReachingOnlyByTheBulgeOfAnArcIsCutAround) {
  using namespace void_test;
  vs.fillClearance = 0.1;
  DataPH* beside = Page({{kPzbOutlineHead, 0, 0,
                          {{kP, 2030000, 1100000}, {kS, 2030000, 1100000}, {kCcw, 2030000, 1000000, 100000},
                           {kP, 2030000, 900000}, {kP, 2200000, 900000}, {kP, 2200000, 1100000}}}},
                        1, kFillLevel, -1);
  MinMaxRect a;
  PZB_ReCalcArea(&a, beside);
  dam_Set_area_of_DataPH(beside, a.minx, a.miny, a.maxx, a.maxy, nullptr);
  VoidWork w = Work(fill);
  NurisPtr s(AutoVoidFigurePass(ctx, SetOf(fill), kFillLevel, &vs, &w, nullptr));
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->count, 1);
  // The notch the grown bulge leaves in the right edge: an arc between two
  // new corners.
  const Heiro* outline = (*(*s)[0])[0];
  EXPECT_GT(outline->count, 4);
  bool arc = false;
  for (int32_t i = 0; i < outline->count; ++i) arc = arc || (*outline)[i].kind != kHeiroLine;
  EXPECT_TRUE(arc);
}

TEST_F(VoidPasses, FigureLinesAreSparedRecordByRecord) {
  vs.lineClearance = 0.2;
  SetLineWidth(1, 20000);
  FigLine(kFillLevel, Line(300000, 300000, 400000, 300000, 5));  // the excluded net first on the page
  FigLine(kFillLevel, Line(300000, 900000, 400000, 900000, 6));
  FigLine(3, Line(300000, 1500000, 400000, 1500000, 6));
  std::vector<MinMaxRect> holes = RunFigure(Work(fill, nullptr, 5, kVoidSpareLines));
  ASSERT_EQ(holes.size(), 1u);
  EXPECT_EQ(holes[0].miny + (holes[0].maxy - holes[0].miny) / 2, 900000);
  EXPECT_NEAR(holes[0].maxy - holes[0].miny, 20000 + 2 * (20160 + 1000), 4);
  EXPECT_EQ(RunFigure(Work(fill)).size(), 2u);
}

// Level 0 holds data of every level: its lines are cut out of a fill of any
// level, other levels' lines out of their own fills only.
TEST_F(VoidPasses, ALevelZeroPageJoinsEveryFigurePass) {
  vs.lineClearance = 0.2;
  FigLine(0, Line(300000, 900000, 400000, 900000, 6));
  FigLine(3, Line(300000, 1500000, 400000, 1500000, 6));
  std::vector<MinMaxRect> holes = RunFigure(Work(fill));
  ASSERT_EQ(holes.size(), 1u);
  EXPECT_EQ(holes[0].miny + (holes[0].maxy - holes[0].miny) / 2, 900000);
}

TEST_F(VoidPasses, PinsOfTheExcludedNetKeepPadAndPinLinesWithBit2) {
  vs.pinClearance = 0.2;
  SetLineWidth(1, 20000);
  Part({{kViaWithPad, 500000, 500000, 5, 1}},
       {Line(1000000, 1000000, 1100000, 1000000, -1, 1), Line(1500000, 1500000, 1600000, 1500000, -1, -1)});
  EXPECT_EQ(Run(AutoVoidPartsPass, Work(fill, nullptr, 5, kVoidSparePins)).size(), 1u);  // the free line
  EXPECT_EQ(Run(AutoVoidPartsPass, Work(fill, nullptr, 5, kVoidSpareAll & ~kVoidSparePins)).size(), 3u);
}

TEST_F(VoidPasses, APinLineIsCutOnceAtThePinDistance) {
  vs.pinClearance = 0.2;
  SetLineWidth(1, 20000);
  Part({{kViaWithPad, 500000, 500000, 5, 3}}, {Line(1000000, 1000000, 1100000, 1000000, -1, 3)});
  std::vector<MinMaxRect> holes = Run(AutoVoidPartsPass, Work(fill));
  ASSERT_EQ(holes.size(), 2u);
  EXPECT_NEAR(holes[1].maxy - holes[1].miny, 20000 + 2 * kPadD2, 4);  // factor 1.002, not 1.008
}

TEST_F(VoidPasses, AMirroredPartTakesItsPadsFromTheLevelShownInPlaceOfTheFills) {
  vs.pinClearance = 0.2;
  Put<int16_t>(Level(kFillLevel), 32, 3);  // level 2 pairs with level 3
  Put<int32_t>(Level(3), 12, 2);
  QNViaTblRec* row = Via(4);
  row->viaNo = 4;
  row->setMode = kViaSetUser;
  row->apt[2] = kPadApt;  // a pad on level 3 only
  Part({{4, 500000, 500000, 5, 1}});
  Part({{4, 1500000, 1500000, 5, 1}}, {}, kFillLevel, 1);
  std::vector<MinMaxRect> holes = Run(AutoVoidPartsPass, Work(fill));
  ASSERT_EQ(holes.size(), 1u);
  EXPECT_TRUE(CutAt(holes, 1500000, 1500000));
}

TEST_F(VoidPasses, PinHolesOfEveryShapeCodeAreCut) {
  vs.holeClearance = 0.2;
  Part({{kViaNoPad, 500000, 500000, 5, 1}});
  for (uint32_t code : {0u, 1u, 2u, 3u, 5u, 7u}) {
    Put<uint32_t>(holes + 12 + 48, 18, code << 8);
    std::vector<MinMaxRect> cut = Run(AutoVoidPartsPass, Work(fill));
    ASSERT_EQ(cut.size(), 1u) << code;
    // Round for even codes, square for odd ones: the box is the same.
    EXPECT_NEAR(Width(cut[0]), 2 * (15000 + kPadD2), 4) << code;
  }
}

TEST_F(VoidPasses, DeletedDataCutsNothing) {
  vs.viaClearance = vs.holeClearance = vs.lineClearance = 0.2;
  SetLineWidth(1, 20000);
  SigVia(5, kViaWithPad, 500000, 500000);
  FigVia(6, kViaWithPad, 1500000, 1500000);
  FigLine(kFillLevel, Line(300000, 900000, 400000, 900000, 6));
  NurisPtr s(SetOf(fill));
  // Mark every record deleted: the signal via (bit 0), the figure records (bit 31).
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  for (int32_t j = 0; j < root->lists[2].count; ++j) {
    auto* lp = static_cast<LevelPage*>(DAM_GetPage(dam(), DDM_PCBInf_GetEntry(root, 2, j)));
    for (int32_t k = 0; k < lp->count; ++k) {
      void* page = DAM_GetPage(dam(), DDM_LevelPage_GetEntry(lp, k));
      if (DAM_GetPageCode(page) == kPageCodePlanePage) continue;
      for (int32_t i = 0; i < DAM_GetCount(dam(), page); ++i)
        RecPut<uint32_t>(static_cast<char*>(page) + 60 * i, 0, 0x80000000u);
    }
  }
  NetGrpData* grp = NetListGroup(ctx, 0);
  ASSERT_NE(grp, nullptr);
  void* vias = NetGrpDataPage(ctx, grp, 0, kPageCodeSigVia);
  ASSERT_NE(vias, nullptr);
  RecPut<uint32_t>(static_cast<char*>(vias) + kSigPageFirstRecord, 4, 1);
  VoidWork w = Work(fill);
  Nuris* out = AutoVoidSignalPass(ctx, s.release(), kFillLevel, &vs, &w);
  out = AutoVoidFigurePass(ctx, out, kFillLevel, &vs, &w, nullptr);
  NurisPtr kept(out);
  EXPECT_TRUE(HoleBoxes(kept.get()).empty());
}

TEST_F(VoidPasses, ACancelInTheSignalPassGivesNullAndReleasesTheSet) {
  vs.viaClearance = 0.2;
  SigVia(5, kViaWithPad, 500000, 500000);
  SigVia(6, kViaWithPad, 1500000, 500000);
  RecordingPort port;
  port.cancelAfterText = "対信号線処理中";
  void_test::LeakCheck leaks;
  VoidWork w = Work(fill, &port);
  EXPECT_EQ(AutoVoidSignalPass(ctx, SetOf(fill), kFillLevel, &vs, &w), nullptr);
  EXPECT_EQ(port.log, (std::vector<std::string>{"P 1/99", "T 対信号線処理中 - N5(1/2)", "C"}));
}

TEST_F(VoidPasses, TextsStepsAndCancelChecksComeInOrder) {
  vs.pinClearance = vs.viaClearance = vs.lineClearance = 0.2;
  SetLineWidth(1, 20000);
  Part({{kViaWithPad, 500000, 500000, 5, 1}, {kViaWithPad, 900000, 500000, 5, 2}},
       {Line(1500000, 1500000, 1600000, 1500000)});
  SigVia(5, kViaWithPad, 500000, 1500000);
  FigLine(kFillLevel, Line(300000, 900000, 400000, 900000, 6));
  RecordingPort port;
  VoidWork w = Work(fill, &port);
  NurisPtr s(AutoVoidPartsPass(ctx, SetOf(fill), kFillLevel, &vs, &w));
  s.reset(AutoVoidSignalPass(ctx, s.release(), kFillLevel, &vs, &w));
  s.reset(AutoVoidFigurePass(ctx, s.release(), kFillLevel, &vs, &w, nullptr));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(HoleBoxes(s.get()).size(), 5u);
  // Level pages: the fill's level page (the fill and the figure line) and
  // level 0 (none here); the order of the root's list decides. The fill
  // clearance is off, so the fill's own page has no check of the fill worker.
  PCBInfData* root = DDM_Open_PCBInfData(ctx);
  int32_t n = root->lists[2].count;
  std::vector<std::string> want = {"T 対部品処理中", "P 1/99", "T 対部品処理中 - U1 - ピン",
                                   "T 対部品処理中 - U1 - ピン(1/2)", "T 対部品処理中 - U1 - ピン(2/2)", "C",
                                   "T 対部品処理中 - U1 - ライン", "C", "P 2/99", "T 対信号線処理中 - N5(1/1)", "C",
                                   "C"};
  // Both loops over the level pages: the first counts them.
  for (bool first : {true, false}) {
    for (int32_t j = 0; j < n; ++j) {
      if (first) want.push_back("P " + std::to_string(3 + j) + "/99");
      auto* lp = static_cast<LevelPage*>(DAM_GetPage(dam(), DDM_PCBInf_GetEntry(root, 2, j)));
      if (lp->level != kFillLevel && lp->level != 0) continue;
      for (int32_t k = 0; k < lp->count; ++k) {
        want.push_back("T 対図形線処理中 - " + std::to_string(j + 1) + "/" + std::to_string(n) + " - " +
                       std::to_string(k + 1) + "/" + std::to_string(lp->count));
        want.push_back("C");
      }
    }
  }
  EXPECT_EQ(port.log, want);
}

// Unannounced, the indexed signal pass reads only the nets whose data can
// reach the fill and steps over the runs of others at once: the cuts and the
// step count are those of the pass that reads every net, with the reaching
// nets first, among and last of the others.
TEST_F(VoidPasses, TheIndexedSignalPassStepsOverTheNetsThatCannotReach) {
  vs.viaClearance = 0.2;
  const std::vector<int32_t> near = {5, 8, 9, 14};
  for (int32_t net = 5; net <= 14; ++net) {
    const bool reaches = std::find(near.begin(), near.end(), net) != near.end();
    SigVia(net, kViaWithPad, reaches ? 200000 + 150000 * (net - 5) : 5000000 + 100000 * net, 700000);
  }
  VoidWork w = Work(fill);
  VoidWork again = w;
  NurisPtr s(AutoVoidSignalPass(ctx, SetOf(fill), kFillLevel, &vs, &w));
  ASSERT_NE(s, nullptr);
  VoidNetIndexScope index(ctx);
  NurisPtr indexed(AutoVoidSignalPass(ctx, SetOf(fill), kFillLevel, &vs, &again));
  ASSERT_NE(indexed, nullptr);
  EXPECT_EQ(HoleBoxes(s.get()).size(), near.size());
  EXPECT_EQ(Flat(indexed.get()), Flat(s.get()));
  EXPECT_EQ(again.progressCounter, w.progressCounter);
  EXPECT_EQ(w.progressCounter, NetListCount(ctx));
}

// So does the indexed parts pass with the parts out of reach, once the set
// is settled: the first part, out of reach, merges the set as it would; the
// runs of others are stepped over.
TEST_F(VoidPasses, TheIndexedPartsPassStepsOverThePartsThatCannotReach) {
  vs.pinClearance = 0.2;
  const std::vector<int32_t> near = {1, 4, 7};
  for (int32_t i = 0; i < 9; ++i) {
    const bool reaches = std::find(near.begin(), near.end(), i) != near.end();
    Part({{kViaWithPad, reaches ? 300000 + 200000 * i : 6000000 + 200000 * i, 900000, 5, 1}});
  }
  VoidWork w = Work(fill);
  VoidWork again = w;
  NurisPtr s(AutoVoidPartsPass(ctx, SetOf(fill), kFillLevel, &vs, &w));
  ASSERT_NE(s, nullptr);
  VoidNetIndexScope index(ctx);
  NurisPtr indexed(AutoVoidPartsPass(ctx, SetOf(fill), kFillLevel, &vs, &again));
  ASSERT_NE(indexed, nullptr);
  EXPECT_EQ(HoleBoxes(s.get()).size(), near.size());
  EXPECT_EQ(Flat(indexed.get()), Flat(s.get()));
  EXPECT_EQ(again.progressCounter, w.progressCounter);
  EXPECT_EQ(w.progressCounter, SymPartCount(ctx));
}

}  // namespace
