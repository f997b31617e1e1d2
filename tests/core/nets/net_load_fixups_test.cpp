/*
 * Checks the repairs made to a loaded design: numbering nets that have no number, moving taper
 * flags from a string onto its points, and removing tapers that are hidden or belong to no point.
 * Strings and tapers are first registered in the normal way and then put into the faulty state,
 * and the tests read the stored records, the net list and the log to see the result.
 */
#include "core/nets/net_load_fixups.h"

#include <gtest/gtest.h>

#include <string>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_strings.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_taper_point.h"
#include "platform/os_file.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::StringBuf;

struct NetLoadFixups : tolva::test::NetDesign {
  std::string logNative;
  std::string logStored;
  void SetUp() override {
    NetDesign::SetUp();
    logNative = tolva::test::TempDir() + "read_err.log";
    // The check takes the path in its stored Windows form, while the test reads the same file back
    // by the native path.
    logStored = plat::WindowsPath(logNative);
  }
  SigStringData* AddString(int32_t net, uint32_t status = 0) {
    StringBuf s(3);
    s.Add(kSigPointFirst, 0, 0).Add(kSigPointLine, 100000, 0).Add(kSigPointLine, 100000, 50000);
    s.head()->level = 1;
    s.head()->status = status;
    DAMPageNo no{};
    EXPECT_GE(DDM_RegistorSigLine2(ctx, s.data(), net, "N", "", &no), 0);
    // The record is fetched from the store, not from the buffer, so tests see the changes that a
    // repair makes to it.
    return static_cast<SigStringData*>(DDM_GetSigStringData(ctx, DAM_GetPage(dam(), no), 0));
  }
  SigTaper* AddTaper(int32_t net, uint32_t* link, uint32_t status) {
    SigTaper t;
    DDM_MakeFmtSigTaper(ctx, 3, 2, 0, 5000, 0, 100000, 50000, 0, 100000, 0, 0, 0, 1000, 0, 0, 4000, status, &t);
    // link is the field that ties the taper to its owner, normally the taperPage of a string
    // point.
    return static_cast<SigTaper*>(DDM_RegistorSigTaper(ctx, &t, net, link));
  }
  std::string Log() {
    std::string content;
    plat::os::ReadWholeFile(logNative, &content);
    // The log is written in Shift-JIS and converted here to compare with the literals in the
    // tests.
    return plat::FromSjis(content);
  }
};

TEST_F(NetLoadFixups, NetsWithoutNumberTakeTheNextFreeNumbers) {
  for (int32_t net : {1, 2, 10, 11, 12}) AddString(net);
  // Both 0 and a negative number count as having none. Nets 1 and 2 keep theirs, so the three
  // others become 3, 4 and 5 in list order.
  for (int32_t net : {10, 11, 12}) NetGrpFind(ctx, net)->netNo = net == 11 ? -4 : 0;
  EXPECT_EQ(DDM_Load_0LgnetCheck(ctx), 1);
  std::vector<int32_t> numbers;
  for (int32_t g = 0; g < NetListCount(ctx); ++g) numbers.push_back(NetListGroup(ctx, g)->netNo);
  EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  for (int32_t net : {3, 4, 5}) EXPECT_NE(NetGrpFind(ctx, net), nullptr) << net;  // the index knows them
}

TEST_F(NetLoadFixups, OldStringTaperFlagsMoveOntoTheirPoint) {
  QNFigRec outline{};
  PDL_MakeNewQNLine(kFigKindLine, &outline, 1, -1, -1, -1, 0, 0, 0, 3000);
  outline.status = kFigAcTaper;
  DataPH* page = nullptr;
  QNFigRec* line = PDL_InsertNewData(1, &outline, &page);
  ASSERT_NE(line, nullptr);
  SigStringData* both = AddString(7, kStringStsTaperAtStart | kStringStsTaperAtEnd);
  SigStringData* end = AddString(8, kStringStsTaperAtEnd);
  EXPECT_EQ(FilLoad_SigLineACTaperFlgCorrect(ctx), 1);
  EXPECT_EQ(both->status, kStringStsTaperAtEnd);  // only the start is handled
  EXPECT_EQ(SigStringPoint(both, 0)->furtherMarks, kSigPtTaperOnStartingSeg);
  // For a string with both flags the end flag stays in the status and point 2 gets no mark; the
  // string of net 8, with the end flag alone, has it moved to point 2.
  EXPECT_EQ(SigStringPoint(both, 2)->furtherMarks, 0);
  EXPECT_EQ(end->status, 0u);
  EXPECT_EQ(SigStringPoint(end, 2)->furtherMarks, kSigPtTaperOnEndingSeg);
  EXPECT_NE(line->status & kFigAcTaperOnSignal, 0u);  // its start lies on the first segment
}

TEST_F(NetLoadFixups, HiddenAndOwnerlessTapersAreRemovedAndLogged) {
  SigStringData* s = AddString(7);
  ASSERT_NE(AddTaper(7, &SigStringPoint(s, 1)->taperPage, kTaperStsAtFirst | kSigStsHidden), nullptr);
  // Both tapers hang on the same point, one for each side, so removing the hidden one must leave
  // this one reachable through the same field.
  ASSERT_NE(AddTaper(7, &SigStringPoint(s, 1)->taperPage, kTaperStsAtSecond), nullptr);
  uint32_t nobody = 0;  // a point in no string
  ASSERT_NE(AddTaper(7, &nobody, kTaperStsAtFirst), nullptr);
  // The result is 0 when bad tapers were found, even though they are dealt with in the same call;
  // the repeat below gives 1.
  EXPECT_EQ(DDM_SignalTD_HiddenFlagClear(ctx, nullptr, logStored.c_str()), 0);
  const SigTaper* left = DDM_SigTaper_GetTaperData(ctx, SigStringPoint(s, 1), kTaperStsBothSides);
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->status, kTaperStsAtSecond);
  EXPECT_EQ(DAM_GetPage(dam(), nobody), nullptr);
  // Both lines show the same numbers because AddTaper gives each taper the same geometry; 100000
  // prints as 1.0000.
  EXPECT_EQ(Log(),
            "不正なテーパーを削除しました level=3 [1.0000 0.5000] [0.0000 1.0000]\r\n"
            "不正なテーパーが存在しています level=3 [1.0000 0.5000] [0.0000 1.0000]\r\n");
  EXPECT_EQ(DDM_SignalTD_HiddenFlagClear(ctx, nullptr, logStored.c_str()), 1);  // clean now
}

TEST_F(NetLoadFixups, ALogThatCannotBeOpenedEndsTheCheckWithZero) {
  tolva::test::MsgBoxScript::Expect("");
  // The path runs through folders that the test does not create. No taper is added either, so the
  // 0 comes from the log and not from a repair.
  const std::string missing = plat::WindowsPath(tolva::test::TempDir() + "no/such/folder/read_err.log");
  EXPECT_EQ(DDM_SignalTD_HiddenFlagClear(ctx, nullptr, missing.c_str()), 0);
}

}  // namespace
