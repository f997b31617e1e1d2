/*
 * Drives the move and the turn of a multi-part selection and checks both the stored records and
 * the reports sent for them. A typical test adds records, enters them in the lists of the work
 * object obj through the Catch helpers, then calls Move or Turn. Both wrappers drain earlier
 * reports first, so what Reports returns afterwards belongs to that one call. Entries stay caught
 * between calls, which is why several tests move and then turn the same object, with the second
 * set of expected numbers built on the first.
 */
#include "core/editops/move_multi_move.h"

#include <gtest/gtest.h>

#include "core/db/planes/plane_payload.h"
#include "core/db/planes/plane_record.h"
#include "core/nets/rats.h"
#include "core/nets/sig_via.h"
#include "tests/core/db/planes/plane_page_builder.h"
#include "tests/core/editops/move_multi_fixture.h"

namespace {

using move_multi_test::At;
using select_test::Pt;

struct MoveMulti : move_multi_test::MoveMultiDesign {
  At StringAt(int32_t net, std::initializer_list<Pt> pts) { return NewString(net, pts); }
  // The move is passed as two points, so the fixed start (100, 100) makes dx and dy the whole
  // vector. The discarded Reports call drops what set-up or an earlier step sent; without it the
  // size checks would count those reports too.
  void Move(int32_t dx, int32_t dy) {
    Reports();
    DDM_MoveSymMulti_Move(ctx, &obj, 100, 100, 100 + dx, 100 + dy, 0);
  }
  // Positive angles turn from +x towards +y: 90 degrees about (0, 0) takes (1000, 0) to (0, 1000).
  void Turn(int32_t cx, int32_t cy, double angle) {
    Reports();
    DDM_MoveSymMulti_Rot(ctx, &obj, cx, cy, angle, 0);
  }
};

TEST_F(MoveMulti, TwoNeighbouringPointsKeepTheirSegmentAndCarryItsTapersWhole) {
  // A line point's value word is the length of the segment that starts there. No segment starts at
  // the last point, so its 77 shows whether the word gets rewritten.
  const At s = StringAt(5, {{kSigPointFirst, 0, 0}, {kSigPointLine, 1000, 0}, {kSigPointLine, 2000, 0},
                            {kSigPointLine, 3000, 0, 77}});
  AddSigTaper(5, s, 0, kTaperStsAtFirst, {0, 0}, {1000, 0}, 61);
  AddSigTaper(5, s, 1, kTaperStsAtFirst, {1000, 0}, {2000, 0}, 62);
  AddSigTaper(5, s, 2, kTaperStsAtSecond, {2000, 0}, {1000, 0}, 63);
  // Points 1 and 2 are neighbours, so the segment between them is carried whole while the segments
  // on either side stretch.
  CatchPoint(s, 5, 1);
  CatchPoint(s, 5, 2);
  Move(0, 500);
  const SigStringData* str = String(s);
  EXPECT_EQ(SigStringPoint(str, 1)->y, 500);
  EXPECT_EQ(SigStringPoint(str, 2)->y, 500);
  // The segment now runs from (0, 0) to (1000, 500); the root of 1000*1000 + 500*500 is 1118.03,
  // stored as 1118.
  EXPECT_EQ(SigStringPoint(str, 0)->value, 1118);  // stretched
  EXPECT_EQ(SigStringPoint(str, 1)->value, 1000);  // kept
  EXPECT_EQ(SigStringPoint(str, 2)->value, 1118);
  EXPECT_EQ(SigStringPoint(str, 3)->value, 77);    // an unmoved last point keeps its word
  // The tapers of the carried segment move whole; the one before it only at
  // its far end.
  for (const auto& [point, side] : {std::pair{1, kTaperStsAtFirst}, std::pair{2, kTaperStsAtSecond}}) {
    const SigTaper* t = SigTaperOf(s, point, side);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->padY, 500);
    EXPECT_EQ(t->cy, 500);
    EXPECT_EQ(t->farY, 500);
  }
  const SigTaper* before = SigTaperOf(s, 0, kTaperStsAtFirst);
  EXPECT_EQ(before->padY, 0);
  EXPECT_EQ(before->farY, 500);
  const auto r = Reports();
  const auto tapers = ReportsOf(r, kPageCodeSigTaper);
  // Both tapers of segment 1-2 are sent for point 1 and again for point 2, which makes four; the
  // taper at point 0 is the fifth.
  ASSERT_EQ(tapers.size(), 5u);  // the carried segment's two tapers once per end
  for (const auto& t : tapers) {
    EXPECT_EQ(t.levelOrMode, 1);
    EXPECT_EQ(t.payload.size(), 74u);
  }
  const auto strings = ReportsOf(r, kPageCodeSigString);
  // One string report goes out per caught point, not per string. Each point adds 26 bytes to a
  // 54-byte head, so four points give 158.
  ASSERT_EQ(strings.size(), 2u);
  EXPECT_EQ(strings[1].payload.size(), size_t(54 + 26 * 4));
  EXPECT_EQ(strings[1].levelOrMode, 1);
  EXPECT_EQ(strings[1].elementNo, str->elementNo);
}

TEST_F(MoveMulti, TheLastPointGetsLengthZeroAFilletKeepsItsRadiusAndAnOmittedPointStays) {
  // The 200 on the fillet is its radius, not a length. The 9 on the last point is there to be
  // overwritten, because a last point that does move gets 0.
  const At s = StringAt(5, {{kSigPointFirst, 0, 0}, {kSigPointFillet, 1000, 0, 200}, {kSigPointLine, 1000, 1000, 9}});
  CatchPoint(s, 5, 1);
  CatchPoint(s, 5, 2);
  Move(0, 100);
  const SigStringData* str = String(s);
  EXPECT_EQ(SigStringPoint(str, 1)->value, 200);
  EXPECT_EQ(SigStringPoint(str, 2)->value, 0);
  // The root of 1000*1000 + 100*100 is 1004.99, so the length is rounded to the nearest unit, not
  // cut off.
  EXPECT_EQ(SigStringPoint(str, 0)->value, 1005);
  // A point on a pin of a part that stays is left alone, and its string is
  // not reported for it.
  SigStringPoint(String(s), 2)->marks |= kSigPtMarkMoveOmit;
  Move(0, 100);
  EXPECT_EQ(SigStringPoint(String(s), 2)->y, 1100);
  EXPECT_EQ(SigStringPoint(String(s), 1)->y, 200);
  EXPECT_EQ(ReportsOf(Reports(), kPageCodeSigString).size(), 1u);
}

TEST_F(MoveMulti, ALinePinnedAtOneEndStretchesInTheMoveAndInTheTurn) {
  const At line = AddFig(1, kFigKindLine, 1000, 0, 5000, 0);
  // The omit flag wins over the catch: both ends are caught below, yet only the start may move.
  Fig(line)->status |= kFigLineOmitEnd;
  AddFigTaper(line, {1000, 0}, {5000, 0}, kFigTaperAtFirst, 71);
  AddFigTaper(line, {5000, 0}, {1000, 0}, kFigTaperAtSecond, 72);
  Catch(obj.qnLineList, kMoveMultiLineStart | kMoveMultiLineEnd, line);
  Move(0, 300);
  QNFigRec* rec = Fig(line);
  EXPECT_EQ(rec->u.ends.y1, 300);
  EXPECT_EQ(rec->u.ends.x2, 5000);
  EXPECT_EQ(rec->u.ends.y2, 0);
  // From (1000, 300) to (5000, 0) the length is 4011.2. The stored difference is end minus start,
  // so dy is 0 - 300.
  EXPECT_EQ(rec->length, 4011);
  EXPECT_EQ(rec->p.d.dy, -300);
  const FigTaperRec* start = DDM_FigTaper_GetTaperData(ctx, rec, kFigTaperAtFirst);
  const FigTaperRec* end = DDM_FigTaper_GetTaperData(ctx, rec, kFigTaperAtSecond);
  ASSERT_NE(start, nullptr);
  ASSERT_NE(end, nullptr);
  // In a figure taper, b and the pad lie at the taper's own end and a at the opposite end. The
  // pinned end's taper therefore changes only in a.
  EXPECT_EQ(start->by, 300);
  EXPECT_EQ(start->padY, 300);
  EXPECT_EQ(end->ay, 300);  // follows the moved start
  EXPECT_EQ(end->by, 0);
  EXPECT_EQ(end->padY, 0);
  auto r = Reports();
  ASSERT_EQ(ReportsOf(r, kPageCodeFigTaper).size(), 2u);
  const auto lines = ReportsOf(r, kPageCodeFigLinePage);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].payload.size(), 60u);
  EXPECT_EQ(lines[0].elementNo, rec->elementNo);
  // The turn keeps the pinned end too.
  Turn(0, 0, 90.0);
  rec = Fig(line);
  // The turn begins from the moved start (1000, 300), which a quarter turn takes to (-300, 1000).
  EXPECT_EQ(rec->u.ends.x1, -300);
  EXPECT_EQ(rec->u.ends.y1, 1000);
  EXPECT_EQ(rec->u.ends.x2, 5000);
  EXPECT_EQ(rec->u.ends.y2, 0);
}

TEST_F(MoveMulti, RatsEndsFollowUnlessFixedAndArcsMoveWholeWithTheirCentre) {
  AddRats(5, 1, 1, {1000, 0}, {3000, 0});
  AllRats(5)[0]->status |= kRatsStsEnd2Fixed;
  CatchRats(5, 0, kMoveMultiLineStart | kMoveMultiLineEnd);
  const At arc = AddFig(1, kFigKindArcCcw, 1000, 0, 0, 1000, {0, 0}, 1000);
  Catch(obj.qnLineList, kMoveMultiArcStart | kMoveMultiArcEnd, arc);
  Move(0, 100);
  const Rats* rats = AllRats(5)[0];
  EXPECT_EQ(rats->y1, 100);
  EXPECT_EQ(rats->y2, 0);
  // The root of 2000*2000 + 100*100 is 2002.498, since only the first end moved.
  EXPECT_EQ(rats->len, 2002);
  const auto r = ReportsOf(Reports(), kPageCodeRats);
  ASSERT_EQ(r.size(), 1u);
  EXPECT_EQ(r[0].levelOrMode, 1);
  EXPECT_EQ(r[0].payload.size(), 46u);
  const QNFigRec* a = Fig(arc);
  EXPECT_EQ(a->u.ends.y1, 100);
  EXPECT_EQ(a->u.ends.y2, 1100);
  EXPECT_EQ(a->p.centre.y, 100);
  // An arc carried whole keeps its shape, so the length it was created with stays.
  EXPECT_EQ(a->length, 1000);
  // The turn honours the fixed end as the move does.
  Turn(0, 0, 180.0);
  // Half a turn takes x 1000 to -1000; the fixed end would have gone to -3000 but keeps 3000.
  EXPECT_EQ(AllRats(5)[0]->x1, -1000);
  EXPECT_EQ(AllRats(5)[0]->x2, 3000);
}

TEST_F(MoveMulti, TextsTurnTheirAngleWordAndKeepItsLowBits) {
  // The angle sits above the low 8 bits of flags, signed, in thousandths of a degree. A sum past a
  // full turn is reduced: 350000 + 20000 = 370000 becomes 10000. A negative one stays negative:
  // 350000 - 400000 = -50000.
  struct Case {
    int32_t angle;
    double turn;
    int32_t expected;
  };
  for (const Case& c : {Case{350000, 20.0, 10000}, Case{350000, -400.0, -50000}, Case{0, 90.0, 90000}}) {
    SCOPED_TRACE(c.turn);
    TextRec t{};
    t.kind = 0x3300;
    t.x = 1000;
    t.corner[2] = {1000, 500};
    t.flags = (uint32_t(c.angle) << 8) | 0x3;
    DataPH* page = nullptr;
    TextRec* stored = PDT_InsertNewData(1, &t, &page);
    ASSERT_NE(stored, nullptr);
    void* data = DAM_GetPageData(page);
    // Empties the lists of the previous case, whose text would otherwise still be caught and turn
    // again along with this one.
    DDM_MoveSymMulti_DeleteObj(ctx, &obj);
    Catch(obj.textList, 0, At{No(data), int32_t(stored - static_cast<TextRec*>(data))});
    Turn(0, 0, c.turn);
    // The page is looked up again by number after the turn, and the record is found by its index
    // in it.
    stored = static_cast<TextRec*>(DAM_GetPage(dam(), No(data))) + (stored - static_cast<TextRec*>(data));
    // Shifting a signed value brings -50000 back with its sign.
    EXPECT_EQ(int32_t(stored->flags) >> 8, c.expected);
    EXPECT_EQ(stored->flags & 0xFF, 0x3u);
    if (c.turn == 90.0) {
      EXPECT_EQ(stored->x, 0);
      EXPECT_EQ(stored->y, 1000);
      // A quarter turn takes the corner (1000, 500) to (-500, 1000), so corners turn about the
      // same centre as the text's position.
      EXPECT_EQ(stored->corner[2].x, -500);
    }
    // Texts are sent by the marking that follows, not here.
    EXPECT_TRUE(Reports().empty());
  }
}

TEST_F(MoveMulti, APartTurnsAboutTheCentreAndAFullTurnIsNoTurn) {
  SymPlace* part = AddPart({{1, 900, 0, 0, 71}});
  // The part starts at 270 degrees, so the quarter turn below sums to 360, which has to be stored
  // as 0 in both the part page and the symbol record.
  DataPH* sym = SymbolOf(part, 3, 1000, 0, PlaceFlags(270000) << 8);
  part = PartPage(sym);
  Catch(obj.symList, 0, At{No(part), 0});
  Turn(0, 0, 90.0);
  part = PartPage(sym);
  EXPECT_EQ(part->placement, 0u);
  EXPECT_EQ(PdpRecords<SymbolRec>(sym)->placement, 0u);
  EXPECT_EQ(part->originX, 0);
  EXPECT_EQ(part->originY, 1000);
  EXPECT_EQ(PdpRecords<SymbolRec>(sym)->x, 0);
  EXPECT_EQ(PdpRecords<SymbolRec>(sym)->y, 1000);
  EXPECT_EQ(FigOf(part, 0)->p.pos.x, 0);
  EXPECT_EQ(FigOf(part, 0)->p.pos.y, 900);
  auto parts = ReportsOf(Reports(), kPageCodeSymbol);
  // Only the last two reports are examined; asking for at least two keeps the index below from
  // running under zero.
  ASSERT_GE(parts.size(), 2u);
  // The last two: the record (header and record) and the part page.
  const TzmcReport& rec = parts[parts.size() - 2];
  const TzmcReport& page = parts.back();
  EXPECT_EQ(rec.subMode, 0);
  EXPECT_EQ(rec.payload.size(), 290u);
  EXPECT_EQ(rec.elementNo, PdpRecords<SymbolRec>(sym)->elementNo);
  EXPECT_EQ(page.subMode, 1);
  EXPECT_EQ(page.payload.size(), size_t(200 + 4 * part->capacity));
  // The move carries the part by the vector, placement unchanged.
  Move(500, 0);
  part = PartPage(sym);
  EXPECT_EQ(part->originX, 500);
  EXPECT_EQ(FigOf(part, 0)->p.pos.x, 500);
  EXPECT_EQ(part->placement, 0u);
  // A deleted part record stays where it is.
  PdpRecords<SymbolRec>(sym)->head |= kPdpDeleted;
  Move(500, 0);
  // Had the deleted part been carried again, this would read 1000.
  EXPECT_EQ(PartPage(sym)->originX, 500);
}

TEST_F(MoveMulti, APlaneShiftsItsOriginsAndAreaAndTurnsPointsAboutTheCentre) {
  // Record 1 of a contour repeats its start point.
  const std::vector<plane_test::Pt> square = {{kPzbPoint, 0, 0}, {kPzbStartPoint, 0, 0}, {kPzbPoint, 2000, 0},
                                              {kPzbPoint, 2000, 2000}, {kPzbPoint, 0, 2000}};
  const std::vector<plane_test::Pt> hole = {{kPzbPoint, 0, 0}, {kPzbStartPoint, 0, 0}, {kPzbPoint, 100, 0},
                                            {kPzbPoint, 0, 100}};
  // Record 0 is the outline's head, 1 to 5 its points, 6 the island's head and 7 to 10 its points.
  // So r[3] is the corner (2000, 0) and r[6] holds the island's origin. Points are relative to
  // their own head.
  DataPH* h = plane_test::BuildPlanePage({{kPzbOutlineHead, 0, 0, square}, {kPzbIslandHead, 500, 500, hole}});
  auto* r = static_cast<PzbRec*>(DAM_GetPageData(h));
  r[0].head.elementNo = 321;
  const DAMPageNo no = No(DAM_GetPageData(h));
  Catch(obj.planeList, 0, At{no, 0});
  Move(1000, 0);
  r = static_cast<PzbRec*>(DAM_GetPage(dam(), no));
  EXPECT_EQ(r[0].head.ox, 1000);
  EXPECT_EQ(r[6].head.ox, 1500);
  EXPECT_EQ(r[3].pt.x, 2000);  // relative points stay
  int32_t area[4];
  DAM_GetArea(dam(), r, area);
  // The page's area must follow the contour: x from 0 to 2000 becomes 1000 to 3000.
  EXPECT_EQ(area[0], 1000);
  EXPECT_EQ(area[2], 3000);
  auto planes = ReportsOf(Reports(), kPageCodePlanePage);
  ASSERT_EQ(planes.size(), 1u);
  // A move is reported with 2 here and a turn with 0, as the end of the test shows.
  EXPECT_EQ(planes[0].levelOrMode, 2);
  EXPECT_EQ(planes[0].elementNo, 321);
  EXPECT_EQ(planes[0].values[0], int32_t(no & 0xFFFF));
  EXPECT_EQ(planes[0].payload.size(), size_t(kPzbReportBytes));
  // A quarter turn about (0, 0): the origin (1000, 0) goes to (0, 1000) and
  // the point (3000, 0) to (0, 3000), stored against the new origin.
  Turn(0, 0, 90.0);
  r = static_cast<PzbRec*>(DAM_GetPage(dam(), no));
  EXPECT_EQ(r[0].head.ox, 0);
  EXPECT_EQ(r[0].head.oy, 1000);
  EXPECT_EQ(r[3].pt.x, 0);
  EXPECT_EQ(r[3].pt.y, 2000);
  // The island's origin turns as well, from (1500, 500) to (-500, 1500).
  EXPECT_EQ(r[6].head.ox, -500);
  EXPECT_EQ(r[6].head.oy, 1500);
  planes = ReportsOf(Reports(), kPageCodePlanePage);
  ASSERT_EQ(planes.size(), 1u);
  EXPECT_EQ(planes[0].levelOrMode, 0);
}

TEST_F(MoveMulti, ViasMoveAndAreReportedWithTheirRecords) {
  QNFigRec v{};
  v.kind = kFigKindVia;
  v.tableNo = 1;
  v.p.pos = {100, 200};
  DataPH* page = nullptr;
  QNFigRec* fig = PDV_InsertNewData(&v, &page);
  ASSERT_NE(fig, nullptr);
  void* data = DAM_GetPageData(page);
  Catch(obj.qnViaList, 0, At{No(data), int32_t(fig - static_cast<QNFigRec*>(data))});
  AddVia(5, 1, 300, 400);
  // Unlike the figure via's entry, this one also carries the net's page number.
  Catch(obj.sigViaList, 0, NetRecord(5, kPageCodeSigVia), 0, NetNo(5));
  Move(10, 20);
  EXPECT_EQ(static_cast<QNFigRec*>(DAM_GetPage(dam(), No(data)))->p.pos.x, 110);
  const SigVia* sv = Records<SigVia>(5, kPageCodeSigVia, kSigViaBytes)[0];
  EXPECT_EQ(sv->x, 310);
  EXPECT_EQ(sv->y, 420);
  const auto r = Reports();
  const auto figs = ReportsOf(r, kPageCodeFigViaPage);
  const auto sigs = ReportsOf(r, kPageCodeSigVia);
  ASSERT_EQ(figs.size(), 1u);
  ASSERT_EQ(sigs.size(), 1u);
  EXPECT_EQ(figs[0].payload.size(), 60u);
  EXPECT_EQ(figs[0].elementNo, 0);
  EXPECT_EQ(sigs[0].payload.size(), 36u);
  EXPECT_EQ(sigs[0].subMode, 1);
  EXPECT_EQ(sigs[0].elementNo, 0);
}

TEST_F(MoveMulti, AnEmptyObjectAndEntriesOfMissingPagesChangeNothing) {
  Move(100, 100);
  // The test creates neither of these pages, so the entries have to be skipped without a change or
  // a report.
  Catch(obj.qnLineList, kMoveMultiLineStart, At{MakeDAMPageNo(7, 999), 0});
  Catch(obj.sigLineList, 0, At{MakeDAMPageNo(9, 999), 0});
  Move(100, 100);
  Turn(0, 0, 45.0);
  EXPECT_TRUE(Reports().empty());
}

}  // namespace
