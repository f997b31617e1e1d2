// The entity passes of the DXF output over small designs: signal lines in
// level order and signal vias in slot order, land shapes, back-side pins,
// mirrored parts, dashes of a clockwise arc, board and part texts, planes
// that cannot be drawn, and the lists of a pass that stops at a failed write.
// Every file written is also read by ezdxf when it is installed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/heap/heap_internal.h"
#include "tests/editor/exchange/dxf_out_fixture.h"

namespace {

using namespace dxf_out_test;
using tolva::test::MsgBoxScript;

using Strings = std::vector<std::string>;

// The four lines of a rectangular land of half sizes (hx, hy) mm about (x, y) mm.
Strings Square(double x, double y, double hx, double hy) {
  auto p = [](double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%f", v);
    return std::string(b);
  };
  const std::string l = p(x - hx), r = p(x + hx), t = p(y + hy), b = p(y - hy);
  return {"LINE " + l + " " + t + " " + r + " " + t, "LINE " + r + " " + t + " " + r + " " + b,
          "LINE " + r + " " + b + " " + l + " " + b, "LINE " + l + " " + b + " " + l + " " + t};
}

Strings Join(std::initializer_list<Strings> parts) {
  Strings out;
  for (const Strings& s : parts) out.insert(out.end(), s.begin(), s.end());
  return out;
}

struct DxfPasses : DxfOutDesign {
  void SetUp() override {
    DxfOutDesign::SetUp();
    SetAperture(10, 150000, 100000, 0);  // round: radius 0.75 mm
    SetAperture(11, 120000, 0, 1);       // square 1.2 mm
    ViaLayer(5, 5, 10);
    ViaLayer(2, 2, 11);
  }
};

TEST_F(DxfPasses, ADesignWithoutNetsWritesNoSignalDataButTheOtherPassesRun) {
  FigRec(5, LineRec(0, 0, kMm, 0));
  FigVia(3 * kMm, 0);
  EXPECT_EQ(Entities({5}), Join({{"POLY 0.200000 0.000000,0.000000 1.000000,0.000000"},
                                 {"CIRCLE 3.000000 0.000000 0.750000"}}));
}

TEST_F(DxfPasses, SignalLinesComeInLevelOrderAndEachViaInSlotOrder) {
  SigLine(1, 5, {{0, 0}, {kMm, 0}});
  SigLine(2, 2, {{0, kMm}, {kMm, kMm}});
  SigVia(1, 5 * kMm, 5 * kMm);
  SigVia(2, 8 * kMm, 8 * kMm);
  EXPECT_EQ(Entities({5, 2}), Join({{"POLY 0.200000 0.000000,1.000000 1.000000,1.000000",
                                     "POLY 0.200000 0.000000,0.000000 1.000000,0.000000",
                                     "CIRCLE 5.000000 5.000000 0.750000"},
                                    Square(5, 5, 0.6, 0.6),
                                    {"CIRCLE 8.000000 8.000000 0.750000"},
                                    Square(8, 8, 0.6, 0.6)}));
}

TEST_F(DxfPasses, TwoSlotsOfOneLevelWriteAViaTwice) {
  SigVia(1, 5 * kMm, 5 * kMm);
  EXPECT_EQ(Entities({5, 5}), Strings(2, "CIRCLE 5.000000 5.000000 0.750000"));
}

TEST_F(DxfPasses, ABackSidePinTakesTheLandOfTheLevelSwappedIntoTheChosenOne) {
  // Level 1 (aperture 7, round 0.003 mm) swaps with level 2 (square 1.2 mm).
  SwapLevels(1, 2);
  QNViaTblRec blank{};
  while (!Via(1024)) ASSERT_GT(TVT_AddViaTblRec(ctx, &blank), 0);
  Via(1024)->viaNo = 1024;
  Via(1024)->apt[1] = 7;
  Via(1024)->apt[2] = 11;
  struct PinCase {
    const char* name;
    int32_t viaNo;
    bool back;
    Strings land;  // at (x, 0) mm, x = 2, 4, 6
  };
  const PinCase cases[] = {
      {"front pin: the chosen level's land", 5, false, Square(2, 0, 0.6, 0.6)},
      {"back-side pin below 1024: the land of the level whose swap is chosen", 5, true,
       {"CIRCLE 4.000000 0.000000 0.001500"}},
      {"back-side pin from 1024: the chosen level's land", 1024, true, Square(6, 0, 0.6, 0.6)},
  };
  std::vector<QNFigRec> pins;
  Strings expected;
  int32_t x = 2;
  for (const PinCase& c : cases) {
    pins.push_back(Pin(x * kMm, 0, c.viaNo, c.back));
    expected.insert(expected.end(), c.land.begin(), c.land.end());
    x += 2;
  }
  KindPage<QNFigRec>(kKindPartPins, 0, 100, pins);
  EXPECT_EQ(Entities({2}), expected);
}

TEST_F(DxfPasses, AMirroredPartIsWrittenOnTheSwapLevelAndItsArcsKeepTheirWay) {
  SwapLevels(1, 2);
  // Shape 7 on level 1: a counter-clockwise quarter arc through (0.71, 0.71)
  // and a line to the right.
  KindPage<QNFigRec>(kKindShapeLine, 1, 7,
                     {ArcRec(kFigKindArcCcw, {kMm, 0}, {0, kMm}, {0, 0}, kMm), LineRec(2 * kMm, 0, 3 * kMm, 0)});
  PlacedPart(7, 10 * kMm, 0, true);
  PlacedPart(7, 20 * kMm, 0, false);
  // Level 1: only the part placed as drawn.
  EXPECT_EQ(Entities({1}), (Strings{"POLY 0.200000 21.000000,0.000000,0.414214 20.000000,1.000000,0.414214",
                                    "POLY 0.200000 22.000000,0.000000 23.000000,0.000000"}));
  // Level 2: the mirrored one; its arc runs counter-clockwise from (10, 1)
  // to (9, 0), through (9.29, 0.71); its line is written left to right.
  EXPECT_EQ(Entities({2}), (Strings{"POLY 0.200000 10.000000,1.000000,0.414214 9.000000,0.000000,0.414214",
                                    "POLY 0.200000 7.000000,0.000000 8.000000,0.000000"}));
}

TEST_F(DxfPasses, APartRotatedAQuarterTurnPlacesItsShape) {
  KindPage<QNFigRec>(kKindShapeLine, 1, 7, {LineRec(0, 0, kMm, 0)});
  PlacedPart(7, 10 * kMm, 0, false, 90000);
  EXPECT_EQ(Entities({1}), Strings{"POLY 0.200000 10.000000,0.000000 10.000000,1.000000"});
}

TEST_F(DxfPasses, ADashedClockwiseArcGivesChordsOnTheArc) {
  ZLinTbl* dashed = LineRow(6);
  *dashed = *LineRow(kLineRow);
  dashed->number = 6;
  dashed->lineType = 2;
  dashed->shapeDistance[0] = 20000;
  dashed->shapeDistance[1] = 10000;
  // Three quarters clockwise from (1, 0) mm down and round to (0, 1) mm.
  FigRec(1, ArcRec(kFigKindArcCw, {kMm, 0}, {0, kMm}, {0, 0}, kMm, 6));
  const Strings got = Entities({1});
  ASSERT_GT(got.size(), 10u);
  for (const std::string& e : got) {
    std::istringstream in(e);
    std::string kind, width, a, b;
    in >> kind >> width >> a >> b;
    ASSERT_EQ(kind, "POLY") << e;
    EXPECT_EQ(width, "0.200000");
    for (const std::string& v : {a, b}) {
      double x = 0, y = 0;
      ASSERT_EQ(std::sscanf(v.c_str(), "%lf,%lf", &x, &y), 2) << v;
      EXPECT_NEAR(std::hypot(x, y), 1.0, 2e-5) << e;
      // Not inside the quarter the clockwise arc leaves out.
      EXPECT_FALSE(x > 1e-5 && y > 1e-5) << e;
    }
  }
}

// ---- Texts ------------------------------------------------------------------

struct DxfOutTexts : DxfPasses {
  static constexpr uint16_t kTwoStrokes = 0x80, kLiftAtEnd = 0xA0, kMissing = 0xFD;
  void SetUp() override {
    DxfPasses::SetUp();
    const FontPoint two[] = {{10, 0}, {0, 0}, {10, 0}, {kFntPenLift, kFntPenLift}, {0, 10}, {10, 10}};
    FNT_Entry(kTwoStrokes, 6, two);
    const FontPoint lift[] = {{10, 0}, {0, 0}, {0, 10}, {kFntPenLift, kFntPenLift}};
    FNT_Entry(kLiftAtEnd, 4, lift);
    ASSERT_EQ(FNT_GetFontInformation(kMissing), nullptr);
  }
  static TextRec Codes(std::initializer_list<uint16_t> codes, int32_t x, int32_t y) {
    TextRec t = TextOf("", x, y, 32 * 1000);  // one font unit is 0.01 mm
    for (uint16_t c : codes) t.codes[t.count++] = c;
    return t;
  }
};

TEST_F(DxfOutTexts, BoardTextsArePolylinesOfTheTextLineWidth) {
  Text(1, Codes({kTwoStrokes}, kMm, 2 * kMm));
  EXPECT_EQ(Entities({1}), (Strings{"POLY 0.100000 1.000000,2.000000 1.100000,2.000000",
                                    "POLY 0.100000 1.000000,2.100000 1.100000,2.100000"}));
}

TEST_F(DxfOutTexts, AMissingCharacterLeavesNoGapAndALiftAtAGlyphsEndDrawsNothing) {
  Text(1, Codes({kTwoStrokes, kMissing, kLiftAtEnd}, 0, 0));
  Text(2, Codes({kTwoStrokes, kLiftAtEnd}, 0, 0));
  const Strings withMissing = Entities({1});
  EXPECT_EQ(withMissing, Entities({2}));
  // The second character starts after the first's advance and the gap.
  EXPECT_EQ(withMissing.back(), "POLY 0.100000 0.150000,0.000000 0.150000,0.100000");
  EXPECT_EQ(withMissing.size(), 3u);
}

TEST_F(DxfOutTexts, PartTextsAreThinLinesPlacedWithThePart) {
  KindPage<TextRec>(kKindShapeText, 1, 7, {Codes({kTwoStrokes}, 0, 0)});
  PlacedPart(7, 10 * kMm, 0, false);
  EXPECT_EQ(Entities({1}), (Strings{"LINE 10.000000 0.000000 10.100000 0.000000",
                                    "LINE 10.000000 0.100000 10.100000 0.100000"}));
}

// ---- Planes -----------------------------------------------------------------

TEST_F(DxfPasses, APlaneWithoutOutlineIsPassedOverAndTheNextPlaneWritten) {
  Plane(1, PlaneRecs(0, 0, 2, 1));
  const Strings one = Entities({1});
  ASSERT_FALSE(one.empty());
  Plane(1, PlaneRecs(5, 0, 2, 1, true));
  Plane(1, PlaneRecs(0, 0, 2, 1));
  EXPECT_EQ(Entities({1}), Join({one, one}));
}

TEST_F(DxfPasses, APartPlaneWithoutOutlineStopsNeitherThePartNorTheNextOne) {
  Plane(1, PlaneRecs(0, 0, 2, 1));
  const Strings board = Entities({1});
  auto shapePlane = [](int32_t shape, bool broken) {
    const std::vector<PzbRec> recs = PlaneRecs(0, 0, 2, 1, broken);
    KindPage<PzbRec>(kKindShapePlane, 1, shape, recs);
  };
  shapePlane(8, true);
  KindPage<QNFigRec>(kKindShapeLine, 1, 8, {LineRec(0, 0, kMm, 0)});
  shapePlane(9, false);
  PlacedPart(8, 0, 0, false);
  PlacedPart(9, 0, 0, false);
  // Shape 8's line, shape 9's plane (at the part's origin, as the board's
  // plane), then the board's plane.
  EXPECT_EQ(Entities({1}), Join({{"POLY 0.200000 0.000000,0.000000 1.000000,0.000000"}, board, board}));
}

// ---- Lists on a failed write -------------------------------------------------

TEST_F(DxfPasses, TheSignalViaPassFreesItsListsWhenAWriteFails) {
  SigVia(1, 5 * kMm, 5 * kMm);
  SigVia(2, 8 * kMm, 8 * kMm);
  const Slots slots{5};
  DxfOutFile f;
  f.flushAt = 0;
  f.h = DrcFile_Open(nullptr, "z:\\dev\\full", true);
  ASSERT_NE(f.h, nullptr);
  const long before = MemTestLiveBlocks();
  EXPECT_EQ(DxfSignalViasOut(f, ctx, slots.l), 0);
  EXPECT_EQ(MemTestLiveBlocks(), before);
  DrcFile_Close(nullptr, f.h);
  // It ended at the first via.
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u);
}

}  // namespace
