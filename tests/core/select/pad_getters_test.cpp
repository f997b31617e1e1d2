/*
 * Checks the geometry of pads and the functions that read a value out of a selection entry. The
 * Pads tests set up apertures and via rows, then ask whether a point lies in a pad or its centre,
 * and which aperture a via has on each level. The Getters tests build one rats line, string or
 * via, select it with Sel and compare the values read with those put in. Entries that don't fit
 * the question must give defined results too, so vias, entries past the end and a null selection
 * are asked as well.
 */
#include <gtest/gtest.h>

#include "core/nets/sig_string.h"
#include "core/select/net_sel_netno.h"
#include "core/select/pad_check.h"
#include "core/select/sel_getters.h"
#include "core/tables/via_level_apertures.h"
#include "tests/core/select/select_fixture.h"

namespace {

using select_test::Pt;

struct Pads : select_test::SelectDesign {
  void SetUp() override {
    SelectDesign::SetUp();
    // The arguments are number, width, height and shape. In the cases below shapes 0 and 2 act as
    // round, 1 and 3 as square, and 4 is the thermal one.
    SetAperture(1, 100, 0, 0);
    SetAperture(2, 600, 0, 2);
    SetAperture(3, 200, 0, 1);
    SetAperture(4, 1000, 1000, 3);
    SetAperture(5, 1000, 0, 4);
    SetAperture(6, 0, 0, 0);
    SetAperture(7, 100, 0, 8);
  }
};

TEST_F(Pads, PointsInPadsByShape) {
  struct Case {
    const char* what;
    int32_t aperture;
    FmtXY p;
    int16_t level;
    int in, centre;
  } cases[] = {
      {"round 100 holds 40", 1, {40, 0}, 1, 1, 1},
      {"round 100 not 60", 1, {60, 0}, 1, 0, 0},
      {"round 600 holds its rim", 2, {300, 0}, 1, 1, 0},
      {"round 600 not 301", 2, {301, 0}, 1, 0, 0},
      {"a rectangle of height 0 is a square", 3, {100, 100}, 1, 1, 0},
      {"... of side X", 3, {101, 0}, 1, 0, 0},
      {"large square: its centre square of 100", 4, {50, 50}, 1, 1, 1},
      {"large square beyond the centre", 4, {51, 0}, 1, 1, 0},
      {"large thermal: round centre", 5, {40, 40}, 1, 1, 0},
      {"no width", 6, {0, 0}, 1, 0, 0},
      {"shape above 7", 7, {0, 0}, 1, 0, 0},
      {"level 0", 1, {0, 0}, 0, 0, 0},
      {"missing aperture", 99, {0, 0}, 1, 0, 0},
  };
  // The thermal case tells a round centre from a square one: 40, 40 is about 56.6 from the middle,
  // outside a circle of radius 50 but inside a square of side 100.
  for (const Case& c : cases) {
    // The pad sits at 0, 0 and the via number is 0, so the aperture passed last decides.
    EXPECT_EQ(DDM_PointInPadCheck(ctx, c.p.x, c.p.y, c.level, 0, 0, 0, c.aperture), c.in) << c.what;
    EXPECT_EQ(DDM_PointInPadCentreCheck(ctx, c.p.x, c.p.y, c.level, 0, 0, 0, c.aperture), c.centre) << c.what;
  }
}

TEST_F(Pads, AViaNumberTakesItsRowsApertureOnTheLevel) {
  ViaPad(1, 1, 2);
  // The point is 300 from the via at 1000, 1000, just on the rim of a round 600. The aperture
  // argument is 0, so that size can only come from the via's row.
  EXPECT_EQ(DDM_PointInPadCheck(ctx, 1300, 1000, 1, 1000, 1000, 1, 0), 1);
  EXPECT_EQ(DDM_PointInPadCheck(ctx, 1300, 1000, 2, 1000, 1000, 1, 1), 0);  // no pad on level 2
}

TEST_F(Pads, ApertureTablesSwapOnlyTableViasAndOnlyIntoLevelsInUse) {
  ViaPad(1, 1, 2);
  ViaPad(1, 2, 3);
  // The value at offset 32 names the level to swap with. Levels 1 and 2 name each other, so via
  // 1's apertures 2 and 3 change places. Level 3 names 9, and nothing may be written to t[9].
  tables2_test::Put<int16_t>(Level(1), 32, 2);
  tables2_test::Put<int16_t>(Level(2), 32, 1);
  tables2_test::Put<int16_t>(Level(3), 32, 9);  // not a level in use
  int32_t t[kAptNoTblEntries] = {};
  DDM_Get_AptNoTbl(ctx, 1, 1, t);
  EXPECT_EQ(t[1], 3);
  EXPECT_EQ(t[2], 2);
  EXPECT_EQ(t[3], 0);
  EXPECT_EQ(t[9], 0);

  QNViaTblRec row{};
  row.apt[1] = 2;
  // The first added row gets number 1024. The level pairs still stand, but its aperture stays put:
  // swapped, g[1] would be 0 and g[2] would be 2.
  ASSERT_EQ(TVT_AddViaTblRec(ctx, &row), 1024);
  int32_t g[kAptNoTblEntries] = {};
  DDM_Get_AptNoTbl(ctx, 1, 1024, g);
  EXPECT_EQ(g[1], 2);
  EXPECT_EQ(g[2], 0);
}

struct Getters : select_test::SelectDesign {};

TEST_F(Getters, EntriesReadTheirRecords) {
  SetWidth(3, 400);
  AddRats(1, 2, 3, {0, 0}, {500, 0});
  // A right-angled corner with a fillet of radius 20000. At 90 degrees the tangent points lie one
  // radius from the corner, at 80000, 0 and 100000, 20000; the line checks below rest on these
  // two.
  AddString(1, 4, 3, {{kSigPointFirst, 0, 0}, {kSigPointFillet, 100000, 0, 20000}, {kSigPointLine, 100000, 100000}});
  SigVia* v = AddVia(1, 6, 70, 80);
  ASSERT_NE(v, nullptr);
  auto sel = [&](uint32_t code, int32_t point) { return Sel(1, code, 0, point); };
  SelectObj* rats = sel(kPageCodeRats, 0);
  // Point 1 is the fillet, so this entry stands for the segment from the corner to 100000, 100000.
  SelectObj* string = sel(kPageCodeSigString, 1);
  SelectObj* via = sel(kPageCodeSigVia, 0);
  EXPECT_EQ(DDM_GetSelLineLevel(ctx, rats, 0, 0), 2);
  EXPECT_EQ(DDM_GetSelLineLevel(ctx, string, 0, 0), 4);
  EXPECT_EQ(DDM_GetSelLineLevel(ctx, via, 0, 0), 0);
  EXPECT_EQ(DDM_GetSelLineLineNo(ctx, rats, 0, 0), 3);
  EXPECT_EQ(DDM_GetSelStringWidth(ctx, string, 0, 0), 400);
  EXPECT_EQ(DDM_GetSelStringPointType(ctx, string, 0, 0), int16_t(kSigPointFillet));
  EXPECT_EQ(DDM_GetSelFilletR(ctx, string, 0, 0), 20000);
  EXPECT_EQ(DDM_GetSelViaPoint(ctx, via, 0, 0).x, 70);
  EXPECT_EQ(DDM_GetSelViaViano(ctx, via, 0, 0), 6);
  EXPECT_EQ(DDM_GetSelViaViano(ctx, via, 0, 1), 0);  // beyond the entries
  EXPECT_EQ(DDM_GetSelDataPagCode(ctx, via, 0, 0), kPageCodeSigVia);

  // The call returns 1 even for a via, which has no line, so the preset -1 is what shows that the
  // points were not written.
  FmtXY a{-1, -1}, b{-1, -1};
  EXPECT_EQ(DDM_GetSelSigLinPoint(ctx, via, 0, 0, &a, &b), 1);
  EXPECT_EQ(a.x, -1);  // untouched
  EXPECT_EQ(DDM_GetSelSigLinPoint(ctx, rats, 0, 0, &a, &b), 1);
  EXPECT_EQ(b.x, 500);
  EXPECT_EQ(DDM_GetSelSigLinPoint(ctx, string, 0, 0, &a, &b), 1);  // as stored
  EXPECT_EQ(a.x, 100000);
  EXPECT_EQ(b.y, 100000);
  EXPECT_EQ(DDM_GetSelSigLinPoint2(ctx, string, 0, 0, &a, &b), 1);  // the tangent points
  EXPECT_EQ(a.x, 80000);
  EXPECT_EQ(a.y, 0);
  EXPECT_EQ(b.x, 100000);
  EXPECT_EQ(b.y, 20000);
  EXPECT_EQ(DDM_GetSelSigLinPoint3(ctx, string, 0, 0, &a, &b), 1);  // the straight piece out
  EXPECT_EQ(a.y, 20000);
  EXPECT_EQ(b.y, 100000);
  int32_t length = -1;
  EXPECT_EQ(DDM_GetSelSigLinPoint4(ctx, string, 0, 0, &a, &b, &length), 1);
  // From the tangent point at y 20000 to the end at y 100000; the arc isn't counted on this side.
  EXPECT_EQ(length, 80000);

  SelectObj* start = sel(kPageCodeSigString, 0);
  EXPECT_EQ(DDM_GetSelSigLinPoint4(ctx, start, 0, 0, &a, &b, &length), 1);
  EXPECT_EQ(b.x, 0);  // from the fillet's outgoing tangent back to the point before it
  // The quarter arc is 20000 * pi / 2, about 31416, and belongs to the segment that runs into the
  // fillet. The tolerance of 2 takes up rounding.
  EXPECT_NEAR(length, 80000 + 31416, 2);  // straight part plus the quarter arc
}

TEST_F(Getters, NetIdentityOfAnEntry) {
  AddRats(7, 1, 1, {0, 0}, {10, 0});
  SigVia* v = AddVia(7, 1, 0, 0);
  v->physNet = 44;
  NetGrpData* grp = Net(7);
  std::strcpy(grp->secondName, "SIG");
  int32_t net = 0, word = 0;
  char name[32], name2[32];
  for (uint32_t code : {kPageCodeRats, kPageCodeSigVia}) {
    SelectObj* s = Sel(7, code, 0);
    DDM_NetSelDataNetno(ctx, s, 0, 0, &net, &word, name, name2);
    EXPECT_EQ(net, 7);
    EXPECT_STREQ(name, "N7");
    EXPECT_STREQ(name2, "SIG");
    // Only the via carries a physical net number; for rats the word is -1.
    EXPECT_EQ(word, code == kPageCodeRats ? -1 : 44);
  }
  // The variables still hold the via's values, so this shows that a null selection overwrites them
  // instead of leaving the last answer standing.
  DDM_NetSelDataNetno(ctx, nullptr, 0, 0, &net, &word, name, name2);
  EXPECT_EQ(net, -1);
  EXPECT_EQ(word, -1);
  EXPECT_STREQ(name, "");
}

}  // namespace
