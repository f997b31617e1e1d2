/*
 * Checks which strings of a net count as near a point when deleted strings are left out even
 * though another member holds them. SetUp registers one string and fetches its stored record as s.
 * The test then edits that record in place between calls, so its later steps build on the earlier
 * ones.
 */
#include "core/nets/sig_line_same_net.h"

#include <gtest/gtest.h>

#include "core/nets/sig_line_near.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"
#include "core/nets/sig_strings.h"
#include "tests/core/nets/net_fixture.h"

namespace {

using tolva::test::StringBuf;

// Net 7: a string on level 1 from (0, 0) to (1000, 0).
struct SameNetLine : tolva::test::NetDesign {
  SigStringData* s = nullptr;
  void SetUp() override {
    NetDesign::SetUp();
    StringBuf b(2);
    b.Add(kSigPointFirst, 0, 0).Add(kSigPointLine, 1000, 0);
    b.head()->level = 1;
    DAMPageNo no{};
    const int32_t slot = DDM_RegistorSigLine2(ctx, b.data(), 7, "N", "", &no);
    ASSERT_GE(slot, 0);
    s = static_cast<SigStringData*>(DDM_GetSigStringData(ctx, DAM_GetPage(dam(), no), slot));
  }
};

TEST_F(SameNetLine, OnlyLiveStringsOfTheLevelCount) {
  EXPECT_EQ(DDM_SigDataExistCheck_SigLine_SameNet(ctx, 7, 1050, 0, 0, 0), 1);
  EXPECT_EQ(DDM_SigDataExistCheck_SigLine_SameNet(ctx, 7, 1100, 0, 0, 0), 0);  // 100 is not near
  EXPECT_EQ(DDM_SigDataExistCheck_SigLine_SameNet(ctx, 7, 1050, 0, 1, 0), 1);
  EXPECT_EQ(DDM_SigDataExistCheck_SigLine_SameNet(ctx, 7, 1050, 0, 2, 0), 0);
  EXPECT_EQ(DDM_SigDataExistCheck_SigLine_SameNet(ctx, 8, 1050, 0, 0, 0), 0);
  // Point 0 is now skipped when the last argument is 1. The end point at 1000, 50 away from the
  // query, is tested as its successor and so drops out with it.
  SigStringPoint(s, 0)->marks |= kSigPtMarkInUse;
  EXPECT_EQ(DDM_SigDataExistCheck_SigLine_SameNet(ctx, 7, 1050, 0, 0, 1), 0);
  EXPECT_EQ(DDM_SigDataExistCheck_SigLine_SameNet(ctx, 7, 1050, 0, 0, 0), 1);
  s->status = kSigStsDeleted | kSigStsHeld;  // held by another member: counts only for the wider check
  EXPECT_EQ(DDM_SigDataExistCheck_SigLine_SameNet(ctx, 7, 1050, 0, 0, 0), 0);
  EXPECT_EQ(DDM_SigDataExistCheck_SigLine(ctx, 7, 1050, 0, 0, 0), 1);
}

}  // namespace
