/*
 * Exercises the shared checks behind moving several parts: the list of caught elements, pad
 * overlap, scans for vias, pins and line ends at a point, and the small geometry helpers. The
 * fixture sets up apertures and via rows whose sizes make each limit easy to work out, and shows
 * levels 1 and 2. Tests either call a check with plain coordinates or first place a part, figure
 * or string and then scan for it. Most distances come in pairs, one at the limit and one a single
 * unit beyond it, so whether touching counts is pinned down. One millimetre is 100000 units.
 */
#include "core/editops/move_common.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_records.h"
#include "tests/core/select/select_fixture.h"

namespace {

// Apertures: 2 round 600, 3 round 400, 4 square 600, 5 round 4 mm, 6 round
// 400 of class 2, 7 round 1 mm, 8 square 100. Via rows (level: aperture):
//   1 (1: 2)  2 (1: 3)  3 (1: 4)  4 (1: 5)  5 (1: 7)
//   6 (1: 6, 2: 2)  7 (1: 2, 2: 2)  8 (1: 8, 2: 2)
struct MoveCommon : select_test::SelectDesign {
  void SetUp() override {
    SelectDesign::SetUp();
    SetAperture(2, 600, 0, 0);
    SetAperture(3, 400, 0, 2);
    SetAperture(4, 600, 600, 1);
    SetAperture(5, 400000, 400000, 0);
    SetAperture(6, 400, 0, 0, 0x8);
    SetAperture(7, 100000, 100000, 0);
    SetAperture(8, 100, 100, 1);
    // Each entry is via row, level and aperture. Rows 1 to 5 have a pad on level 1 only, which the
    // tests use to ask for a level without a pad.
    const int32_t pads[][3] = {{1, 1, 2}, {2, 1, 3}, {3, 1, 4}, {4, 1, 5}, {5, 1, 7}, {6, 1, 6},
                               {6, 2, 2}, {7, 1, 2}, {7, 2, 2}, {8, 1, 8}, {8, 2, 2}};
    for (const auto& p : pads) ViaPad(p[0], int16_t(p[1]), p[2]);
    DisplaySlots({1, 2});
  }
  // The two box sizes are far larger than the distances used here, so the answer comes from the
  // pad shapes and not from the coarse test.
  int Dup(int32_t via1, int32_t via2, int32_t dx, int32_t dy = 0) {
    return DDM_MoveSymMultiCommon_CheckDupliViaPin(ctx, {0, 0}, via1, {dx, dy}, via2, 1000000, 1000000);
  }
  // A part with one pin of via row 1 at p, its record keyed to its pin page,
  // its body 200 x 200 about p.
  DataPH* PartAt(FmtXY p, int32_t net, int32_t key) {
    SymPlace* part = AddPart({{1, p.x, p.y, net, 70 + key}});
    // The page number is kept because the part is looked up again by it after the record page has
    // been created, instead of through the earlier pointer.
    const DAMPageNo partNo = No(part);
    // The pin page gets the same key as the part record, which ties the two together.
    ForEachPartPage(ctx, part, kPageCodePinFigure, [&](void* page) { DAM_SetPageKey(dam(), page, 4, key); });
    const int32_t keys[4] = {0, 0, 0, key};
    auto* rec = static_cast<SymbolRec*>(DAM_CreateKeyedPage(dam(), kDamParts, kPageCodeSymbol, sizeof(SymbolRec), keys));
    const int32_t body[8] = {p.x - 100, p.y - 100, p.x + 100, p.y - 100, p.x + 100, p.y + 100, p.x - 100, p.y + 100};
    std::memcpy(rec->body, body, sizeof body);
    static_cast<SymPlace*>(DAM_GetPage(dam(), partNo))->partRecordPage = No(rec);
    return DAM_GetPageHeader(rec);
  }
  // A figure via; its page's number.
  DAMPageNo FigVia(FmtXY p, int32_t viaNo, int32_t net = -1) {
    QNFigRec r{};
    r.kind = kFigKindVia;
    r.tableNo = viaNo;
    r.p.pos = {p.x, p.y};
    r.lgNet = net;
    DataPH* page = nullptr;
    EXPECT_NE(PDV_InsertNewData(&r, &page), nullptr);
    return DAM_GetPageNo(dam(), DAM_GetPageData(page));
  }
  QNFigRec* FigLine(int16_t level, FmtXY a, FmtXY b) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, a.x, a.y, b.x, b.y);
    DataPH* page = nullptr;
    return PDL_InsertNewData(level, &r, &page);
  }
};

// SetObj appends without looking, while FindSetObj first searches for an entry whose words all
// agree and then joins the flags: 1 and 4 give 5. Both may start from a null list and return the
// list to go on with, and the caller frees it.
TEST_F(MoveCommon, ListAppendsAndMergesEqualEntries) {
  SelectObj* list = DDM_MoveSymMultiCommon_SetObj(ctx, nullptr, 1, 10, 2, 3, 4, 5, 20, 6, 7, 8, 9);
  ASSERT_NE(list, nullptr);
  list = DDM_MoveSymMultiCommon_FindSetObj(ctx, list, 4, 10, 2, 3, 4, 5, 20, 6, 7, 8, 9);
  ASSERT_EQ(DDM_GetSelectGrpDataNum(ctx, list, 0), 1);
  EXPECT_EQ(list->grp[0]->data[0].flags, 5);
  EXPECT_EQ(list->grp[0]->data[0].ownerPageNo, 20u);
  EXPECT_EQ(list->grp[0]->data[0].words[3], 9);
  list = DDM_MoveSymMultiCommon_FindSetObj(ctx, list, 8, 10, 2, 3, 4, 5, 20, 6, 7, 8, 10);  // last word differs
  ASSERT_EQ(DDM_GetSelectGrpDataNum(ctx, list, 0), 2);
  EXPECT_EQ(list->grp[0]->data[1].flags, 8);
  // Past the first capacity the group grows.
  for (int i = 0; i < 300; ++i) list = DDM_MoveSymMultiCommon_SetObj(ctx, list, 1, 11, i, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(DDM_GetSelectGrpDataNum(ctx, list, 0), 302);
  DDM_SelectObjFree(ctx, list);
  list = DDM_MoveSymMultiCommon_FindSetObj(ctx, nullptr, 2, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(DDM_GetSelectGrpDataNum(ctx, list, 0), 1);
  DDM_SelectObjFree(ctx, list);
}

// Squares that just touch do not overlap, but round pads that just touch do. Rows 1 and 2 have
// half widths of 300 and 200, so 500 apart is a hit and 501 is not. Two 600 squares meet at 599
// but not at 600. If a layer gives no hit, the next common one is tried: row 8's squares of 100
// are clear at 300, yet its 600 rounds on level 2 overlap.
TEST_F(MoveCommon, PadOverlapTable) {
  struct Case {
    int32_t via1, via2, dx, dy;
    int overlap;
    const char* why;
  } cases[] = {
      {3, 3, 600, 0, 0, "squares touching along an edge"},
      {3, 3, 599, 0, 1, "squares overlapping by one unit"},
      {1, 2, 500, 0, 1, "round pads at the sum of their half widths"},
      {1, 2, 501, 0, 0, "round pads just apart"},
      {3, 1, 0, 599, 1, "a round pad without a Y width over a square"},
      {3, 1, 0, 600, 0, "touching a round pad taken as high as wide"},
      {7, 6, 0, 0, 1, "a class-2 pad on the first layer passes to the next"},
      {8, 8, 300, 0, 1, "squares apart on the first layer, rounds meeting on the next"},
      {1, 6, 0, 0, 0, "no common layer with a usable pad"},
  };
  for (const Case& c : cases) EXPECT_EQ(Dup(c.via1, c.via2, c.dx, c.dy), c.overlap) << c.why;
  // The coarse boxes come first.
  EXPECT_EQ(DDM_MoveSymMultiCommon_CheckDupliViaPin(ctx, {0, 0}, 1, {500, 0}, 2, 400, 400), 0);
}

// The 4 mm pad has a radius of 200000, but a point counts as inside only up to 100000 from the
// centre. Just the first via's aperture table is passed in, so the second position is treated as a
// bare point.
TEST_F(MoveCommon, InscribedRadiusIsCappedAtOneMillimetre) {
  int32_t apt1[kAptNoTblEntries] = {};
  DDM_Get_AptNoTbl(ctx, 0, 4, apt1);  // 4 mm round pad
  auto In = [&](int32_t dx) {
    return DDM_MoveSymMultiCommon_CheckDupliViaPin2(ctx, {0, 0}, {dx, 0}, 1, 1000000, 1000000, apt1);
  };
  EXPECT_EQ(In(100000), 1);
  EXPECT_EQ(In(100001), 0);
  // With no pad in the table there is no hit, even where both positions are the same.
  int32_t none[kAptNoTblEntries] = {};
  EXPECT_EQ(DDM_MoveSymMultiCommon_CheckDupliViaPin2(ctx, {0, 0}, {0, 0}, 1, 1000, 1000, none), 0);
}

// The pad reaches 50000 to each side, but its box is cut to 15000, so 15000 is a hit and 15001 is
// not. Net 0 takes the via whatever its net; another number must equal the via's own net, 7.
TEST_F(MoveCommon, ListedFlashBoxesAreCappedAndFilteredByNet) {
  const DAMPageNo page = FigVia({0, 0}, 5, 7);  // 1 mm pad
  SelectObj* list = DDM_MoveSymMultiCommon_SetObj(ctx, nullptr, 0, page, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_EQ(DDM_MoveSymMultiCommon_CheckConnectQnVia(ctx, 0, {15000, 0}, 1, list), 1);
  EXPECT_EQ(DDM_MoveSymMultiCommon_CheckConnectQnVia(ctx, 0, {15001, 0}, 1, list), 0);
  EXPECT_EQ(DDM_MoveSymMultiCommon_CheckConnectQnVia(ctx, 7, {0, 15000}, 1, list), 1);
  EXPECT_EQ(DDM_MoveSymMultiCommon_CheckConnectQnVia(ctx, 8, {0, 0}, 1, list), 0);
  EXPECT_EQ(DDM_MoveSymMultiCommon_CheckConnectQnVia(ctx, 0, {0, 0}, 2, list), 0);  // no pad on level 2
  EXPECT_EQ(DDM_MoveSymMultiCommon_CheckConnectQnVia(ctx, 0, {0, 0}, 1, nullptr), 0);
  DDM_SelectObjFree(ctx, list);
}

// The elements stand 10000 apart along x, so a scan with boxes of 1000 can meet just the one meant
// for it. The mask names a mark none of them carries, which makes them eligible; an empty mask
// makes nothing eligible.
TEST_F(MoveCommon, ScansFindUnmarkedElementsAndMaskZeroFindsNone) {
  FigVia({0, 0}, 1);
  AddVia(5, 1, 10000, 0);
  PartAt({20000, 0}, 6, 1);
  FigLine(1, {30000, 0}, {31000, 0});
  AddString(5, 1, 1, {{kSigPointFirst, 40000, 0}, {kSigPointLine, 41000, 0}});
  const uint32_t unused = 0x100;
  for (uint32_t mask : {unused, 0u}) {
    const int want = mask ? 1 : 0;
    EXPECT_EQ(DDM_MoveSymMultiCommon_CheckDupliQnVia(ctx, {100, 0}, 1, mask, 1000, 1000), want) << mask;
    EXPECT_EQ(DDM_MoveSymMultiCommon_CheckDupliSigVia(ctx, {10100, 0}, 1, mask, 1000, 1000), want) << mask;
    EXPECT_EQ(DDM_MoveSymMultiCommon_CheckDupliPin(ctx, {20100, 0}, 1, mask, 1000, 1000), want) << mask;
    EXPECT_EQ(DDM_MoveSymMultiCommon_CheckDupliQnLine(ctx, {31000, 0}, 1, mask), want) << mask;
    // Starts at -1 so the check shows that the scan writes it in both cases: the string's net 5 on
    // a hit and 0 on a miss.
    int32_t net = -1;
    EXPECT_EQ(DDM_MoveSymMultiCommon_CheckDupliSigLine(ctx, {41000, 0}, 1, mask, &net), want) << mask;
    EXPECT_EQ(net, mask ? 5 : 0);
  }
  // Away from everything, or with a via row without a pad there.
  EXPECT_EQ(DDM_MoveSymMultiCommon_CheckDupliQnVia(ctx, {5000, 0}, 1, unused, 1000, 1000), 0);
  // Halfway along the figure line is no hit, because the line scans look at ends and not at the
  // stretch between them.
  EXPECT_EQ(DDM_MoveSymMultiCommon_CheckDupliQnLine(ctx, {30500, 0}, 1, unused), 0);
  // The point lies exactly on an end, but row 1 has no pad on level 2. Row 7 has one there, so the
  // next check succeeds.
  EXPECT_EQ(DDM_MoveSymMultiCommon_CheckViaOnLineEnd(ctx, {0, 0}, 1, {0, 0}, {5, 5}, 2, 0), 0);
  EXPECT_EQ(DDM_MoveSymMultiCommon_CheckViaOnLineEnd(ctx, {5, 5}, 7, {0, 0}, {5, 5}, 2, 0), 1);
}

// With radius 200 at a right angle, the path leaves the first leg at (1000 - 200, 0) and joins the
// second at (1000, 0 + 200). The corner itself is not on the path and must not count as an end.
TEST_F(MoveCommon, FilletCornerEndIsItsTangentPoint) {
  AddString(5, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointFillet, 1000, 0, 200}, {kSigPointLine, 1000, 1000}});
  int32_t net = 0;
  EXPECT_EQ(DDM_MoveSymMultiCommon_CheckDupliSigLine(ctx, {1000, 0}, 1, 0x100, &net), 0);
  EXPECT_EQ(DDM_MoveSymMultiCommon_CheckDupliSigLine(ctx, {800, 0}, 1, 0x100, &net), 1);
  EXPECT_EQ(DDM_MoveSymMultiCommon_CheckDupliSigLine(ctx, {1000, 200}, 1, 0x100, &net), 1);
}

// The bits tell how the pin that was hit relates to the moved one on net 5: 4 for the same net, 2
// for another net and 1 for a pin without a net. Nothing hit gives 0.
TEST_F(MoveCommon, MovedPartPinBitsByNet) {
  DataPH* moved = PartAt({0, 0}, 5, 1);
  PartAt({10000, 0}, 5, 2);
  PartAt({20000, 0}, 6, 3);
  PartAt({30000, 0}, -1, 4);
  // The order is left, top, right, bottom with y upwards, so top is the larger y.
  const LtrbRect everywhere{-100000, 100000, 100000, -100000};
  DataPH* pins = nullptr;
  auto Bits = [&](int32_t x) {
    return DDM_MoveSymMultiCommon_CheckDupliSymPin(ctx, moved, 0.0, {0, 0}, {x, 0}, everywhere, 0x100, 1000, 1000,
                                                   &pins);
  };
  EXPECT_EQ(Bits(10000), 4);
  EXPECT_EQ(Bits(20000), 2);
  EXPECT_EQ(Bits(30000), 1);
  EXPECT_EQ(Bits(50000), 0);
  // The out parameter hands back the moved part's own pin page, not the page of the part that was
  // hit.
  EXPECT_EQ(pins, PDP_GetCripSymUsePinData(moved));
  // Turned by 180 degrees about (5000, 0) the pin lands on the second part.
  EXPECT_EQ(DDM_MoveSymMultiCommon_CheckDupliSymPin(ctx, moved, 180.0, {5000, 0}, {0, 0}, everywhere, 0x100, 1000,
                                                    1000, &pins),
            4);
}

// Points on the outline count as inside, but lying on the line through an edge is not enough. At y
// = 50 the step's inner edge runs from x = 100 to 200, so 150 is inside and 250 is not.
TEST_F(MoveCommon, PointInPolygonAndGeometry) {
  const FmtXY square[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  const FmtXY step[] = {{0, 0}, {100, 0}, {100, 50}, {200, 50}, {200, 100}, {0, 100}};
  struct Case {
    const FmtXY* poly;
    int32_t n;
    FmtXY p;
    int inside;
  } cases[] = {
      {square, 4, {50, 0}, 1},     {square, 4, {100, 100}, 1}, {square, 4, {150, 0}, 0},
      {step, 6, {150, 50}, 1},   // on the inner horizontal edge
      {step, 6, {250, 50}, 0},   // on its extension, outside
      {step, 6, {150, 75}, 1},   {step, 6, {150, 25}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DDM_MoveSymMultiCommon_CheckInPnts(c.p, c.n, c.poly), c.inside) << c.p.x << "," << c.p.y;

  SymbolRec s{};
  const int32_t body[8] = {100, 0, 0, 100, -100, 0, 0, -100};  // a diamond
  std::memcpy(s.body, body, sizeof body);
  FmtXY c[4];
  // The result is the upright box around the body, widened by 10 in x and 20 in y: the diamond's
  // 100 becomes 110 and 120. The corners run counterclockwise from the lower left.
  DDM_MoveSymMultiCommon_GetSymMinMax(ctx, &s, 10, 20, c);
  EXPECT_EQ(c[0].x, -110);
  EXPECT_EQ(c[0].y, -120);
  EXPECT_EQ(c[1].x, 110);
  EXPECT_EQ(c[1].y, -120);
  EXPECT_EQ(c[2].x, 110);
  EXPECT_EQ(c[2].y, 120);
  EXPECT_EQ(c[3].x, -110);
  EXPECT_EQ(c[3].y, 120);

  // The second argument is the centre and the angle turns counterclockwise: the offset (100, 0)
  // becomes (0, 100), which gives (100, 200).
  const FmtXY r = DDM_MoveSymMultiCommon_Rot({200, 100}, {100, 100}, 90.0);
  EXPECT_EQ(r.x, 100);
  EXPECT_EQ(r.y, 200);
  const FmtXY half = DDM_MoveSymMultiCommon_Rot({1100, 0}, {100, 0}, 45.0);
  EXPECT_EQ(half.x, 807);  // 1000 cos 45 rounded, moved back
  EXPECT_EQ(half.y, 707);

  LtrbRect u{};
  // The union takes the smaller left and bottom and the larger right and top.
  DDM_MoveSymMultiCommon_NewRect(&u, {0, 10, 5, 0}, {-3, 4, 2, -8});
  EXPECT_EQ(u.left, -3);
  EXPECT_EQ(u.top, 10);
  EXPECT_EQ(u.right, 5);
  EXPECT_EQ(u.bottom, -8);
  LtrbRect v{};
  // Via row 3 has a 600 square, so the box reaches 300 from the centre on each side.
  DDM_MoveSymMultiCommon_GetRectFromVia(ctx, &v, {1000, 1000}, 3);
  EXPECT_EQ(v.left, 700);
  EXPECT_EQ(v.top, 1300);
  EXPECT_EQ(v.right, 1300);
  EXPECT_EQ(v.bottom, 700);
  // The largest pad among the via rows decides, here the 4 mm one of row 4.
  const FmtXY most = DDM_MoveSymMultiCommon_GetViaSize(ctx);
  EXPECT_EQ(most.x, 400000);
  EXPECT_EQ(most.y, 400000);
}

}  // namespace
