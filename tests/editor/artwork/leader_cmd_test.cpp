// Leaders: the size labels and the tail geometry, then the three commands
// through the command thread: a VIA's pad or hole, an arc's radius or
// diameter from a figure arc, a signal fillet and a plane arc (the plane let
// go and reported unlocked), the arrow with and without a typed text, the
// records registered as deleted placeholders and reported once filled, and
// the last leader taken back.
#include "editor/artwork/leader_cmd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/font/font.h"
#include "core/db/planes/plane_page.h"
#include "editor/artwork/leader_geometry.h"
#include "editor/figure/dim_pin_net_panels.h"
#include "editor/figure/pin_net_records.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/planes/plane_edit_work.h"
#include "editor/shell/func_engine.h"
#include "platform/sjis.h"
#include "tests/core/db/planes/plane_page_builder.h"
#include "tests/editor/artwork/live_texts.h"
#include "tests/editor/figure/fig_command_fixture.h"
#include "tests/editor/routing/route_cmd_fixture.h"

namespace {

TEST(LeaderSizeLabel, DiameterOrRadiusInMmWithTheDigits) {
  // A unit is 1/100000 mm: 60000 with 2 digits gives 0.60, and 12346 with 4 digits is 0.12346
  // rounded to 0.1235. The length is printed as passed; doubling a radius for a diameter is up to
  // the caller.
  const struct {
    bool radius;
    double units;
    int digits;
    const char* want;  // UTF-8
  } cases[] = {
      {false, 60000, 2, "φ0.60"},  {false, 30000, 2, "φ0.30"}, {true, 150000, 3, "R1.500"},
      {false, 300000, 3, "φ3.000"}, {true, 12346, 4, "R0.1235"}, {false, -1, 2, "φ0.00"},  // a VIA without a pad there
  };
  for (const auto& c : cases)
    EXPECT_EQ(plat::FromSjis(LeaderSizeLabel(c.radius, c.units, c.digits)), c.want) << c.units << " " << c.digits;
}

double Length(const DimSeg& s) { return std::hypot(double(s.b.x) - s.a.x, double(s.b.y) - s.a.y); }

TEST(LeaderGeom, ArrowheadAndLineWithoutATextEndWithTheTailOrWithout) {
  LeaderGeomIn in;
  in.s = {0, 0}, in.b = {100000, 0}, in.t = {100000, 50000}, in.h = 10000;
  LeaderGeomOut out = LeaderBuildGeom(in);
  ASSERT_EQ(out.lineCount, 3);  // finished at the end point: no tail
  EXPECT_NEAR(Length(out.lines[0]), 10000, 1);
  EXPECT_NEAR(Length(out.lines[1]), 10000, 1);
  // 15 degrees either side of the way to the bend.
  EXPECT_NEAR(out.lines[0].b.y, 10000 * std::sin(15 * kGeoPi / 180), 1);
  EXPECT_NEAR(out.lines[1].b.y, -10000 * std::sin(15 * kGeoPi / 180), 1);
  EXPECT_EQ(out.lines[2].b.x, 100000);
  in.tail = true;
  out = LeaderBuildGeom(in);
  ASSERT_EQ(out.lineCount, 4);
  EXPECT_EQ(out.lines[3].a.x, 100000);
  EXPECT_EQ(out.lines[3].b.y, 50000);  // to the end point as given
}

TEST(LeaderGeom, TheTextRunsAlongTheTailAndKeepsItsGapFromTheBend) {
  // h = 10003: 3h/4 = 7502 and h/5 = 2000, truncated.
  constexpr int32_t h = 10003, w = 40000, gap = 7502, lift = 2000;
  const FmtXY bend{100000, 100000};
  // The larger of the two distances from the bend sets the tail's direction: (200000, 10000) runs
  // right, (10000, 200000) runs up. The smaller one is discarded, so the tail stays at y = 100000
  // although 110000 was given. The text needs gap + w + gap = 55004; a point only 20000 away is
  // therefore overruled, with the text from 107502 and the tail's end at 155004. Upward and
  // downward tails both carry text turned by 90000, in thousandths of a degree, on their left
  // side.
  const struct {
    const char* name;
    FmtXY t;
    FmtXY origin, tailEnd;
    int32_t angle;
  } cases[] = {
      {"right, far", {300000, 110000}, {300000 - w - gap, bend.y + lift}, {300000, bend.y}, 0},
      {"right, closer than the text", {120000, 100000}, {bend.x + gap, bend.y + lift},
       {bend.x + gap + w + gap, bend.y}, 0},
      {"left, far", {-100000, 90000}, {-100000 + gap, bend.y + lift}, {-100000, bend.y}, 0},
      {"left, closer than the text", {90000, 100000}, {bend.x - w - gap, bend.y + lift},
       {bend.x - w - gap - gap, bend.y}, 0},
      {"above", {110000, 300000}, {bend.x - lift, 300000 - w - gap}, {bend.x, 300000}, 90000},
      {"below, closer", {100000, 90000}, {bend.x - lift, bend.y - w - gap}, {bend.x, bend.y - w - 2 * gap}, 90000},
  };
  for (const auto& c : cases) {
    LeaderGeomIn in;
    in.s = {0, 0}, in.b = bend, in.t = c.t, in.h = h, in.text = true, in.width = w;
    const LeaderGeomOut out = LeaderBuildGeom(in);
    ASSERT_EQ(out.lineCount, 4) << c.name;
    EXPECT_EQ(out.origin.x, c.origin.x) << c.name;
    EXPECT_EQ(out.origin.y, c.origin.y) << c.name;
    EXPECT_EQ(out.lines[3].a.x, bend.x) << c.name;
    EXPECT_EQ(out.lines[3].a.y, bend.y) << c.name;
    EXPECT_EQ(out.lines[3].b.x, c.tailEnd.x) << c.name;
    EXPECT_EQ(out.lines[3].b.y, c.tailEnd.y) << c.name;
    EXPECT_EQ(out.angle, c.angle) << c.name;
  }
}

// ---- The commands ----------------------------------------------------------------

using tolva::test::FigCommandFixture;

constexpr int kViaMenu = 40203, kArcMenu = 40348, kArrowMenu = 40349, kRoot = 1;
// kPromptText and kPromptEnd both ask for the last point: the first when a text goes on the tail,
// the second for an arrow without one.
constexpr int kPromptVia = 50, kPromptArc = 14, kPromptStart = 72, kPromptBend = 73, kPromptText = 112,
              kPromptEnd = 74, kPromptString = 17;

using tolva::test::LiveTextStrings;

// Registered numbers of the figure and text records, and the numbers
// reported filled.
struct Filled {
  // Both keep the order of the reports, so comparing them as they are shows that each placeholder
  // was filled, in order.
  std::vector<int32_t> registered, updated;
};
Filled FigureReports(const std::vector<TzmcReport>& reports) {
  Filled f;
  for (const TzmcReport& r : reports) {
    if (r.dataCode != kPageCodeFigLinePage && r.dataCode != kPageCodeTextPage) continue;
    // A payload of another size is no whole record and is passed over; the check also keeps the
    // two reads below inside the buffer.
    const size_t bytes = r.dataCode == kPageCodeTextPage ? sizeof(TextRec) : sizeof(QNFigRec);
    if (r.payload.size() != bytes) continue;
    uint32_t status = 0;
    int32_t number = 0;
    std::memcpy(&status, r.payload.data(), 4);
    std::memcpy(&number, r.payload.data() + bytes - 4, 4);
    // The top status bit marks a deleted record. It has to be set when the number is registered
    // and clear in the update, so a record registered already filled, or updated while still a
    // placeholder, is not counted.
    if (r.operation == kTzmcRegister && (status & 0x80000000u)) f.registered.push_back(number);
    if (r.operation == kTzmcUpdate && !(status & 0x80000000u) && number == r.elementNo) f.updated.push_back(number);
  }
  return f;
}

// What a leader command run needs of any fixture with a command thread.
template <typename Base>
struct LeaderSteps : Base {
  // The three commands share this one panel record. The this-> is needed because Base is a
  // template parameter and its members are not looked up otherwise.
  PanelRecord* Rec() { return PANEL_Record(this->main.get(), kLeaderViaPanelNo); }
  template <typename T>
  void Set(T DimTextRec::*field, T v) {
    // Changes the panel record alone. A command already running takes notice when Panel() follows
    // with the control's id; before the menu no such answer is needed.
    pin_net::Set(Rec(), field, v);
  }
  // The default type suits the points within a leader; a command's first request is DIN_REQ_POINT
  // and has to be named.
  void Point(int prompt, FmtXY p, int type = DIN_REQ_POINT_BASE) {
    this->Wait(type, prompt);
    this->ui->Points({{p.x, p.y}});
  }
  // Pick, start, bend and text point; back at the pick.
  void Leader(int pickPrompt, FmtXY pick, FmtXY s, FmtXY b, FmtXY t) {
    Point(pickPrompt, pick, DIN_REQ_POINT);
    Point(kPromptStart, s);
    Point(kPromptBend, b);
    Point(kPromptText, t);
    this->Wait(DIN_REQ_POINT, pickPrompt);
  }
  void Panel(int id) { this->ui->Answer(DIN_ANS_PANEL, id, nullptr); }
};

struct LeaderCmd : LeaderSteps<FigCommandFixture> {
  void SetUp() override {
    FigCommandFixture::SetUp();
    ENV_SetFraction(env, 2);
    ENV_SetTextHeight(env, 100000);
  }
};

TEST_F(LeaderCmd, AViaIsLabelledWithItsPadOrHoleAndTheRecordsReachTheOthers) {
  // The widths below fix the expected labels: the pad's 60000 reads φ0.60 and the hole's 30000
  // reads φ0.30.
  SetAperture(7, 60000, 60000);
  MakeHoles(4);
  SetHole(2, 30000, 30000, 0, 0);
  TVT_Set_DrlNo(ctx, Via(5), 2);
  const int32_t via = ViaAt({0, 0});
  ui->MenuRaw(kViaMenu);
  Point(kPromptVia, {500000, 500000}, DIN_REQ_POINT);  // nothing there
  Wait(DIN_REQ_POINT, kPromptVia);
  EXPECT_EQ(Beeps().size(), 1u);
  TZMC_TestTakeReports();
  Leader(kPromptVia, {0, 0}, {0, 0}, {200000, 200000}, {900000, 200000});
  ASSERT_EQ(LiveTextStrings().size(), 1u);
  EXPECT_EQ(LiveTextStrings()[0], "φ0.60");
  // Two arrowhead strokes, the line to the bend and the tail; with the text they make the five
  // numbers registered below.
  EXPECT_EQ(Lines().size(), 4u);
  EXPECT_EQ(Find(via)->status & (kMarkSelected | kMarkHighlighted), 0u) << "the VIA is let go";
  const Filled f = FigureReports(TZMC_TestTakeReports());
  EXPECT_EQ(f.registered.size(), 5u);
  EXPECT_EQ(f.updated, f.registered);

  // The hole chosen while the text point is asked: the label follows.
  Point(kPromptVia, {0, 0}, DIN_REQ_POINT);
  Point(kPromptStart, {0, 0});
  Point(kPromptBend, {0, -200000});
  // The wait makes sure that the pad was still chosen when the text point was first asked for, so
  // a label fixed at the pick would read φ0.60 here.
  Wait(DIN_REQ_POINT_BASE, kPromptText);
  Set(&DimTextRec::flashHole, int32_t{1});
  Panel(kDimHole);
  Point(kPromptText, {-900000, -200000});
  Wait(DIN_REQ_POINT, kPromptVia);
  ASSERT_EQ(LiveTextStrings().size(), 2u);
  EXPECT_EQ(LiveTextStrings()[1], "φ0.30");
  ui->Space();
  Wait(DIN_REQ_NONE, kRoot);
}

TEST_F(LeaderCmd, BackTakesTheLastLeaderThenEnds) {
  SetAperture(7, 60000, 60000);
  const int32_t via = ViaAt({0, 0});
  ui->MenuRaw(kViaMenu);
  Point(kPromptVia, {0, 0}, DIN_REQ_POINT);
  Point(kPromptStart, {0, 0});
  Wait(DIN_REQ_POINT_BASE, kPromptBend);
  ui->Back();  // the bend request closes
  Wait(DIN_REQ_POINT_BASE, kPromptStart);
  EXPECT_NE(Find(via)->status & kMarkSelected, 0u) << "held until its start request closes";
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptVia);
  EXPECT_EQ(Find(via)->status & kMarkSelected, 0u);

  Leader(kPromptVia, {0, 0}, {0, 0}, {200000, 200000}, {900000, 200000});
  TZMC_TestTakeReports();
  // Back at the pick takes away a whole leader, not its last line, and each of its four lines and
  // its text is reported deleted. A second Back finds nothing left and ends the command.
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptVia);
  EXPECT_TRUE(Lines().empty());
  EXPECT_TRUE(LiveTextStrings().empty());
  int deleted = 0;
  for (const TzmcReport& r : TZMC_TestTakeReports()) deleted += r.operation == kTzmcDelete;
  EXPECT_EQ(deleted, 5);
  ui->Back();
  Wait(DIN_REQ_NONE, kRoot);
}

TEST_F(LeaderCmd, AFigureArcReadsItsRadiusOrDiameter) {
  ENV_SetFraction(env, 3);
  Arc(1, kFigKindArcCcw, {0, 0}, {150000, 0}, {0, 150000}, 150000);
  // 150000 * cos 45 degrees = 106066, so the point lies on the arc. It serves as the pick and as
  // the start.
  const FmtXY onArc{106066, 106066};
  Set(&DimTextRec::diaRadius, int32_t{1});
  ui->MenuRaw(kArcMenu);
  Leader(kPromptArc, onArc, onArc, {300000, 300000}, {900000, 300000});
  // The panel answer switches the running command; the same arc then reads 2 * 150000 = 300000
  // units.
  Set(&DimTextRec::diaRadius, int32_t{0});
  Panel(kDimDiameter);
  Leader(kPromptArc, onArc, onArc, {300000, 300000}, {900000, 400000});
  const std::vector<std::string> t = LiveTextStrings();
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(t[0], "R1.500");
  EXPECT_EQ(t[1], "φ3.000");
  ui->Space();
  Wait(DIN_REQ_NONE, kRoot);
}

// A square of 3 mm on level 1 whose right side bulges out as an arc of
// 1.5 mm about (3 mm, 1.5 mm); the radius shown with 3 digits.
struct LeaderPlaneCmd : LeaderCmd {
  int16_t page = 0;
  void SetUp() override {
    LeaderCmd::SetUp();
    ENV_SetFraction(env, 3);
    using plane_test::Pt;
    constexpr uint16_t P = kPzbPoint, S = kPzbStartPoint, CCW = kPzbArcCcw;
    // The arc entry carries the centre (300000, 150000) and the radius; the entries before and
    // after it are its ends, (300000, 0) and (300000, 300000), so it bulges to x = 450000.
    DataPH* plane = plane_test::BuildPlanePage(
        {{kPzbOutlineHead, 0, 0,
          {{P, 0, 0}, {S, 0, 0}, {P, 300000, 0}, {CCW, 300000, 150000, 150000}, {P, 300000, 300000}, {P, 0, 300000}}}},
        1, 1);
    ASSERT_NE(plane, nullptr);
    MinMaxRect area{};
    PZB_ReCalcArea(&area, plane);
    dam_Set_area_of_DataPH(plane, area.minx, area.miny, area.maxx, area.maxy, nullptr);
    TZMC_ReqElementNo(TZMC_GetClient(), &static_cast<PzbRec*>(DAM_GetPageData(plane))[0].head.elementNo, 1);
    page = dam_GetPageNo(plane);
    Set(&DimTextRec::diaRadius, int32_t{1});
  }
  // The plane reports taken, each of which must be sent at once.
  static std::vector<int> PlaneOps() {
    const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
    std::vector<int> ops;
    for (size_t i = 0; i < reports.size(); ++i) {
      if (reports[i].dataCode != kPageCodePlanePage) continue;
      ops.push_back(reports[i].operation);
      // A plane report counts as sent at once when the very next report is an update with data
      // code 0. The index test comes first, so a plane report at the end of the list fails the
      // check and nothing is read past it.
      EXPECT_TRUE(i + 1 < reports.size() && reports[i + 1].operation == kTzmcUpdate && reports[i + 1].dataCode == 0)
          << "flushed after " << reports[i].operation;
    }
    return ops;
  }
  uint32_t Held() {
    DataPH* p = dam_GetDataInPage(kKindPlanes, page);
    // Without the page every bit is set, so a check for 0 fails rather than passes.
    return p ? p->status & kPzbEditHeldBits : 0xFFFFFFFFu;
  }
};

constexpr FmtXY kOnPlaneArc{450000, 150000};
const std::vector<int> kLockedThenUnlocked{kTzmcLock, kTzmcUnlock};

TEST_F(LeaderPlaneCmd, APlaneArcIsLabelledAndThePlaneLetGoAndReportedUnlocked) {
  ui->MenuRaw(kArcMenu);
  Point(kPromptArc, {150000, 300000}, DIN_REQ_POINT);  // a straight side: nothing to label
  Wait(DIN_REQ_POINT, kPromptArc);
  EXPECT_EQ(Beeps().size(), 1u);
  // PlaneOps() empties the reports, so each call covers just what happened since the one before.
  EXPECT_EQ(PlaneOps(), kLockedThenUnlocked) << "caught, then let go again";
  Leader(kPromptArc, kOnPlaneArc, kOnPlaneArc, {600000, 300000}, {1200000, 300000});
  ASSERT_EQ(LiveTextStrings().size(), 1u);
  EXPECT_EQ(LiveTextStrings()[0], "R1.500");
  EXPECT_EQ(PlaneOps(), kLockedThenUnlocked);
  EXPECT_EQ(Held(), 0u);
  EXPECT_EQ(PzbEditGet().page, -1);
  ui->Space();
  Wait(DIN_REQ_NONE, kRoot);
}

TEST_F(LeaderPlaneCmd, ThePlaneIsLetGoWhenItsStartRequestCloses) {
  ui->MenuRaw(kArcMenu);
  Point(kPromptArc, kOnPlaneArc, DIN_REQ_POINT);
  Wait(DIN_REQ_POINT_BASE, kPromptStart);
  EXPECT_NE(Held(), 0u);
  ui->Back();
  Wait(DIN_REQ_POINT, kPromptArc);
  EXPECT_EQ(PlaneOps(), kLockedThenUnlocked);
  EXPECT_EQ(Held(), 0u);

  Point(kPromptArc, kOnPlaneArc, DIN_REQ_POINT);
  Point(kPromptStart, kOnPlaneArc);
  Wait(DIN_REQ_POINT_BASE, kPromptBend);
  int running = 0;
  // Closing is refused while the bend is asked, so the hold must survive; back at the pick, at the
  // end of the test, the same call returns 1 and leaves just the root on the stack.
  EXPECT_EQ(ui->CloseCurrent(true, &running), 0) << "refused while a leader is given";
  Wait(DIN_REQ_POINT_BASE, kPromptBend);
  EXPECT_NE(Held(), 0u);
  ui->Space();  // finish closes the bend request, then the start request
  Wait(DIN_REQ_POINT_BASE, kPromptStart);
  ui->Space();
  Wait(DIN_REQ_POINT, kPromptArc);
  EXPECT_EQ(PlaneOps(), kLockedThenUnlocked);
  EXPECT_EQ(Held(), 0u);
  EXPECT_EQ(ui->CloseCurrent(true, &running), 1);
  EXPECT_EQ(FUNC_StackDepth(), 1);
  EXPECT_TRUE(LiveTextStrings().empty());
}

TEST_F(LeaderCmd, AnArrowHasATailOnlyWithAnEndPointOrATypedText) {
  ui->MenuRaw(kArrowMenu);
  Point(kPromptStart, {0, 0}, DIN_REQ_POINT);
  Point(kPromptBend, {200000, 200000});
  Wait(DIN_REQ_POINT_BASE, kPromptEnd);
  ui->Space();  // finished at the end point: arrowhead and line only
  Wait(DIN_REQ_POINT, kPromptStart);
  // The lines add up over the three arrows: 3 without a tail, 4 more with an end point, 4 more
  // with the typed text, giving 3, 7 and 11.
  EXPECT_EQ(Lines().size(), 3u);
  EXPECT_TRUE(LiveTextStrings().empty());

  Point(kPromptStart, {0, 0}, DIN_REQ_POINT);
  Point(kPromptBend, {200000, -200000});
  Point(kPromptEnd, {600000, -200000});
  Wait(DIN_REQ_POINT, kPromptStart);
  EXPECT_EQ(Lines().size(), 7u);

  // The text switched on while the end point is asked: the bend again, then
  // the text.
  Point(kPromptStart, {0, 0}, DIN_REQ_POINT);
  Point(kPromptBend, {-200000, 200000});
  Wait(DIN_REQ_POINT_BASE, kPromptEnd);
  Set(&DimTextRec::textGiven, int32_t{1});
  Panel(kDimGiven);
  Point(kPromptBend, {-200000, 200000});
  Wait(DIN_REQ_STRING, kPromptString);
  ui->String("");  // nothing typed: asked again
  Wait(DIN_REQ_STRING, kPromptString);
  ui->String("TP1");
  Point(kPromptText, {-900000, 200000});
  Wait(DIN_REQ_POINT, kPromptStart);
  EXPECT_EQ(Lines().size(), 11u);
  ASSERT_EQ(LiveTextStrings().size(), 1u);
  EXPECT_EQ(LiveTextStrings()[0], "TP1");
  ui->Space();
  Wait(DIN_REQ_NONE, kRoot);
}

TEST_F(LeaderCmd, DigitsAndHeightGoToTheEnvironment) {
  ui->MenuRaw(kArrowMenu);
  Wait(DIN_REQ_POINT, kPromptStart);
  EXPECT_EQ(pin_net::Get(Rec(), &DimTextRec::decimals), 2);
  Set(&DimTextRec::decimals, int32_t{4});
  Panel(kDimDecimalsUp);
  Wait(DIN_REQ_POINT, kPromptStart);
  Set(&DimTextRec::height, 2.5);
  Panel(kDimHeight);
  Wait(DIN_REQ_POINT, kPromptStart);
  EXPECT_EQ(ENV_GetFraction(env), 4);
  // The panel's height is in mm: 2.5 * 100000 = 250000 units.
  EXPECT_EQ(ENV_GetTextHeight(env), 250000);
  ui->Space();
  Wait(DIN_REQ_NONE, kRoot);
}

// A signal string with a fillet of 1.5 mm at its corner.
struct LeaderFilletCmd : LeaderSteps<tolva::test::RouteCmdFixture> {
  void SetUp() override {
    RouteCmdFixture::SetUp();
    // The leader's lines are figure records, and this fixture comes from the routing tests, so the
    // figure module is started here. The digits and the text height are set again because
    // LeaderCmd is not a base.
    ASSERT_EQ(PDL_ModuleInit(ctx), 1);
    ENV_SetFraction(env, 3);
    ENV_SetTextHeight(env, 100000);
    SigStringData* s = Str({{0, 0}, {400000, 0}, {400000, 400000}});
    // The corner (400000, 0) is rounded: with radius 150000 the arc touches the legs at (250000,
    // 0) and (400000, 150000).
    SigStringPoint(s, 1)->kind = kSigPointFillet;
    SigStringPoint(s, 1)->value = 150000;
  }
};

TEST_F(LeaderFilletCmd, ASignalFilletReadsItsRadius) {
  Set(&DimTextRec::diaRadius, int32_t{1});
  ui->MenuRaw(kArcMenu);
  // 150000 * cos 45 degrees = 106066, which gives 250000 + 106066 and 150000 - 106066.
  const FmtXY onArc{356066, 43934};  // centre (250000, 150000), 45 degrees below
  Leader(kPromptArc, onArc, onArc, {600000, -200000}, {1200000, -200000});
  const std::vector<std::string> t = LiveTextStrings();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0], "R1.500");
  for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(SigStringPoint(Live()[0], k)->marks & 0x3u, 0u) << "let go: " << k;
  ui->Space();
  Ended();
}

}  // namespace
