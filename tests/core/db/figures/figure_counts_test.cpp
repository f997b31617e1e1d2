/*
 * Counts the elements of a design, measures their extents, clears their physical nets and searches
 * for a live pin reference. The fixture adds elements to the store through the same insert and
 * register calls for each kind, then hands back pointers into the stored data. Tests change status
 * or nets through those pointers, run a pass over the design and read the result from the same
 * place. Deleted elements stay stored, so each pass has to skip them by their status.
 */
#include "core/db/figures/figure_counts.h"

#include <gtest/gtest.h>

#include <utility>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_page.h"
#include "core/db/planes/plane_record.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_via.h"
#include "tests/core/nets/net_fixture.h"

namespace {

using tolva::test::StringBuf;

constexpr int32_t L = kWorkAreaLimit;

std::pair<int32_t, int32_t> P(FmtXY p) { return {p.x, p.y}; }

struct FigureCounts : tolva::test::NetDesign {
  FmtXY maxPt{}, minPt{};
  // Starting at -1 makes a count that was never written differ from a count of zero.
  int32_t lines = -1, vias = -1, texts = -1, planes = -1, parts = -1, points = -1, sigVias = -1;
  int32_t Count() {
    return FIG_AllDataCount(ctx, &maxPt, &minPt, &lines, &vias, &texts, &planes, &parts, &points, &sigVias);
  }
  QNFigRec* AddLine(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, 5, 6, -1, x1, y1, x2, y2);
    DataPH* page = nullptr;
    return PDL_InsertNewData(level, &r, &page);
  }
  TextRec* AddText(int16_t level, int32_t x, int32_t y) {
    TextRec t{};
    t.kind = kTextKind;
    // All corners start at the same point and corner 2 then moves to the opposite side, which
    // gives the text a box of 100 by 50.
    for (TextCorner& c : t.corner) c = {x, y};
    t.corner[2] = {x + 100, y + 50};
    DataPH* page = nullptr;
    return PDT_InsertNewData(level, &t, &page);
  }
  DataPH* AddPlane(int16_t level, int32_t minx, int32_t miny, int32_t maxx, int32_t maxy) {
    DataPH* h = PZB_AllocNewDataArea(level, -1, 3, 0, nullptr);
    void* data = DAM_GetPageData(h);
    // The area is set by hand, as no outline points are written to the page; the extents expected
    // in the tests are these numbers.
    DAM_SetArea(dam(), data, minx, miny, maxx, maxy, nullptr);
    static_cast<PzbRec*>(data)->head.kind = kPzbOutlineHead;
    static_cast<PzbRec*>(data)->head.phNet = 9;
    DAM_SetCount(dam(), data, 4);
    return h;
  }
  SigStringData* AddString(int16_t level) {
    StringBuf s(3);
    s.Add(kSigPointFirst, 0, 0).Add(kSigPointLine, 0, 9000000).Add(kSigPointLine, 300, 9000000);
    s.head()->level = level;
    s.head()->physNet = 4;
    DAMPageNo no{};
    // A fatal assertion cannot be used in a function that returns a value, so a failed
    // registration is reported and the code goes on.
    EXPECT_GE(DDM_RegistorSigLine2(ctx, s.data(), 7, "N", "", &no), 0);
    return static_cast<SigStringData*>(DDM_GetSigStringData(ctx, DAM_GetPage(dam(), no), 0));
  }
  SigVia* AddSigVia(int32_t x, int32_t y) {
    SigVia v{};
    DDM_MakeFmtSigVia(ctx, 1, 4, 0, x, y, &v);
    return static_cast<SigVia*>(DDM_RegistorSigVia(ctx, &v, 7, "N", "", nullptr));
  }
};

TEST_F(FigureCounts, AnEmptyDesignOrALevelZeroTextLeavesTheExtentsAtTheirLimits) {
  EXPECT_EQ(Count(), 0);
  // The maximum starts at the low limit and the minimum at the high one, so the first element
  // replaces both. A caller that finds the maximum below the minimum knows that nothing was
  // measured.
  EXPECT_EQ(P(maxPt), std::pair(-L, -L));
  EXPECT_EQ(P(minPt), std::pair(L, L));
  ASSERT_NE(AddText(0, 1000, 1000), nullptr);
  EXPECT_EQ(Count(), 0);
  EXPECT_EQ(texts, 0);
  EXPECT_EQ(P(maxPt), std::pair(-L, -L));
  EXPECT_EQ(P(minPt), std::pair(L, L));
  // Every output is optional: null pointers are accepted and the total is still returned.
  EXPECT_EQ(FIG_AllDataCount(ctx, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr),
            0);
}

TEST_F(FigureCounts, LiveElementsCountAndWidenTheExtentsDeletedOnesDoNot) {
  ASSERT_NE(AddLine(2, -500, 100, 2000, 300), nullptr);
  AddLine(2, 0, 0, 9000, 9000)->status |= kFigDeleted;
  ASSERT_NE(AddText(3, 10, 20), nullptr);
  AddPlane(4, -7000, -8000, 100, 100);
  // A plane is deleted through the status of its page, unlike a line, which carries the flag in
  // its own record.
  DAM_SetStatus(dam(), DAM_GetPageData(AddPlane(4, -90000, -90000, 90000, 90000)), kPlanePageDeleted);
  AddString(1);
  AddSigVia(-3000000, 5);
  // One line, one text and one plane. The signal via has its own count and is not part of the
  // total, nor are the points.
  EXPECT_EQ(Count(), 3);
  EXPECT_EQ(lines, 1);
  EXPECT_EQ(texts, 1);
  EXPECT_EQ(planes, 1);
  EXPECT_EQ(vias, 0);
  EXPECT_EQ(parts, 0);
  // The live plane's page count of 4 includes its head record, which leaves three points.
  EXPECT_EQ(points, 3);
  EXPECT_EQ(sigVias, 1);
  EXPECT_EQ(maxPt.y, 9000000);  // the string widens the extents without being counted
  EXPECT_EQ(minPt.x, -3000000);
  // The live plane sets this minimum; had the deleted plane been measured, it would be -90000.
  EXPECT_EQ(minPt.y, -8000);
}

TEST_F(FigureCounts, LevelExtentsTakeOnlyTheGivenLevelsAndTextCornersUngrown) {
  AddLine(2, -500, 100, 2000, 300);
  AddText(3, 10, 20);
  AddString(5);
  const int16_t three[] = {0, 3};
  ASSERT_EQ(FIG_LEVDataCount(ctx, three, 2, &maxPt, &minPt), 1);
  EXPECT_EQ(P(minPt), std::pair(10, 20));
  // The far corner is exactly 10 + 100 and 20 + 50, with no margin added for the text.
  EXPECT_EQ(P(maxPt), std::pair(110, 70));
  const int16_t five[] = {5};
  FIG_LEVDataCount(ctx, five, 1, &maxPt, &minPt);
  EXPECT_EQ(maxPt.y, 9000000);
  const int16_t none[] = {0};
  FIG_LEVDataCount(ctx, none, 1, &maxPt, &minPt);
  // The extents are reset on each call, so the 9000000 left by the previous one does not carry
  // over.
  EXPECT_EQ(P(maxPt), std::pair(-L, -L));
}

TEST_F(FigureCounts, PhysicalNetsAreClearedOnLiveDataOnly) {
  QNFigRec* line = AddLine(2, 0, 0, 10, 10);
  QNFigRec* gone = AddLine(2, 0, 0, 10, 10);
  gone->status |= kFigDeleted;
  DataPH* plane = AddPlane(4, 0, 0, 1, 1);
  SigStringData* s = AddString(1);
  SigVia* v = AddSigVia(0, 0);
  EXPECT_EQ(DRC_FIG_AllDataPhnetClr(ctx), 1);
  EXPECT_EQ(line->phNet, -1);
  // The deleted line keeps the net 5 it was made with, while the live line, made with the same
  // net, loses it.
  EXPECT_EQ(gone->phNet, 5);
  EXPECT_EQ(static_cast<PzbRec*>(DAM_GetPageData(plane))->head.phNet, -1);
  EXPECT_EQ(s->physNet, -1);
  EXPECT_EQ(v->physNet, -1);
}

TEST_F(FigureCounts, APinReferenceIsFoundOnlyWhileLive) {
  EXPECT_EQ(DDM_SearchQVEXTPIN(ctx), 0);
  PinRef r{};
  DDM_MakeFmtPinRef(&r, ctx, 0, 0, -1);
  ASSERT_GE(DDM_RegistorPinRef(ctx, &r, 7, "N", ""), 0);
  EXPECT_EQ(DDM_SearchQVEXTPIN(ctx), 1);
  void* page = NetGrpDataPage(ctx, NetGrpFind(ctx, 7), 0, kPageCodePinRef);
  ASSERT_NE(page, nullptr);
  // Sets the flag directly in the stored slot. The record is still on its page, so this search has
  // to reject it by status, whereas the first search had no reference to find.
  static_cast<PinRef*>(SigFixedSlot(page, kPinRefBytes, 0))->status |= kSigStsDeleted;
  EXPECT_EQ(DDM_SearchQVEXTPIN(ctx), 0);
}

}  // namespace
