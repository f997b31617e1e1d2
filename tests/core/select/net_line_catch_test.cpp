/*
 * Checks the picks that find a rats line or a string segment under a point, in their variants for
 * locks, nets, levels, route change and chain delete. A test places overlapping records, picks
 * through a condition and reduces the answer to a key and a segment. The condition holds both the
 * filters and the cursor of the last hit, so repeated picks with one condition cycle, while a new
 * condition begins at the first candidate. Since keys come from x values, overlapping records are
 * given different extents wherever the key must tell them apart.
 */
#include "core/select/net_line_catch.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap_internal.h"
#include "core/nets/sig_string.h"
#include "tests/core/select/select_fixture.h"
#include "tests/support/test_env.h"

namespace {

using select_test::Pt;
using tolva::test::Beeps;

struct LineCatch : select_test::SelectDesign {
  // The record and segment a pick returns, as {kind-specific key, segment}.
  struct Pick {
    int32_t key;  // the rats' first x or the string's first point x; -1 none
    int32_t segment;
    bool operator==(const Pick&) const = default;
  };
  Pick Of(SelectObj* sel) {
    if (!sel) return {-1, -1};
    Keep(sel);
    uint32_t code = 0;
    void* r = Record(sel, 0, &code);
    // Rats and strings keep their first x in different layouts, so the page code must be read
    // before the record is cast.
    if (code == kPageCodeRats) return {static_cast<Rats*>(r)->x1, Entry(sel).pointIndex};
    return {SigStringPoint(r, 0)->x, Entry(sel).pointIndex};
  }
  Pick Catch(SelCondition* c, FmtXY p, int32_t r = 10) { return Of(DDM_NetLineOrRatsCatch(ctx, c, p.x, p.y, r, r)); }
};

TEST_F(LineCatch, RepeatedPicksCycleThroughTheCandidatesUnderThePoint) {
  AddRats(1, 1, 1, {-100, 0}, {100, 0});  // A
  AddRats(1, 1, 1, {-200, 0}, {200, 0});  // B
  SelCondition* c = Cond();
  EXPECT_EQ(Catch(c, {0, 0}), (Pick{-100, 0}));
  EXPECT_EQ(Catch(c, {0, 0}), (Pick{-200, 0}));
  // After the last candidate the cycle returns to the first, so two candidates give A, B, A.
  EXPECT_EQ(Catch(c, {0, 0}), (Pick{-100, 0}));
}

TEST_F(LineCatch, TwoSegmentsOfOneStringComeInAscendingOrder) {
  AddString(2, 1, 1, {{kSigPointFirst, 5000, 0}, {kSigPointLine, 6000, 0}, {kSigPointLine, 7000, 0}});
  SelCondition* c = Cond();
  // x 6000 is the joint, so both segments of the one string are candidates. The cursor has to
  // remember the segment as well as the record, or the second pick would skip segment 1.
  EXPECT_EQ(Catch(c, {6000, 0}), (Pick{5000, 0}));
  EXPECT_EQ(Catch(c, {6000, 0}), (Pick{5000, 1}));
  EXPECT_EQ(Catch(c, {6000, 0}), (Pick{5000, 0}));
}

TEST_F(LineCatch, ALoneCandidateComesBackOnEveryPickAndNoneLeavesTheCursor) {
  AddRats(1, 1, 1, {-100, 0}, {100, 0});
  AddString(2, 1, 1, {{kSigPointFirst, 5000, 0}, {kSigPointLine, 6000, 0}});
  SelCondition* c = Cond();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Catch(c, {5500, 0}), (Pick{5000, 0}));
  // The cursor is copied after a hit, so the comparison shows that two misses in a row change none
  // of its six values.
  int32_t before[6];
  std::copy(c->cursor, c->cursor + 6, before);
  EXPECT_EQ(Catch(c, {90000, 90000}), (Pick{-1, -1}));
  EXPECT_EQ(Catch(c, {90000, 90000}), (Pick{-1, -1}));
  EXPECT_TRUE(std::equal(before, before + 6, c->cursor));
  // The cursor is a position: a pick elsewhere still finds the other record.
  EXPECT_EQ(Catch(c, {0, 0}), (Pick{-100, 0}));
}

TEST_F(LineCatch, AShrunkenListDoesNotLeadTheCursorAstray) {
  AddRats(1, 1, 1, {-100, 0}, {100, 0});
  SelCondition* c = Cond();
  // These values point past the single rats line, as if records had gone since the last pick; the
  // search must still come round to it.
  c->cursor[0] = 7;
  c->cursor[1] = 3;
  c->cursor[2] = 99;
  EXPECT_EQ(Catch(c, {0, 0}), (Pick{-100, 0}));
}

TEST_F(LineCatch, ARefusedListShowsTheHeapServicesOwnCaption) {
  AddRats(1, 1, 1, {-100, 0}, {100, 0});
  SelCondition* c = Cond();
  tolva::test::MsgBoxScript::Expect("メモリ(Heap)の確保に失敗しました");
  // Makes the next allocation fail. It is switched off right after the pick, before the checks, so
  // that later allocations work again.
  MemTestFailAfter(0);
  SelectObj* sel = DDM_NetLineOrRatsCatch(ctx, c, 0, 0, 10, 10);
  MemTestFailAfter(-1);
  EXPECT_EQ(sel, nullptr);
  ASSERT_FALSE(tolva::test::MsgBoxScript::Shown().empty());
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown().back().caption, "MemAlloc");
  EXPECT_EQ(c->cursor[2], 0);
}

TEST_F(LineCatch, PageCodeFiltersExcludeEachOther) {
  AddRats(1, 1, 1, {-100, 0}, {100, 0});
  AddString(2, 1, 1, {{kSigPointFirst, -100, 0}, {kSigPointLine, 100, 0}});
  for (int i = 0; i < 2; ++i) {
    // Both records have -100 as their key, so the key alone cannot show which was taken; the page
    // code read below settles it.
    EXPECT_EQ(Catch(Cond(kPageCodeRats), {0, 0}).key, -100);
    SelectObj* s = Keep(DDM_NetLineOrRatsCatch(ctx, Cond(kPageCodeSigString), 0, 0, 10, 10));
    uint32_t code = 0;
    Record(s, 0, &code);
    EXPECT_EQ(code, kPageCodeSigString);
  }
  SelCondition* rats = Cond(kPageCodeRats);
  // The first pick moves the cursor past the only rats line. The second must return to it and not
  // step on to the string under the same point.
  Catch(rats, {0, 0});
  uint32_t code = 0;
  Record(Keep(DDM_NetLineOrRatsCatch(ctx, rats, 0, 0, 10, 10)), 0, &code);
  EXPECT_EQ(code, kPageCodeRats);
}

TEST_F(LineCatch, HiddenLevelsAreCaughtOnlyByTheRouteChange) {
  AddRats(1, 3, 1, {-100, 0}, {100, 0}, kRatsStsRouteChange);
  AddString(2, 3, 1, {{kSigPointFirst, -100, 0}, {kSigPointLine, 100, 0}});
  Hide(3);
  EXPECT_EQ(Catch(Cond(), {0, 0}).key, -1);
  EXPECT_EQ(Of(DDM_NetLineOrRatsCatch_WithLock(ctx, Cond(), 0, 0, 10, 10)).key, -1);
  EXPECT_EQ(Of(DDM_NetLineOrRatsCatch2(ctx, Cond(), 0, 0, 10, 10)).key, -1);
  EXPECT_EQ(Of(DDM_NetRatsCatch(ctx, Cond(), 0, 0, 10, 10)).key, -1);
  EXPECT_EQ(Of(DDM_NetLineOrRatsCatch3(ctx, Cond(), 0, 0, 10, 10)).key, -1);
  int16_t level = 0;
  EXPECT_EQ(Of(DDM_NetLineCatch_SkipLevel(ctx, Cond(), &level, 0, 0, 10, 10, 0)).key, -1);
  int32_t net = 0;
  // The same hidden rats line that the other catches refuse is found here, by its two ends and its
  // route change flag.
  EXPECT_EQ(Of(DDM_NetLineOrRatsCatch2_forRouteChange(ctx, Cond(), -100, 0, 100, 0, 10, 10, &net)).key, -100);
  EXPECT_EQ(net, 1);  // the hit's net
}

TEST_F(LineCatch, RatsWithTheirOwnDisplayFlagShowWhileTheRatsDisplayIsOff) {
  AddRats(1, 1, 1, {-100, 0}, {100, 0});
  AddRats(1, 1, 1, {-200, 0}, {200, 0}, kRatsStsDisplay);
  ENV_SetRatsDisp(env, 0);
  SelCondition* c = Cond();
  EXPECT_EQ(Catch(c, {0, 0}).key, -200);
  // The second pick gives the same line again, so the undisplayed rats line is left out of the
  // cycle and not merely put later.
  EXPECT_EQ(Catch(c, {0, 0}).key, -200);
}

TEST_F(LineCatch, LockedNetsBeepOncePerPageOrAreTakenSilently) {
  AddRats(1, 1, 1, {-100, 0}, {100, 0});
  AddRats(1, 1, 1, {-200, 0}, {200, 0});  // same page: no second beep
  AddString(1, 1, 1, {{kSigPointFirst, -100, 0}, {kSigPointLine, 100, 0}});
  Lock(1);
  EXPECT_EQ(Catch(Cond(), {0, 0}).key, -1);
  EXPECT_EQ(Beeps().size(), 2u);  // the rats page and the string page
  // This variant returns the locked rats line, and the unchanged beep count shows it does so
  // silently.
  EXPECT_EQ(Of(DDM_NetLineOrRatsCatch_WithLock(ctx, Cond(), 0, 0, 10, 10)).key, -100);
  EXPECT_EQ(Beeps().size(), 2u);

  AddRats(2, 1, 1, {-300, 0}, {300, 0});
  int32_t locked = 0;
  EXPECT_EQ(Of(DDM_NetLineOrRatsCatchRetLock(ctx, Cond(), 0, 0, 10, 10, &locked)).key, -300);
  // The hit belongs to unlocked net 2, yet locked is 1: it tells that a locked candidate was met,
  // not that the returned one is locked.
  EXPECT_EQ(locked, 1);
}

TEST_F(LineCatch, NetFiltersTakeOnlyOrEveryOtherNet) {
  AddRats(5, 1, 1, {-100, 0}, {100, 0});
  AddString(6, 1, 1, {{kSigPointFirst, -200, 0}, {kSigPointLine, 200, 0}});
  // The same filter value 5 is read in opposite ways: the first catch takes every net but 5, the
  // second takes only net 5. Three picks each show that cycling never leaves the filter.
  SelCondition* except5 = Cond(0, 0, 0, 5);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Of(DDM_NetLineOrRatsCatch3(ctx, except5, 0, 0, 10, 10)).key, -200);
  SelCondition* only5 = Cond(0, 0, 0, 5);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Of(DDM_NetLineOrRatsCatch2(ctx, only5, 0, 0, 10, 10)).key, -100);
}

TEST_F(LineCatch, TheRouteChangeWantsBothEnds) {
  AddRats(1, 1, 1, {-100, 0}, {100, 0}, kRatsStsRouteChange);
  int32_t net = 0;
  // One unit off in y is enough to miss although the catch size is 10, so that size does not
  // loosen the match of the ends. Their order is free, as the next call shows.
  EXPECT_EQ(Of(DDM_NetLineOrRatsCatch2_forRouteChange(ctx, Cond(), -100, 0, 100, 1, 10, 10, &net)).key, -1);
  EXPECT_EQ(Of(DDM_NetLineOrRatsCatch2_forRouteChange(ctx, Cond(), 100, 0, -100, 0, 10, 10, &net)).key, -100);
}

TEST_F(LineCatch, SkipLevelTakesAnEquivalentLevelAndReportsIt) {
  SetLevel(2, 1, 2);  // level 2 on level 1's layer, same data type
  AddString(1, 2, 1, {{kSigPointFirst, -100, 0}, {kSigPointLine, 100, 0}});
  AddString(2, 3, 1, {{kSigPointFirst, -200, 0}, {kSigPointLine, 200, 0}});
  int16_t level = 0;
  // The condition asks for level 1, but the string on level 2 is taken because both share a layer
  // and data type. The string on level 3 is not. With a last argument of 1 the equivalent level is
  // refused as well.
  EXPECT_EQ(Of(DDM_NetLineCatch_SkipLevel(ctx, Cond(0, 1), &level, 0, 0, 10, 10, 0)).key, -100);
  EXPECT_EQ(level, 2);
  // Reset so that the 0 below shows a miss leaves the level unwritten.
  level = 0;
  EXPECT_EQ(Of(DDM_NetLineCatch_SkipLevel(ctx, Cond(0, 1), &level, 0, 0, 10, 10, 1)).key, -1);
  EXPECT_EQ(level, 0);
}

TEST_F(LineCatch, TheChainDeleteReportsNetAndLevelOfARefusedHit) {
  AddString(4, 2, 1, {{kSigPointFirst, -100, 0}, {kSigPointLine, 100, 0}});
  Lock(4);
  int32_t net = 0;
  int16_t level = 0;
  // The locked string is not returned, but net and level are still filled in, so a caller can tell
  // what was refused.
  EXPECT_EQ(Of(DDM_NetLineOrRatsCatch_forCDelChain(ctx, Cond(0, 2, 0, 4), 0, 0, 10, 10, &net, &level)).key, -1);
  EXPECT_EQ(net, 4);
  EXPECT_EQ(level, 2);
  EXPECT_EQ(Beeps().size(), 1u);
}

}  // namespace
