/*
 * Covers giving the pin and the via near a rats end a pad on the rats level, and the near-point
 * searches that find them. Without defined vias the aperture is written into the via rows they
 * use; with defined vias both are derived again and the rows stay as they are. The fixture puts
 * one pin and one via of net 5 close together, so a single call can change both, pin first. The
 * reports are taken after the building and again after each checked call, since the tests compare
 * what was sent, its count and its order.
 */
#include "core/nets/rats_flash.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/nets/near_pin_via.h"
#include "core/tables/aperture_table.h"
#include "core/tables/defvia_table.h"
#include "tests/core/select/select_fixture.h"

namespace {

constexpr int16_t kRats = 4;

struct RatsFlash : select_test::SelectDesign {
  SymPlace* part = nullptr;
  SigVia* via = nullptr;
  void SetUp() override {
    SelectDesign::SetUp();
    SetLevel(kRats, kRats, 14);
    // Uses row 3 and the via row 6, so a change to either row shows which of the two was found.
    part = AddPart({{3, 1000, 50, 5, 21}});  // the pin 50 units from the rats end
    via = AddVia(5, 6, 1000, 0);
    via->elementNo = 31;
    TZMC_TestTakeReports();
  }
  QNFigRec* Pin() {
    return reinterpret_cast<QNFigRec*>(PinRecAt(ctx, DDM_SymGetPageByCode(ctx, part, kPageCodePinFigure), 0));
  }
  SymPin* PartPin() { return SymPinAt(DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin), 0); }
};

// The limit itself is outside: 99 units away is found and 100 is not, for pins and vias alike.
TEST_F(RatsFlash, NearPointSearchesStopAtOneHundredUnits) {
  AddPart({{3, 5000, 0, 5, 22}});
  EXPECT_NE(DDM_SigTmpLine_GetSamePntPin(ctx, 5, 5000, 99, nullptr, nullptr), nullptr);
  EXPECT_EQ(DDM_SigTmpLine_GetSamePntPin(ctx, 5, 5000, 100, nullptr, nullptr), nullptr);
  EXPECT_EQ(DDM_SigTmpLine_GetSamePntPin(ctx, 6, 5000, 0, nullptr, nullptr), nullptr);  // another net
  void* page = nullptr;
  int32_t index = -1;
  // The fixture's pin is found from 50 units away; its page and index come back through the
  // optional out pointers.
  EXPECT_EQ(DDM_SigTmpLine_GetSamePntPin(ctx, 5, 1000, 0, &page, &index), Pin());
  EXPECT_EQ(index, 0);
  Pin()->status = kFigDeleted;
  EXPECT_EQ(DDM_SigTmpLine_GetSamePntPin(ctx, 5, 1000, 0, nullptr, nullptr), nullptr);
  Pin()->status = kFigDeleted | kFigHeldByOther;  // held by another designer: still there
  EXPECT_EQ(DDM_SigTmpLine_GetSamePntPin(ctx, 5, 1000, 0, nullptr, nullptr), Pin());

  EXPECT_EQ(DDM_SigTmpLine_GetSamePntVia(ctx, 5, 1099, 0), via);
  EXPECT_EQ(DDM_SigTmpLine_GetSamePntVia(ctx, 5, 1100, 0), nullptr);
  // The hidden status takes the via out of this search.
  via->status = kSigStsHidden;
  EXPECT_EQ(DDM_SigTmpLine_GetSamePntVia(ctx, 5, 1000, 0), nullptr);
}

TEST_F(RatsFlash, ALevelThatIsNoRatsLevelChangesNothing) {
  // Gives row 3 a value on the level beforehand, so that an unwanted write of 9 would show.
  ViaPad(3, kRats, 1);
  EXPECT_EQ(DDM_SetRatsLevelFlash(ctx, 5, 1000, 0, 2, 9), 0);
  EXPECT_EQ(Via(3)->apt[kRats], 1u);
  EXPECT_EQ(Via(6)->apt[kRats], 0u);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

TEST_F(RatsFlash, WithoutDefinedViasTheApertureGoesIntoThePinsAndTheViasRows) {
  // The pin is 50 units from the point and the via is on it, so both rows get aperture 9.
  EXPECT_EQ(DDM_SetRatsLevelFlash(ctx, 5, 1000, 0, kRats, 9), 1);
  EXPECT_EQ(Via(3)->apt[kRats], 9u);
  EXPECT_EQ(Via(6)->apt[kRats], 9u);
  const std::vector<TzmcReport> reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 2u);
  int32_t rows[2];
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(reports[i].operation, kTzmcUpdate);
    EXPECT_EQ(reports[i].dataCode, 0x2070u);
    EXPECT_EQ(reports[i].levelOrMode, kRats);
    EXPECT_EQ(reports[i].values[0], 9);
    ASSERT_EQ(reports[i].payload.size(), sizeof(QNViaTblRec));
    // The payload is plain bytes, so it is copied into a record before its fields are read. It
    // holds the row after the change.
    QNViaTblRec row;
    std::memcpy(&row, reports[i].payload.data(), sizeof row);
    EXPECT_EQ(row.apt[kRats], 9u);
    rows[i] = reports[i].elementNo;
  }
  EXPECT_EQ(rows[0], 3);
  EXPECT_EQ(rows[1], 6);

  // Only the via is near (1000, -60). Aperture 0 takes the first usable
  // aperture row; without one the row stays as it is.
  ASSERT_LT(DDM_Tsz_Use1stIdx2(ctx), 1);
  // The pin at (1000, 50) is 110 units from this point and the via at (1000, 0) is 60, so only row
  // 6 can change. The call returns 1 even though nothing is written or reported.
  EXPECT_EQ(DDM_SetRatsLevelFlash(ctx, 5, 1000, -60, kRats, 0), 1);
  EXPECT_EQ(Via(6)->apt[kRats], 9u);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  SetAperture(5, 1000, 1000, 0, kTszUseFlash);
  ASSERT_GE(DDM_Tsz_Use1stIdx2(ctx), 1);
  EXPECT_EQ(DDM_SetRatsLevelFlash(ctx, 5, 1000, -60, kRats, 0), 1);
  EXPECT_EQ(Via(6)->apt[kRats], uint32_t(DDM_Tsz_Use1stIdx2(ctx)));
  EXPECT_EQ(Via(3)->apt[kRats], 9u);
  EXPECT_EQ(TZMC_TestTakeReports().size(), 1u);
}

TEST_F(RatsFlash, WithDefinedViasThePinAndViaAreDerivedAgainAndAnnounced) {
  MakeDefVias(2, 1);
  ASSERT_EQ(DDM_GetDefViaUse(ctx), 1);
  // The two rows get different defined vias, so the element numbers in the reports, 2 for the pin
  // and 1 for the via, tell which is which.
  Via(3)->defViaNo = 2;
  Via(6)->defViaNo = 1;
  EXPECT_EQ(DDM_SetRatsLevelFlash(ctx, 5, 1000, 0, kRats, 9), 1);
  // The part's pin record must name the same row as the pin figure after the derivation.
  EXPECT_EQ(PartPin()->viaNo, Pin()->tableNo);
  const std::vector<TzmcReport> r = TZMC_TestTakeReports();
  ASSERT_GE(r.size(), 3u);
  // Counted from the end, because other reports may come before. The last three have a fixed
  // order: pin register, pin update, via register.
  const TzmcReport& pinReg = r[r.size() - 3];
  const TzmcReport& pinUpd = r[r.size() - 2];
  const TzmcReport& viaReg = r[r.size() - 1];
  EXPECT_EQ(pinReg.operation, kTzmcRegister);
  EXPECT_EQ(pinReg.dataCode, 0x2060u);
  EXPECT_EQ(pinReg.subMode, 0);
  EXPECT_EQ(pinReg.levelOrMode, 5);
  EXPECT_EQ(pinReg.elementNo, 2);
  EXPECT_EQ(std::vector<int32_t>(pinReg.values, pinReg.values + 3), (std::vector<int32_t>{kRats, 3, 0}));
  ASSERT_EQ(pinReg.payload.size(), 60u);
  QNFigRec sent;
  // Only the 60 bytes sent are copied; the fields read from the copy must lie within them.
  std::memcpy(&sent, pinReg.payload.data(), 60);
  EXPECT_EQ(sent.tableNo, 3);  // the record as it was
  EXPECT_EQ(pinUpd.operation, kTzmcUpdate);
  EXPECT_EQ(pinUpd.elementNo, Pin()->tableNo);
  EXPECT_EQ(std::vector<int32_t>(pinUpd.values, pinUpd.values + 3), (std::vector<int32_t>{kRats, 0, 0}));
  ASSERT_EQ(pinUpd.payload.size(), 8u);
  int32_t point[2];
  std::memcpy(point, pinUpd.payload.data(), 8);
  // This is the point asked for, (1000, 0), and not the pin's own place at (1000, 50).
  EXPECT_EQ(point[0], 1000);
  EXPECT_EQ(point[1], 0);
  EXPECT_EQ(viaReg.operation, kTzmcRegister);
  EXPECT_EQ(viaReg.subMode, 1);
  EXPECT_EQ(viaReg.elementNo, 1);
  EXPECT_EQ(std::vector<int32_t>(viaReg.values, viaReg.values + 3), (std::vector<int32_t>{0, 0, 0}));
  ASSERT_EQ(viaReg.payload.size(), sizeof(SigVia));
  SigVia v;
  std::memcpy(&v, viaReg.payload.data(), sizeof v);
  // Like the pin, the via is sent as it was, still with row 6.
  EXPECT_EQ(v.viaNo, 6);
  EXPECT_EQ(Via(3)->apt[kRats], 0u);  // no aperture written into the rows

  // A pin whose part has no pin page: 0, the via is not looked at.
  DAM_DeletePage(dam(), No(DDM_SymGetPageByCode(ctx, part, kPageCodeSymPin)));
  EXPECT_EQ(DDM_SetRatsLevelFlash(ctx, 5, 1000, 0, kRats, 9), 0);
  for (const TzmcReport& rep : TZMC_TestTakeReports()) EXPECT_NE(rep.dataCode, 0x2060u);
}

}  // namespace
