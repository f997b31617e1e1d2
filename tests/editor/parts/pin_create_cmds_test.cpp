// The part-pin and automatic-pin commands through the command thread (menus
// 40112 and 40113): names from the pattern, the running start and pin
// numbers, take-back, the row direction, the work-area stop, the conversion
// switch without defined vias and the registration at the finish.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/db/figures/work_area.h"
#include "core/db/planes/plane_page.h"
#include "core/db/store/page_lists.h"
#include "editor/parts/smd_pin_fills.h"
#include "editor/figure/dim_pin_net_panels.h"
#include "editor/figure/pin_net_records.h"
#include "editor/parts/pin_create_cmds.h"
#include "tests/core/db/planes/plane_page_builder.h"
#include "tests/editor/figure/fig_command_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;

// These are the prompts that Wait expects next to the request kind. The centre and direction
// prompts come with a point request, the box prompt with a box request, the "more" prompt with a
// click request, and the root with no request at all, when the command has ended.
constexpr int kCentre = 3, kDirection = 75, kBox = 59, kMore = 60, kRoot = 1;

struct PinCreateCmd : tolva::test::FigCommandFixture {
  PanelRecord* Rec(int panel) { return PANEL_Record(main.get(), panel); }
  // The command started, then its settings given (the start copies the class
  // defaults over them).
  void Run(int menu, int panel, const char* pattern, int16_t start, int16_t step = 1, int32_t pitch = 0,
           int32_t count = 1) {
    ui->MenuRaw(menu);
    // The first point request shows that the start is over, so the settings written below are not
    // overwritten by the defaults.
    Wait(DIN_REQ_POINT, kCentre);
    PanelRecord* r = Rec(panel);
    pin_net::SetPinName(r, pattern);
    pin_net::Set(r, &PinCreateRec::startNo, start);
    pin_net::Set(r, &PinCreateRec::step, step);
    pin_net::Set(r, &PinCreateRec::pitch, pitch);
    pin_net::Set(r, &PinCreateRec::count, count);
  }
  // The default prompt suits the part-pin command, which asks for the next centre after each
  // click. A row's start point is answered by the direction request instead, so those callers pass
  // kDirection.
  void Click(FmtXY at, int prompt = kCentre) {
    ui->Points({{at.x, at.y}});
    Wait(DIN_REQ_POINT, prompt);
  }
  // Waiting for the idle root matters because the pins are registered at the finish. A test that
  // read the design earlier could miss them.
  void Finish() {
    ui->Space();
    Wait(DIN_REQ_NONE, kRoot);
  }
  struct Pin {
    std::string name;
    int32_t x, y;
    bool operator==(const Pin&) const = default;
  };
  // The registered pins, in order of their pin numbers.
  std::vector<Pin> Pins() {
    auto vias = Vias2();
    // The order in which the design yields its vias is not relied on. Pin numbers rise in the
    // order of placing, so sorting by them gives the sequence of the clicks.
    std::sort(vias.begin(), vias.end(), [](const Found& a, const Found& b) { return a.rec.pinNo < b.rec.pinNo; });
    std::vector<Pin> out;
    for (const Found& f : vias) {
      EXPECT_TRUE(f.rec.status & kFigPinPad);
      EXPECT_EQ(f.rec.tableNo, 5);
      EXPECT_EQ(f.rec.lgNet, -1);  // no conversion: no source via
      out.push_back({f.rec.u.via.name, f.rec.p.pos.x, f.rec.p.pos.y});
    }
    return out;
  }
};

TEST_F(PinCreateCmd, PartPinsCountTheNameUpByOneAndATakenBackNameIsNotGivenAgain) {
  ENV_SetPinNo(env, 7);
  // The step of 2 has no effect in this command. The names still go P1, P2, P3, P4, and the start
  // number ends at 1 + 4 = 5.
  Run(40112, kPinCreatePanelNo, "P*", 1, 2);
  Click({0, 0});
  Click({1000, 0});
  Click({2000, 0});
  // This drops P3 together with pin number 9. Neither counter goes back, so the next pin is P4
  // with pin number 10.
  ui->Back();
  Wait(DIN_REQ_POINT, kCentre);
  EXPECT_TRUE(Vias2().empty());  // nothing registered before the finish
  EXPECT_NE(ui->LastStatus().find("P4"), std::string::npos);
  Click({3000, 0});
  Finish();
  EXPECT_EQ(Pins(), (std::vector<Pin>{{"P1", 0, 0}, {"P2", 1000, 0}, {"P4", 3000, 0}}));
  std::vector<int16_t> pinNos;
  for (const Found& f : Vias2()) pinNos.push_back(f.rec.pinNo);
  std::sort(pinNos.begin(), pinNos.end());
  EXPECT_EQ(pinNos, (std::vector<int16_t>{7, 8, 10}));  // the taken-back pin's number is not given again
  // Four pins were placed from 7 on, and the one taken back counts too: 7 + 4 = 11.
  EXPECT_EQ(ENV_GetPinNo(env), 11);
  EXPECT_EQ(pin_net::PinCreate(Rec(kPinCreatePanelNo)).startNo, 5);
}

TEST_F(PinCreateCmd, APatternWithoutAStarNamesEveryPinAlike) {
  // The running number goes in where the star stands. With no star the start number 1 does not
  // show, and equal names are accepted.
  Run(40112, kPinCreatePanelNo, "GND", 1);
  Click({0, 0});
  Click({5000, 0});
  Finish();
  EXPECT_EQ(Pins(), (std::vector<Pin>{{"GND", 0, 0}, {"GND", 5000, 0}}));
}

TEST_F(PinCreateCmd, WithoutDefinedViasTheConversionIsSwitchedOffAndAPanelChangeFixesThePinsPlaced) {
  Run(40112, kPinCreatePanelNo, "A*", 1);
  // Run does not write this field, so the -1 comes from the command's own start.
  EXPECT_EQ(pin_net::PinCreate(Rec(kPinCreatePanelNo)).defViaConv, -1);
  Click({0, 0});
  // A panel answer closes the batch. The pins placed so far are registered at once, and the
  // take-back list starts empty again.
  ui->Answer(DIN_ANS_PANEL, 0, nullptr);
  Wait(DIN_REQ_POINT, kCentre);
  EXPECT_EQ(Vias2().size(), 1u);  // registered by the change
  ui->Back();                     // nothing left to take back: the command ends
  Wait(DIN_REQ_NONE, kRoot);
  EXPECT_EQ(Pins(), (std::vector<Pin>{{"A1", 0, 0}}));
}

TEST_F(PinCreateCmd, ARowStepsTheNumberAndTheNextRowGoesOn) {
  // Step 2, pitch 1000 and count 3 make a row of P1, P3, P5 that uses up 3 x 2 = 6 numbers. The
  // second row therefore starts at P7, and after both rows the start number is 1 + 12 = 13.
  Run(40113, kAutoPinPanelNo, "P*", 1, 2, 1000, 3);
  Click({0, 0}, kDirection);
  // This point gives only the direction. The difference of 5000 in x outweighs 200 in y, so the
  // row runs along +x with y unchanged, and its length comes from pitch and count.
  Click({5000, 200});
  Click({0, 10000}, kDirection);
  Click({0, 0});  // straight down
  Finish();
  EXPECT_EQ(Pins(), (std::vector<Pin>{{"P1", 0, 0},
                                      {"P3", 1000, 0},
                                      {"P5", 2000, 0},
                                      {"P7", 0, 10000},
                                      {"P9", 0, 9000},
                                      {"P11", 0, 8000}}));
  EXPECT_EQ(pin_net::PinCreate(Rec(kAutoPinPanelNo)).startNo, 13);
}

TEST_F(PinCreateCmd, BackTakesTheLastPinOfARowAndItsNumber) {
  Run(40113, kAutoPinPanelNo, "P*", 1, 2, 1000, 2);
  Click({0, 0}, kDirection);
  // Only the start point is dropped here. No number has been used yet, so the row made below still
  // begins with P1.
  ui->Back();  // the direction request closes
  Wait(DIN_REQ_POINT, kCentre);
  Click({0, 0}, kDirection);
  Click({1000, 0});
  // The row was P1 and P3, with 5 as the next number. Taking back P3 returns its number as well,
  // so the start number is 3 again, unlike in the part-pin command, where a number once given
  // stays used.
  ui->Back();
  Wait(DIN_REQ_POINT, kCentre);
  EXPECT_EQ(pin_net::PinCreate(Rec(kAutoPinPanelNo)).startNo, 3);
  Finish();
  EXPECT_EQ(Pins(), (std::vector<Pin>{{"P1", 0, 0}}));
}

TEST_F(PinCreateCmd, ARowStopsAtThePadOutsideTheWorkArea) {
  Run(40113, kAutoPinPanelNo, "P*", 1, 1, 2000, 5);
  // With a pitch of 2000 the pads fall at limit - 3000, limit - 1000 and limit + 1000. The first
  // two are kept, the third raises the message, and the remaining two of the five are not tried.
  const int32_t x = kWorkAreaLimit - 3000;  // the third pad lies beyond the limit
  // The answer has to be scripted before the clicks, because the command raises the box while it
  // builds the row.
  MsgBoxScript::Expect("作業エリアを超えました");
  Click({x, 0}, kDirection);
  Click({x + 100000, 0});
  Finish();
  EXPECT_EQ(Pins(), (std::vector<Pin>{{"P1", x, 0}, {"P2", x + 2000, 0}}));
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "自動ピン");
}

TEST_F(PinCreateCmd, SmdCopiesMarkTheFirstViaAsPinAndTakeTheNextFreePinNumber) {
  // The next pin number is set to 3, which the via inserted below already holds. The copies must
  // pass over it and take 4 and 5.
  ENV_SetPinNo(env, 3);
  QNFigRec taken = ViaRec(0, 0, 0, "P");
  taken.pinNo = 3;  // a pin number a via already has
  DataPH* page = nullptr;
  ASSERT_NE(PDV_InsertNewData(&taken, &page), nullptr);
  ViaAt({1000, 0});
  ViaAt({2000, 0});
  // The pattern is three vias at x = 0, 1000 and 2000 with a line through them, all inside the box
  // given later.
  Line(1, {0, 0}, {2000, 0});
  ui->MenuRaw(40114);
  Wait(DIN_REQ_BOX, kBox);
  PanelRecord* r = Rec(kSmdPinPanelNo);
  pin_net::SetPinName(r, "S*");
  pin_net::Set(r, &PinCreateRec::startNo, int16_t{1});
  pin_net::Set(r, &PinCreateRec::step, int16_t{1});
  pin_net::Set(r, &PinCreateRec::pitch, 10000);
  pin_net::Set(r, &PinCreateRec::count, 2);
  // A quarter turn in thousandths of a degree. It takes the via at (1000, 0) to (0, 1000) relative
  // to the first via, which after the move to the start is (50000, 1000).
  pin_net::Set(r, &PinCreateRec::rotation, 90000);
  MsgBoxScript::Expect("ＶＩＡ　\tNo.  5\t  1個\n", plat::IDOK);
  ui->Box({-500, -500}, {2500, 500});
  Wait(DIN_REQ_POINT, kCentre);
  Click({50000, 0}, kDirection);
  // The points are sent directly instead of through Click, because a click request follows here,
  // not another point request. The difference of 20000 against 100 sends the row along +x, so the
  // second copy starts at 50000 + 10000.
  ui->Points({{70000, 100}});
  Wait(DIN_REQ_CLICK, kMore);
  ui->Click(false);  // no more: back to the box
  Wait(DIN_REQ_BOX, kBox);
  Finish();
  struct Copy {
    std::string name;
    int32_t x, y;
    int16_t pinNo;
    bool pin;
    bool operator==(const Copy&) const = default;
  };
  std::vector<Copy> copies;
  // The pattern in the panel is "S*", so the first letter tells the copies from the source vias.
  for (const Found& f : Vias2())
    if (f.rec.u.via.name[0] == 'S')
      copies.push_back({f.rec.u.via.name, f.rec.p.pos.x, f.rec.p.pos.y, f.rec.pinNo, (f.rec.status & kFigPinPad) != 0});
  // Sorting by x and then y groups the vias of each copy, with its pin first, whatever order the
  // design returns them in.
  std::sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) { return std::tie(a.x, a.y) < std::tie(b.x, b.y); });
  // Turned a quarter about the first via and moved to the start, then one pitch on.
  EXPECT_EQ(copies, (std::vector<Copy>{{"S1", 50000, 0, 4, true},
                                       {"S1", 50000, 1000, 4, false},
                                       {"S1", 50000, 2000, 4, false},
                                       {"S2", 60000, 0, 5, true},
                                       {"S2", 60000, 1000, 5, false},
                                       {"S2", 60000, 2000, 5, false}}));
  int lineCopies = 0;
  for (const Found& f : Lines()) {
    // The pin flag separates the copied lines from the source line, which must stay without it.
    if (!(f.rec.status & kFigPinPad)) {
      EXPECT_EQ(f.rec.status & 0x20000000u, 0u);  // the pattern is released
      continue;
    }
    ++lineCopies;
    EXPECT_EQ(f.rec.u.ends.x1, f.rec.u.ends.x2);  // turned upright
    EXPECT_TRUE(f.rec.pinNo == 4 || f.rec.pinNo == 5);
  }
  // The pattern has one line and the count is 2, so there is one copied line for each pin.
  EXPECT_EQ(lineCopies, 2);
  for (const Found& f : Vias2()) {
    if (f.rec.u.via.name[0] != 'S') {
      EXPECT_EQ(f.rec.status & 0x20000000u, 0u);
    }
  }
}

// The copied outline is checked point by point: first turned about the via at the origin, then
// moved to (50000, 0). Flags, keys, area and reports of the new page are checked as well.
TEST_F(PinCreateCmd, AnSmdCopyOfAFillMakesAPinFillMovedAndTurned) {
  ENV_SetPinNo(env, 7);
  ViaAt({0, 0});
  // A fill of the pattern: the rectangle (0, 0)-(1000, 500) as seen from its
  // base point (200, 0), its top side a half circle about (500, 500).
  DataPH* fill = plane_test::BuildPlanePage({{kPzbOutlineHead, 200, 0,
                                              {{kPzbStartPoint, -200, 0},
                                               {kPzbPoint, 800, 0},
                                               {kPzbPoint, 800, 500},
                                               {kPzbArcCcw, 300, 500, 500},
                                               {kPzbPoint, -200, 500},
                                               {kPzbPoint, -200, 0}}}},
                                            1, 1, 9);
  ASSERT_NE(fill, nullptr);
  MinMaxRect a{};
  // The area is worked out from the outline and stored on the page. The half circle of radius 500
  // about (500, 500) lifts the top to y = 1000, still within the box drawn to 1500.
  PZB_ReCalcArea(&a, fill);
  dam_Set_area_of_DataPH(fill, a.minx, a.miny, a.maxx, a.maxy, nullptr);
  // The page number identifies the source from here on, both to look the page up again and to tell
  // it from the copy.
  const int16_t source = dam_GetPageNo(fill);
  ui->MenuRaw(40114);
  Wait(DIN_REQ_BOX, kBox);
  PanelRecord* r = Rec(kSmdPinPanelNo);
  pin_net::SetPinName(r, "F*");
  pin_net::Set(r, &PinCreateRec::startNo, int16_t{1});
  pin_net::Set(r, &PinCreateRec::count, 1);
  pin_net::Set(r, &PinCreateRec::rotation, 90000);
  MsgBoxScript::Expect("塗り込み\t      \t  1個\n", plat::IDOK);
  ui->Box({-500, -500}, {1500, 1500});
  Wait(DIN_REQ_POINT, kCentre);
  EXPECT_NE(dam_Get_status_of_DataPH(dam_GetDataInPage(kKindPlanes, source)) & kPlanePageHeld, 0u) << "marked";
  // Reports made up to now are thrown away, so that the list taken below holds only what the row
  // produced.
  TZMC_TestTakeReports();
  Click({50000, 0}, kDirection);
  ui->Points({{70000, 100}});
  Wait(DIN_REQ_CLICK, kMore);
  // The copy's fill is registered after the work list's redraw request (its
  // via's): the row closes with another.
  const std::vector<TzmcReport> told = TZMC_TestTakeReports();
  ASSERT_FALSE(told.empty());
  EXPECT_EQ(told.back().operation, kTzmcUpdate);
  EXPECT_EQ(told.back().dataCode, 0u);
  ui->Click(false);
  Wait(DIN_REQ_BOX, kBox);
  Finish();

  EXPECT_EQ(dam_Get_status_of_DataPH(dam_GetDataInPage(kKindPlanes, source)) & kPlanePageHeld, 0u) << "released";
  DataPH* copy = nullptr;
  // Walks all plane pages. The design should hold just the source and its copy, so the page with
  // another number is the copy.
  for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
    if (dam_GetPageNo(p) != source) copy = p;
  ASSERT_NE(copy, nullptr);
  // The source is held while it is copied. Masking both bits and expecting only the pin-fill one
  // proves that the held mark did not come along.
  EXPECT_EQ(dam_Get_status_of_DataPH(copy) & (kPzbPinFill | kPlanePageHeld), kPzbPinFill);
  EXPECT_EQ(dam_Get_key_of_DataPH(copy, 1), 1);
  EXPECT_EQ(dam_Get_key_of_DataPH(copy, 3), 9);
  const auto* bytes = static_cast<const unsigned char*>(DAM_GetPageData(copy));
  int16_t pinAt6 = 0;
  int32_t netAt28 = 0;
  // The fields are read by byte offset through memcpy, which needs neither alignment nor a
  // matching type at that address.
  std::memcpy(&pinAt6, bytes + 6, 2);
  std::memcpy(&netAt28, bytes + 28, 4);
  EXPECT_EQ(pinAt6, 7);
  EXPECT_EQ(netAt28, -1);
  // Turned a quarter about the via, then moved to the start point.
  const auto* recs = static_cast<const PzbRec*>(DAM_GetPageData(copy));
  // The base point (200, 0) turns to (0, 200), and the move to the start makes it (50000, 200).
  EXPECT_EQ(recs[0].head.ox, 50000);
  EXPECT_EQ(recs[0].head.oy, 200);
  // Absolute points after the turn and the move. For example, (1000, 500) turns to (-500, 1000)
  // and lands at (49500, 1000), while the arc centre (500, 500) lands at (49500, 500).
  const std::vector<std::pair<int32_t, int32_t>> want = {{50000, 0},   {50000, 1000}, {49500, 1000},
                                                        {49500, 500}, {49500, 0},    {50000, 0}};
  for (size_t i = 0; i < want.size(); ++i) {
    // Record 0 is the outline head, so point i stands in record i + 1, and its coordinates are
    // relative to the head's base point.
    EXPECT_EQ(recs[0].head.ox + recs[i + 1].pt.x, want[i].first) << i;
    EXPECT_EQ(recs[0].head.oy + recs[i + 1].pt.y, want[i].second) << i;
  }
  EXPECT_EQ(recs[4].pt.length, 500) << "the radius stays";
  int32_t area[4];
  dam_Get_area_of_DataPH(copy, area);
  // The checked entries are the lowest y, the highest x and the highest y of the turned outline.
  EXPECT_EQ(area[1], 0);
  EXPECT_EQ(area[2], 50000);
  EXPECT_EQ(area[3], 1000);
  // The copy is registered with an element number of its own.
  int registered = 0;
  // Exactly one registration of a plane page must be among the reports, and it must carry the
  // number stored in the copy's own head.
  for (const TzmcReport& rep : told)
    if (rep.operation == kTzmcRegister && rep.dataCode == kPageCodePlanePage) {
      ++registered;
      EXPECT_EQ(rep.elementNo, recs[0].head.elementNo);
    }
  EXPECT_EQ(registered, 1);
  EXPECT_NE(recs[0].head.elementNo, 0);
}

TEST_F(PinCreateCmd, AnSmdBoxWithoutViasOnlyBeeps) {
  // A line alone is no pattern, since a copy needs a first via to become its pin. The command
  // beeps, shows no message and asks for the box again.
  Line(1, {0, 0}, {2000, 0});
  ui->MenuRaw(40114);
  Wait(DIN_REQ_BOX, kBox);
  ui->Box({-500, -500}, {2500, 500});
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_EQ(Beeps().size(), 1u);
  Finish();
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST(PinRowDirection, TheLargerDifferenceWinsAndATieOrNothingGoesAlongX) {
  struct Case {
    FmtXY toward, dir;
  } cases[] = {
      {{5000, 200}, {1, 0}},  {{-5000, 200}, {-1, 0}}, {{200, 5000}, {0, 1}},  {{200, -5000}, {0, -1}},
      {{1000, 1000}, {1, 0}}, {{-1000, 1000}, {-1, 0}}, {{0, 0}, {1, 0}},       {{0, -1}, {0, -1}},
  };
  for (const Case& c : cases) {
    // The result is a unit step along one axis. (-1000, 1000) is a tie, so x wins with its sign
    // and gives (-1, 0), while (0, -1) has no x difference and gives (0, -1).
    const FmtXY d = PinRowDirection({0, 0}, c.toward);
    EXPECT_EQ(d.x, c.dir.x) << c.toward.x << "," << c.toward.y;
    EXPECT_EQ(d.y, c.dir.y) << c.toward.x << "," << c.toward.y;
  }
}

}  // namespace
