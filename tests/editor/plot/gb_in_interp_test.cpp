// The Gerber input's interpreter through whole runs: modal draws, moves and
// flashes, arcs, code changes, the transform, skipped short lines, and the
// line and via numbers the D-codes give.
#include "editor/plot/gb_in_interp.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/db/pages/environ_lookup.h"
#include "editor/plot/gb_in_dcodes.h"
#include "tests/editor/plot/gb_in_fixture.h"

namespace {

using gbin_test::Arc;
using gbin_test::GbInFixture;
using gbin_test::Line;
using gbin_test::Made;
using gbin_test::Flash;

// Writes short Gerber texts into the test folder, runs the whole input on them and compares the
// records reported to the member client, the return value, the summary and the boxes with what the
// codes should give. The last test calls the transform and the scaling directly instead. The
// default line is looked up once the base fixture has built the tables, because expected records
// and summary texts name its number.
struct GbInInterp : GbInFixture {
  int32_t defLine = 0;
  void SetUp() override {
    GbInFixture::SetUp();
    defLine = GbInDefaultLine();
  }
};

// D10 is line 1 (no via), D20 via 7, D12 neither; 3.4 LEADING mm: X1000 is
// 0.1 mm, 10000 units.
TEST_F(GbInInterp, BlocksMakeWhatTheirCodesSay) {
  // The fixture gives line rows 1 to 3 apertures of their own; a default line above them cannot be
  // mistaken for the line a D-code selected.
  ASSERT_GT(defLine, 3);
  // Arcs are expected counterclockwise whatever the file says: G02 from (0,20000) to (0,0) is
  // stored with its ends swapped. Mirroring one axis reverses the sense and so swaps the ends too,
  // while mirroring both does not. In the inch case X1000 is 0.1 inch, 2.54 mm or 254000 units. In
  // the scale case the offset is added first: (1 + 10) mm x 2 = 22 mm.
  struct Case {
    const char* what;
    const char* file;
    std::vector<Made> want;
    std::function<void(GbInSet&)> tweak = nullptr;
  } cases[] = {
      {"after D01 a block draws, after D02 it moves",
       "G54D10*X0Y0D02*X1000Y0D01*X1000Y1000*X0Y0D02*X500Y500*",
       {Line(1, 1, 0, 0, 10000, 0), Line(1, 1, 10000, 0, 10000, 10000)}},
      {"after D03 a block moves; D03 alone flashes at the point",
       "G54D20*X1000Y0D03*X2000Y0*D03*",
       {Flash(7, 10000, 0), Flash(7, 20000, 0)}},
      {"G55 with D03 makes one via", "G54D20*G55X1000Y1000D03*", {Flash(7, 10000, 10000)}},
      {"G02 without I and J makes nothing but moves",
       "G54D10*X0Y0D02*G02X1000Y0D01*X2000Y0D01*",
       {Line(1, 1, 10000, 0, 20000, 0)}},
      {"G03 A to B", "G54D10*X0Y0D02*G03X0Y2000I0J1000D01*", {Arc(1, 1, 0, 0, 0, 20000, 0, 10000, 10000)}},
      {"G02 B to A gives the same arc",
       "G54D10*X0Y2000D02*G02X0Y0I0J-1000D01*",
       {Arc(1, 1, 0, 0, 0, 20000, 0, 10000, 10000)}},
      {"an arc under D02 only moves", "G54D10*X0Y0D02*G03X0Y2000I0J1000D02*X1000Y2000D01*",
       {Line(1, 1, 0, 20000, 10000, 20000)}},
      {"G91 acts from the next block (its own block only moves)", "G54D10*X1000Y0D02*G91X1000Y0D01*X1000Y0D01*",
       {Line(1, 1, 10000, 0, 20000, 0)}},
      {"G70 makes the next block inch", "G54D10*X0Y0D02*G70X1000Y0D01*X1000Y0D01*",
       {Line(1, 1, 10000, 0, 254000, 0)}},
      {"G54D10 and X…Y…D10 select; the second moves", "G54D20*X0Y0D02*X5000Y0D10*X6000Y0D01*",
       {Line(1, 1, 50000, 0, 60000, 0)}},
      {"M02 ends the file", "G54D10*X0Y0D02*X1000Y0D01*M02*X2000Y0D01*", {Line(1, 1, 0, 0, 10000, 0)}},
      {"quadrant and unknown codes change nothing", "G54D10*G75*G36*X0Y0D02*G74*X1000Y0D01*G37*",
       {Line(1, 1, 0, 0, 10000, 0)}},
      {"viaOmit makes no via", "G54D20*X1000Y0D03*G55X0Y0D03*", {}, [](GbInSet& s) { s.viaOmit = 1; }},
      {"scale 2, offset 10 mm: 1 mm is 22 mm for lines and vias",
       "G54D10*X0Y0D02*X10000Y0D01*G54D20*X10000Y0D03*",
       {Line(1, 1, 2000000, 0, 2200000, 0), Flash(7, 2200000, 0)},
       [](GbInSet& s) { s.scale = 200000, s.offsetX = 1000000; }},
      {"mirror about X turns an arc's ends", "G54D10*X0Y0D02*G03X0Y2000I0J1000D01*",
       {Arc(1, 1, 0, -20000, 0, 0, 0, -10000, 10000)}, [](GbInSet& s) { s.mirror = 1; }},
      {"mirror of both axes is a half turn: ends stay", "G54D10*X0Y0D02*G03X0Y2000I0J1000D01*",
       {Arc(1, 1, 0, 0, 0, -20000, 0, -10000, 10000)}, [](GbInSet& s) { s.mirror = 3; }},
      {"a draw before any selection takes the default line", "X0Y0D02*X1000Y0D01*",
       {Line(1, defLine, 0, 0, 10000, 0)}},
      {"an unregistered D-code flashes as the last via row", "G54D12*X0Y0D03*", {Flash(9, 0, 0)}},
  };
  for (const Case& c : cases) {
    // Going back to count 0 makes File() reuse the first slot and reset it to the defaults, so one
    // case's tweak does not reach the next. The tweak has to follow File() for the same reason.
    p.sets->count = 0;
    GbInSet& s = File("interp.gbr", c.file);
    if (c.tweak) c.tweak(s);
    tolva::test::MsgBoxScript::AllowAll();
    EXPECT_EQ(Run(), 1) << c.what;
    EXPECT_EQ(Created(), c.want) << c.what;
  }
}

// The first draw is valid, yet it is not reported either: a stopped file leaves no records at all.
// The summary is still closed with the end time, which comes from the fixed clock.
TEST_F(GbInInterp, IAndJWithoutAnArcCodeStopTheFile) {
  File("ij.gbr", "G54D10*X0Y0D02*G01X1000Y0D01*X0Y1000I100J0*X5000Y0D01*");
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Created().empty());
  const std::vector<std::string> boxes = BoxTexts();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0], "円弧用Ｇコードがありません、強制終了しました");
  EXPECT_NE(Summary().find("円弧用Ｇコードがありません、強制終了しました\r\n\r\n終了時刻  2026/12/15   10:30\r\n\r\n"),
            std::string::npos)
      << Summary();
}

// The minimum of 5000 units is 0.05 mm. D12's line is 1000 units long and D10's first is 4000, so
// both are skipped; the next one runs from 4000 to 14000 and is kept. Its start shows that a
// skipped line still moves the current point. The arc of radius 100 units is about 157 long.
TEST_F(GbInInterp, ShortLinesAreSkippedWithTheirSummaryLines) {
  ENV_SetLineLenMin(ENV_Of(DDM_SessionContext()), 5000);
  File("short.gbr", "G54D12*X0Y0D02*X100Y0D01*G54D10*X0Y0D02*X0Y400D01*X0Y1400D01*G03X10Y1410I0J10D01*");
  // Skipped elements are only a warning, so the run still returns 1.
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Created(), (std::vector<Made>{Line(1, 1, 0, 4000, 0, 14000)}));
  const std::string s = Summary();
  EXPECT_NE(s.find("ライン登録最小値未満のライン[D12]を読み飛ばしました。\r\n"
                   "  始点(X0.0000,Y0.0000)　終点(X0.0100,Y0.0000) \r\n"),
            std::string::npos)
      << s;
  // A quarter circle of 0.001 mm radius is shorter than 0.05 mm too.
  EXPECT_NE(s.find("ライン登録最小値未満の円弧[D10]を読み飛ばしました。\r\n"
                   "  始点(X0.0000,Y0.1400)　終点(X0.0010,Y0.1410) \r\n"),
            std::string::npos);
  // The change to the default line is reported even though D12's only draw was skipped.
  EXPECT_NE(s.find("Ｄコード[12]番はライン表に設定されていません。ライン[" + std::to_string(defLine) + "]番に変換します。"),
            std::string::npos)
      << s;
  // The unregistered D-code came first, the short line last: the last warning wins.
  EXPECT_EQ(BoxTexts(), std::vector<std::string>{WithSummary(
                            "ガーバーイン 正常終了しましたが登録最小値未満のラインがありました\n詳細はｻﾏﾘｰﾌｧｲﾙ[%s]を参照して下さい")});
}

TEST_F(GbInInterp, TheTransformTakesMirrorRotationOffsetScaleAndOrigin) {
  GbInSet s;
  GbInSet_Default(&s, 1);
  // The values differ for each order of steps: scaling before the offset would give x = -20 * 3 +
  // 100 = 40 instead of 240.
  s.mirror = 2, s.rotation = 1, s.offsetX = 100, s.scale = 300000;
  // (x, y) → (-x, y) → (-y, -x) → (-y + 100, -x) → × 3.
  EXPECT_EQ(GbInTransform(run, &s, {10, 20}).x, (-20 + 100) * 3);
  // Only x has an offset, so y is just -10 * 3.
  EXPECT_EQ(GbInTransform(run, &s, {10, 20}).y, -30);
  // A scale of 100000 means 1 and leaves the value as it is, sign included.
  EXPECT_EQ(GbInScale(100000, -7), -7);
  // The product, 2 x 10^13 after division by 100000, does not fit 32 bits and is held at the
  // largest int32_t instead of wrapping.
  EXPECT_EQ(GbInScale(1000000000, 2000000000), 2147483647);
}

}  // namespace
