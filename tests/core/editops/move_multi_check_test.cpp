// The multi-part move's pre-move check: the work area, moved vias and the
// pins of moved parts against what stays at the destination.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/editops/move_multi_check.h"
#include "core/editops/move_multi_marks.h"
#include "tests/core/editops/move_multi_board.h"

namespace {

using move_multi_test::Box;
using move_multi_test::MoveBoard;

// Writes each progress call as one line of text, "T " with the message or "P done/total", so that
// a test can compare the whole sequence in order. A null message is logged as an empty one, and
// the port never asks for a cancel.
struct LogPort : ProgressPort {
  std::vector<std::string> log;
  void Text(const char* utf8) override { log.push_back(std::string("T ") + (utf8 ? utf8 : "")); }
  void Pos(int32_t done, int32_t total) override {
    log.push_back("P " + std::to_string(done) + "/" + std::to_string(total));
  }
  int IsCancel() override { return 0; }
};

// Joins the board with the logging port, so that one call takes a case from the catch to the
// result of the check.
struct MoveMultiCheck : MoveBoard {
  LogPort port;
  // Catches the area, marks it held and checks a move by (dx, dy) (or a
  // turn about the origin by angle).
  int CatchAndCheck(Box area, int32_t dx, int32_t dy, double angle = 0.0) {
    // EXPECT and not ASSERT, since the method returns a value and ASSERT works only in void
    // functions. A failed catch is reported, and the check still runs.
    EXPECT_EQ(Catch(area), 0);
    DDM_MoveSymMulti_SetBit(ctx, EditSink_Members(), &obj, 1, 0, 0);
    // The turn is about (0, 0), so a case with angle 0 is a plain shift by (dx, dy).
    return DDM_MoveSymMulti_Check(&port, ctx, &obj, angle, 0, 0, dx, dy);
  }
};

// Part 1's pin (net 5) at (50000, 50000) moves by (1000000, 0) onto what
// each case puts at (1050000, 50000).
TEST_F(MoveMultiCheck, APinMovedOntoWhatStaysThereGivesItsFinding) {
  // The pin's goal: 50000 + 1000000 = 1050000 in x, with y unchanged. The lambdas below take it by
  // reference, which holds because they run only inside this test.
  const FmtXY at{1050000, 50000};
  // A result of 1 lets the move pass. The negative ones tell what lies there: -4 a pin, -5 a via,
  // -6 a line end, each of another net. For the same net, or for a thing without a net, the number
  // is 6 lower: -10, -11, -12.
  const struct {
    const char* what;
    std::function<void(MoveMultiCheck&)> put;
    int result;
  } cases[] = {
      {"nothing", [](MoveMultiCheck&) {}, 1},
      {"pin of another net", [&](MoveMultiCheck& t) { t.PinAt(at, 6); }, -4},
      {"pin without net", [&](MoveMultiCheck& t) { t.PinAt(at, -1); }, -10},
      {"pin of the same net", [&](MoveMultiCheck& t) { t.PinAt(at, 5); }, -10},
      {"via of another net", [&](MoveMultiCheck& t) { t.AddVia(6, 1, at.x, at.y); }, -5},
      {"via of the same net", [&](MoveMultiCheck& t) { t.AddVia(5, 1, at.x, at.y); }, -11},
      {"figure via", [&](MoveMultiCheck& t) { t.FigVia(at.x, at.y); }, -11},
      {"line end of another net",
       [&](MoveMultiCheck& t) {
         // Here the string's first point lies on the goal; in the same-net case below it is the
         // last one, so both ends of a string are covered.
         t.AddString(6, 1, 1, {{kSigPointFirst, at.x, at.y}, {kSigPointLine, 2000000, 0}});
       },
       -6},
      {"line end of the same net",
       [&](MoveMultiCheck& t) {
         t.AddString(5, 1, 1, {{kSigPointFirst, 2000000, 0}, {kSigPointLine, at.x, at.y}});
       },
       -12},
      {"figure line end", [&](MoveMultiCheck& t) { t.FigLine(1, at.x, at.y, 2000000, 0); }, -12},
  };
  // A fresh design for each case, so that what one case put at the goal cannot give the next its
  // finding.
  for (const auto& c : cases) {
    SetUp();
    Part(1, {0, 0, 100000, 100000}, {{1, 50000, 50000, 5, 0}});
    c.put(*this);
    // The area reaches 10 beyond the part's box on each side, so the part lies wholly inside it.
    EXPECT_EQ(CatchAndCheck({-10, -10, 100010, 100010}, 1000000, 0), c.result) << c.what;
    TearDown();
  }
  // The last pass has torn the design down, and gtest calls TearDown once more after the body, so
  // a design must stand again.
  SetUp();
}

// A caught via at (50000, 50000) moves by (1000000, 0).
TEST_F(MoveMultiCheck, AMovedViaOntoWhatStaysThereGivesItsFinding) {
  const FmtXY at{1050000, 50000};
  // A figure via has no net and gives the lower numbers (-10, -11) even against net 6. The signal
  // via is of net 7, so net 6 is another net to it and gives -4 and -5. A figure via at the goal
  // gives -11 to a signal via too.
  const struct {
    const char* what;
    bool figureVia;
    std::function<void(MoveMultiCheck&)> put;
    int result;
  } cases[] = {
      {"figure via onto a pin", true, [&](MoveMultiCheck& t) { t.PinAt(at, 6); }, -10},
      {"signal via onto a pin", false, [&](MoveMultiCheck& t) { t.PinAt(at, 6); }, -4},
      {"figure via onto a signal via", true, [&](MoveMultiCheck& t) { t.AddVia(6, 1, at.x, at.y); }, -11},
      {"signal via onto a signal via", false, [&](MoveMultiCheck& t) { t.AddVia(6, 1, at.x, at.y); }, -5},
      {"signal via onto a figure via", false, [&](MoveMultiCheck& t) { t.FigVia(at.x, at.y); }, -11},
      {"figure via onto nothing", true, [](MoveMultiCheck&) {}, 1},
  };
  for (const auto& c : cases) {
    SetUp();
    if (c.figureVia) {
      FigVia(50000, 50000);
    } else {
      AddVia(7, 1, 50000, 50000);
    }
    c.put(*this);
    EXPECT_EQ(CatchAndCheck({0, 0, 100000, 100000}, 1000000, 0), c.result) << c.what;
    TearDown();
  }
  SetUp();
}

TEST_F(MoveMultiCheck, LeavingTheWorkAreaIsRefusedBeforeAnyOverlapTest) {
  Part(1, {0, 0, 100000, 100000}, {{1, 50000, 50000, 5, 0}});
  // Its pin of net 6 lies just where part 1's pin goes in the first move: 50000 + 150000000 =
  // 150050000. An overlap test would give -4, so the -1 shows that the area is tested first.
  Part(2, {150000000, 0, 150100000, 100000}, {{1, 150050000, 50000, 6, 0}});
  EXPECT_EQ(CatchAndCheck({-10, -10, 100010, 100010}, 150000000, 0), -1);
  // Only the phase text and no position: the check ended before it reached the parts.
  EXPECT_EQ(port.log, std::vector<std::string>{"T 移動前チェック中"});
  port.log.clear();
  DDM_MoveSymMulti_DeleteObj(ctx, &obj);
  // The part's right edge now comes to 100000 + 149900000 = 150000000, and its pin to 149950000,
  // which is 100000 short of the pin of part 2.
  EXPECT_EQ(CatchAndCheck({-10, -10, 100010, 100010}, 149900000, 0), 1)
      << "the rectangle's right edge lands on the limit";
}

TEST_F(MoveMultiCheck, ATurnGathersObstaclesInTheBoxOfTheTurnedCorners) {
  // Turned by 90 degrees about the origin, the pin at (50000, 10000) lands on
  // (-10000, 50000), outside the unturned rectangle.
  Part(1, {0, 0, 100000, 100000}, {{1, 50000, 10000, 5, 0}});
  // The box ends at x = -100, left of the caught area's edge at -10, so this part stays and can be
  // found only if the search covers the turned corners.
  Part(2, {-20000, 40000, -100, 60000}, {{1, -10000, 50000, 6, 0}});
  EXPECT_EQ(CatchAndCheck({-10, -10, 100010, 100010}, 0, 0, 90.0), -4);
  // The marks are cleared while the object still lists what was caught; after the release there
  // would be no list to find the records by.
  DDM_MoveSymMulti_SetBit(ctx, EditSink_Members(), &obj, 0, 0, 0);
  DDM_MoveSymMulti_DeleteObj(ctx, &obj);
  // Without the turn the pin stays at (50000, 10000), away from part 2, so the -4 above came from
  // the turn alone.
  EXPECT_EQ(CatchAndCheck({-10, -10, 100010, 100010}, 0, 0, 0.0), 1);
}

TEST_F(MoveMultiCheck, TheProgressBoxShowsThePhaseThenEachPart) {
  Part(1, {0, 0, 100000, 100000}, {{1, 50000, 50000, 5, 0}});
  Part(2, {200000, 0, 300000, 100000}, {{1, 250000, 50000, 5, 0}});
  EXPECT_EQ(CatchAndCheck({-10, -10, 300010, 100010}, 1000000, 0), 1);
  // The first "P 0/2" belongs to the phase, and then each part reports the number done before it,
  // 0 and 1. The count therefore does not reach 2/2, even when the check passes.
  EXPECT_EQ(port.log, (std::vector<std::string>{"T 移動前チェック中", "P 0/2", "P 0/2", "P 1/2"}));
}

}  // namespace
