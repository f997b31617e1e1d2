// SMD tapers on line pads: the stroke fan's geometry on working copies, the
// pads of placed parts (mirrored parts on the swap level), the inset of the
// crossed side by the pad's end shape, the refusal of ends that carry an arc
// taper, and the BOX run, which leaves every stored trace as it was.
#include <gtest/gtest.h>

#include <cstring>

#include "editor/artwork/smd_taper_line.h"
#include "editor/parts/smd_taper_marks.h"
#include "tests/editor/artwork/smd_taper_fixture.h"

namespace {

using smd_test::kMm;
using smd_test::kW;

SmdTrace Copy(FmtXY a, FmtXY b) {
  SmdTrace t;
  PDL_MakeNewQNLine(kFigKindLine, &t.rec, smd_test::kTraceRow, -1, 7, -1, a.x, a.y, b.x, b.y);
  t.width = kW;
  return t;
}
FmtXY S(const QNFigRec& r) { return {r.u.ends.x1, r.u.ends.y1}; }
FmtXY E(const QNFigRec& r) { return {r.u.ends.x2, r.u.ends.y2}; }

TEST(SmdStrokeFan, HalfAAndHalfBRunFromTheApexToOffsetsAcrossTheTrace) {
  // Taper width 5 W: d = 2.5 W, three strokes per half at 2 W, W and 0 from P.
  struct Case {
    const char* what;
    FmtXY a, b, p;
    FmtXY apex;                  // half A's apex
    FmtXY acrossA;               // one W across the trace in half A
    bool apexFirst;
  } cases[] = {
      {"east", {0, 0}, {10 * kMm, 0}, {kMm / 5, 0}, {kMm / 5 + 3 * kMm, 0}, {0, kW}, true},
      {"west", {0, 0}, {-10 * kMm, 0}, {-kMm / 5, 0}, {-kMm / 5 - 3 * kMm, 0}, {0, kW}, false},
      {"north", {0, 0}, {0, 10 * kMm}, {0, kMm / 5}, {0, kMm / 5 + 3 * kMm}, {-kW, 0}, false},
      {"south", {0, 0}, {0, -10 * kMm}, {0, -kMm / 5}, {0, -kMm / 5 - 3 * kMm}, {-kW, 0}, true},
  };
  for (const Case& c : cases) {
    std::vector<QNFigRec> strokes;
    int code = 0;
    EXPECT_EQ(SmdStrokeFan(Copy(c.a, c.b), c.p, 1, 3 * kMm, 5 * kW, &strokes, &code), 5) << c.what;
    ASSERT_EQ(strokes.size(), 6u) << c.what;
    EXPECT_EQ(code, 0);
    const int ofs[3] = {2, 1, 0};
    for (int j = 0; j < 6; ++j) {
      const QNFigRec& r = strokes[j];
      const FmtXY apex = c.apexFirst ? S(r) : E(r), edge = c.apexFirst ? E(r) : S(r);
      const int32_t sign = j < 3 ? 1 : -1, o = ofs[j % 3];
      EXPECT_EQ(edge.x, c.p.x + sign * o * c.acrossA.x) << c.what << " stroke " << j;
      EXPECT_EQ(edge.y, c.p.y + sign * o * c.acrossA.y) << c.what << " stroke " << j;
      if (j < 3) {
        EXPECT_EQ(apex.x, c.apex.x) << c.what;
        EXPECT_EQ(apex.y, c.apex.y) << c.what;
      } else {  // half B's apex lies on the axis one unit or so beyond
        EXPECT_NEAR(apex.x, c.apex.x, 2) << c.what;
        EXPECT_NEAR(apex.y, c.apex.y, 2) << c.what;
      }
      EXPECT_EQ(r.status, kFigAcTaper);
      EXPECT_EQ(r.kind, kFigKindLine);
      EXPECT_EQ(r.tableNo, smd_test::kTraceRow);
      EXPECT_EQ(r.lgNet, 7);
    }
  }
}

TEST(SmdStrokeFan, AWideTaperStopsAtFortyStrokes) {
  std::vector<QNFigRec> strokes;
  int code = 0;
  EXPECT_EQ(SmdStrokeFan(Copy({0, 0}, {200 * kMm, 0}), {0, 0}, 1, 50 * kMm, 60 * kW, &strokes, &code), 39);
  EXPECT_EQ(strokes.size(), 40u);
}

TEST(SmdStrokeFan, ADiagonalTraceSpreadsAlongTheCrossedSide) {
  std::vector<QNFigRec> strokes;
  int code = 0;
  const FmtXY p{kMm, kMm};
  ASSERT_GE(SmdStrokeFan(Copy({0, 0}, {10 * kMm, 10 * kMm}), p, 1, 2 * kMm, 3 * kW, &strokes, &code), 0);
  ASSERT_EQ(strokes.size(), 4u);  // d = 1.5 W: two strokes per half
  // Side 1 is vertical: the edge points lie above and below P.
  for (const QNFigRec& r : strokes) {
    const FmtXY edge = S(r).x == p.x ? S(r) : E(r);
    EXPECT_EQ(edge.x, p.x);
  }
  const FmtXY apex = S(strokes[0]).x == p.x ? E(strokes[0]) : S(strokes[0]);
  EXPECT_NEAR(apex.x, p.x + 141421, 2) << "2 mm along the trace";
  EXPECT_NEAR(apex.y, p.y + 141421, 2);
}

TEST(SmdStrokeFan, AFanShorterThanHalfTheWidthAndAMarginFails) {
  std::vector<QNFigRec> strokes;
  int code = 0;
  // d = 1 mm; the trace leaves only 1.04 mm beyond P, under d + 0.05 mm.
  EXPECT_LT(SmdStrokeFan(Copy({0, 0}, {104 * kMm / 100, 0}), {0, 0}, 1, 3 * kMm, 2 * kMm, &strokes, &code), 0);
  EXPECT_EQ(code, kSmdFanTooShort);
  EXPECT_TRUE(strokes.empty());
}

struct SmdLinePads : smd_test::SmdDesign {
  // Pin 1's pad at the origin, 0.4 mm long along x, 1.2 mm wide: the
  // rectangle runs 0.8 mm either side in x and 0.6 mm in y.
  DataPH* OnePad(int32_t row = smd_test::kRoundPadRow) {
    return PadShape("SMD", {{{-kMm / 5, 0}, {kMm / 5, 0}, 1, row, 1}, {{98 * kMm / 10, 0}, {102 * kMm / 10, 0}, 2, row, 1}});
  }
};

TEST_F(SmdLinePads, AMirroredPartsPadIsFoundOnTheSwapLevelAndMarked) {
  DataPH* part = Place(OnePad(), "A", 0, 0, kPlaceMirrorX);
  SmdLinePad pad;
  EXPECT_EQ(SmdLinePadAtPoint(0, 1, {0, 0}, &pad), 0) << "not on its page's own level";
  ASSERT_EQ(SmdLinePadAtPoint(0, 2, {0, 0}, &pad), 1);
  EXPECT_EQ(pad.pinNo, 1);
  EXPECT_EQ(pad.rect[0], -8 * kMm / 10);
  EXPECT_EQ(pad.rect[3], 6 * kMm / 10);
  EXPECT_NE(Rec(part).head & kSmdPartMark, 0u);
  const auto* pins = static_cast<QNFigRec*>(DAM_GetPageData(PDP_GetCripSymUsePinData(part)));
  EXPECT_NE(pins[0].status & kSmdPinMark, 0u);
  EXPECT_EQ(pins[1].status & kSmdPinMark, 0u);
}

TEST_F(SmdLinePads, TheCrossedSideIsInsetByTheHalfWidthOrByATwentyFourthOfTheTrace) {
  struct Case {
    int32_t row;
    int32_t px;
  } cases[] = {
      {smd_test::kRoundPadRow, 8 * kMm / 10 - kMm * 6 / 10},
      {smd_test::kSquarePadRow, 8 * kMm / 10 - kW / 12 / 2},
  };
  DataPH* round = Place(OnePad(smd_test::kRoundPadRow), "A", 0, 0);
  DataPH* square = Place(PadShape("SQ", {{{-kMm / 5, 0}, {kMm / 5, 0}, 1, smd_test::kSquarePadRow, 3}}), "B", 0, 0);
  (void)round, (void)square;
  for (const Case& c : cases) {
    const int16_t level = c.row == smd_test::kRoundPadRow ? 1 : 3;
    SmdLinePad pad;
    ASSERT_EQ(SmdLinePadAtPoint(1, level, {0, 0}, &pad), 1);
    SmdTrace t = SmdFigTrace(*Trace(level, {0, 0}, {5 * kMm, 0}), level);
    FmtXY cross{};
    int end = -1;
    const int side = SmdPadSideCross(t, pad.rect, &cross, &end);
    ASSERT_EQ(side, 1);
    EXPECT_EQ(end, 0);
    EXPECT_EQ(cross.x, 8 * kMm / 10);
    int32_t length = 0;
    ASSERT_EQ(SmdPadEdgeSpan(t, pad.rect, side, pad.halfWidth, pad.endShape, &cross, &length), 0);
    EXPECT_EQ(cross.x, c.px) << c.row;
    EXPECT_EQ(cross.y, 0);
    EXPECT_EQ(length, 12 * kMm / 10);
  }
}

TEST_F(SmdLinePads, AnEndCarryingAnArcTaperIsRefusedWhicheverWayTheTraceRuns) {
  Place(OnePad(), "A", 0, 0);
  SmdLinePad pad;
  ASSERT_EQ(SmdLinePadAtPoint(1, 1, {0, 0}, &pad), 1);
  struct Case {
    FmtXY a, b;
    uint32_t status;
    bool refused;
  } cases[] = {
      {{0, 0}, {5 * kMm, 0}, kFigTaperStart, true},
      {{0, 0}, {5 * kMm, 0}, kFigTaperEnd, false},
      {{5 * kMm, 0}, {0, 0}, kFigTaperEnd, true},   // the stored end lies in the pad
      {{5 * kMm, 0}, {0, 0}, kFigTaperStart, false},
  };
  for (const Case& c : cases) {
    SmdTrace t = SmdFigTrace(*Trace(1, c.a, c.b, c.status), 1);
    SmdOrientTrace(&t);
    FmtXY cross{};
    int end = -1;
    EXPECT_EQ(SmdPadSideCross(t, pad.rect, &cross, &end) < 0, c.refused) << c.a.x << " " << c.status;
  }
}

TEST_F(SmdLinePads, ATaperTooShortForItsWidthRegistersNothing) {
  Place(OnePad(), "A", 0, 0);
  const SmdTrace t = SmdFigTrace(*Trace(1, {0, 0}, {kMm, 0}), 1);
  int code = 0;
  EXPECT_LT(SmdTaperMake(t, {kMm / 5, 0}, 1, 0, 1, 3 * kMm, 2 * kMm, 0, &code), 0);
  EXPECT_EQ(code, kSmdFanTooShort);
  EXPECT_TRUE(Strokes(1).empty());
}

TEST_F(SmdLinePads, TheBoxRunTapersMarkedTracesAndLeavesTheStoredOnesAsTheyWere) {
  Place(OnePad(), "A", 0, 0);
  // Drawn towards pad 1, and an arc leaving pad 2 whose chord crosses its side.
  QNFigRec* line = Trace(1, {5 * kMm, 0}, {0, 0}, 0x2);
  QNFigRec* arc = ArcTrace(1, {13 * kMm, 0}, 3 * kMm, {10 * kMm, 0}, {16 * kMm, 0}, 0x2);
  Trace(1, {0, 0}, {-5 * kMm, 3 * kMm});  // not marked
  const QNFigRec lineBefore = *line, arcBefore = *arc;
  int32_t half = 0;
  ASSERT_EQ(SmdLinePadsInBox(1, 0, {-kMm, -kMm}, {11 * kMm, kMm}, kSmdPartMark, &half), 2);
  SmdTaperSettings s;
  s.taperLength = 2 * kMm;
  s.taperWidth = 15 * kMm / 10;  // above the pad side: the side's 1.2 mm is used
  int32_t made = 0, errors = 0;
  SmdLineTaperRun(nullptr, false, s, &made, &errors);
  EXPECT_EQ(made, 2);
  EXPECT_EQ(errors, 0);
  const std::vector<QNFigRec> strokes = Strokes(1);
  ASSERT_EQ(strokes.size(), 4u) << "d = 0.6 mm: one stroke per half";
  // Pad 1's taper runs east from P = (0.2 mm, 0) to its apex 2 mm further,
  // the strokes ending 0.1 mm above and below P.
  EXPECT_EQ(S(strokes[0]).x, kMm / 5 + 2 * kMm);
  EXPECT_EQ(E(strokes[0]).x, kMm / 5);
  EXPECT_EQ(E(strokes[0]).y, kMm / 10);
  EXPECT_EQ(E(strokes[1]).y, -kMm / 10);
  EXPECT_EQ(std::memcmp(line, &lineBefore, sizeof lineBefore), 0);
  EXPECT_EQ(std::memcmp(arc, &arcBefore, sizeof arcBefore), 0);
}

}  // namespace
