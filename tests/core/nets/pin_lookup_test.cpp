#include "core/nets/pin_lookup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/nets/pin_lookup_internal.h"
#include "core/nets/rats_pin_points.h"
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

// The lookups of a run, which read each part's pages once, answer for every
// reference as the single lookups do: parts whose pads share pin numbers,
// whose last pin page is another than the first and holds a record too short
// for a pin, references past the pins, before them, or to no part (many).
TEST_F(PinLookup, TheRunsLookupsAnswerAsTheSingleOnes) {
  SymPlace* plain = AddPart({{1, 10, 20, 0, 1}, {2, 30, 40, 0, 2}, {3, 50, 60, 0, 3}});
  SymPlace* shared = AddPart({{1, 100, 0, 0, 1}, {1, 110, 0, 0, 2}, {1, 120, 0, 0, 3}, {1, 130, 0, 0, 4}});
  auto* recs = static_cast<char*>(DDM_SymGetPageByCode(ctx, shared, kPageCodePinFigure));
  RecPut<int16_t>(recs + 60 * 1, kPinRecPinNo, 1);  // a second pad of pin 1
  RecPut<int16_t>(recs + 60 * 2, kPinRecPinNo, 0);  // no pin of its own
  SymPlace* twoPages = AddPart({{1, 7, 8, 0, 1}, {1, 9, 10, 0, 2}, {1, 11, 12, 0, 3}});
  {
    // A later pin page: a pin, a 40-byte record, a pin, the end.
    const DAMPageNo no = No(twoPages);
    char* page = static_cast<char*>(DAM_CreatePage(dam(), 10, kPageCodeSymPin, 16 + 78 + 40 + 78 + 4));
    char* at = page + 16;
    for (int k = 0; k < 2; ++k) {
      SymPin pin{};
      pin.length = 78, pin.kind = 1, pin.x = 1000 + k, pin.y = 2000 + k;
      std::memcpy(at, &pin, sizeof pin);
      at += 78;
      if (k == 0) RecPut<int16_t>(at, 0, 40), RecPut<uint16_t>(at, 2, 1), at += 40;
    }
    RecPut<uint16_t>(at, 0, 4);
    RecPut<uint16_t>(at, 2, 0xFFFF);
    twoPages = DDM_SymAddPageNo(ctx, static_cast<SymPlace*>(DAM_GetPage(dam(), no)), page);
  }
  std::vector<DAMPageNo> parts = {No(plain), No(shared), No(twoPages), MakeDAMPageNo(0, 0),
                                  No(DDM_Open_PCBInfData(ctx))};
  // References to pages no part holds, enough of them that the run's table
  // of parts grows between the real ones.
  for (uint32_t k = 0; k < 200; ++k) parts.insert(parts.begin() + 1, MakeDAMPageNo(kDamParts, 90000 + k));
  RatsPinPoints points(ctx);
  PinRefResolver resolver(ctx);
  for (int round = 0; round < 2; ++round)  // the second round answers from what the first read
    for (const DAMPageNo part : parts)
      for (int32_t k = -1; k <= 5; ++k) {
        PinRef ref{};
        ref.partPage = part, ref.pinIndex = k;
        const FmtXY single = DDM_GetSymPinPoint(ctx, ref), run = points.At(ref);
        EXPECT_EQ(run.x, single.x) << part << " pin " << k;
        EXPECT_EQ(run.y, single.y) << part << " pin " << k;
        void* figs = nullptr;
        int32_t index = -1, runIndex = -1;
        DAMPageNo runFigs = 0;
        const bool found = DDM_GetSymPinRec(ctx, ref) && DDM_GetQnPin_FromPinRef(ctx, &ref, &figs, &index);
        ASSERT_EQ(resolver.Figure(ref, &runFigs, &runIndex), found) << part << " pin " << k;
        if (!found) continue;
        EXPECT_EQ(runFigs, DAM_GetPageNo(dam(), figs)) << part << " pin " << k;
        EXPECT_EQ(runIndex, index) << part << " pin " << k;
      }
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
