#include "core/nets/pin_lookup.h"

#include <gtest/gtest.h>

#include "core/nets/pin_lookup_internal.h"
#include "core/nets/sel_data_net.h"
#include "tests/core/select/select_fixture.h"

namespace {

struct PinLookup : select_test::SelectDesign {};

TEST_F(PinLookup, PadsSharingAPinNumberAreOneDistinctPin) {
  SymPlace* part = AddPart({{1, 0, 0, 0, 1}, {1, 10, 0, 0, 2}, {1, 20, 0, 0, 3}});
  void* figs = DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure);
  auto* recs = static_cast<char*>(figs);
  RecPut<int16_t>(recs + 60 * 1, kPinRecPinNo, 1);  // a second pad of pin 1
  RecPut<int16_t>(recs + 60 * 2, kPinRecPinNo, 0);  // no pin of its own
  EXPECT_EQ(PinRecDistinctIndex(ctx, figs, 0), 0);
  EXPECT_EQ(PinRecDistinctIndex(ctx, figs, 1), -1);
  EXPECT_EQ(PinRecDistinctIndex(ctx, figs, 2), -1);
  EXPECT_EQ(PinRecOfDistinct(ctx, figs, 0), 0);
  EXPECT_EQ(PinRecOfDistinct(ctx, figs, 1), -1);
  void* pins = DDM_GetSymPinPage_QnPinPage(ctx, figs);
  EXPECT_EQ(pins, DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin));
  EXPECT_EQ(DDM_GetSymPinAdr_QnPin(ctx, figs, 0, pins), SymPinAt(pins, 0));
  EXPECT_EQ(DDM_GetSymPinAdr_QnPin(ctx, figs, 1, pins), nullptr);
}

TEST_F(PinLookup, APinReferenceReachesItsPinAndPinFigure) {
  SymPlace* part = AddPart({{3, 100, 200, 6, 11}, {4, 300, 400, 6, 12}});
  PinRef ref{};
  DDM_MakeFmtPinRef(&ref, ctx, No(part), 1, -1);
  void* page = nullptr;
  int32_t index = -1;
  char* rec = DDM_GetQnPin_FromPinRef(ctx, &ref, &page, &index);
  ASSERT_NE(rec, nullptr);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(page, DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure));
  EXPECT_EQ(DDM_GetSymPinRec(ctx, ref)->viaNo, 4);
  EXPECT_EQ(DDM_GetSymPinPoint(ctx, ref).y, 400);
  ref.pinIndex = 2;
  EXPECT_EQ(DDM_GetQnPin_FromPinRef(ctx, &ref, nullptr, nullptr), nullptr);
  ref.partPage = MakeDAMPageNo(0, 0);
  EXPECT_EQ(DDM_GetSymPinRec(ctx, ref), nullptr);
  EXPECT_EQ(DDM_GetSymPinPoint(ctx, ref).x, 0);
}

TEST_F(PinLookup, TheNetOfASelectedEntry) {
  AddRats(8, 1, 1, {0, 0}, {10, 0});
  SelectObj* sel = Sel(8, kPageCodeRats, 0);
  EXPECT_EQ(DDM_Get_SelDataNetNo(ctx, sel, 0, 0), 8);
  EXPECT_EQ(DDM_Get_SelDataNetNo(ctx, sel, 0, 1), -1);
  EXPECT_EQ(DDM_Get_SelDataNetNo(ctx, sel, 1, 0), -1);
  EXPECT_EQ(DDM_Get_SelDataNetNo(ctx, nullptr, 0, 0), -1);
}

}  // namespace
