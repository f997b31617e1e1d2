/*
 * Checks what is read back from single records: the rectangle that encloses a rats line, string
 * segment, via or taper, and the tapers copied out for a point. Records are built by the format
 * functions or a string buffer and passed directly, and only the taper test stores them in pages
 * first. The plain fixture gives bare geometry, while the one with line tables adds half the line
 * width on every side.
 */
#include <gtest/gtest.h>

#include "core/nets/sig_data_rect.h"
#include "core/nets/sig_taper_data.h"
#include "core/nets/rats.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_taper.h"
#include "core/nets/sig_via.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/core/tables/via_tables_fixture.h"

namespace {

using SigRecords = tolva::test::NetDesign;
using tolva::test::StringBuf;

// Top is the larger y here: a line from (500, -200) to (-300, 900) gives left -300, top 900, right
// 500, bottom -200.
bool Is(const LtrbRect& r, int32_t l, int32_t t, int32_t rt, int32_t b) {
  return r.left == l && r.top == t && r.right == rt && r.bottom == b;
}

TEST_F(SigRecords, RectangleOfRatsAndStringSegments) {
  LtrbRect r{1, 1, 1, 1};
  Rats rats{};
  DDM_MakeFmtRats(ctx, 1, 0, 500, -200, -300, 900, 0, 0, &rats);
  EXPECT_TRUE(Is(*DDM_SigDataRect(&r, ctx, &rats, 0), -300, 900, 500, -200));
  // Room for four points but only three used, so index 3 below is inside the capacity and still
  // past the used points. Index 1 means the segment from point 1 to point 2.
  StringBuf s(4);
  s.Add(0x111, 0, 0).Add(0x112, 1000, 0).Add(0x112, 1000, -3000);
  EXPECT_TRUE(Is(*DDM_SigDataRect(&r, ctx, s.data(), 1), 1000, 0, 1000, -3000));
  EXPECT_TRUE(Is(*DDM_SigDataRect(&r, ctx, s.data(), 2), 1000, -3000, 1000, -3000));  // the last point alone
  EXPECT_TRUE(Is(*DDM_SigDataRect(&r, ctx, s.data(), 3), 0, 0, 0, 0));   // beyond the used points
  EXPECT_TRUE(Is(*DDM_SigDataRect(&r, ctx, nullptr, 0), 0, 0, 0, 0));
  // A record header with length 8 and kind 9, which is none of the drawn kinds. It must give an
  // empty rectangle, overwriting what the last call left in r.
  char other[8] = {8, 0, 9, 0};
  EXPECT_TRUE(Is(*DDM_SigDataRect(&r, ctx, other, 0), 0, 0, 0, 0));
  // A via row without pads gives a rectangle of zero size at the centre.
  SigVia v;
  DDM_MakeFmtSigVia(ctx, 1, -1, 0, 700, 800, &v);
  EXPECT_TRUE(Is(*DDM_SigDataRect(&r, ctx, &v, 0), 700, 800, 700, 800));
}

TEST_F(SigRecords, TapersOfAPointAreCopiedInPageOrder) {
  SigPoint pt{};
  // Room for two records, the most a point's taper page holds; the function is given no buffer
  // size.
  char out[2 * kSigTaperBytes] = {};
  EXPECT_EQ(DDM_SigTaper_GetTaperData2(ctx, &pt, out), 0);  // no taper page
  SigTaper t;
  DDM_MakeFmtSigTaper(ctx, 1, 2, 0, 0, 0, 10, 20, 30, 40, 0, 0, 0, 5, 30, 40, 60, kTaperStsAtFirst, &t);
  ASSERT_NE(DDM_RegistorSigTaper(ctx, &t, 3, &pt.taperPage), nullptr);
  EXPECT_EQ(DDM_SigTaper_GetTaperData2(ctx, &pt, out), 1);
  EXPECT_EQ(std::memcmp(out, &t, sizeof t), 0);
  // The second record differs in status and farX, so the checks below can tell the two copies
  // apart and prove their order.
  t.status = kTaperStsAtSecond;
  t.farX = 99;
  ASSERT_NE(DDM_RegistorSigTaper(ctx, &t, 3, &pt.taperPage), nullptr);
  EXPECT_EQ(DDM_SigTaper_GetTaperData2(ctx, &pt, out), 2);
  EXPECT_EQ(RecGet<int32_t>(out + kSigTaperBytes, 26), 99);
  EXPECT_EQ(RecGet<uint32_t>(out, 4), kTaperStsAtFirst);
  SigPoint wrong{};
  wrong.taperPage = No(DDM_RatsPageCreate(ctx, 0));  // names a page of another kind
  EXPECT_EQ(DDM_SigTaper_GetTaperData2(ctx, &wrong, out), 0);
}

// With the design's line table the rectangle grows by half the row's width.
struct SigRecordsWithTables : tables2_test::DesignTables {
  // The base set-up comes first, as the tables and the aperture are added to the design it makes.
  void SetUp() override {
    DesignTables::SetUp();
    TablesUp();
    SetAperture(7, 2001, 0);  // line row 7 draws 2001 wide: half is 1000
  }
};

// Both ends and both sides grow by 1000, not only across the line: the segment from (0, 0) to (0,
// 8000) becomes 2000 wide and reaches from y = -1000 to 9000.
TEST_F(SigRecordsWithTables, RatsAndSegmentsGrowByHalfTheirWidth) {
  LtrbRect r{};
  Rats rats{};
  DDM_MakeFmtRats(ctx, 1, 7, 0, 0, 5000, 3000, 0, 0, &rats);
  EXPECT_TRUE(Is(*DDM_SigDataRect(&r, ctx, &rats, 0), -1000, 4000, 6000, -1000));
  StringBuf s(2);
  s.Add(0x111, 0, 0).Add(0x112, 0, 8000);
  s.head()->lineNo = 7;
  EXPECT_TRUE(Is(*DDM_SigDataRect(&r, ctx, s.data(), 0), -1000, 9000, 1000, -1000));
}

TEST_F(SigRecordsWithTables, ATaperIsItsFanGrownByHalfItsLineWidth) {
  // Fan lines (0, -20000)-(60000, 0) and (0, 20000)-(60000, 0) on line row 7.
  SigTaper t;
  DDM_MakeFmtSigTaper(ctx, 1, 7, 0, 0, 0, 500000, 0, 0, 0, 0, 0, 0, 10000, 0, 0, 30000, kTaperStsAtFirst, &t);
  LtrbRect r{};
  // The fan spans x from 0 to 60000 and y from -20000 to 20000; 1000 more on each side gives these
  // values.
  EXPECT_TRUE(Is(*DDM_SigDataRect(&r, ctx, &t, 0), -1000, 21000, 61000, -21000));
}

}  // namespace
