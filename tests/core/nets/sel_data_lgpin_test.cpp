/*
 * A selected rats, string and via of net 3 hold 12, 21 and 31, so DDM_Get_SelDataLgpin must pick
 * the record by page code to return the right one.
 */
#include "core/nets/sel_data_fields.h"

#include <gtest/gtest.h>

#include "tests/core/select/select_fixture.h"

namespace {

using select_test::Pt;

struct SelDataLgpin : select_test::SelectDesign {};

TEST_F(SelDataLgpin, EachRecordKindGivesItsOwnWord) {
  Rats r{};
  DDM_MakeFmtRats(ctx, 1, 1, 0, 0, 100, 0, 12, 15, &r);  // the smaller of the two
  Net(3);
  ASSERT_GT(DDM_RegistorRats(ctx, &r, 3, "N3", ""), 0);
  AddString(3, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 100, 0}});
  // physNet gets a different value from lgpin so that reading the wrong field shows up.
  StringOf(3)->physNet = 20;
  StringOf(3)->lgpin = 21;
  SigVia* v = AddVia(3, 1, 0, 0);
  v->physNet = 30;
  v->lgpin = 31;
  EXPECT_EQ(DDM_Get_SelDataLgpin(ctx, Sel(3, kPageCodeRats, 0), 0, 0), 12);
  EXPECT_EQ(DDM_Get_SelDataLgpin(ctx, Sel(3, kPageCodeSigString, 0), 0, 0), 21);
  EXPECT_EQ(DDM_Get_SelDataLgpin(ctx, Sel(3, kPageCodeSigVia, 0), 0, 0), 31);
}

TEST_F(SelDataLgpin, NothingToReadGivesMinusOne) {
  AddPart({{1, 0, 0, 3, 5}});
  EXPECT_EQ(DDM_Get_SelDataLgpin(ctx, Sel(3, kPageCodePinRef, 0), 0, 0), -1);
  EXPECT_EQ(DDM_Get_SelDataLgpin(ctx, nullptr, 0, 0), -1);
  AddString(3, 1, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 100, 0}});
  SelectObj* sel = Sel(3, kPageCodeSigString, 0);
  // The selection has one entry in one group, so a 1 in either position points past its end and
  // gives -1.
  EXPECT_EQ(DDM_Get_SelDataLgpin(ctx, sel, 0, 1), -1);
  EXPECT_EQ(DDM_Get_SelDataLgpin(ctx, sel, 1, 0), -1);
}

}  // namespace
