/*
 * Covers whether a taper can be filled with lines that all reach the minimum length, and whether
 * the drawing agrees with that answer. MinLength has to be called before a check, because the
 * minimum comes from the environment and is not passed in. Drawn counts the lines the drawing
 * produces for the same taper.
 */
#include "core/nets/sig_taper_fill_check.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap.h"
#include "core/db/pages/environ_access.h"
#include "core/nets/sig_lines.h"
#include "tests/core/db/pages/env_fixture.h"
#include "tests/core/nets/net_fixture.h"

namespace {

struct TaperFillCheck : tolva::test::NetDesign {
  void MinLength(int32_t m) { ENV_SetLineLenMin(tolva::test::NewEnvTable(ctx), m); }
  // Lines the drawing keeps for the taper.
  int32_t Drawn(const SigTaper& t) {
    DDMLHead* list = DDM_SigTaper2ddml(ctx, &t, nullptr);
    const int32_t n = DDM_GetDDMLDataNum(list);
    MemFree(nullptr, list, nullptr);
    return n;
  }
};

// The argument 'length' goes to setting2, while the field of that name takes the record's size in
// bytes. w and r are half widths.
SigTaper Taper(FmtXY far, FmtXY pad, int32_t w, FmtXY c, int32_t r, int32_t length, int32_t smooth = 0) {
  SigTaper t{};
  t.length = kSigTaperBytes;
  t.kind = kSigKindTaper;
  t.level = 1;
  t.setting1 = smooth;
  t.setting2 = length;
  t.farX = far.x, t.farY = far.y, t.padX = pad.x, t.padY = pad.y;
  t.halfLineWidth = w;
  t.cx = c.x, t.cy = c.y;
  t.halfPadWidth = r;
  return t;
}

// Centre line 40000 long (tip 30000 from the pad end), first pair about
// 44721, the remainder pair 50000.
const SigTaper kWithCentre = Taper({500000, 0}, {10000, 0}, 10000, {0, 0}, 40000, 30000);

TEST_F(TaperFillCheck, Cases) {
  // A line exactly at the minimum passes. At 45000 the pair of 44721 fails although the 50000 one
  // would pass, so the last line alone does not decide. With no taper length and a half pad width
  // of 30000 the tip is 60000 from the pad end; a far end at 45000 comes sooner and takes its
  // place.
  struct Case {
    const char* what;
    SigTaper t;
    int32_t minLength;
    int want;
  } cases[] = {
      {"shortest line exactly the minimum", kWithCentre, 40000, 1},
      {"shortest line one unit below the minimum", kWithCentre, 40001, 0},
      {"a middle pair below the minimum, later lines long enough", kWithCentre, 45000, 0},
      {"far end on the pad circle", Taper({30000, 0}, {0, 0}, 10000, {0, 0}, 30000, 0), 0, 0},
      {"far end just outside the pad circle", Taper({30001, 0}, {0, 0}, 10000, {0, 0}, 30000, 0), 0, 1},
      {"line as wide as the pad", Taper({500000, 0}, {10000, 0}, 10000, {0, 0}, 10000, 5000), 0, 0},
      {"zero-width line", Taper({500000, 0}, {0, 0}, 0, {0, 0}, 30000, 0), 0, 0},
      {"no pad", Taper({500000, 0}, {0, 0}, 0, {0, 0}, 0, 0), 0, 0},
      {"far end equal to the pad end", Taper({0, 0}, {0, 0}, 10000, {50000, 0}, 30000, 0), 0, 0},
      {"pad centre on the pad end: no centre line, the pair counts",
       Taper({500000, 0}, {0, 0}, 10000, {0, 0}, 30000, 0), 60000, 1},
      {"no taper length: the tip one pad width from the pad end",
       Taper({500000, 0}, {0, 0}, 10000, {0, 0}, 30000, 0), 70000, 0},
      {"smooth: every line runs to the far end", Taper({500000, 0}, {0, 0}, 10000, {0, 0}, 30000, 0, 1),
       490000, 1},
      {"a segment shorter than the pad width: the tip is the far end",
       Taper({45000, 0}, {0, 0}, 5000, {0, 0}, 30000, 0), 45000, 1},
  };
  for (const Case& c : cases) {
    MinLength(c.minLength);
    EXPECT_EQ(DDM_SigTaper_FillCheck(ctx, &c.t), c.want) << c.what;
  }
}

TEST_F(TaperFillCheck, WhatTheCheckAcceptsTheDrawingDrawsWhole) {
  // The fan of kWithCentre has a centre line, one pair and a remainder pair.
  MinLength(40000);
  ASSERT_EQ(DDM_SigTaper_FillCheck(ctx, &kWithCentre), 1);
  // 1 centre line + 2 + 2 = 5. At a minimum of 45000 the centre line and the 44721 pair drop out,
  // leaving 2.
  EXPECT_EQ(Drawn(kWithCentre), 5);
  MinLength(45000);
  ASSERT_EQ(DDM_SigTaper_FillCheck(ctx, &kWithCentre), 0);
  EXPECT_EQ(Drawn(kWithCentre), 2);  // the drawing leaves the short lines out
}

TEST_F(TaperFillCheck, OneFillLine) {
  MinLength(40000);
  EXPECT_EQ(DDM_SigTaper_FillLineCheck(ctx, &kWithCentre, 0, 0), 1);      // 40000 from the tip
  EXPECT_EQ(DDM_SigTaper_FillLineCheck(ctx, &kWithCentre, 1, 0), 0);      // 39999
  // Far end and pad end coincide, so the taper has no direction to put a tip in, however far away
  // the tested point is.
  const SigTaper noTip = Taper({0, 0}, {0, 0}, 10000, {50000, 0}, 30000, 0);
  EXPECT_EQ(DDM_SigTaper_FillLineCheck(ctx, &noTip, 900000, 0), 0);
  EXPECT_EQ(DDM_SigTaper_FillLineCheck(ctx, nullptr, 0, 0), 0);
}

}  // namespace
