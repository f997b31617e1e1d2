// The part move by rectangle through the command thread: a box around two
// routed parts catches them with their string, moves and rotations with
// their checks, questions and undo, the polygon entry, the R key, the close
// rules and the panel's angle change.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "core/base/heap/heap_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_string.h"
#include "editor/parts/part_panels.h"
#include "editor/shell/din_request.h"
#include "platform/sjis.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/editor/parts/placed_parts_fixture.h"

namespace {

using parts_test::kMm;
using tolva::test::MsgBoxScript;

// Wait takes one of these prompt numbers beside the request type. The type alone does not tell the
// steps apart: kBoxMove and kBoxRot both come with a box request, kPolyMove and kCentre both with
// a point request.
constexpr int kBoxMove = 114, kPolyMove = 115, kBoxRot = 116, kFromTo = 7, kCentre = 3, kBackQ = 24;
constexpr int32_t kNet = 5;

// A design of two parts joined by one string, for driving the command from catch to release.
// CatchBoth brings it to the first request after the catch, MoveBy makes one move, and the tests
// then compare Where with a shifted copy of what it gave before.
struct PartBoxMoveCmd : parts_test::PlacedParts {
  DataPH* shape = nullptr;
  DataPH* r1 = nullptr;
  DataPH* r2 = nullptr;

  void SetUp() override {
    PlacedParts::SetUp();
    shape = Shape("RES");
    PartSettings& s = PART_Settings();
    // The settings are shared and several tests change them, so each set-up writes them all anew.
    // An angle of 0 makes the command move and another angle makes it rotate; select mode 1 asks
    // for a box and 2 for a polygon.
    s.boxAngle = 0.0, s.boxFigLines = 1, s.boxPlanes = 1, s.boxTexts = 1, s.boxWholePart = 0, s.boxSelectMode = 1;
    s.ratsOpti = 0;
    // Two resistors at (0, 0) and (10 mm, 0), joined pin 2 to pin 1 by a
    // string of net 5.
    r1 = Place(shape, "R1", 0, 0);
    r2 = Place(shape, "R2", 10 * kMm, 0);
    // Pins are given by index from 0 here, so 1 is pin 2 of R1 and 0 is pin 1 of R2.
    OnNet(r1, 1, kNet);
    OnNet(r2, 0, kNet);
    tolva::test::StringBuf line(2);
    // The ends lie on the pin centres: pin 2 of R1 is half a millimetre right of its origin, at
    // 0.5 mm, and pin 1 of R2 half a millimetre left of 10 mm, at 9.5 mm.
    line.Add(kSigPointFirst, kMm / 2, 0).Add(kSigPointLine, 10 * kMm - kMm / 2, 0);
    line.head()->level = 1;
    line.head()->lineNo = 1;
    DAMPageNo page{};
    ASSERT_GE(DDM_RegistorSigLine2(ctx, line.data(), kNet, "N", "", &page), 0);
    // Drops the reports left by the set-up, so that Sequence starts with those of the command.
    TZMC_TestTakeReports();
  }
  // Collects the points of the net's strings, from record 0 of each string page in the net's
  // group. Entries that give no page for the string code are passed over, and a net without a
  // group gives an empty list.
  std::vector<FmtXY> StringPoints() {
    std::vector<FmtXY> out;
    NetGrpData* grp = NetGrpFind(ctx, kNet);
    for (int32_t i = 0; grp && i < grp->count; ++i)
      if (void* pg = NetGrpDataPage(ctx, grp, i, kPageCodeSigString)) {
        const auto* s = static_cast<const SigStringData*>(SigVarRecord(pg, 0));
        for (int32_t k = 0; k < s->used; ++k) out.push_back({SigStringPoint(s, k)->x, SigStringPoint(s, k)->y});
      }
    return out;
  }
  // Where the two parts and the string's ends are, as one list.
  std::vector<int32_t> Where() {
    // The list alternates x and y from start to end, which Shifted relies on: four values for the
    // two parts, eight for their four pins, then the points of the string. A value added here has
    // to keep that pairing.
    std::vector<int32_t> out{Rec(r1).x, Rec(r1).y, Rec(r2).x, Rec(r2).y};
    for (DataPH* p : {r1, r2})
      for (int32_t k = 0; k < 2; ++k) out.insert(out.end(), {PinAt(p, k).x, PinAt(p, k).y});
    for (const FmtXY& q : StringPoints()) out.insert(out.end(), {q.x, q.y});
    return out;
  }
  // Adds dx at even indexes and dy at odd ones. The list comes by value, so the caller's "before"
  // stays as it was and can be shifted again from the start.
  static std::vector<int32_t> Shifted(std::vector<int32_t> v, int32_t dx, int32_t dy) {
    for (size_t i = 0; i < v.size(); ++i) v[i] += i % 2 ? dy : dx;
    return v;
  }
  // The command started and a box drawn round both parts.
  void CatchBoth(int wait = kFromTo, int type = DIN_REQ_FROM_TO) {
    ui->MenuRaw(40364);
    // The angle picks the prompt of the box here and also what follows the catch: a from-to
    // request for a move, a centre point for a rotation. Tests that set an angle pass the second
    // pair in themselves.
    Wait(DIN_REQ_BOX, PART_Settings().boxAngle.load() == 0.0 ? kBoxMove : kBoxRot);
    // The box leaves 3 mm around the part origins at 0 and 10 mm, enough to catch both parts.
    ui->Box({-3 * kMm, -3 * kMm}, {13 * kMm, 3 * kMm});
    Wait(type, wait);
  }
  void MoveBy(int32_t dx, int32_t dy) {
    // Starting from (0, 0) makes the target point equal to the shift. The same request comes back
    // whether the move was made or refused, since the set stays caught; the tests tell the two
    // apart by Where.
    ui->Points({{0, 0}, {dx, dy}});
    Wait(DIN_REQ_FROM_TO, kFromTo);
  }
  // The part locks (4) and releases (5) and the notices, in order.
  static std::vector<std::string> Sequence() {
    // Taking the reports empties the store, so a call covers what came since the last one. Reports
    // that fit none of the four words are dropped.
    std::vector<std::string> out;
    for (const TzmcReport& r : TZMC_TestTakeReports()) {
      if (r.dataCode == 0xF00B0u) out.push_back("reset");
      else if (r.operation == kTzmcUpdate && r.dataCode == 0) out.push_back("redraw");
      else if (r.dataCode == kPageCodeSymbol && (r.operation == kTzmcLock || r.operation == kTzmcUnlock))
        out.push_back(r.operation == kTzmcLock ? "lock" : "unlock");
    }
    return out;
  }
};

TEST_F(PartBoxMoveCmd, ABoxMovesTwoRoutedPartsWithTheirStringAndARightClickKeepsThem) {
  const std::vector<int32_t> before = Where();
  CatchBoth();
  // One lock for each of the two parts, and the order counts: a reset before the locks, then a
  // reset and a redraw once both are held.
  EXPECT_EQ(Sequence(), (std::vector<std::string>{"reset", "lock", "lock", "reset", "redraw"}));
  EXPECT_NE(Rec(r1).head & kPdpHeld, 0u);
  MoveBy(2 * kMm, 5 * kMm);
  EXPECT_EQ(Where(), Shifted(before, 2 * kMm, 5 * kMm)) << "parts, pins and the string's points";
  EXPECT_EQ(plat::FromSjis(ui->LastStatus()), "移動元と移動先を指定してください");
  // The second move starts from where the first ended: 2 mm and 1 mm give 3 mm in x, while y stays
  // at 5 mm.
  MoveBy(kMm, 0);
  EXPECT_EQ(Where(), Shifted(before, 3 * kMm, 5 * kMm)) << "the same set moves again";
  // Clears the reports of the catch and the moves, so that the unlocks counted below belong to the
  // release.
  TZMC_TestTakeReports();
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackQ);
  // At this question false is the right click, which keeps the move and releases the set; true is
  // the left click, which takes the move back.
  ui->Click(false);  // keep
  Wait(DIN_REQ_BOX, kBoxMove);
  EXPECT_EQ(Where(), Shifted(before, 3 * kMm, 5 * kMm));
  EXPECT_EQ(Rec(r1).head & (kPdpHeld | kPdpInUse), 0u);
  const std::vector<std::string> kept = Sequence();
  EXPECT_EQ(std::count(kept.begin(), kept.end(), "unlock"), 2) << ::testing::PrintToString(kept);
  // With no set caught, back at the area step ends the command.
  ui->Back();
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(PartBoxMoveCmd, OnlyTheLastMoveIsUndoneAndBackWithoutAMoveReleases) {
  const std::vector<int32_t> before = Where();
  CatchBoth();
  // Starting another move settles the one before it. Back can then undo the 4 mm in y, while the 2
  // mm in x stay.
  MoveBy(2 * kMm, 0);
  MoveBy(0, 4 * kMm);
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackQ);
  ui->Click(true);
  Wait(DIN_REQ_FROM_TO, kFromTo);
  EXPECT_EQ(Where(), Shifted(before, 2 * kMm, 0)) << "the first move stays";
  EXPECT_NE(Rec(r1).head & kPdpHeld, 0u) << "the set is still caught";
  ui->Back();  // nothing left to undo: released
  Wait(DIN_REQ_BOX, kBoxMove);
  EXPECT_EQ(Rec(r1).head & (kPdpHeld | kPdpInUse), 0u);
  EXPECT_EQ(Where(), Shifted(before, 2 * kMm, 0));
}

TEST_F(PartBoxMoveCmd, AnEmptyBoxStaysSilentAtTheAreaStep) {
  ui->MenuRaw(40364);
  Wait(DIN_REQ_BOX, kBoxMove);
  ui->ClearCalls();
  ui->Box({50 * kMm, 50 * kMm}, {60 * kMm, 60 * kMm});
  Wait(DIN_REQ_BOX, kBoxMove);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  EXPECT_TRUE(ui->Calls(tolva::test::PortCall::kBeep).empty());
  // Not even the reset that comes before the locks of a catch is sent.
  EXPECT_TRUE(Sequence().empty()) << "nothing locked";
}

TEST_F(PartBoxMoveCmd, ATargetPastTheWorkAreaIsRefusedAndAnOverlapNoKeepsTheSet) {
  const std::vector<int32_t> before = Where();
  CatchBoth();
  // The answer is queued before the points go in, because the message comes up while the test is
  // already waiting for the next request.
  MsgBoxScript::Expect("移動すると、作業エリアを超えてしまいます。");
  ui->Points({{0, 0}, {149'999'000, 0}});
  Wait(DIN_REQ_FROM_TO, kFromTo);
  EXPECT_EQ(Where(), before) << "nothing moves";
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "警　告");
  EXPECT_NE(Rec(r1).head & kPdpHeld, 0u) << "the set stays caught";
  // R2's netted pin onto a pin of no net of a part left outside: asked.
  Place(shape, "R3", 20 * kMm, 0);
  // A shift of 10 mm brings R2 exactly onto R3 at 20 mm, so its pin 1 lands on pin 1 of R3 at 19.5
  // mm. The same move is tried twice, with No and then with Yes.
  MsgBoxScript::Expect("移動先のピンと重なります。よろしいですか？", plat::IDNO);
  MoveBy(10 * kMm, 0);
  EXPECT_EQ(Where(), before) << "No keeps the set where it is";
  MsgBoxScript::Expect("移動先のピンと重なります。よろしいですか？", plat::IDYES);
  MoveBy(10 * kMm, 0);
  EXPECT_EQ(Where(), Shifted(before, 10 * kMm, 0));
}

TEST_F(PartBoxMoveCmd, RotationsAskAtOnceAndALeftClickTurnsBackExactly) {
  const std::vector<int32_t> before = Where();
  // Set before CatchBoth, which reads the angle to know which box prompt to wait for.
  PART_Settings().boxAngle = 45.0;
  CatchBoth(kCentre, DIN_REQ_POINT);
  ui->Points({{3 * kMm, kMm}});
  // A rotation needs one point, the centre, and the question follows at once. A move asks for its
  // next from-to instead and puts the question when back is pressed.
  Wait(DIN_REQ_CLICK, kBackQ);
  EXPECT_NE(Where(), before);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kCentre);
  // Coordinates are whole numbers, so turning by 45 degrees rounds them, and turning the rounded
  // values back could miss by a unit. The exact comparison allows no such drift.
  EXPECT_EQ(Where(), before) << "turned by 45 degrees and back, every coordinate as it was";
  PART_Settings().boxAngle = 90.0;
  // The command is already waiting, so the new setting has to be announced by a panel answer. From
  // 45 to 90 degrees it remains a rotation, and the centre is asked for again.
  ui->Answer(DIN_ANS_PANEL, 0, nullptr);
  Wait(DIN_REQ_POINT, kCentre);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_CLICK, kBackQ);
  ui->Click(false);  // keep
  Wait(DIN_REQ_BOX, kBoxRot);
  // A quarter turn about (0, 0) takes (x, y) to (-y, x): R2 goes from (10, 0) to (0, 10) mm, and
  // its pin 1 from x = 9.5 mm to y = 9.5 mm.
  EXPECT_EQ(Rec(r2).x, 0);
  EXPECT_EQ(Rec(r2).y, 10 * kMm);
  EXPECT_EQ(PinAt(r2, 0).y, 10 * kMm - kMm / 2);
}

TEST_F(PartBoxMoveCmd, TheRKeyStepsTheAngleAndTheStepFollowsWithoutReleasing) {
  CatchBoth();
  // Starting at 0, the key adds 90 degrees and wraps after 270. The three angles other than 0 ask
  // for a centre, and the return to 0 asks for a from-to again.
  for (auto [angle, type, prompt] : {std::tuple{90.0, DIN_REQ_POINT, kCentre}, {180.0, DIN_REQ_POINT, kCentre},
                                     {270.0, DIN_REQ_POINT, kCentre}, {0.0, DIN_REQ_FROM_TO, kFromTo}}) {
    ui->Answer(DIN_ANS_CHAR, 'r', nullptr);
    Wait(type, prompt);
    EXPECT_DOUBLE_EQ(PART_Settings().boxAngle.load(), angle);
    EXPECT_NE(Rec(r1).head & kPdpHeld, 0u) << "still caught at " << angle;
  }
  ui->Back();
  Wait(DIN_REQ_BOX, kBoxMove);
  // The key also works in upper case and with nothing caught: the angle goes from 0 to 90, so the
  // box prompt changes from move to rotate.
  ui->Answer(DIN_ANS_CHAR, 'R', nullptr);
  Wait(DIN_REQ_BOX, kBoxRot);
}

TEST_F(PartBoxMoveCmd, APolygonTakesVerticesBackRemovesThemAndTwoStillCatch) {
  PART_Settings().boxSelectMode = 2;
  ui->MenuRaw(40364);
  Wait(DIN_REQ_POINT, kPolyMove);
  // One vertex and finish: back to the area step.
  ui->Points({{-3 * kMm, -3 * kMm}});
  Wait(DIN_REQ_POINT, kPolyMove);
  // The area step and the vertex step show the same request and prompt, so the step number has to
  // tell them apart: 1 before the first vertex, 2 while vertices are entered.
  ASSERT_EQ(DIN_TopRequest()->step, 2);
  ui->Space();
  Wait(DIN_REQ_POINT, kPolyMove);
  ASSERT_EQ(DIN_TopRequest()->step, 1);
  // Three vertices; back removes one at a time until the first alone is left.
  for (FmtXY p : {FmtXY{-3 * kMm, -3 * kMm}, FmtXY{13 * kMm, 3 * kMm}, FmtXY{20 * kMm, 20 * kMm}}) {
    ui->Points({{p.x, p.y}});
    Wait(DIN_REQ_POINT, kPolyMove);
  }
  // The rubber band counts one step more than the vertices entered: 4 for three, then 3 and 2 as
  // back removes them.
  EXPECT_EQ(DIN_TopRequest()->rubber->stepCount, 4);
  // A vertex the list cannot grow for is refused with a beep; the list in
  // use stays whole.
  ui->ClearCalls();
  MsgBoxScript::AllowAll();  // the heap tells of its failures itself
  // With 0 the very next allocation fails, which is the one for the longer list; -1 ends the
  // failures. That is done before the assertions below, so one that leaves the test early cannot
  // leave the heap failing.
  MemTestFailAfter(0);
  ui->Points({{30 * kMm, 30 * kMm}});
  Wait(DIN_REQ_POINT, kPolyMove);
  MemTestFailAfter(-1);
  MsgBoxScript::Clear();
  ASSERT_NE(DIN_TopRequest()->rubber, nullptr);
  EXPECT_EQ(DIN_TopRequest()->rubber->stepCount, 4);
  EXPECT_EQ(ui->Calls(tolva::test::PortCall::kBeep).size(), 1u);
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(false, &running), 0) << "refused while the polygon is entered";
  ui->Back();
  Wait(DIN_REQ_POINT, kPolyMove);
  EXPECT_EQ(DIN_TopRequest()->rubber->stepCount, 3);
  ui->Back();
  Wait(DIN_REQ_POINT, kPolyMove);
  EXPECT_EQ(DIN_TopRequest()->rubber->stepCount, 2);
  ui->Back();  // the first vertex alone: back to the area step
  Wait(DIN_REQ_POINT, kPolyMove);
  EXPECT_EQ(DIN_TopRequest()->step, 1);
  // Two vertices: the catch runs on the two-point area, a line through
  // both parts' outlines.
  for (FmtXY p : {FmtXY{-3 * kMm, 0}, FmtXY{13 * kMm, 0}}) {
    ui->Points({{p.x, p.y}});
    Wait(DIN_REQ_POINT, kPolyMove);
  }
  // Space finishes the entry. With a single vertex it led back to the area step above; with two it
  // goes on to the catch.
  ui->Space();
  Wait(DIN_REQ_FROM_TO, kFromTo);
  EXPECT_NE(Rec(r1).head & kPdpHeld, 0u);
}

TEST_F(PartBoxMoveCmd, CloseIsRefusedAtTheQuestionAndAgreedElsewhere) {
  CatchBoth();
  int running = 0;
  MoveBy(kMm, 0);
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackQ);
  // At the question the move is neither kept nor undone yet, so a close gets 0 for refused and the
  // command still waits for its click.
  EXPECT_EQ(ui->CloseCurrent(false, &running), 0);
  ui->Click(false);
  Wait(DIN_REQ_BOX, kBoxMove);
  // The kept move put R2 at 11 mm, so the box reaches 14 mm to leave the same 3 mm margin.
  ui->Box({-3 * kMm, -3 * kMm}, {14 * kMm, 3 * kMm});
  Wait(DIN_REQ_FROM_TO, kFromTo);
  EXPECT_EQ(ui->CloseCurrent(true, &running), 1) << "agreed at the move step";
  // Read without a Wait in between, so the release has to be finished by the time CloseCurrent
  // returns.
  EXPECT_EQ(Rec(r1).head & (kPdpHeld | kPdpInUse), 0u) << "the end releases the set";
}

}  // namespace
