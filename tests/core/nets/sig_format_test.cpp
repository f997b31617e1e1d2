/*
 * Checks the functions that fill in signal records, and the one that measures a string's
 * rectangle. Each test passes plain coordinates or a hand-made point list and compares the result
 * with figures worked out beforehand. StringBuf holds a string's header together with its points,
 * so it serves both as the output of the formatters and as the input of the rectangle function.
 * Element numbers come from a shared counter or stay as the buffer has them, and the tests set
 * either one before the call.
 */
#include "core/nets/sig_format.h"

#include <gtest/gtest.h>

#include "core/concurrent/member_client_internal.h"
#include "core/nets/pin_ref.h"
#include "core/nets/rats.h"
#include "core/nets/sig_via.h"
#include "tests/core/nets/net_fixture.h"

namespace {

using SigFormat = tolva::test::NetDesign;
using tolva::test::StringBuf;

TEST_F(SigFormat, NewThreePointString) {
  // One number is drawn per request, so from 500 the string gets 501 and its points 502, 503 and
  // 504.
  TZMC_TestSetElementCounter(500);
  const FmtXY pts[] = {{0, 0}, {100000, 0}, {100000, 50000}};
  StringBuf s(3);
  ASSERT_EQ(DDM_MakeFmtSigLine(ctx, 9, 2, -1, 0, 3, 3, pts, s.data()), 1);
  SigStringData* h = s.head();
  EXPECT_EQ(+h->length, 132);
  EXPECT_EQ(+h->kind, 5);
  EXPECT_EQ(+h->lineNo, 9);
  EXPECT_EQ(+h->level, 2);
  EXPECT_EQ(+h->physNet, -1);
  EXPECT_EQ(+h->capacity, 3);
  EXPECT_EQ(+h->used, 3);
  const uint16_t kinds[] = {0x111, 0x112, 0x112};
  // A straight point holds the length of the segment that leaves it: 100000 to the corner, then
  // 50000, and 0 for the last point, which has none.
  const int32_t values[] = {100000, 50000, 0};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(+s.pt(i)->kind, kinds[i]);
    EXPECT_EQ(+s.pt(i)->value, values[i]);
    EXPECT_EQ(+s.pt(i)->taperPage, 0u);
  }
  EXPECT_EQ(+h->minx, 0);
  EXPECT_EQ(+h->miny, 0);
  EXPECT_EQ(+h->maxx, 100000);
  EXPECT_EQ(+h->maxy, 50000);
  // Element numbers: the string's first, then each point's, one request each.
  EXPECT_EQ(+h->elementNo, 501);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(+s.pt(i)->elementNo, 502 + i);
}

TEST_F(SigFormat, RebuildKeepsPointDataAndRecomputesStraightLengths) {
  StringBuf src(4);
  // The 7 and 9 at the straight points are not their real lengths, so a plain copy would fail the
  // checks. The 20000 is a radius, which the coordinates alone cannot give back.
  src.Add(0x111, 0, 0, 7).Add(0x142, 100000, 0, 20000).Add(0x141, 100000, 100000, 5000).Add(0x112, 0, 100000, 9);
  for (int i = 0; i < 4; ++i) {
    src.pt(i)->marks = 0x82;
    src.pt(i)->elementNo = 40 + i;
    src.pt(i)->taperPage = 1000 + i;
    src.pt(i)->furtherMarks = 0x600;
  }
  struct Case {
    int formatter;  // 2, 3 or 4
    uint16_t straightMarks;
    uint16_t chamferMarks;
    uint32_t taper;
    uint16_t further;
  } cases[] = {{2, 0, 0x82, 1000, 0x600}, {3, 0x80, 0x82, 1000, 0x600}, {4, 0, 0x82, 0, 0}};
  for (const Case& c : cases) {
    StringBuf out(4);
    out.head()->elementNo = 77;
    if (c.formatter == 2) DDM_MakeFmtSigLine2(ctx, 1, 1, 5, 6, 4, 4, src.pt(0), out.data());
    // The source marks are 0x82. With 0x80 passed here, points 0 and 1 come out as 0x80, while
    // formatters 2 and 4 leave them 0.
    if (c.formatter == 3) DDM_MakeFmtSigLine3(ctx, 1, 1, 5, 6, 4, 4, src.pt(0), 0x80, out.data());
    if (c.formatter == 4) DDM_MakeFmtSigLine4(ctx, 1, 1, 5, 6, 4, 4, src.pt(0), out.data());
    SCOPED_TRACE(c.formatter);
    EXPECT_EQ(+out.head()->elementNo, 77);  // kept from the buffer
    EXPECT_EQ(+out.head()->lgpin, 6);
    EXPECT_EQ(+out.pt(0)->value, 100000);   // recomputed
    EXPECT_EQ(+out.pt(0)->marks, +c.straightMarks);
    EXPECT_EQ(+out.pt(1)->value, 20000);    // fillet radius kept
    EXPECT_EQ(+out.pt(1)->marks, +c.straightMarks);
    EXPECT_EQ(+out.pt(2)->marks, +c.chamferMarks);  // other kinds copied as they stand
    EXPECT_EQ(+out.pt(3)->value, 0);
    EXPECT_EQ(+out.pt(2)->elementNo, 42);
    // The source pages are 1000 + i, so point 1 gives 1001 where they are copied, and 0 with
    // formatter 4.
    EXPECT_EQ(+out.pt(1)->taperPage, c.taper + (c.taper ? 1 : 0));
    EXPECT_EQ(+out.pt(1)->furtherMarks, +c.further);
  }
}

// A negative end value is compared like any other: -2 against 4 gives -2.
TEST_F(SigFormat, RatsTakeTheSmallerEndValueAndTheRoundedLength) {
  struct Case {
    int32_t e1, e2, want;
  } cases[] = {{7, 3, 3}, {5, 5, 5}, {-2, 4, -2}};
  for (const Case& c : cases) {
    Rats r{};
    r.elementNo = 99;
    EXPECT_EQ(DDM_MakeFmtRats(ctx, 4, 2, 0, 0, 1000, 1000, c.e1, c.e2, &r), 46);
    EXPECT_EQ(+r.lgpin, +c.want);
    EXPECT_EQ(+r.len, 1414);
    EXPECT_EQ(+r.elementNo, 99);  // left to the caller
    EXPECT_EQ(+r.level, 4);
    EXPECT_EQ(+r.kind, 3);
  }
}

TEST_F(SigFormat, ViaAndPinReference) {
  SigVia v;
  // Filled with 0x55 bytes first, so a field that reads 0 afterwards was written and is not left
  // over.
  std::memset(&v, 0x55, sizeof v);
  DDM_MakeFmtSigVia(ctx, 12, -1, 3, 500, 600, &v);
  EXPECT_EQ(+v.length, 36);
  EXPECT_EQ(+v.kind, 4);
  EXPECT_EQ(+v.status, 0u);
  EXPECT_EQ(+v.elementNo, 0);
  EXPECT_EQ(+v.reserved20, 0);
  EXPECT_EQ(+v.x, 500);
  PinRef ref;
  EXPECT_EQ(DDM_MakeFmtPinRef(&ref, ctx, 0x1234, 8, -1), &ref);
  EXPECT_EQ(+ref.partPage, 0x1234u);
  EXPECT_EQ(+ref.pinIndex, 8);
  EXPECT_EQ(+ref.physNet, -1);
  EXPECT_EQ(+ref.index, 0);
}

TEST_F(SigFormat, StringRectangleFollowsTheDrawnTrace) {
  MinMaxRect r;
  StringBuf one(1);
  one.Add(0x111, 5, 5);
  DDM_GetStringMinMax(&r, ctx, one.data());
  // A single point draws nothing, so the rectangle stays empty with its minimum above its maximum.
  EXPECT_EQ(+r.minx, INT32_MAX);
  EXPECT_EQ(+r.miny, INT32_MAX);
  EXPECT_EQ(+r.maxx, INT32_MIN);
  EXPECT_EQ(+r.maxy, INT32_MIN);

  // A right turn with a fillet: the arc stays inside the corner.
  StringBuf fillet(3);
  fillet.Add(0x111, 0, 0).Add(0x142, 100000, 0, 20000).Add(0x112, 100000, -100000);
  DDM_GetStringMinMax(&r, ctx, fillet.data());
  EXPECT_EQ(+r.minx, 0);
  EXPECT_EQ(+r.maxx, 100000);
  EXPECT_EQ(+r.miny, -100000);
  EXPECT_EQ(+r.maxy, 0);

  // Fillets filling their whole legs: the quarter arc, never the long way round.
  struct Turn {
    int32_t endY;
    MinMaxRect want;
  } turns[] = {{1000, {0, 0, 1000, 1000}}, {-1000, {0, -1000, 1000, 0}}};
  for (const Turn& t : turns) {
    StringBuf tight(3);
    // For the first turn the arc runs from (0, 0) to (1000, 1000) about (0, 1000). The other three
    // quarters of that circle would reach x = -1000 and y = 2000.
    tight.Add(0x111, 0, 0).Add(0x142, 1000, 0, 1000).Add(0x112, 1000, t.endY);
    DDM_GetStringMinMax(&r, ctx, tight.data());
    EXPECT_EQ(+r.minx, +t.want.minx);
    EXPECT_EQ(+r.miny, +t.want.miny);
    EXPECT_EQ(+r.maxx, +t.want.maxx);
    EXPECT_EQ(+r.maxy, +t.want.maxy);
  }

  // A fillet that does not fit on its legs adds nothing of its own: only the
  // segment into point 2 counts, from (0, 0), the corner having no drawn end.
  StringBuf tooBig(3);
  tooBig.Add(0x111, 500, -700).Add(0x142, 1000, -700, 5000).Add(0x112, 1000, 1000);
  DDM_GetStringMinMax(&r, ctx, tooBig.data());
  EXPECT_EQ(+r.minx, 0);
  EXPECT_EQ(+r.miny, 0);
  EXPECT_EQ(+r.maxx, 1000);
  EXPECT_EQ(+r.maxy, 1000);

  // A chamfer adds its two cut points.
  StringBuf chamfer(3);
  chamfer.Add(0x111, 0, 0).Add(0x141, 10000, 0, 2000).Add(0x112, 10000, 10000);
  DDM_GetStringMinMax(&r, ctx, chamfer.data());
  EXPECT_EQ(+r.minx, 0);
  EXPECT_EQ(+r.maxx, 10000);
  EXPECT_EQ(+r.miny, 0);
  EXPECT_EQ(+r.maxy, 10000);
}

}  // namespace
