/*
 * Exercises the repairs made to a design's pins as a whole: trimming blanks from names, rebuilding
 * each pin's net links from the pin references, and dropping pins that have no number. Each test
 * builds a part, spoils its pin records directly, runs one repair and reads the same pages again.
 * The helpers look the page up on each call, so they give the record standing at an index now,
 * which may be another pin after a repair has compacted the page.
 */
#include "core/nets/pin_load_fixups.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/nets/pin_ref.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/net_walk_internal.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/support/test_env.h"

namespace {

struct PinLoadFixups : tolva::test::NetDesign {
  SymPin* PinOf(SymPlace* part, int32_t k) {
    char* page = static_cast<char*>(DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin));
    // Pin records are 78 bytes each behind a 16-byte page head, so pin 2 starts at 16 + 156 = 172.
    // The figure page read by FigName has no such head: its 60-byte records start at offset 0.
    return reinterpret_cast<SymPin*>(page + 16 + 78 * k);
  }
  char* FigName(SymPlace* part, int32_t k) {
    return static_cast<char*>(DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure)) + 60 * k + kPinRecName;
  }
  // Returns void because ASSERT_GE leaves the function with a plain return.
  void Reference(SymPlace* part, int32_t pin, int32_t net) {
    PinRef r{};
    DDM_MakeFmtPinRef(&r, ctx, No(part), pin, -1);
    ASSERT_GE(DDM_RegistorPinRef(ctx, &r, net, "N", ""), 0);
  }
};

TEST_F(PinLoadFixups, PinNamesLoseTheirTrailingBlanks) {
  SymPlace* part = Part("U1", {"A1   ", "B"}, {{1, " 2 ", 1, 0, 0}});
  EXPECT_EQ(DDM_PinName_SpaceCut(ctx), 1);
  EXPECT_STREQ(PinOf(part, 0)->pinName, "A1");
  EXPECT_STREQ(PinOf(part, 1)->pinName, "B");
  EXPECT_STREQ(FigName(part, 0), " 2");
}

TEST_F(PinLoadFixups, EachPinTakesTheFirstNetThatReferencesIt) {
  SymPlace* part = Part("U1", {"1", "2", "3"}, {});
  Reference(part, 0, 5);
  Reference(part, 0, 6);
  Reference(part, 1, 6);
  PinOf(part, 2)->netPages[0] = 1234;  // a stale link
  PinOf(part, 0)->netPages[3] = 99;
  EXPECT_EQ(DDM_PinDefNetPageUpdate(ctx), 1);
  const DAMPageNo five = No(NetGrpFind(ctx, 5)), six = No(NetGrpFind(ctx, 6));
  // Pin 0 is referenced by nets 5 and 6 and keeps 5. The other slots must be zero, which also
  // proves that the 99 and the 1234 planted above are wiped.
  const DAMPageNo want[3][kSymPinNetSlots] = {{five, 0, 0, 0}, {six, 0, 0, 0}, {0, 0, 0, 0}};
  for (int32_t k = 0; k < 3; ++k)
    EXPECT_EQ(std::memcmp(PinOf(part, k)->netPages, want[k], sizeof want[k]), 0) << k;
}

TEST_F(PinLoadFixups, PinsWithoutNumberAreDroppedAndTheirReferencesFollow) {
  SymPlace* part = Part("U1", {"A", "B", "C", "D", ""}, {});
  // B with 0 and the nameless pin with -1 both count as having no number; D has number 3 but is
  // dropped because it is marked deleted below.
  const int16_t numbers[] = {1, 0, 2, 3, -1};
  for (int32_t k = 0; k < 5; ++k) PinOf(part, k)->pinNo = numbers[k];
  PinOf(part, 1)->netPages[2] = 55;  // B had a net
  PinOf(part, 3)->status |= kSigStsDeleted;
  Reference(part, 1, 5);
  Reference(part, 2, 6);
  tolva::test::MsgBoxScript::Expect("のピン B はピン番号が－１になっています。");
  EXPECT_EQ(DDM_NotPinNoPinDef_Delete(ctx, nullptr), 1);
  ASSERT_EQ(tolva::test::MsgBoxScript::Shown().size(), 1u);  // the nameless pin goes silently
  EXPECT_EQ(tolva::test::MsgBoxScript::Shown()[0].caption, "警　告");
  EXPECT_STREQ(PinOf(part, 0)->pinName, "A");
  EXPECT_STREQ(PinOf(part, 1)->pinName, "C");
  EXPECT_EQ(PinOf(part, 2)->kind, kSigKindEnd);  // the end mark after the kept pins
  EXPECT_EQ(DAM_GetCount(dam(), DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin)), 2);
  const auto ref = [&](int32_t net) {
    void* page = NetGrpDataPage(ctx, NetGrpFind(ctx, net), 0, kPageCodePinRef);
    return static_cast<PinRef*>(SigFixedSlot(page, kPinRefBytes, 0));
  };
  EXPECT_EQ(ref(5)->status & kSigStsDeleted, 1u);
  // C moved from index 2 to 1 when B was removed, so its reference must be renumbered, while B's
  // own reference is marked deleted.
  EXPECT_EQ(ref(6)->pinIndex, 1);
}

}  // namespace
