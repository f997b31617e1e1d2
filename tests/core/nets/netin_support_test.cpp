/*
 * Checks the small steps around a net input: clearing marks on part pins and pin references,
 * collecting the signal line settings of the nets, and reading or setting the status of a picked
 * pin's reference. Each test builds a little design, sets the bits or fields by hand and looks at
 * what the call left behind. The clearing calls each own a separate group of bits or a field and
 * must leave the others alone.
 */
#include "core/nets/netin_support.h"

#include <gtest/gtest.h>

#include "core/base/heap/heap.h"
#include "core/nets/pin_catch.h"
#include "tests/core/nets/rats_fixture.h"

namespace {

struct NetinSupport : rats_test::RatsDesign {};

TEST_F(NetinSupport, PinMarksAreClearedOnEveryPartAndEveryReference) {
  NamedPart("U0", {});  // a part without pins does not stop the walk
  SymPlace* u1 = NamedPart("U1", {{0, 0, 0, 5, 0}, {0, 100, 0, 5, 0}});
  void* pins = DDM_SymGetPageByCode(ctx, u1, kPageCodeSymPin);
  // Both groups are set on one pin: the first call may clear only the read check, the second the
  // remaining marks.
  SymPinAt(pins, 1)->status |= kSymPinReadCheck | kSymPinNetinMarks;
  // The result counts the pins visited, 2, though only one carried the bit.
  EXPECT_EQ(DDM_AllSymPinReadChkStsClear(ctx), 2);
  EXPECT_EQ(SymPinAt(pins, 1)->status, kSymPinNetinMarks);
  DDM_AllSymPinNetinStsClear(ctx);
  EXPECT_EQ(SymPinAt(pins, 1)->status, 0u);

  // A deleted reference loses its net input marks too, but has to stay deleted.
  Refs(5)[0]->status = kSigStsDeleted | kPinRefAllNetinMarks;
  Refs(5)[1]->netinFileIdx = 3;
  EXPECT_EQ(DDM_AllPinRefNetinStsClear(ctx), 2);
  EXPECT_EQ(Refs(5)[0]->status, kSigStsDeleted);
  EXPECT_EQ(DDM_NetinPinRefFileIdxClear(ctx), 2);
  EXPECT_EQ(Refs(5)[1]->netinFileIdx, 0);
}

TEST_F(NetinSupport, SignalLineSettingsOfEveryNetInListOrder) {
  // A design without nets gives no table at all rather than an empty one.
  EXPECT_EQ(DDM_Netin_GetSigLinTbl(ctx, view), nullptr);
  Net(5)->ratsLevel = 4;
  Net(6)->ruleNo = 2;
  // The trailing blanks are cut in the table, so the entry reads "GND".
  std::strcpy(Net(6)->netName, "GND  ");
  NetinSigLinTbl* t = DDM_Netin_GetSigLinTbl(ctx, view);
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->count, 2);
  EXPECT_STREQ(NetinSigLinEntries(t)[0].netName, "N5");
  EXPECT_EQ(NetinSigLinEntries(t)[0].ratsLevel, 4);
  EXPECT_STREQ(NetinSigLinEntries(t)[1].netName, "GND");
  EXPECT_EQ(NetinSigLinEntries(t)[1].ruleNo, 2);
  MemFree(nullptr, t, "test");
}

TEST_F(NetinSupport, ThePickedPinsReferenceStatus) {
  SetAperture(2, 600, 0, 0);
  ViaPad(1, 1, 2);
  SymPlace* u1 = NamedPart("U1", {{1, 0, 0, 5, 0}});
  std::strcpy(u1->assignName, "U1");
  SymPinAt(DDM_SymGetPageByCode(ctx, u1, kPageCodeSymPin), 0)->pinNo = 1;
  SelectObj* pick = Keep(DDM_DefPinDataCatch(ctx, Cond(0, 1), 0, 0));
  ASSERT_NE(pick, nullptr);
  // Entry 0 of the pick is the part pin, so the bit reaches its reference and can be read back.
  EXPECT_EQ(DDM_SetPinRefSts(ctx, "U1", pick, 0x10000000, 0), 1);
  EXPECT_EQ(DDM_GetPinRefSts(ctx, "U1", pick, 0), 0x10000000u);
  EXPECT_EQ(DDM_SetPinRefSts(ctx, "U1", pick, 0x1, 1), 0);  // entry 1 is no part pin
  EXPECT_EQ(DDM_GetPinRefSts(ctx, "U9", pick, 0), 0u);
}

}  // namespace
