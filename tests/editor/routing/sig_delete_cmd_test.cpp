// Signal delete through the command thread: the chain sub-mode with and
// without rats, the BOX, net and polygon sub-modes, the switch between them
// by the panel's answer, and the ways out of a question.
#include "editor/routing/sig_delete_cmd.h"

#include <gtest/gtest.h>

#include "core/nets/net_group.h"
#include "core/select/box_search.h"
#include "core/tables/via_table.h"
#include "editor/routing/sig_del_panels.h"
#include "editor/shell/engine_env.h"
#include "tests/editor/routing/route_cmd_fixture.h"

namespace {

using route_commit_test::kNet;
using route_commit_test::Points;
using tolva::test::PortCall;
// Prompt numbers as Wait expects them: kLine for a chain pick, kSure for the yes/no question,
// kDelete for both the BOX and the net sub-mode, kPolygon for a polygon vertex.
constexpr int kLine = 13, kSure = 8, kDelete = 102, kPolygon = 156;
constexpr int32_t kOtherNet = 6;
constexpr int16_t kRatsLevel = 3;
constexpr int32_t kRatsLine = 2;

// The starting data is one string of two segments, 0 to 20000 and 20000 to 40000, with a pin at
// each outer end. The expected counts, such as three points or one rats, follow from this shape.
struct SigDeleteCmd : tolva::test::RouteCmdFixture {
  void SetUp() override {
    RouteCmdFixture::SetUp();
    SetLevel(kRatsLevel, kRatsLevel, 14);  // a rats level
    Pin({0, 0});
    Pin({40000, 0});
    Str({{0, 0}, {20000, 0}, {40000, 0}});
    NetGrpData* grp = NetGrpFind(ctx, kNet);
    // The first test looks for exactly this level and line number on the rats that the deletion
    // makes.
    grp->ratsLevel = kRatsLevel;
    grp->ratsLineNo = kRatsLine;
    SigStore(Settings().ratsGenerate, 1);  // as the panel has it when made
  }
  void TearDown() override {
    // The last test turns the coordinate mode on. Resetting it here keeps the mode from reaching
    // later tests if that test stops early.
    ENGENV_SetAbsZahyou(0);
    RouteCmdFixture::TearDown();
  }
  void Start() {
    ui->MenuRaw(40241);
    Wait(DIN_REQ_POINT, kLine);
  }
  // A refused pick can leave a request with the same type and prompt as an accepted one, so Wait
  // cannot tell them apart. Tests that care also compare Step or the number of beeps.
  void Answer(FmtXY p, int type, int prompt) {
    ui->Points({{p.x, p.y}});
    Wait(type, prompt);
  }
  void Mode(int32_t mode, int type, int prompt) {
    // The setting is stored before the answer goes out, because the command thread may react as
    // soon as the answer arrives.
    SigStore(Settings().delMode, mode);
    ui->Answer(DIN_ANS_PANEL, mode, nullptr);
    Wait(type, prompt);
  }
  int Step() { return DIN_TopRequest()->step; }
  size_t BeepCount() { return Beeps().size(); }
  void OtherNetString(Points pts) {
    Net(kOtherNet);
    tolva::test::StringBuf b(int32_t(pts.size()));
    b.head()->level = 1;
    b.head()->lineNo = 1;
    b.head()->elementNo = 900;
    for (size_t k = 0; k < pts.size(); ++k) b.Add(k ? kSigPointLine : kSigPointFirst, pts[k].first, pts[k].second);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_GT(DDM_RegistorSigLine(ctx, b.data(), kOtherNet, "M", ""), 0);
  }
  // Records of the net still carrying a search mark.
  int Marked() {
    int n = 0;
    // Points are counted, not strings, so the fixture's string can add up to three. Rats and vias
    // are not looked at.
    for (const SigStringData* s : Live())
      for (int32_t i = 0; i < s->used; ++i) n += (SigStringPoint(s, i)->marks & kBoxSearchMark) != 0;
    return n;
  }
  std::vector<::Rats> RatsOfNet() {
    std::vector<::Rats> out;
    // The records are copied out, so the list stays valid when the command changes the net
    // afterwards. A net group that is not found also gives an empty list.
    if (NetGrpData* grp = NetGrpFind(ctx, kNet)) ForEachLiveRats(ctx, grp, [&](const ::Rats& r) { out.push_back(r); });
    return out;
  }
};

TEST_F(SigDeleteCmd, AChainDeletedWithRatsOnLeavesARatsBetweenItsEnds) {
  Start();
  EXPECT_EQ(Settings().delMode, 0);
  // The pick lies 100 beside the line and still takes the segment.
  Answer({10000, 100}, DIN_REQ_POINT, kLine);
  EXPECT_EQ(Step(), 1);
  // The second pick on another net beeps and keeps waiting for it.
  OtherNetString({{0, 10000}, {40000, 10000}});
  size_t beeps = BeepCount();
  Answer({20000, 10000}, DIN_REQ_POINT, kLine);
  EXPECT_EQ(Step(), 1);
  EXPECT_EQ(BeepCount(), beeps + 1);
  // The first pick was on the segment up to 20000 and this one is on the segment after it, so the
  // chain covers the whole string.
  Answer({30000, 0}, DIN_REQ_CLICK, kSure);
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(false, &running), 0) << "refused while asking";
  ui->Click(true);
  Wait(DIN_REQ_POINT, kLine);
  EXPECT_EQ(Step(), 0);
  EXPECT_TRUE(Live().empty()) << "the whole chain between the picks";
  const auto rats = RatsOfNet();
  // One rats stands for the chain as a whole, not one for each of the two deleted segments.
  ASSERT_EQ(rats.size(), 1u);
  EXPECT_EQ(rats[0].level, kRatsLevel);
  EXPECT_EQ(rats[0].lineNo, kRatsLine);
  EXPECT_EQ(Settings().netRatsLevel, kRatsLevel);
  bool deleted = false;
  for (const TzmcReport& r : Reports()) deleted = deleted || (r.dataCode == kPageCodeSigString);
  EXPECT_TRUE(deleted) << "the deletion is reported";
  ui->Space();
  Ended();
}

TEST_F(SigDeleteCmd, WithRatsOffTheChainEndsStillGetTheRatsFlash) {
  Settings().ratsGenerate = 0;
  const int32_t before = TVT_Get_AptNo_Level(TVT_Get_TvtViaLayerTbl(Vias()), Via(1), kRatsLevel);
  Start();
  Answer({10000, 0}, DIN_REQ_POINT, kLine);
  Answer({30000, 0}, DIN_REQ_CLICK, kSure);
  // Takes out the reports collected so far, so that the search below sees what the deletion itself
  // sent.
  Reports();
  ui->Click(true);
  Wait(DIN_REQ_POINT, kLine);
  EXPECT_TRUE(Live().empty());
  EXPECT_TRUE(RatsOfNet().empty());
  EXPECT_NE(TVT_Get_AptNo_Level(TVT_Get_TvtViaLayerTbl(Vias()), Via(1), kRatsLevel), before)
      << "the pins' via row gets a pad on the rats level";
  bool flash = false;
  for (const TzmcReport& r : Reports()) flash = flash || r.dataCode == kPageCodeViaTable;
  EXPECT_TRUE(flash);
  ui->Back();
  Ended();
}

TEST_F(SigDeleteCmd, NoAndBackGiveTheChainBackUnchanged) {
  Start();
  Answer({10000, 0}, DIN_REQ_POINT, kLine);
  // Both picks may fall on the same segment; the command still asks its question.
  Answer({10000, 0}, DIN_REQ_CLICK, kSure);
  ui->Click(false);
  Wait(DIN_REQ_POINT, kLine);
  EXPECT_EQ(Step(), 0);
  ASSERT_EQ(Live().size(), 1u);
  // Three points mean that the string was neither cut at the picks nor joined into one segment.
  EXPECT_EQ(Live()[0]->used, 3);
  Answer({10000, 0}, DIN_REQ_POINT, kLine);
  ui->Back();  // the first pick given back
  Wait(DIN_REQ_POINT, kLine);
  EXPECT_EQ(Step(), 0);
  ui->Back();
  Ended();
  EXPECT_EQ(Live().size(), 1u);
}

TEST_F(SigDeleteCmd, ABoxDeletesWhatItHoldsAndRebuildsTheRats) {
  Start();
  Mode(kSigDelModeBox, DIN_REQ_BOX, kDelete);
  ui->Box({-1000, -1000}, {50000, 1000});
  Wait(DIN_REQ_CLICK, kSure);
  EXPECT_GT(Marked(), 0);
  ui->Click(true);
  Wait(DIN_REQ_BOX, kDelete);
  EXPECT_TRUE(Live().empty());
  EXPECT_EQ(RatsOfNet().size(), 1u) << "the rats take the string's place";
  ui->Back();
  Ended();
  // Mode had stored the box sub-mode here; ending the command puts the chain value back.
  EXPECT_EQ(Settings().delMode, 0) << "the panel is back at the chain";
}

TEST_F(SigDeleteCmd, ABoxOrPolygonOverLockedNetsOnlyBeepsAndAsksNothing) {
  NetGrpFind(ctx, kNet)->status |= kNetGrpLocked;
  Start();
  Mode(kSigDelModeBox, DIN_REQ_BOX, kDelete);
  size_t beeps = BeepCount();
  // The same box leads to the question in the test above. With the net locked, the BOX request
  // simply stays open.
  ui->Box({-1000, -1000}, {50000, 1000});
  Wait(DIN_REQ_BOX, kDelete);
  EXPECT_EQ(BeepCount(), beeps + 1);
  Mode(kSigDelModePolygon, DIN_REQ_POINT, kPolygon);
  for (FmtXY p : {FmtXY{-1000, -5000}, FmtXY{50000, -5000}, FmtXY{50000, 5000}}) Answer(p, DIN_REQ_POINT, kPolygon);
  beeps = BeepCount();
  ui->Space();
  Wait(DIN_REQ_POINT, kPolygon);
  EXPECT_EQ(BeepCount(), beeps + 1);
  // Step 1 means an empty polygon: the refused vertices are dropped, so the next finish ends the
  // command.
  EXPECT_EQ(Step(), 1);
  EXPECT_EQ(Marked(), 0);
  EXPECT_EQ(Live().size(), 1u);
  ui->Space();
  Ended();
}

// Finish or back at a BOX or net question ends the command with the marks
// and every request gone (not only the question).
TEST_F(SigDeleteCmd, LeavingAQuestionClearsTheMarksAndEndsTheCommand) {
  for (int kind : {DIN_ANS_FINISH, DIN_ANS_BACK}) {
    SCOPED_TRACE(kind);
    Start();
    Mode(kSigDelModeBox, DIN_REQ_BOX, kDelete);
    ui->Box({-1000, -1000}, {50000, 1000});
    Wait(DIN_REQ_CLICK, kSure);
    ui->Answer(kind, 0, nullptr);
    Ended();
    EXPECT_EQ(Marked(), 0);
    EXPECT_EQ(Live().size(), 1u);

    // Starting again straight away also shows that the first exit left no request in the way.
    Start();
    Mode(kSigDelModeNet, DIN_REQ_POINT, kDelete);
    Answer({10000, 0}, DIN_REQ_CLICK, kSure);
    ui->Answer(kind, 0, nullptr);
    Ended();
    // The net question is checked through bits 2 and 4 of each string's first point, not through
    // Marked().
    for (const SigStringData* s : Live()) EXPECT_EQ(SigStringPoint(s, 0)->marks & 6u, 0u) << "net unmarked";
  }
}

TEST_F(SigDeleteCmd, TheNetSubModeDeletesTheWholeNetAndMakesItsRats) {
  Start();
  Mode(kSigDelModeNet, DIN_REQ_POINT, kDelete);
  size_t beeps = BeepCount();
  Answer({90000000, 0}, DIN_REQ_POINT, kDelete);
  EXPECT_EQ(BeepCount(), beeps + 1) << "no net there";
  Answer({10000, 0}, DIN_REQ_CLICK, kSure);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kDelete);
  EXPECT_TRUE(Live().empty());
  // Picking one segment was enough to remove the string, and the pins are joined by rats again.
  EXPECT_FALSE(RatsOfNet().empty());
  ui->Space();
  Ended();
}

TEST_F(SigDeleteCmd, APolygonNeedsThreeVertices) {
  Start();
  Mode(kSigDelModePolygon, DIN_REQ_POINT, kPolygon);
  // The step is the number of vertices plus one: 1 while empty, 2 after the first vertex.
  EXPECT_EQ(Step(), 1);
  Answer({-1000, -5000}, DIN_REQ_POINT, kPolygon);
  EXPECT_EQ(Step(), 2);
  Answer({50000, 5000}, DIN_REQ_POINT, kPolygon);
  // Finishing with too few vertices drops them and starts a new polygon; it does not end the
  // command.
  ui->Space();  // two vertices: not used
  Wait(DIN_REQ_POINT, kPolygon);
  EXPECT_EQ(Step(), 1);
  EXPECT_EQ(Marked(), 0);
  for (FmtXY p : {FmtXY{-1000, -5000}, FmtXY{50000, -5000}, FmtXY{50000, 5000}}) Answer(p, DIN_REQ_POINT, kPolygon);
  ui->Back();  // the last vertex taken back, two remain
  Wait(DIN_REQ_POINT, kPolygon);
  // The triangle's slanted side now runs from (50000, -5000) to (-1000, 5000) and meets y = 0 at x
  // = 24500. The first segment lies inside and the second one crosses the side.
  Answer({-1000, 5000}, DIN_REQ_POINT, kPolygon);
  int running = 0;
  EXPECT_EQ(ui->CloseCurrent(false, &running), 0) << "never agreed in the polygon sub-mode";
  ui->Space();
  Wait(DIN_REQ_CLICK, kSure);
  EXPECT_GT(Marked(), 0);
  ui->Click(false);
  Wait(DIN_REQ_POINT, kPolygon);
  EXPECT_EQ(Step(), 1) << "the question closed, a new polygon";
  EXPECT_EQ(Live().size(), 1u);
  // A polygon over the first segment only: "Y" cuts it out, a rats takes
  // its place.
  for (FmtXY p : {FmtXY{5000, -5000}, FmtXY{15000, -5000}, FmtXY{15000, 5000}, FmtXY{5000, 5000}})
    Answer(p, DIN_REQ_POINT, kPolygon);
  ui->Space();
  Wait(DIN_REQ_CLICK, kSure);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPolygon);
  ASSERT_EQ(Live().size(), 1u);
  // The polygon spans x from 5000 to 15000 and holds neither end of the first segment, yet the
  // segment goes as a whole and not just the part inside.
  EXPECT_EQ(PointsOf(Live()[0]), (Points{{20000, 0}, {40000, 0}}));
  EXPECT_EQ(RatsOfNet().size(), 1u);
  ui->Space();
  Ended();
}

TEST_F(SigDeleteCmd, FinishWithACoordinateModeOnEndsTheModeAndThenTheCommand) {
  Start();
  ENGENV_SetAbsZahyou(1);
  // One finish does both: it switches the coordinate mode off and ends the command, with no second
  // key needed.
  ui->Space();
  Ended();
  EXPECT_EQ(ENGENV_GetAbsZahyou(), 0);
}

}  // namespace
