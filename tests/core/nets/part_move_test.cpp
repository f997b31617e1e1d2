/*
 * Checks moving, turning and mirroring a placed part together with the strings, rats, figure lines
 * and tapers connected to it, and the changes of its placement and names. SetUp builds one part
 * with two pins and its symbol record, then empties the report queue, so a test sees only what its
 * own calls report. A move updates the symbol record, the part page, the part pins and the pin
 * figures in that order, and then the connections passed in PartMoveLinks. Symbol record and part
 * page are tied by key 4 of the record page, and several tests break that tie to see a call
 * refuse.
 */
#include "core/nets/part_move.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/figures/fig_taper_ends.h"
#include "core/db/figures/record_pages.h"
#include "core/nets/part_change.h"
#include "core/nets/sig_taper_point.h"
#include "tests/core/nets/part_move_fixture.h"
#include "tests/support/recording_sink.h"

namespace {

using part_move_test::Blocks;

// sym is the header of the symbol record page, and part points at the part page that belongs to
// it. Tests look part up again through PartPage after a move instead of relying on the old
// pointer.
struct PartMove : part_move_test::PartMoveDesign {
  DataPH* sym = nullptr;
  SymPlace* part = nullptr;
  DAMPageNo linePage = 0;
  void SetUp() override {
    PartMoveDesign::SetUp();
    // Two pins about the origin (1000, 0); a part line page in the list.
    part = AddPart({{1, 900, 0, 5, 71}, {1, 1100, 0, 0, 72}});
    auto* lines = static_cast<QNFigRec*>(DAM_CreatePage(dam(), kDamShapes, 0x54060, sizeof(QNFigRec)));
    lines->u.ends = {900, 0, 1100, 0};
    linePage = No(lines);
    // The part page is taken from the return value, and fetched again below once the symbol page
    // exists, since adding pages may leave the earlier pointer out of date.
    part = DDM_SymAddPageNo(ctx, part, lines);
    sym = SymbolOf(part, 3, 1000, 0);
    part = PartPage(sym);
    TZMC_TestTakeReports();
  }
  // The two placements are the full state before and after, not a difference: equal ones give a
  // plain shift, whatever their angle. The shift is dx, dy, and the reports go to the member
  // client through a MemberSink.
  int Move(int32_t dx, int32_t dy, PdpPlacement from, PdpPlacement to, const PartMoveLinks* links = nullptr) {
    MemberSink members;
    return DDM_MoveSymbol(ctx, members, 0, 0, dx, dy, &from, &to, sym, links);
  }
};

// The part starts with origin (1000, 0) and an outline from (900, -100) to (1100, 100). After the
// shift by (500, 200) the left edge is 900 + 500 = 1400 and the upper one 100 + 200 = 300, in the
// record and in the part page alike.
TEST_F(PartMove, WithoutConnectionsOnlyThePartsOwnRecordsMove) {
  ASSERT_EQ(Move(500, 200, {}, {}), 1);
  part = PartPage(sym);
  const SymbolRec& s = *PdpRecords<SymbolRec>(sym);
  EXPECT_EQ(s.x, 1500);
  EXPECT_EQ(s.y, 200);
  EXPECT_EQ(s.body[0], 1400);
  EXPECT_EQ(s.padArea[7], 300);
  EXPECT_EQ(part->originX, 1500);
  EXPECT_EQ(part->corners[2][1], 300);
  EXPECT_EQ(FigOf(part, 0)->p.pos.x, 1400);
  EXPECT_EQ(FigOf(part, 1)->p.pos.y, 200);
  EXPECT_EQ(PinOf(part, 1)->x, 1600);
  EXPECT_EQ(PinOf(part, 1)->y, 200);
  // The pin page's area rectangle is made from the moved pins.
  const int32_t* area = static_cast<int32_t*>(PageOf(part, kPageCodeSymPin));
  EXPECT_EQ(area[0], 1400);
  EXPECT_EQ(area[2], 1600);
  EXPECT_EQ(area[3], 200);
  // The part's line stays.
  EXPECT_EQ(static_cast<QNFigRec*>(DAM_GetPage(dam(), linePage))->u.ends.x1, 900);
}

TEST_F(PartMove, RotationTurnsAboutThePartOriginAndTheAreaCoversCornersZeroToThree) {
  part->corners[5][0] = 90000;  // a far corner beyond the first four
  // Pin 0 lies at (-100, 0) from the origin and turns to (0, -100), so it ends at (1000, -100);
  // pin 1 goes to (1000, 100). The angle is kept in thousandths of a degree from bit 8 up, 90
  // degrees being 90000.
  ASSERT_EQ(Move(0, 0, {}, {90.0, 0, 0}), 1);
  part = PartPage(sym);
  EXPECT_EQ(FigOf(part, 0)->p.pos.x, 1000);
  EXPECT_EQ(FigOf(part, 0)->p.pos.y, -100);
  EXPECT_EQ(PinOf(part, 1)->y, 100);
  EXPECT_EQ(part->placement, PlaceFlags(90000) << 8);
  EXPECT_EQ(PdpRecords<SymbolRec>(sym)->placement, PlaceFlags(90000) << 8);
  const int32_t* area = DAM_GetPageHeader(part)->area;
  // Corner 5 would turn to y = 89000 and stretch the area if it were counted. Only the first four
  // corners give 900 to 1100 and -100 to 100.
  EXPECT_EQ(area[0], 900);
  EXPECT_EQ(area[1], -100);
  EXPECT_EQ(area[2], 1100);
  EXPECT_EQ(area[3], 100);
}

TEST_F(PartMove, MirrorSwitchingOnSetsTheSideMarksAndOffClearsThem) {
  // Mirroring flips x about the origin: pin 0 goes from 1000 - 100 to 1000 + 100. The side is
  // marked by a different bit in each record, 0x8000 in the pin figure and 0x10 in the part pin.
  ASSERT_EQ(Move(0, 0, {}, {0, 1, 0}), 1);
  part = PartPage(sym);
  EXPECT_EQ(FigOf(part, 0)->p.pos.x, 1100);
  for (int k = 0; k < 2; ++k) {
    EXPECT_TRUE(FigOf(part, k)->status & 0x8000);
    EXPECT_TRUE(PinOf(part, k)->status & 0x10);
  }
  // The placement before the move must now say mirrored. The switch from on to off is what flips
  // the pins back and clears both bits.
  ASSERT_EQ(Move(0, 0, {0, 1, 0}, {}), 1);
  part = PartPage(sym);
  EXPECT_EQ(FigOf(part, 0)->p.pos.x, 900);
  for (int k = 0; k < 2; ++k) {
    EXPECT_FALSE(FigOf(part, k)->status & 0x8000);
    EXPECT_FALSE(PinOf(part, k)->status & 0x10);
  }
}

TEST_F(PartMove, ReportsCarryEachMovedRecordWhole) {
  ASSERT_EQ(Move(10, 0, {}, {}), 1);
  part = PartPage(sym);
  auto r = TZMC_TestTakeReports();
  // One symbol record, one part page, two part pins and two pin figures. The line page in the
  // part's list adds no report, as it does not move.
  ASSERT_EQ(r.size(), 6u);
  // Symbol record: page header and record.
  EXPECT_EQ(r[0].operation, kTzmcUpdate);
  EXPECT_EQ(r[0].dataCode, 0x64090u);
  EXPECT_EQ(r[0].subMode, 0);
  // The fixture numbers symbol records 900 + key and part pages 800 + key, so key 3 gives 903 here
  // and 803 below.
  EXPECT_EQ(r[0].elementNo, 903);
  ASSERT_EQ(r[0].payload.size(), 290u);
  EXPECT_EQ(std::memcmp(r[0].payload.data(), sym, 290), 0);
  // Part page: 4 x capacity + 200 bytes, the last four zero.
  EXPECT_EQ(r[1].dataCode, 0x64090u);
  EXPECT_EQ(r[1].subMode, 1);
  EXPECT_EQ(r[1].elementNo, 803);
  const size_t pageBytes = 196 + 4 * size_t(part->capacity);
  ASSERT_EQ(r[1].payload.size(), pageBytes + 4);
  EXPECT_EQ(std::memcmp(r[1].payload.data(), part, pageBytes), 0);
  for (size_t k = pageBytes; k < pageBytes + 4; ++k) EXPECT_EQ(r[1].payload[k], 0);
  // Part pins (the pin page comes first in the list), then pin figures.
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(r[2 + k].dataCode, 0xA5000u);
    ASSERT_EQ(r[2 + k].payload.size(), 78u);
    EXPECT_EQ(std::memcmp(r[2 + k].payload.data(), PinOf(part, k), 78), 0);
    EXPECT_EQ(r[4 + k].dataCode, 0x740A0u);
    EXPECT_EQ(r[4 + k].elementNo, 71 + k);
    ASSERT_EQ(r[4 + k].payload.size(), 60u);
    EXPECT_EQ(std::memcmp(r[4 + k].payload.data(), FigOf(part, k), 60), 0);
  }
}

TEST_F(PartMove, ThePartPageReportIsPaddedWhereThePageIsShort) {
  part->capacity = 5000;  // more slots than the page holds
  // The report's size follows the capacity, 4 * 5000 + 200 = 20200 bytes, although the page is
  // smaller. The part beyond the page has to be filled with zeros, not read from memory behind it.
  ASSERT_EQ(Move(10, 0, {}, {}), 1);
  auto r = TZMC_TestTakeReports();
  ASSERT_GE(r.size(), 2u);
  ASSERT_EQ(r[1].payload.size(), 4u * 5000 + 200);
  EXPECT_EQ(r[1].payload.back(), 0);
}

TEST_F(PartMove, AMissingPartPageChangesNothing) {
  // No part has symbol number 77, so the part page cannot be found. The search has to come before
  // the first write, or the symbol record would move without its part.
  sym->key[3].value = 77;
  const SymbolRec before = *PdpRecords<SymbolRec>(sym);
  EXPECT_EQ(Move(500, 0, {}, {}), 0);
  EXPECT_EQ(std::memcmp(&before, PdpRecords<SymbolRec>(sym), sizeof before), 0);
  EXPECT_EQ(FigOf(part, 0)->p.pos.x, 900);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

TEST_F(PartMove, ConnectedStringPointMovesAndIsReportedWithTheMoveParameters) {
  AddString(5, 1, 1, {{kSigPointFirst, 3000, 0}, {kSigPointLine, 2000, 0}, {kSigPointLine, 900, 0}});
  AddRats(5, 1, 1, {900, 0}, {900, 5000});
  ConnectLineEntry line = LineEntry(5, 0, 2);
  // Only end 1 of the rats is on the part, so that end follows the pin and (900, 5000) stays.
  ConnectRatsEntry rats = RatsEntry(5, 0, 1, 0);
  PartMoveLinks links{0, nullptr, 1, &rats, 1, &line};
  TZMC_TestTakeReports();
  // 1.001 degrees: 1000.9999999999999 thousandths, rounded for both words.
  ASSERT_EQ(Move(500, 200, {1.001, 0, 0}, {1.001, 0, 0}, &links), 1);
  SigStringData* s = StringOf(5);
  EXPECT_EQ(SigStringPoint(s, 2)->x, 1400);
  EXPECT_EQ(SigStringPoint(s, 2)->y, 200);
  EXPECT_EQ(SigStringPoint(s, 2)->value, 0);  // the last point
  EXPECT_EQ(SigStringPoint(s, 1)->x, 2000);
  Rats* moved = AllRats(5)[0];
  EXPECT_EQ(moved->x1, 1400);
  EXPECT_EQ(moved->y2, 5000);
  EXPECT_EQ(moved->len, 4826);  // |(1400,200)-(900,5000)| = 4825.97
  auto r = TZMC_TestTakeReports();
  // The six reports of the part's own records come first, then the rats and the string.
  ASSERT_EQ(r.size(), 8u);
  EXPECT_EQ(r[6].dataCode, 0xA5020u);
  EXPECT_EQ(r[6].levelOrMode, 1);
  EXPECT_EQ(r[6].elementNo, moved->elementNo);
  EXPECT_EQ(std::memcmp(r[6].payload.data(), moved, 46), 0);
  EXPECT_EQ(r[7].dataCode, 0xA5030u);
  EXPECT_EQ(r[7].subMode, 1);
  EXPECT_EQ(r[7].levelOrMode, 2);
  EXPECT_EQ(r[7].elementNo, s->elementNo);
  // Cutting the product off instead of rounding it would give 1000 << 8 in both words.
  const int32_t word = 1001 << 8;
  // The string's report does not hold its points. It describes the move in four blocks: the origin
  // before the move, the shift, and the placement words before and after.
  const std::vector<std::pair<int32_t, std::vector<int32_t>>> want = {
      {1, {1000, 0}}, {2, {500, 200}}, {3, {word}}, {4, {word}}};
  EXPECT_EQ(Blocks(r[7].payload), want);
}

// The move tells its sink (an edit's batch), never the member client by
// itself: each moved record once, in the order they move.
TEST_F(PartMove, EachMovedRecordIsToldToTheSinkAndNotToTheMemberClient) {
  AddString(5, 1, 1, {{kSigPointFirst, 3000, 0}, {kSigPointLine, 2000, 0}, {kSigPointLine, 900, 0}});
  AddRats(5, 1, 1, {900, 0}, {900, 5000});
  ConnectLineEntry line = LineEntry(5, 0, 2);
  ConnectRatsEntry rats = RatsEntry(5, 0, 1, 0);
  PartMoveLinks links{0, nullptr, 1, &rats, 1, &line};
  TZMC_TestTakeReports();
  tolva::test::RecordingSink sink;
  const PdpPlacement same{};
  // Both placements are the same, so this is a pure shift and the sink hears of changes alone,
  // with nothing deleted or added.
  ASSERT_EQ(DDM_MoveSymbol(ctx, sink, 0, 0, 500, 0, &same, &same, sym, &links), 1);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  part = PartPage(sym);
  // Builds a line in the recorder's form: "u" for a change, the code in hex, sub mode and level,
  // and the element number.
  auto changed = [](uint32_t code, int sub, int level, int32_t no) {
    char text[64];
    std::snprintf(text, sizeof text, "u:%x:%d/%d:%d", code, sub, level, no);
    return std::string(text);
  };
  // Symbol record and part page share the code 0x64090 and differ only in sub mode, 0 and 1.
  EXPECT_EQ(sink.told, (std::vector<std::string>{
                           changed(0x64090, 0, 0, 903), changed(0x64090, 1, 0, 803),
                           changed(0xA5000, 0, 0, PinOf(part, 0)->elementNo),
                           changed(0xA5000, 0, 0, PinOf(part, 1)->elementNo), changed(0x740A0, 0, 0, 71),
                           changed(0x740A0, 0, 0, 72), changed(0xA5020, 0, 1, AllRats(5)[0]->elementNo),
                           changed(0xA5030, 1, 2, StringOf(5)->elementNo)}));
}

TEST_F(PartMove, APointInsideTheStringGetsItsLengthToTheNextPoint) {
  AddString(5, 1, 1, {{kSigPointFirst, 900, 0}, {kSigPointLine, 900, 3000}});
  ConnectLineEntry line = LineEntry(5, 0, 0);
  PartMoveLinks links{0, nullptr, 0, nullptr, 1, &line};
  // Point 0 moves to (900, 1000) and its neighbour stays at (900, 3000), which leaves 2000 between
  // them.
  ASSERT_EQ(Move(0, 1000, {}, {}, &links), 1);
  EXPECT_EQ(SigStringPoint(StringOf(5), 0)->value, 2000);
}

TEST_F(PartMove, APlacementChangeLeavesConnectionsWhereTheyWere) {
  AddString(5, 1, 1, {{kSigPointFirst, 3000, 0}, {kSigPointLine, 900, 0}});
  // The position is absolute here, not a shift: the origin goes to (2000, 0). Turned by 180
  // degrees, pin 0 changes from 100 left of it to 100 right, at 2100. No connections are passed
  // in, so the string end stays at the old pin position.
  ASSERT_EQ(DDM_ChangeSym_place(ctx, &sym, 2000, 0, PlaceFlags(180000) << 8), 1);
  part = PartPage(sym);
  EXPECT_EQ(FigOf(part, 0)->p.pos.x, 2100);
  EXPECT_EQ(PdpRecords<SymbolRec>(sym)->x, 2000);
  EXPECT_EQ(SigStringPoint(StringOf(5), 1)->x, 900);
  sym->key[3].value = 77;
  EXPECT_EQ(DDM_ChangeSym_place(ctx, &sym, 0, 0, 0), 0);
}

TEST_F(PartMove, RenamingChangesTheRecordAndTheShapeInformationOnly) {
  EXPECT_EQ(DDM_ChangeSym_SymName(ctx, &sym, "NEW"), 0);  // no shape information page yet
  auto* info = static_cast<ShapeInfo*>(DAM_CreatePage(dam(), kDamShapeLib, kPageCodeShapeInfo, sizeof(ShapeInfo)));
  part->shapeInfoPage = No(info);
  TZMC_TestTakeReports();
  // Two reports follow, one for the symbol record and one for the shape information, the second
  // carrying the symbol's element number 903 in values[0].
  ASSERT_EQ(DDM_ChangeSym_SymName(ctx, &sym, "NEW"), 1);
  EXPECT_STREQ(PdpRecords<SymbolRec>(sym)->partName, "NEW");
  EXPECT_STREQ(info->name, "NEW");
  EXPECT_EQ(FigOf(part, 0)->lgNet, 5);
  auto r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[1].subMode, 2);
  EXPECT_EQ(r[1].values[0], 903);
  EXPECT_EQ(r[1].payload.size(), 200u);
  // This variant takes the record page itself and reports one change instead of two.
  ASSERT_EQ(DDM_ChangeSym_SymName_pdpsym(ctx, sym, "X"), 1);
  EXPECT_EQ(TZMC_TestTakeReports().size(), 1u);

  // The assign name is kept twice, in the symbol record and in the part page, so both must change,
  // and both are reported.
  ASSERT_EQ(DDM_ChangeSym_Assign(ctx, &sym, "U12"), 1);
  EXPECT_STREQ(PdpRecords<SymbolRec>(sym)->assignName, "U12");
  EXPECT_STREQ(PartPage(sym)->assignName, "U12");
  r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].payload.size(), 290u);
  EXPECT_EQ(r[1].subMode, 1);
  EXPECT_EQ(r[1].values[0], 0);
  // A name too long for the record is cut, terminated.
  ASSERT_EQ(DDM_ChangeSym_Assign(ctx, &sym, "ABCDEFGHIJKLMNOPQRSTUVWXYZ"), 1);
  EXPECT_EQ(std::strlen(PdpRecords<SymbolRec>(sym)->assignName), 17u);
}

TEST_F(PartMove, TheTaperCheckRefusesAMoveThatBreaksATaperAndChangesNothing) {
  AddString(5, 1, 1, {{kSigPointFirst, 5000, 0}, {kSigPointLine, 900, 0}});
  SigStringData* s = StringOf(5);
  SigTaper t;
  DDM_MakeFmtSigTaper(ctx, 1, 1, 0, 2000, 0, 2900, 0, 900, 0, 0, 0, 0, 100, 900, 0, 400, kTaperStsAtSecond, &t);
  // Registering fills the point's taperPage, through which the taper is found again by point and
  // end.
  ASSERT_NE(DDM_RegistorSigTaper(ctx, &t, 5, &SigStringPoint(s, 1)->taperPage), nullptr);
  ConnectLineEntry line = LineEntry(5, 0, 1);
  PartMoveLinks links{0, nullptr, 0, nullptr, 1, &line};
  PdpPlacement none{};
  TZMC_TestTakeReports();
  // The pad centre comes within 200 of the far end: inside the pad.
  EXPECT_EQ(DDM_MoveSymbol_TaperCheck(ctx, nullptr, 0, 0, 1800, 0, &none, &none, sym, &links), 0);
  // The centre goes from 900 to -100, which is 3000 from the far end at 2900, so the move would be
  // allowed. The checks below show that even then nothing was stored or reported: the call only
  // tries the move.
  EXPECT_EQ(DDM_MoveSymbol_TaperCheck(ctx, nullptr, 0, 0, -1000, 0, &none, &none, sym, &links), 1);
  const SigTaper* stored = DDM_SigTaper_GetTaperData(ctx, SigStringPoint(StringOf(5), 1), kTaperStsAtSecond);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->cx, 900);
  EXPECT_EQ(SigStringPoint(StringOf(5), 1)->x, 900);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  sym->key[3].value = 77;
  // A missing part also gives 0, so this result does not always mean a broken taper.
  EXPECT_EQ(DDM_MoveSymbol_TaperCheck(ctx, nullptr, 0, 0, 0, 0, &none, &none, sym, &links), 0);
  // The key is put back because the real move below has to find the part again.
  sym->key[3].value = 3;
  // The move takes the pad end and centre along; the far end stays.
  ASSERT_EQ(Move(-1000, 0, {}, {}, &links), 1);
  stored = DDM_SigTaper_GetTaperData(ctx, SigStringPoint(StringOf(5), 1), kTaperStsAtSecond);
  EXPECT_EQ(stored->cx, -100);
  EXPECT_EQ(stored->padX, -100);
  EXPECT_EQ(stored->farX, 2900);
}

TEST_F(PartMove, AConnectedFigureLineAndItsTaperFollowThePin) {
  QNFigRec rec{};
  rec.kind = kFigKindLine, rec.tableNo = 1, rec.u.ends = {900, 0, 5000, 0};
  DataPH* page = nullptr;
  QNFigRec* line = PDL_InsertNewData(1, &rec, &page);
  ASSERT_NE(line, nullptr);
  FigTaperRec t{};
  DDM_MakeFmtFigTaper(ctx, 1, 1, 0, 1000, 0, 2900, 0, 900, 0, 0, 0, 0, 100, 900, 0, 400, 0x8000000, &t);
  t.elementNo = 77;
  ASSERT_NE(DDM_RegistorFigTaper(ctx, &t, 1, &line->taperPage), nullptr);
  ConnectFigLineEntry fig{};
  // The stored line is addressed by its page number and its index among the page's records. With
  // only startHit set, the start follows the pin and the end at 5000 stays.
  fig.rec = {page->pageNo, int32_t(line - PdpRecords<QNFigRec>(page))}, fig.startHit = 1;
  PartMoveLinks links{1, &fig, 0, nullptr, 0, nullptr};
  TZMC_TestTakeReports();
  ASSERT_EQ(Move(0, 1000, {}, {}, &links), 1);
  EXPECT_EQ(line->u.ends.y1, 1000);
  // The line also stores the way from start to end, so it must follow the moved end: 0 - 1000 =
  // -1000.
  EXPECT_EQ(line->p.d.dy, -1000);
  EXPECT_EQ(line->length, 4220);  // |(900,1000)-(5000,0)| = 4220.19
  const FigTaperRec* moved = DDM_FigTaper_GetTaperData(ctx, line, 0x8000000);
  ASSERT_NE(moved, nullptr);
  // The taper takes its ends from the line as it now lies, the far end as a and the pad end as b,
  // so ax is 5000 and by is 1000.
  EXPECT_EQ(moved->ax, 5000);
  EXPECT_EQ(moved->by, 1000);
  EXPECT_EQ(moved->padY, 1000);
  auto r = TZMC_TestTakeReports();
  ASSERT_EQ(r.size(), 8u);
  EXPECT_EQ(r[6].dataCode, 0x24010u);
  // The record was inserted with all other fields zero and never got an element number, so it is
  // reported with 0.
  EXPECT_EQ(r[6].elementNo, 0);
  EXPECT_EQ(r[6].values[0], 1);
  EXPECT_EQ(std::memcmp(r[6].payload.data(), line, 60), 0);
  EXPECT_EQ(r[7].dataCode, 0xA50E0u);
  EXPECT_EQ(r[7].elementNo, 77);
  EXPECT_EQ(r[7].payload.size(), 74u);
}

}  // namespace
