// Arc-taper construction on one line end and one pad: the check's refusals,
// the geometry of both sides and of the fill, the limits, and what goes into
// the design and to the member client.
#include "editor/figure/arc_taper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/db/store/page_store_internal.h"
#include "editor/figure/fig_line_search.h"
#include "tests/editor/figure/arc_taper_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::ArcTaperFixture;

// Builds tapers for one line end on one pad. The geometry tests call the builder through Build,
// which works on loose records and hands back the arcs with the result, side, code and stage. The
// later tests store a line and call PdlArcTaperPrepare, which takes mode and length from the class
// page, inserts the arcs, marks the line and reports to the member client. In both, stage 0 means
// success and another stage names the step that gave up.
struct ArcTaper : ArcTaperFixture {
  void TearDown() override {
    // Lifts the forced page-creation failure before the base class tears down, so that a test
    // which ends early does not hand it on.
    DAM_TestFailAfter(kDamFailCreate, -1);
    ArcTaperFixture::TearDown();
  }
  struct Built {
    int result = 0, side = -1, code = 0, stage = 0;
    ArcTaperArcs arcs;
  };
  static Built Build(const QNFigRec& line, int mode, int32_t value, const QNFigRec& pad = Pad()) {
    Built b;
    b.result = PdlArcTaperBuild(line, pad, mode, value, kArcTaperMaxArcs, &b.side, &b.arcs, &b.code, &b.stage);
    return b;
  }
  static double Dist(FmtXY a, int32_t x, int32_t y) { return std::hypot(double(a.x) - x, double(a.y) - y); }
  static QNFigRec Sent(const TzmcReport& rep) {
    QNFigRec r{};
    EXPECT_EQ(rep.payload.size(), sizeof r);
    // Copied, not cast, since a byte buffer does not promise the record's alignment. A payload of
    // another size fails the expectation and yields a zeroed record.
    if (rep.payload.size() == sizeof r) std::memcpy(&r, rep.payload.data(), sizeof r);
    return r;
  }
};

TEST_F(ArcTaper, TheCheckRefusesWithItsCodeAndSide) {
  struct Case {
    const char* what;
    QNFigRec line;
    int32_t apt;
    int code, side;
  };
  // A side of -1 is not compared. The rim at 50000 counts as on the pad: it is a valid start when
  // the other end is outside, and a refusal when the other end is inside. A taper mark matters on
  // the end that lies on the pad; the far end's mark is ignored. Codes from 0 up let the line
  // pass, 0 for one leaving to +x and 4 for one leaving upwards.
  const Case cases[] = {
      {"pad without size", Line({0, 0}, {200000, 0}), kNoSizeApt, kArcTaperNoPadSize, -1},
      {"line as wide as the pad", Line({0, 0}, {200000, 0}, kWideRow), kPadApt, kArcTaperTooWide, -1},
      {"both ends inside", Line({-10000, 0}, {10000, 0}), kPadApt, kArcTaperInside, -1},
      {"one end on the rim, one inside", Line({50000, 0}, {0, 0}), kPadApt, kArcTaperInside, -1},
      {"neither end on the pad", Line({60000, 0}, {200000, 0}), kPadApt, kArcTaperNotReaching, -1},
      {"end tapered", Line({200000, 0}, {0, 0}, kRow, 0x200000), kPadApt, kArcTaperDone, kArcTaperAtEnd},
      {"end with another taper", Line({200000, 0}, {0, 0}, kRow, 0x8000000), kPadApt, kArcTaperDone, kArcTaperAtEnd},
      {"start tapered", Line({0, 0}, {200000, 0}, kRow, 0x400000), kPadApt, kArcTaperDone, kArcTaperAtStart},
      {"start with another taper", Line({0, 0}, {200000, 0}, kRow, 0x4000000), kPadApt, kArcTaperDone,
       kArcTaperAtStart},
      {"end on the pad, the start's taper no matter", Line({200000, 0}, {0, 0}, kRow, 0x400000), kPadApt, 0,
       kArcTaperAtEnd},
      {"start on the pad, leaving to +x", Line({0, 0}, {200000, 0}), kPadApt, 0, kArcTaperAtStart},
      {"start on the rim", Line({50000, 0}, {200000, 0}), kPadApt, 0, kArcTaperAtStart},
      {"end on the pad, leaving upwards", Line({0, 300000}, {0, 0}), kPadApt, 4, kArcTaperAtEnd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A preset that no case expects, which proves that the radius is written even on a refusal:
    // 50000 for the sized pad, 0 for the one without size.
    int32_t r = -9;
    int side = -1;
    EXPECT_EQ(PdlArcTaperCheck(c.line, Pad(0, 0, c.apt), &r, &side), c.code);
    EXPECT_EQ(r, c.apt == kPadApt ? kR : 0);
    if (c.side >= 0) {
      EXPECT_EQ(side, c.side);
    }
    // The builder stops at the check with the same code.
    if (c.code < 0) {
      const Built b = Build(c.line, 0, 200000, Pad(0, 0, c.apt));
      EXPECT_EQ(b.result, c.code);
      EXPECT_EQ(b.code, c.code);
      EXPECT_EQ(b.stage, kArcTaperStageCheck);
    }
  }
}

TEST_F(ArcTaper, ALineThroughThePadCentreGetsTwoMirroredSides) {
  // Length 200000 past the centre: R = (200000² - 40000²) / 40000 / 2.
  const Built b = Build(Line({0, 0}, {300000, 0}), 0, 200000);
  ASSERT_EQ(b.stage, 0);
  EXPECT_EQ(b.code, 0);
  ASSERT_EQ(b.arcs.count, 4);
  EXPECT_EQ(b.result, 3);
  const QNFigRec& first = b.arcs.arcs[0];
  // The circle touches the axis at x = 200000 and, from outside, the pad shrunk by half the line
  // width (50000 - 10000 = 40000). Its centre is therefore 480000 + 40000 = 520000 from the pad
  // centre, and 200000² + 480000² = 520000².
  EXPECT_EQ(first.length, 480000);
  EXPECT_EQ(first.p.centre.x, 200000);
  EXPECT_EQ(first.p.centre.y, -480000);
  EXPECT_EQ(first.u.ends.x1, 200000) << "touches the line at the taper length";
  EXPECT_EQ(first.u.ends.y1, 0);
  // The touching point lies 40000 from the pad centre towards the circle's centre: 200000 * 40000
  // / 520000 = 15385, and -480000 * 40000 / 520000 = -36923.
  EXPECT_EQ(first.u.ends.x2, 15385) << "and the shrunk pad on the way to the centre";
  EXPECT_EQ(first.u.ends.y2, -36923);
  EXPECT_EQ(b.arcs.arcs[1].length, 480000 + kW - 1000) << "the fill steps by the width less the overlap";
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    // One side's two arcs are stored before the other side's two, so the mirror image is two
    // places on.
    const QNFigRec &a = b.arcs.arcs[i], &m = b.arcs.arcs[i + 2];
    EXPECT_EQ(m.length, a.length);
    EXPECT_EQ(m.p.centre.x, a.p.centre.x);
    EXPECT_EQ(m.p.centre.y, -a.p.centre.y);
    // Mirrored, the counter-clockwise arc runs the other way round.
    EXPECT_NEAR(m.u.ends.x1, a.u.ends.x2, 1);
    EXPECT_NEAR(m.u.ends.y1, -a.u.ends.y2, 1);
    EXPECT_NEAR(m.u.ends.x2, a.u.ends.x1, 1);
    EXPECT_NEAR(m.u.ends.y2, -a.u.ends.y1, 1);
  }
  // Every arc runs from the line's axis to the shrunk pad, on its circle.
  for (int i = 0; i < b.arcs.count; ++i) {
    SCOPED_TRACE(i);
    const QNFigRec& a = b.arcs.arcs[i];
    const FmtXY s{a.u.ends.x1, a.u.ends.y1}, e{a.u.ends.x2, a.u.ends.y2};
    EXPECT_NEAR(Dist(s, a.p.centre.x, a.p.centre.y), a.length, 2);
    EXPECT_NEAR(Dist(e, a.p.centre.x, a.p.centre.y), a.length, 2);
    // Which end is on the axis changes with the side; the exact test for 0 works because this line
    // lies on y = 0.
    const FmtXY onAxis = s.y == 0 ? s : e, onPad = s.y == 0 ? e : s;
    EXPECT_EQ(onAxis.y, 0);
    EXPECT_NEAR(Dist(onPad, 0, 0), kR - kW / 2, 2);
  }
}

TEST_F(ArcTaper, EveryDirectionBuildsTheSameTaperTurned) {
  // The taper of a line leaving the pad to +x, turned with the line, is the
  // taper of the turned line: arc for arc, up to rounding.
  const Built base = Build(Line({0, 0}, {300000, 0}), 0, 200000);
  ASSERT_EQ(base.arcs.count, 4);
  // Each end is 300000 from the pad centre, in whole units: 300000 * cos 30° = 259808 and 300000 *
  // sin 30° = 150000.
  struct Case {
    const char* what;
    double degrees;
    FmtXY end;
  } cases[] = {
      {"to -x", 180, {-300000, 0}},
      {"upwards", 90, {0, 300000}},
      {"downwards", 270, {0, -300000}},
      {"slanted up and right", 45, {212132, 212132}},
      {"slanted down and left", 225, {-212132, -212132}},
      {"slanted, 30 degrees", 30, {259808, 150000}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const bool atEnd : {false, true}) {
      SCOPED_TRACE(atEnd);
      const Built b = Build(atEnd ? Line(c.end, {0, 0}) : Line({0, 0}, c.end), 0, 200000);
      ASSERT_EQ(b.stage, 0);
      EXPECT_EQ(b.side, atEnd ? kArcTaperAtEnd : kArcTaperAtStart);
      ASSERT_EQ(b.arcs.count, base.arcs.count);
      const double a = c.degrees * M_PI / 180, co = std::cos(a), si = std::sin(a);
      auto turned = [&](int32_t x, int32_t y) { return FmtXY{int32_t(std::lround(x * co - y * si)), int32_t(std::lround(x * si + y * co))}; };
      for (int i = 0; i < base.arcs.count; ++i) {
        SCOPED_TRACE(i);
        const QNFigRec& want = base.arcs.arcs[i];
        const FmtXY centre = turned(want.p.centre.x, want.p.centre.y);
        const FmtXY s = turned(want.u.ends.x1, want.u.ends.y1), e = turned(want.u.ends.x2, want.u.ends.y2);
        int found = 0;
        for (int j = 0; j < b.arcs.count; ++j) {
          const QNFigRec& got = b.arcs.arcs[j];
          // Arcs are matched by radius and centre, so the order of the sides does not matter. The
          // match is unique: a side's two arcs differ in radius (480000 and 499000), mirrored ones
          // in centre. The slack of 3 absorbs the rounding of the line end, the arc and the turned
          // point.
          if (got.length != want.length || Dist(centre, got.p.centre.x, got.p.centre.y) > 3) continue;
          ++found;
          EXPECT_LE(Dist(s, got.u.ends.x1, got.u.ends.y1), 3);
          EXPECT_LE(Dist(e, got.u.ends.x2, got.u.ends.y2), 3);
        }
        EXPECT_EQ(found, 1);
      }
    }
  }
}

TEST_F(ArcTaper, AnAxisAtTheShrunkRadiusOrBeyondGetsOneSide) {
  // The shrunk radius is 40000: an axis that far from the centre leaves no
  // room on its far side.
  for (const int32_t s : {39999, 40000}) {
    SCOPED_TRACE(s);
    // The start is about 41230 from the pad centre, inside the real radius of 50000, so the check
    // accepts the line in both cases and the shrunk radius comes into play in the geometry.
    const Built b = Build(Line({10000, s}, {400000, s}), 0, 200000);
    ASSERT_EQ(b.stage, 0);
    // A single unit of room (40000 - 39999) is enough for the second side. At 40000 the code tells
    // of one side while stage 0 still means success.
    EXPECT_EQ(b.code, s < 40000 ? 0 : kArcTaperOneSided);
    int beyond = 0;
    for (int i = 0; i < b.arcs.count; ++i) beyond += b.arcs.arcs[i].p.centre.y > s;
    EXPECT_GT(b.arcs.count, 0);
    EXPECT_EQ(beyond > 0, s < 40000);
  }
}

TEST_F(ArcTaper, TheLengthMustReachFiveThousandPastThePadRadius) {
  const QNFigRec line = Line({0, 0}, {300000, 0});
  // The limit applies to the distance from the pad centre to where the arc touches the axis: 50000
  // + 5000 = 55000. In mode 1 the value is the arc's radius, and 2000 touches at sqrt(42000² -
  // 2000²), about 41950, which is too near.
  struct Case {
    int mode;
    int32_t value;
    bool built;
  } cases[] = {
      {0, kR + 5000, true},
      {0, kR + 4999, false},
      {0, 0, true},             // twice the pad radius
      {1, 0, true},             // the radius mode without radius: the same
      {1, 100000, true},        // reaches 100000 past the centre
      {1, 2000, false},         // a small arc touches too close to the pad
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode * 1000000 + c.value);
    const Built b = Build(line, c.mode, c.value);
    EXPECT_EQ(b.stage, c.built ? 0 : kArcTaperStageGeometry);
    EXPECT_EQ(b.result < 0, !c.built);
    if (!c.built) {
      EXPECT_EQ(b.arcs.count, 0);
    }
  }
  // A length above the line's is the line's: too short here.
  const Built shortLine = Build(Line({0, 0}, {54999, 0}), 0, 200000);
  EXPECT_EQ(shortLine.stage, kArcTaperStageGeometry);
}

TEST_F(ArcTaper, TheFillStepsByTheWidthLessItsOverlapUpToFortyArcs) {
  // The overlap is a third of the width up to 1000 and a flat 1000 above it: 900 - 300 = 600, 1000
  // - 333 = 667, 1001 - 1000 = 1, 20000 - 1000 = 19000. A small pitch needs many arcs to fill the
  // gap, until kArcTaperMaxArcs stops it.
  struct Case {
    int32_t width;
    int32_t pitch;  // 0: no fill
    int32_t arcs;   // -1: not checked
  } cases[] = {
      {900, 600, kArcTaperMaxArcs},    // a third of a thin line overlaps
      {1000, 667, kArcTaperMaxArcs},
      {1001, 1, kArcTaperMaxArcs},     // 1000 overlap: as many steps as allowed
      {kW, kW - 1000, 4},
      {0, 0, 2},                       // no pitch: the two tangent arcs only
  };
  const QNFigRec base = Line({0, 0}, {300000, 0}, kFreeRow);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    LineRow(kFreeRow)->width = c.width;
    const Built b = Build(base, 0, 200000);
    ASSERT_EQ(b.stage, 0);
    EXPECT_EQ(b.arcs.count, c.arcs);
    // Compares the first step alone, between two arcs of the same side. With pitch 0 the second
    // arc already belongs to the other side.
    for (int i = 1; c.pitch > 0 && i < 2; ++i) {
      EXPECT_EQ(b.arcs.arcs[i].length - b.arcs.arcs[i - 1].length, c.pitch);
    }
  }
}

TEST_F(ArcTaper, APreparedTaperInsertsMarkedArcsAndReportsTheLine) {
  const QNFigRec pad = Pad();
  for (const int mark : {0, 1}) {
    SCOPED_TRACE(mark);
    // Each pass has its own level, so ArcsOn does not count the arcs of the pass before.
    const auto level = static_cast<int16_t>(1 + mark);
    PdlSetArcTaperMode(cls, 0);
    PdlSetArcTaperLength(cls, 200000);
    DataPH* page = nullptr;
    QNFigRec* line = Store(level, Line({0, 0}, {300000, 0}), &page);
    int code = -9, stage = -9;
    EXPECT_EQ(PdlArcTaperPrepare(page, line, &pad, level, &code, &stage, mark), 0);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(stage, 0);
    EXPECT_EQ(line->status, 0x400000u);
    const std::vector<QNFigRec> arcs = ArcsOn(level);
    ASSERT_EQ(arcs.size(), 4u);
    const std::vector<TzmcReport> reps = TZMC_TestTakeReports();
    ASSERT_EQ(reps.size(), 5u);
    for (size_t i = 0; i < arcs.size(); ++i) {
      SCOPED_TRACE(i);
      const QNFigRec& a = arcs[i];
      EXPECT_EQ(a.kind, kFigKindArcCcw);
      // Bit 0x100000 marks a taper arc; a mark of 1 adds 0x2000, the bit by which the deletion
      // tells signal arcs from figure arcs.
      EXPECT_EQ(a.status, 0x100000u | (mark ? 0x2000u : 0u));
      EXPECT_EQ(a.tableNo, kRow);
      EXPECT_EQ(a.phNet, -1);
      EXPECT_EQ(a.lgNet, 77);
      EXPECT_EQ(a.pinNo, -1);
      EXPECT_EQ(a.work, 0);
      const DAMPageNo none{};
      EXPECT_EQ(std::memcmp(&a.taperPage, &none, sizeof none), 0);
      EXPECT_EQ(reps[i].operation, kTzmcRegister);
      EXPECT_EQ(Sent(reps[i]).elementNo, a.elementNo);
    }
    EXPECT_EQ(reps[4].operation, kTzmcUpdate) << "the line with its mark, once the arcs are in";
    EXPECT_EQ(Sent(reps[4]).status, 0x400000u);
    // The same end again is refused.
    EXPECT_EQ(PdlArcTaperPrepare(page, line, &pad, level, &code, &stage, mark), kArcTaperDone);
    EXPECT_EQ(stage, kArcTaperStageCheck);
    EXPECT_EQ(ArcsOn(level).size(), 4u);
  }
}

TEST_F(ArcTaper, FailuresAfterTheCheckInsertNothingAndLeaveTheLineUnmarked) {
  const QNFigRec pad = Pad();
  struct Case {
    const char* what;
    int32_t length;
    int32_t minimum;
    int stage, code;
  } cases[] = {
      {"length one short of the pad radius plus 5000", kR + 4999, 0, kArcTaperStageGeometry, -1},
      {"the last arc below the minimum line length", 200000, 10000000, kArcTaperStageInsert, -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PdlSetArcTaperMode(cls, 0);
    PdlSetArcTaperLength(cls, c.length);
    ENV_SetLineLenMin(env, c.minimum);
    DataPH* page = nullptr;
    QNFigRec* line = Store(4, Line({0, 0}, {300000, 0}), &page);
    int code = 0, stage = 0;
    PdlArcTaperPrepare(page, line, &pad, 4, &code, &stage, 0);
    EXPECT_EQ(stage, c.stage);
    EXPECT_EQ(code, c.code);
    EXPECT_EQ(line->status, 0u);
    EXPECT_TRUE(ArcsOn(4).empty());
    // No report at all: both refusals come before the first arc goes in, unlike a refused insert,
    // which leaves a registration and a deletion behind.
    EXPECT_TRUE(TZMC_TestTakeReports().empty());
  }
}

TEST_F(ArcTaper, ARefusedInsertTakesBackItsArcsAndTheEndCanBeTaperedLater) {
  const QNFigRec pad = Pad();
  tolva::test::MsgBoxScript::AllowAll();
  PdlSetArcTaperMode(cls, 0);
  PdlSetArcTaperLength(cls, 200000);
  DataPH* page = nullptr;
  QNFigRec* line = Store(5, Line({0, 0}, {300000, 0}), &page);
  // Room for one arc on the level's page; the next needs a page that cannot
  // be made.
  for (int32_t i = 1; i < kFigShortPageCapacity - 1; ++i) Store(5, Line({0, 900000}, {10, 900000}));
  // The line and its capacity - 2 fillers leave one free record on the page, so the first arc goes
  // in and the second asks for a new page. The 0 makes the very next creation fail.
  DAM_TestFailAfter(kDamFailCreate, 0);
  int code = 0, stage = 0;
  PdlArcTaperPrepare(page, line, &pad, 5, &code, &stage, 0);
  DAM_TestFailAfter(kDamFailCreate, -1);
  EXPECT_EQ(stage, kArcTaperStageInsert);
  EXPECT_EQ(code, -2);
  EXPECT_EQ(line->status, 0u);
  EXPECT_TRUE(ArcsOn(5).empty());
  const std::vector<TzmcReport> reps = TZMC_TestTakeReports();
  // The one arc that went in and its removal, under the same element number. There is no update,
  // as the line never got its mark.
  ASSERT_EQ(reps.size(), 2u);
  EXPECT_EQ(reps[0].operation, kTzmcRegister);
  EXPECT_EQ(reps[1].operation, kTzmcDelete);
  EXPECT_EQ(reps[1].elementNo, Sent(reps[0]).elementNo);

  PdlArcTaperPrepare(page, line, &pad, 5, &code, &stage, 0);
  EXPECT_EQ(stage, 0);
  EXPECT_EQ(line->status, 0x400000u);
  EXPECT_EQ(ArcsOn(5).size(), 4u);
}

TEST_F(ArcTaper, CentreDistanceAndAnglesHoldBeyondThirtyTwoBits) {
  // 10,000,000 squared passes the 32-bit range.
  EXPECT_DOUBLE_EQ(TaperArcCenterDist(10000000, -1000, 40000), (1e14 + 1e6 - 1.6e9) / 41000.0 / 2);
  QNFigRec arc{};
  PdlArcTaperArc(&arc, kFigKindArcCcw, {1000, -100}, {1000, 100}, {0, 0}, 1005, 6, 0);
  double s = 0, e = 0;
  EXPECT_EQ(PdlArcAngles(arc, &s, &e), 1) << "the range crosses angle 0";
  // The start (1000, -100) lies just below the x axis, at nearly 2π. The end gets 2π added so that
  // it stays above the start and their difference remains the swept angle.
  EXPECT_NEAR(s, 2 * M_PI - std::atan2(100, 1000), 1e-12);
  EXPECT_NEAR(e, 2 * M_PI + std::atan2(100, 1000), 1e-12);
  // Both ends have x = 1000, so swapping y exchanges them; the arc then runs the long way round
  // without crossing angle 0.
  std::swap(arc.u.ends.y1, arc.u.ends.y2);
  EXPECT_EQ(PdlArcAngles(arc, &s, &e), 0);
}

}  // namespace
