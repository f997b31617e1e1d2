// Moving a layer's findings into the run's error array: the same-net filter
// and its two options, nets taken afresh from the objects, and the end of the
// run when the array is full.
#include "editor/drc/drc_collect.h"

#include <gtest/gtest.h>

#include "editor/drc/drc_nets.h"
#include "editor/drc/drc_shapes.h"
#include "editor/drc/drc_state.h"
#include "tests/support/test_env.h"

namespace {

// Puts hand-made findings into the run's level list, calls one of the copy functions and counts
// what reaches the error array. Both references are the shared lists themselves, so assigning to
// 'level' prepares the input and 'array' shows the outcome. The run object is declared first
// because members are built in order and the references are taken while it stands.
struct Collect : ::testing::Test {
  DrcRunScope drcRun;  // the check's run the test stands in
  std::vector<DrcErrRec>& level = DrcErr_LevelList().recs;
  DrcErrArray& array = DrcErr_Array();
  int32_t one = 0, other = 0;  // two pin nets, then 'one' joined by a third

  void SetUp() override {
    DrcKept_Reset();
    one = DrcNet_AddPin(1, 10);
    other = DrcNet_AddPin(2, 11);
  }
  void TearDown() override { DrcKept_Reset(); }

  // The object pointers stay null, so the filter has only the record's own net numbers to go by.
  static DrcErrRec Rec(int16_t kindA, int32_t netA, int16_t kindB, int32_t netB, int16_t cls = kDrcContact) {
    DrcErrRec r{};
    r.pair.kindA = kindA, r.pair.netA = netA;
    r.pair.kindB = kindB, r.pair.netB = netB;
    r.pair.errorClass = cls;
    return r;
  }
};

TEST_F(Collect, AnEmptyLevelCopiesNothing) {
  EXPECT_EQ(DrcErr_CopyFiltered(nullptr), 0);
  EXPECT_EQ(DrcErr_CollectLevel(nullptr), 0);
  EXPECT_EQ(DrcErr_CopyAll(nullptr), 0);
  EXPECT_EQ(array.Count(), 0);
}

TEST_F(Collect, FindingsInsideOneNetAreKeptOnlyAsTheSameNetOptionsSay) {
  // With both options off, a contact inside one net is dropped. sameNetPinVia brings back pin to
  // pin and via to part fill, but not the pairs with a line; same-net fills answer to sameNetFill
  // alone. Overlap and hole contact pass with both options off, and net -1 counts as different
  // from a real net.
  struct Case {
    DrcErrRec rec;
    int sameNetPinVia, sameNetFill;
    bool kept;
  } cases[] = {
      {Rec(kDrcElemPin, one, kDrcElemPin, one), 0, 0, false},
      {Rec(kDrcElemPin, one, kDrcElemPin, one), 1, 0, true},
      {Rec(kDrcElemVia, one, kDrcElemPartFill, one), 1, 0, true},
      {Rec(kDrcElemPartLine, one, kDrcElemPartFill, one), 0, 0, false},
      {Rec(kDrcElemPartLine, one, kDrcElemPartFill, one), 1, 0, false},
      {Rec(kDrcElemLine, one, kDrcElemPin, one), 1, 0, false},
      {Rec(kDrcElemPin, one, kDrcElemPin, one, kDrcOverlap), 0, 0, true},
      {Rec(kDrcElemLine, one, kDrcElemLine, one, kDrcHoleContact), 0, 0, true},
      {Rec(kDrcElemSameNetFill, one, kDrcElemSameNetFill, one), 0, 1, true},
      {Rec(kDrcElemSameNetFill, one, kDrcElemSameNetFill, one), 1, 0, false},
      {Rec(kDrcElemPin, one, kDrcElemPin, other), 0, 0, true},
      {Rec(kDrcElemPin, -1, kDrcElemPin, one), 0, 0, true},
  };
  int i = 0;
  for (const Case& c : cases) {
    // Copying adds to the array, so a record kept in one case would otherwise be counted in the
    // next.
    DrcErr_ResetArray();
    DrcKept_Get().params.sameNetPinVia = c.sameNetPinVia;
    DrcKept_Get().params.sameNetFill = c.sameNetFill;
    level = {c.rec};
    EXPECT_EQ(DrcErr_CopyFiltered(nullptr), 0);
    EXPECT_EQ(array.Count(), c.kept ? 1 : 0) << "case " << i;
    EXPECT_EQ(level.size(), 1u);  // the caller empties the level list
    ++i;
  }
}

TEST_F(Collect, NetsAreTakenFromTheObjectsAsTheyStandAfterTheLayersMerges) {
  DrcFlashRec padA{}, padB{};
  padA.net = one, padB.net = other;
  QNFigRec via{};
  via.phNet = other;
  DrcErrRec pads = Rec(kDrcElemPin, one, kDrcElemPin, other);
  pads.pair.prim_a = &padA, pads.pair.prim_b = &padB;
  // The record's -1 would pass as a different net; the pair is dropped only if the via's own net
  // is read.
  DrcErrRec viaPad = Rec(kDrcElemVia, -1, kDrcElemPin, one);
  viaPad.pair.source_a = &via, viaPad.pair.prim_b = &padA;
  level = {pads, viaPad};
  int32_t a = one, b = other;
  // padA and the via keep their numbers from before the merge, so their pair drops only if old
  // numbers lead to the joined net.
  DrcNet_Merge(&a, &b);  // after the appends the two pins became one net
  padB.net = b;
  EXPECT_EQ(DrcErr_CollectLevel(nullptr), 0);
  EXPECT_EQ(array.Count(), 0);
}

TEST_F(Collect, TheRecordPastTheCapacityIsStoredAndEndsTheRun) {
  tolva::test::MsgBoxScript::Expect("エラー配列不足 強制終了します");
  // Two records are copied each time. From capacity - 2 they just fill the array; from capacity -
  // 1 the second is one too many, and only that case shows the message box.
  struct Case {
    int32_t stored;
    int16_t result;
    int32_t count;
  } cases[] = {{kDrcErrCapacity - 2, 0, kDrcErrCapacity}, {kDrcErrCapacity - 1, 1, kDrcErrCapacity + 1}};
  for (const Case& c : cases) {
    DrcErr_ResetArray();
    array.recs.resize(static_cast<size_t>(c.stored));
    level = {Rec(kDrcElemPin, one, kDrcElemPin, other), Rec(kDrcElemPin, one, kDrcElemPin, other)};
    EXPECT_EQ(DrcErr_CopyFiltered(nullptr), c.result) << c.stored;
    EXPECT_EQ(array.Count(), c.count) << c.stored;
  }
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "DRC FATAL ERROR");
}

TEST_F(Collect, CopyAllKeepsSameNetRecordsAndEmptiesTheLevel) {
  // The filter drops the first record under either setting of sameNetPinVia.
  level = {Rec(kDrcElemPartLine, one, kDrcElemPartFill, one), Rec(kDrcElemPin, one, kDrcElemPin, one)};
  EXPECT_EQ(DrcErr_CopyAll(nullptr), 0);
  EXPECT_EQ(array.Count(), 2);
  EXPECT_TRUE(level.empty());
}

TEST_F(Collect, TheRecordTailIsClearedWithItsClearanceAndAllowance) {
  DrcPairRec p{};
  // Nonzero values first, so that the zeros below must come from the call.
  p.errorClass = kDrcCrossing, p.distance = 5, p.ax = p.ay = p.bx = p.by = 9;
  EXPECT_EQ(DrcErr_InitRecordTail(300, 20, &p), 1);
  EXPECT_EQ(p.errorClass, 0);
  EXPECT_EQ(p.distance, 0);
  EXPECT_EQ(p.ax + p.ay + p.bx + p.by, 0);
  EXPECT_EQ(p.clearance, 300);
  EXPECT_EQ(p.tolerance, 20);
}

}  // namespace
