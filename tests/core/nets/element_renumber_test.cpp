/*
 * Checks two passes over a whole design. ElementNoRenumberAll gives out numbers from 1 upwards,
 * and the test follows that one running count through a net's string, points and via, the level
 * figures, a part with its pins and pin figure, and on into the client's counter.
 * FigLinePageCleanup marks records of foreign kinds on figure line pages as deleted. Both tests
 * build their records through the fixture's helpers and read the results straight from the stored
 * records.
 */
#include "core/nets/element_renumber.h"

#include <gtest/gtest.h>

#include "core/concurrent/member_client.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/fig_page_cleanup.h"
#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_via.h"
#include "core/nets/sym_walk_internal.h"
#include "tests/core/nets/net_fixture.h"

namespace {

using tolva::test::StringBuf;

struct Renumber : tolva::test::NetDesign {
  QNFigRec* AddFigure(int16_t level, int16_t kind) {
    QNFigRec r{};
    PDL_MakeNewQNLine(kFigKindLine, &r, 1, 5, 6, -1, 0, 0, 100, 100);
    // The record is laid out as a line and only then given its kind, so that a kind foreign to
    // line pages can be put among the lines.
    r.kind = kind;
    DataPH* page = nullptr;
    return PDL_InsertNewData(level, &r, &page);
  }
  SigStringData* AddString() {
    StringBuf s(3);
    s.Add(kSigPointFirst, 0, 0).Add(kSigPointLine, 0, 900).Add(kSigPointLine, 300, 900);
    s.head()->level = 1;
    DAMPageNo no{};
    EXPECT_GE(DDM_RegistorSigLine2(ctx, s.data(), 7, "N", "", &no), 0);
    return static_cast<SigStringData*>(DDM_GetSigStringData(ctx, DAM_GetPage(dam(), no), 0));
  }
  SigVia* AddSigVia() {
    SigVia v{};
    DDM_MakeFmtSigVia(ctx, 1, 4, 0, 10, 10, &v);
    return static_cast<SigVia*>(DDM_RegistorSigVia(ctx, &v, 7, "N", "", nullptr));
  }
};

TEST_F(Renumber, NetsThenLevelsThenPartsFromOneDeletedRecordsIncludedAndTheClientGoesOn) {
  SigStringData* s = AddString();
  SigVia* via = AddSigVia();
  QNFigRec* line = AddFigure(2, kFigKindLine);
  QNFigRec* gone = AddFigure(2, kFigKindLine);
  gone->status |= kFigDeleted;
  SymPlace* part = Part("U1", {"1", "2"}, {{1, "1", 0, 0, 0}});
  // 5000 is far from the numbers expected below, so the 12 at the end can only come from the
  // renumbering having moved the counter.
  TZMC_TestSetElementCounter(5000);
  EXPECT_EQ(ElementNoRenumberAll(ctx), 0);
  EXPECT_EQ(s->elementNo, 1);
  for (int32_t j = 0; j < 3; ++j) EXPECT_EQ(SigStringPoint(s, j)->elementNo, 2 + j) << "point " << j;
  EXPECT_EQ(via->elementNo, 5);
  EXPECT_EQ(line->elementNo, 6);
  EXPECT_EQ(gone->elementNo, 7) << "deleted records are numbered too";
  EXPECT_EQ(part->elementNo, 8);
  // The part took 8, which leaves 9 for its first pin; the second pin then has 10 and the pin
  // figure, on the part's next page, 11.
  EXPECT_EQ(SymPinAt(DAM_GetPage(dam(), SymPageAt(part, 0)), 1)->elementNo, 10);
  EXPECT_EQ(RecGet<int32_t>(PinRecAt(ctx, DAM_GetPage(dam(), SymPageAt(part, 1)), 0), offsetof(QNFigRec, elementNo)),
            11);
  int32_t next = 0;
  ASSERT_EQ(TZMC_ReqElementNo(TZMC_GetClient(), &next, 1), 0);
  EXPECT_EQ(next, 12) << "the client hands out the number after the last one given";
}

TEST_F(Renumber, FigureLinePagesKeepLinesAndArcsOnly) {
  QNFigRec* line = AddFigure(2, kFigKindLine);
  QNFigRec* arc = AddFigure(2, 1313);
  QNFigRec* stray = AddFigure(2, 1328);
  // The recorder is set up after the three figures are inserted, so the list checked below
  // concerns the cleanup alone.
  TzmcReportRecorder reports;
  EXPECT_EQ(FigLinePageCleanup(ctx), 1);
  EXPECT_FALSE(line->status & kFigDeleted);
  EXPECT_FALSE(arc->status & kFigDeleted);
  EXPECT_TRUE(stray->status & kFigDeleted);
  EXPECT_TRUE(TZMC_TestTakeReports().empty()) << "a load-time repair is not reported";
  EXPECT_EQ(FigLinePageCleanup(ctx), 0) << "nothing left to delete";
}

}  // namespace
