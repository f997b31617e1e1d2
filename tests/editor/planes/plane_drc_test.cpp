// The plane check on crafted planes: what the board mode answers, the short
// line rule, and what the interactive modes show, insert and give back.
#include "editor/planes/plane_drc.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "editor/figure/fig_element_edit.h"
#include "tests/editor/planes/plane_drc_fixture.h"
#include "tests/support/test_env.h"

namespace plane_work_test {
namespace {

using tolva::test::MsgBoxScript;
using Corners = std::vector<std::pair<int32_t, int32_t>>;

// Builds planes with known faults and runs the plane check on them in its board mode and in the
// interactive modes. The board mode answers with the code of the finding and can give back the
// failing side, while the interactive modes put up a message and answer 0 to go on or 1 to stop. A
// failed offset is the exception, with a message and 1 in both. The fixture starts with the check
// on and with short lines and the offset copy off, so a test switches on what it needs. Message
// answers are queued before the check runs.
struct PlaneDrcTest : PlaneDrcDesign {
  int32_t Board(DataPH* p, PlaneDrcWhere* where = nullptr) { return PlaneDrc(p, 2, 1, kPlaneDrcBoard, where); }
};

// Counterclockwise, and the outline around the islands in most rows below.
const Corners kSquare{{0, 0}, {10000, 0}, {10000, 10000}, {0, 10000}};

TEST_F(PlaneDrcTest, BoardModeCodesOfCraftedPlanes) {
  // The bow-tie's diagonals cross at (5000, 5000) and give 3. A corner given twice makes a side of
  // length 0 and gives -11. A side from (10000, 0) back to (5000, 0) lies on top of the first one
  // and gives 6, the code for coincidence rather than crossing.
  struct Row {
    const char* what;
    std::vector<Contour> plane;
    int32_t code;
  } rows[] = {
      {"clean square with an island", {Outline(kSquare), Box(kPzbIslandHead, 2000, 2000, 3000, 3000)}, 0},
      {"bow-tie", {Outline({{0, 0}, {10000, 10000}, {10000, 0}, {0, 10000}})}, 3},
      {"island outside the outline", {Outline(kSquare), Box(kPzbIslandHead, 20000, 0, 21000, 1000)}, 256},
      {"zero-length side", {Outline({{0, 0}, {10000, 0}, {10000, 0}, {10000, 10000}, {0, 10000}})}, -11},
      {"side folding back", {Outline({{0, 0}, {10000, 0}, {5000, 0}, {5000, 10000}, {0, 10000}})}, 6},
      {"outline closing back over its first side", {Outline({{0, 0}, {10000, 0}, {5000, 0}})}, 6},
      {"island on a side of the outline", {Outline(kSquare), Box(kPzbIslandHead, 4000, 0, 6000, 1000)}, 3},
      {"island crossing the outline", {Outline(kSquare), Box(kPzbIslandHead, 9000, 4000, 11000, 5000)}, 3},
      {"islands meeting at a corner",
       {Outline(kSquare), Box(kPzbIslandHead, 2000, 2000, 3000, 3000), Box(kPzbIslandHead, 3000, 3000, 4000, 4000)},
       0},
      {"islands overlapping across, no box corner in the other",
       {Outline(kSquare), Box(kPzbIslandHead, 2000, 4000, 8000, 5000), Box(kPzbIslandHead, 4000, 2000, 5000, 8000)},
       0},
      {"islands overlapping at a corner",
       {Outline(kSquare), Box(kPzbIslandHead, 2000, 2000, 3000, 3000), Box(kPzbIslandHead, 2500, 2500, 3500, 3500)},
       3},
  };
  for (const Row& r : rows) EXPECT_EQ(Board(Plane(r.plane)), r.code) << r.what;
}

TEST_F(PlaneDrcTest, FindingsCarryTheFailingSide) {
  PlaneDrcWhere at;
  ASSERT_EQ(Board(Plane({Outline({{0, 0}, {10000, 10000}, {10000, 0}, {0, 10000}})}), &at), 3);
  // Of the two sides that cross, the place names the first one in outline order.
  EXPECT_EQ((std::array{at.x1, at.y1, at.x2, at.y2}), (std::array{0, 0, 10000, 10000}));
  ASSERT_EQ(Board(Plane({Outline(kSquare), Box(kPzbIslandHead, 20000, 0, 21000, 1000)}), &at), 256);
  // For an island outside, the place begins at the island's first corner.
  EXPECT_EQ((std::array{at.x1, at.y1}), (std::array{20000, 0}));
}

TEST_F(PlaneDrcTest, ApertureFindingsInBoardModeShowNothing) {
  // Each row has a single fault, so the codes do not depend on which test comes first.
  struct Row {
    const char* what;
    int32_t width;
    uint16_t shape;
    int16_t dcode;
    int32_t code;
  } rows[] = {{"width 0", 0, 0, 10, 11}, {"square aperture", 400, 1, 10, -2}, {"D-code 0", 400, 0, 0, -1}};
  for (const Row& r : rows) {
    // Aperture and D-code are both written for every row, since the values of the row before stay
    // in the tables.
    SetAperture(5, r.width, r.width, r.shape);
    SetDcode(5, r.dcode);
    EXPECT_EQ(Board(SquarePlane(0, 0, 10000)), r.code) << r.what;
  }
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST_F(PlaneDrcTest, ShortLineRule) {
  auto seg = [](int32_t len) {
    DRCLA p{};
    p.kind = kDrclaLine;
    p.x2 = len;
    p.length = len;
    return p;
  };
  // Start and end coincide at (r, 0), which makes it a full circle about the origin.
  auto circle = [](int32_t r) {
    DRCLA p{};
    p.kind = kDrclaArc;
    p.dx = p.dy = 0;
    p.x1 = p.x2 = r;
    p.length = r;
    return p;
  };
  // Runs from (r, 0) to (0, r) about the origin.
  auto quarter = [](int32_t r) {
    DRCLA p{};
    p.kind = kDrclaArc;
    p.x1 = r, p.y2 = r;
    p.length = r;
    return p;
  };
  struct Row {
    const char* what;
    DRCLA prim;
    // The index of the short primitive, or -1 when none is short. A length equal to the width
    // still counts as short.
    int32_t found;
  } rows[] = {
      {"segment as long as the width", seg(400), 0},
      {"segment one unit longer", seg(401), -1},
      {"full circle, pi r just below the width", circle(127), 0},
      {"full circle, pi r above the width", circle(128), -1},
      {"quarter arc shorter than the width", quarter(200), 0},
      {"quarter arc longer than the width", quarter(300), -1},
  };
  for (const Row& r : rows) {
    PlaneDrcWork w;
    w.prims = {r.prim, DRCLA{}};
    // last is the index of the last primitive in use, so the empty one behind it does not belong
    // to the plane.
    w.last = 0;
    EXPECT_EQ(PlaneDrc_FindShortLine(w, 400), r.found) << r.what;
  }
}

// A plane is checked after every edit, so the check keeps its buffers: each
// plane of a series, checked after larger and smaller ones, gives what it
// gives on a thread that never checked a plane.
TEST_F(PlaneDrcTest, KeptBuffersGiveWhatNewOnesGive) {
  // A fixed seed, so a failing round comes up again in the next run.
  std::mt19937 rng(93);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto gon = [&](int n, int32_t cx, int32_t cy, int32_t r) {
    Corners c;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * 3.141592653589793 * i / n;
      // Rounded to whole units, as the corners are integers.
      c.push_back({cx + int32_t(std::lround(r * std::cos(a))), cy + int32_t(std::lround(r * std::sin(a)))});
    }
    return c;
  };
  int findings = 0;
  for (int round = 0; round < 24; ++round) {
    // Every third round also goes through the offset copy, so its buffers are reused too.
    SYS_SetFigPlaneMethod_Offset(ctx, round % 3 == 0 ? 1 : 0);
    // Large and small outlines alternate, so a small plane always follows one that left far more
    // behind in the kept buffers.
    Corners outline = gon(round % 2 ? pick(300, 900) : pick(3, 40), 0, 0, 5000000);
    // Happens in about one round of four. A triangle stays as it is, because 3 / 2 = 1 swaps the
    // corner with itself.
    if (pick(0, 3) == 0) std::swap(outline[1], outline[outline.size() / 2]);  // a crossing
    std::vector<Contour> plane{Outline(outline)};
    // The centres reach 6000000 out while the outline has a radius of 5000000, so some islands can
    // fall outside or across it.
    for (int k = pick(0, 6); k > 0; --k)
      plane.push_back(Island(gon(pick(3, 24), pick(-6000000, 6000000), pick(-6000000, 6000000), pick(50000, 900000))));
    DataPH* p = Plane(plane);
    PlaneDrcWhere kept, fresh;
    const int32_t code = Board(p, &kept);
    // Unlike any code the tests here expect, so a result that was not written would show.
    int32_t freshCode = -100;
    // The new thread begins without kept buffers. It is joined at once, so the two checks do not
    // run side by side on the same design.
    std::thread([&] { freshCode = Board(p, &fresh); }).join();
    EXPECT_EQ(code, freshCode) << "round " << round;
    EXPECT_EQ((std::array{kept.x1, kept.y1, kept.x2, kept.y2}), (std::array{fresh.x1, fresh.y1, fresh.x2, fresh.y2}))
        << "round " << round;
    findings += code != 0;
  }
  // Were all rounds faulty or all clean, the comparison would cover only one of the two paths.
  EXPECT_GT(findings, 0) << "the series holds faulty planes too";
  EXPECT_LT(findings, 24) << "and clean ones";
}

// ---- interactive modes ----

TEST_F(PlaneDrcTest, SwitchedOffTheInteractiveModesCheckNothing) {
  SYS_SetPlaneDrc_OnOff(ctx, 0);
  DataPH* bowtie = Plane({Outline({{0, 0}, {10000, 10000}, {10000, 0}, {0, 10000}})});
  for (int16_t mode : {kPlaneDrcFromFigures, kPlaneDrcCreate, kPlaneDrcEdit, kPlaneDrcMove})
    EXPECT_EQ(PlaneDrc(bowtie, 2, 1, mode), 0) << mode;
  EXPECT_EQ(Board(bowtie), 3) << "the board mode checks regardless";
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST_F(PlaneDrcTest, ACrossingShowsAMarkerForTheLengthOfTheMessage) {
  DataPH* bowtie = Plane({Outline({{0, 0}, {10000, 10000}, {10000, 0}, {0, 10000}})});
  // The check lends line-table row 0 the plane line's aperture, so the row is compared before and
  // after.
  const auto row0 = RowZero();
  // Clears the reports of building the plane; only those of the marker may remain.
  TZMC_TestTakeReports();
  MsgBoxScript::Expect(" 塗り込みにクロスエラーがあります！  \n", plat::IDOK);
  EXPECT_EQ(PlaneDrc(bowtie, 2, 1, kPlaneDrcFromFigures), 1);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "塗り込みＤＲＣ");
  const auto reports = TZMC_TestTakeReports();
  // The marker is inserted to be seen beside the message and deleted afterwards, which makes one
  // report each.
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ((std::array{reports[0].operation, reports[1].operation}), (std::array{1, 2}));
  EXPECT_EQ(reports[0].dataCode, 0x24010u);
  EXPECT_EQ(reports[1].dataCode, 0x24010u);
  ASSERT_EQ(reports[0].payload.size(), sizeof(QNFigRec));
  QNFigRec inserted{};
  // The payload is plain bytes, so the record is copied out to read its element number.
  std::memcpy(&inserted, reports[0].payload.data(), sizeof inserted);
  EXPECT_EQ(reports[1].elementNo, inserted.elementNo) << "the marker inserted is the one deleted";
  EXPECT_FALSE(PdlLevelHasLines(2)) << "the marker is gone";
  EXPECT_EQ(RowZero(), row0);
}

TEST_F(PlaneDrcTest, AnswersOfTheAskingModes) {
  struct Row {
    const char* what;
    int16_t mode;
    int answer;
    int32_t result;
  } rows[] = {{"made, Yes", kPlaneDrcCreate, plat::IDYES, 0},
              {"made, No", kPlaneDrcCreate, plat::IDNO, 1},
              {"moved, Yes", kPlaneDrcMove, plat::IDYES, 0},
              {"moved, No", kPlaneDrcMove, plat::IDNO, 1}};
  // The fault that gives 256 in board mode leads to a question here.
  DataPH* outside = Plane({Outline(kSquare), Box(kPzbIslandHead, 20000, 0, 21000, 1000)});
  for (const Row& r : rows) {
    // Shown boxes add up, so the count of 1 needs a fresh start in each row.
    MsgBoxScript::Clear();
    // Only the part of the text that both modes share.
    MsgBoxScript::Expect(" アイランドが外周の外にあります！ \n塗り込みをこのまま", r.answer);
    EXPECT_EQ(PlaneDrc(outside, 2, 1, r.mode), r.result) << r.what;
    EXPECT_EQ(MsgBoxScript::Shown().size(), 1u) << r.what;
  }
}

TEST_F(PlaneDrcTest, ShortLinesAskBeforeTheCrossingPasses) {
  SYS_SetPlaneDrc_ShortLineCheck(ctx, 1);
  // A bow-tie whose sides are all longer than the width, but for one.
  DataPH* p = Plane({Outline({{0, 0}, {10000, 10000}, {10000, 9700}, {0, 10000}})});

  // The side from (10000, 10000) to (10000, 9700) is 300 long, below the width of 400, and the
  // same plane also crosses itself. Here the second box only informs, and the crossing is never
  // asked about.
  MsgBoxScript::Expect("ライン幅より短いラインが発見されました", plat::IDYES);
  MsgBoxScript::Expect("閉図形化で塗り込みを展開後", plat::IDOK);
  EXPECT_EQ(PlaneDrc(p, 2, 1, kPlaneDrcCreate), 0) << "Yes goes on without the crossing passes";

  MsgBoxScript::Clear();
  MsgBoxScript::Expect("塗り込みをこのまま移動しますか？", plat::IDYES);
  MsgBoxScript::Expect(" 塗り込みにクロスエラーがあります！  \n塗り込みをこのまま移動しますか？", plat::IDNO);
  EXPECT_EQ(PlaneDrc(p, 2, 1, kPlaneDrcMove), 1) << "moving: Yes goes on to the crossing";
  EXPECT_EQ(MsgBoxScript::Shown().size(), 2u);

  MsgBoxScript::Clear();
  // Making a plane from figures leaves no choice: the message has only OK and the result is 1.
  MsgBoxScript::Expect(" ライン幅より短いラインがありました\n塗り込み作成を中止します", plat::IDOK);
  EXPECT_EQ(PlaneDrc(p, 2, 1, kPlaneDrcFromFigures), 1);
  EXPECT_FALSE(PdlLevelHasLines(2));
}

TEST_F(PlaneDrcTest, ApertureWarningsLetTheCallerGoOn) {
  SetAperture(5, 400, 400, 1);
  DataPH* p = SquarePlane(0, 0, 10000);
  for (int16_t mode : {kPlaneDrcFromFigures, kPlaneDrcCreate, kPlaneDrcEdit, kPlaneDrcMove}) {
    // A square aperture, -2 in board mode, is only a notice here: the box offers no refusal and
    // the result is 0.
    MsgBoxScript::Expect("塗り込みラインが角アパチャです ", plat::IDOK);
    EXPECT_EQ(PlaneDrc(p, 2, 1, mode), 0) << mode;
  }
}

TEST_F(PlaneDrcTest, AFailedOffsetStopsInEveryMode) {
  // The fixture switches the offset copy off, and without it this failure cannot arise.
  SYS_SetFigPlaneMethod_Offset(ctx, 1);
  // Narrower than the plane line: the outline vanishes when taken in.
  DataPH* p = SquarePlane(0, 0, 300);
  const auto row0 = RowZero();
  // The board mode is in the list on purpose: here it shows a message too and answers 1.
  for (int16_t mode : {kPlaneDrcFromFigures, kPlaneDrcCreate, kPlaneDrcEdit, kPlaneDrcMove, kPlaneDrcBoard}) {
    MsgBoxScript::Clear();
    MsgBoxScript::Expect("塗り込みオフセットでエラーがありました 処理を中断します", plat::IDOK);
    EXPECT_EQ(PlaneDrc(p, 2, 1, mode), 1) << mode;
    ASSERT_EQ(MsgBoxScript::Shown().size(), 1u) << mode;
    EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "DRC");
  }
  // Row 0 must be given back on this early way out as well.
  EXPECT_EQ(RowZero(), row0);
}

}  // namespace
}  // namespace plane_work_test
