#include "core/nets/pin_update.h"

#include <gtest/gtest.h>

#include "core/nets/sym_place.h"
#include "core/tables/via_table.h"
#include "tests/core/select/select_fixture.h"

namespace {

using select_test::Pt;

// A part with one pin of net 1 at (0, 0) on via row 1, which has pads on
// levels 1 and 2; row 2 has a pad on level 1 only, row 3 none.
struct PinUpdate : select_test::SelectDesign {
  QNFigRec* pin = nullptr;
  DataPH* pinPage = nullptr;
  SymPin* partPin = nullptr;
  void SetUp() override {
    SelectDesign::SetUp();
    ViaPad(1, 1, 5);
    ViaPad(1, 2, 6);
    ViaPad(2, 1, 5);
    SymPlace* part = AddPart({{1, 0, 0, 1, 40}});
    void* figures = DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure);
    pinPage = DAM_GetPageHeader(figures);
    pin = static_cast<QNFigRec*>(figures);
    partPin = reinterpret_cast<SymPin*>(static_cast<char*>(DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin)) + 16);
    partPin->elementNo = 77;
    TZMC_TestTakeReports();
  }
  void LineAt(int16_t level) { AddString(1, level, 1, {{kSigPointFirst, 0, 0}, {kSigPointLine, 100000, 0}}); }
  void RatsAt(int16_t level) { AddRats(1, level, 1, {0, 0}, {100000, 0}); }
  void Pair(int16_t a, int16_t b) {
    tables2_test::Put<int16_t>(Level(a), 32, b);
    tables2_test::Put<int16_t>(Level(b), 32, a);
  }
};

TEST_F(PinUpdate, OnlySignalLinesOnALostPadLevelFailTheCheck) {
  EXPECT_EQ(DDM_UpdatePin_Check(ctx, pin, 2), 1);  // nothing meets the pin
  LineAt(1);
  EXPECT_EQ(DDM_UpdatePin_Check(ctx, pin, 2), 1);  // level 1 keeps its pad
  RatsAt(2);
  EXPECT_EQ(DDM_UpdatePin_Check(ctx, pin, 2), 1);  // only rats on level 2
  LineAt(2);
  EXPECT_EQ(DDM_UpdatePin_Check(ctx, pin, 2), 0);
  EXPECT_EQ(DDM_UpdatePin_Check(ctx, pin, 1), 1);  // the same via
}

TEST_F(PinUpdate, RatsOnALostLevelGiveTheNewRowTheOldFlash) {
  RatsAt(2);
  ASSERT_EQ(DDM_UpdatePin_ViaNo(ctx, 1, 2, pinPage, pin), 1);
  EXPECT_EQ(Via(2)->apt[2], 6u);
  EXPECT_EQ(Via(3)->apt[2], 0u);
  const auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].dataCode, kPageCodeViaTable);  // the row, as the rats-level flash reports it
  EXPECT_EQ(reports[0].elementNo, 2);
  EXPECT_EQ(reports[1].operation, kTzmcUpdate);
  EXPECT_EQ(reports[1].dataCode, kPageCodeSymPin);
  EXPECT_EQ(reports[1].elementNo, 77);
  EXPECT_EQ(reports[1].payload.size(), size_t(kSymPinBytes));
}

TEST_F(PinUpdate, AMirroredPinIsCheckedSwappedAndCarriedOverUnswapped) {
  Pair(1, 2);
  pin->status |= kFigMirrored;
  ViaPad(1, 2, 0);  // row 1: a pad on level 1 only, which lands on level 2
  LineAt(1);
  EXPECT_EQ(DDM_UpdatePin_Check(ctx, pin, 3), 1);
  LineAt(2);
  EXPECT_EQ(DDM_UpdatePin_Check(ctx, pin, 3), 0);
  RatsAt(1);
  ASSERT_EQ(DDM_UpdatePin_ViaNo(ctx, 1, 3, pinPage, pin), 1);
  EXPECT_EQ(Via(3)->apt[1], 5u);
  EXPECT_EQ(Via(3)->apt[2], 0u);
}

TEST_F(PinUpdate, ChangesKeepTheOldNumberForOneUndo) {
  ASSERT_EQ(DDM_UpdatePin_ViaNo(ctx, 1, 2, pinPage, pin), 1);
  EXPECT_EQ(pin->tableNo, 2);
  EXPECT_EQ(partPin->viaNo, 2);
  EXPECT_EQ(pin->status & (kPinViaUpdated | kPinViaUpdatedBefore), kPinViaUpdated);
  ASSERT_EQ(DDM_UpdatePin_ViaNo(ctx, 0, 2, pinPage, pin), 1);  // undo
  EXPECT_EQ(pin->tableNo, 1);
  EXPECT_EQ(partPin->viaNo, 1);
  EXPECT_EQ(pin->status & kPinViaUpdated, 0u);
  // Change, change, undo: the pin was already updated, and stays so.
  DDM_UpdatePin_ViaNo(ctx, 1, 2, pinPage, pin);
  DDM_UpdatePin_ViaNo(ctx, 1, 3, pinPage, pin);
  EXPECT_NE(pin->status & kPinViaUpdatedBefore, 0u);
  DDM_UpdatePin_ViaNo(ctx, 0, 3, pinPage, pin);
  EXPECT_EQ(pin->tableNo, 2);
  EXPECT_NE(pin->status & kPinViaUpdated, 0u);
  EXPECT_EQ(TZMC_TestTakeReports().size(), 5u);  // one part-pin update per call
}

TEST_F(PinUpdate, APinOfNoPartKeepsTheChangeAndAnswersZero) {
  void* loose = DAM_CreatePage(dam(), 7, kPageCodePinFigure, 120);
  auto* rec = static_cast<QNFigRec*>(loose);
  rec->tableNo = 1;
  rec->pinNo = 1;
  DAM_SetCount(dam(), loose, 1);
  EXPECT_EQ(DDM_UpdatePin_ViaNo(ctx, 1, 2, DAM_GetPageHeader(loose), rec), 0);
  EXPECT_EQ(rec->tableNo, 2);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

}  // namespace
