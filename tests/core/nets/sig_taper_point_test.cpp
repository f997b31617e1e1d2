/*
 * Covers the tapers that hang on a string's points: looking them up, finding the point that owns a
 * page, removing them, and moving them onto figure lines. A point reaches its tapers through
 * taperPage, and the net group lists the same page, so removal has to keep both in step. AddTaper
 * lets the registration fill in that number; the tests then follow it through the point, the
 * group's list and the store.
 */
#include "core/nets/sig_taper_point.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap.h"
#include "core/concurrent/member_client_internal.h"
#include "core/db/figures/fig_taper.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_lines.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_taper.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/support/recording_sink.h"

namespace {

using tolva::test::StringBuf;

// Net 7 with one string (0, 0) - (100000, 0) - (100000, 50000).
struct SigTaperPoint : tolva::test::NetDesign {
  TzmcReportRecorder recorder;
  void* page = nullptr;
  void SetUp() override {
    NetDesign::SetUp();
    StringBuf s(4);
    s.Add(kSigPointFirst, 0, 0).Add(kSigPointLine, 100000, 0).Add(kSigPointLine, 100000, 50000);
    DAMPageNo no{};
    ASSERT_GE(DDM_RegistorSigLine2(ctx, s.data(), 7, "N", "", &no), 0);
    page = DAM_GetPage(dam(), no);
  }
  void* Str() { return DDM_GetSigStringData(ctx, page, 0); }
  SigPoint* Pt(int32_t i) { return SigStringPoint(Str(), i); }
  NetGrpData* Grp() { return NetGrpFind(ctx, 7); }
  // Registration writes the page number through the last argument. A second taper on the same
  // point joins the page already named there, and the result is the stored record, not the local
  // one.
  SigTaper* AddTaper(int32_t point, uint32_t side, int32_t element) {
    SigTaper t;
    DDM_MakeFmtSigTaper(ctx, 1, 2, 0, 5000, 0, 100000, 0, 0, 0, 0, 0, 0, 1000, 0, 0, 4000, side, &t);
    t.elementNo = element;
    return static_cast<SigTaper*>(DDM_RegistorSigTaper(ctx, &t, 7, &Pt(point)->taperPage));
  }
  bool GroupLists(DAMPageNo no) {
    // Searches the list's full room instead of its used count, so an entry left behind past the
    // end would be found too.
    for (int32_t i = 0; i < NetGrpListRoom(Grp()); ++i)
      if (NetGrpPageAt(Grp(), i) == no) return true;
    return false;
  }
};

TEST_F(SigTaperPoint, StatusDataAndOwnerOfAPointsTapers) {
  EXPECT_EQ(DDM_SigTaper_CheckStatus(ctx, Pt(0), kTaperStsBothSides), 0u);
  EXPECT_EQ(DDM_SigTaper_GetTaperData(ctx, Pt(0), kTaperStsAtFirst), nullptr);
  ASSERT_NE(AddTaper(0, kTaperStsAtFirst, 11), nullptr);
  SigTaper* second = AddTaper(0, kTaperStsAtSecond, 12);
  ASSERT_NE(second, nullptr);
  // Asked about both sides, the call names one of them even though the page holds a taper for
  // each; the answer is no union of the flags.
  EXPECT_EQ(DDM_SigTaper_CheckStatus(ctx, Pt(0), kTaperStsBothSides), kTaperStsAtFirst);
  EXPECT_EQ(DDM_SigTaper_CheckStatus(ctx, Pt(0), kTaperStsAtSecond), kTaperStsAtSecond);
  EXPECT_EQ(DDM_SigTaper_GetTaperData(ctx, Pt(0), kTaperStsAtSecond), second);
  EXPECT_EQ(DDM_SigTaper_FindOwnerPoint(ctx, Pt(0)->taperPage), Pt(0));
  const DAMPageNo no = Pt(0)->taperPage;
  static_cast<SigStringData*>(Str())->status |= kSigStsDeleted;  // a deleted string owns nothing
  EXPECT_EQ(DDM_SigTaper_FindOwnerPoint(ctx, no), nullptr);
  EXPECT_EQ(DDM_SigTaper_FindOwnerPoint(ctx, 0), nullptr);
}

TEST_F(SigTaperPoint, RemovingTheLastTaperDeletesThePageAndItsListEntry) {
  SigTaper out[2]{};
  EXPECT_EQ(DDM_SigTaper_RemoveFromPoint(ctx, Grp(), Pt(1), kTaperStsAtFirst, out), 0);  // no page
  ASSERT_NE(AddTaper(1, kTaperStsAtSecond, 11), nullptr);
  ASSERT_NE(AddTaper(1, kTaperStsAtFirst, 12), nullptr);
  // Noted now, because removing the last taper sets the field to 0.
  const DAMPageNo no = Pt(1)->taperPage;
  EXPECT_TRUE(GroupLists(no));
  EXPECT_EQ(DDM_SigTaper_RemoveFromPoint(ctx, Grp(), Pt(1), kTaperStsAtSecond, out), 1);
  EXPECT_EQ(out[0].elementNo, 11);
  // That side is gone already, so nothing is removed and the page stays for the other taper.
  EXPECT_EQ(DDM_SigTaper_RemoveFromPoint(ctx, Grp(), Pt(1), kTaperStsAtSecond, out), 0);
  ASSERT_NE(DDM_SigTaper_GetTaperData(ctx, Pt(1), kTaperStsAtFirst), nullptr);
  EXPECT_EQ(DDM_SigTaper_GetTaperData(ctx, Pt(1), kTaperStsAtFirst)->elementNo, 12);  // moved down a slot
  EXPECT_EQ(DDM_SigTaper_RemoveFromPoint(ctx, Grp(), Pt(1), kTaperStsAtFirst, out), 1);
  EXPECT_EQ(Pt(1)->taperPage, 0u);
  EXPECT_EQ(DAM_GetPage(dam(), no), nullptr);
  EXPECT_FALSE(GroupLists(no));
}

TEST_F(SigTaperPoint, BothSidesTakeTheWholePage) {
  ASSERT_NE(AddTaper(1, kTaperStsAtSecond, 11), nullptr);
  ASSERT_NE(AddTaper(1, kTaperStsAtFirst, 12), nullptr);
  const DAMPageNo no = Pt(1)->taperPage;
  SigTaper out[2]{};
  EXPECT_EQ(DDM_SigTaper_RemoveFromPoint(ctx, Grp(), Pt(1), kTaperStsBothSides, out), 2);
  // Copies come in page order, which is the order of adding: the second-side taper comes first
  // here.
  EXPECT_EQ(out[0].elementNo, 11);
  EXPECT_EQ(out[1].elementNo, 12);
  EXPECT_EQ(Pt(1)->taperPage, 0u);
  EXPECT_FALSE(GroupLists(no));
  Pt(1)->taperPage = DAM_GetPageNo(dam(), page);  // names a page of another kind
  // A page of the wrong kind gives -1, which sets it apart from the 0 for a point without tapers.
  EXPECT_EQ(DDM_SigTaper_RemoveFromPoint(ctx, Grp(), Pt(1), kTaperStsBothSides, out), -1);
  Pt(1)->taperPage = 0;
}

TEST_F(SigTaperPoint, ConversionIntoFigureLinesMovesTheTapersOntoTheLines) {
  ASSERT_NE(AddTaper(0, kTaperStsAtFirst, 11), nullptr);
  ASSERT_NE(AddTaper(2, kTaperStsAtSecond, 12), nullptr);
  // Empties the list of reports made so far, so the later check sees the conversion's alone.
  TZMC_TestTakeReports();
  tolva::test::RecordingSink sink;
  DDMLHead* list = DDM_FigPageToDDML(ctx, sink, 0, nullptr, Grp(), page);
  // Three points make two lines. The taper of point 0 goes to the start of the first, that of
  // point 2 to the end of the second.
  ASSERT_EQ(DDM_GetDDMLDataNum(list), 2);
  const DDMLRec* recs = DDML_Records(list);
  EXPECT_NE(recs[0].fig.status & kDdmlTaperAtStart, 0u);
  EXPECT_NE(recs[1].fig.status & kDdmlTaperAtEnd, 0u);
  EXPECT_EQ(Pt(0)->taperPage, 0u);
  EXPECT_EQ(Pt(2)->taperPage, 0u);
  // The command converting the nets tells the members.
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  EXPECT_EQ(sink.told, (std::vector<std::string>{"d:a50d0:0/0:11", "d:a50d0:0/0:12"}));
  struct Want {
    uint32_t status;
    int32_t ax, ay;
  } want[] = {{kFigTaperAtFirst, 100000, 0}, {kFigTaperAtSecond, 100000, 0}};
  for (int i = 0; i < 2; ++i) {
    int32_t n = 0;
    void* fp = drcLineTaperData(ctx, recs[i].fig, &n);
    ASSERT_NE(fp, nullptr) << i;
    ASSERT_EQ(n, 1);
    const FigTaperRec* f = FigTaperPageRecord(fp, 0);
    EXPECT_EQ(f->status, want[i].status);
    EXPECT_EQ(f->ax, want[i].ax);
    EXPECT_EQ(f->length, 5000);
    EXPECT_EQ(f->halfLineWidth, 1000);
    EXPECT_EQ(f->halfPadWidth, 4000);
  }
  MemFree(nullptr, list, nullptr);
}

TEST_F(SigTaperPoint, ConversionGivesNoTaperPageToLinesWithoutTapers) {
  DDMLHead* list = DDM_FigPageToDDML(ctx, EditSink_Members(), 0, nullptr, Grp(), page);
  ASSERT_EQ(DDM_GetDDMLDataNum(list), 2);
  EXPECT_EQ(DDML_Records(list)[0].fig.taperPage, 0u);
  EXPECT_EQ(DDML_Records(list)[0].source, Str());
  EXPECT_EQ(DDML_Records(list)[1].fig.lgNet, 7);
  MemFree(nullptr, list, nullptr);
}

}  // namespace
