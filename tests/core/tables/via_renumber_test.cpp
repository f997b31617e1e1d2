#include "core/tables/via_renumber.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "platform/cursor.h"
#include "tests/core/tables/via_board_fixture.h"

namespace {

using via_board::Apt;

struct ViaRenumber : via_board::ViaBoard {
  void SetUp() override {
    ViaBoard::SetUp();
    Up();
    ASSERT_EQ(PDP_ModuleInit(ctx), 1);
  }
  // Generated rows 1024..1024 + n - 1 of defined via 1, each with its own
  // stale word on via layer 8.
  void Rows(int n, int32_t d = 1, int32_t drill = 1) {
    for (int i = 0; i < n; ++i) {
      QNViaTblRec row{};
      row.defViaNo = d;
      row.drlNo = drill;
      row.apt[8] = uint32_t(1000 + i);
      ASSERT_EQ(TVT_AddViaTblRec(ctx, &row), kViaFirstGenerated + i);
    }
  }
  // A pin page of kind 102 holding the pins; its records.
  QNFigRec* PinPage(const std::vector<QNFigRec>& pins) {
    DataPH* page = PDP_AllocNewDataArea_Pin(++partKey_, int32_t(pins.size()));
    auto* recs = static_cast<QNFigRec*>(DAM_GetPageData(page));
    for (size_t i = 0; i < pins.size(); ++i) recs[i] = pins[i];
    page->cnt = int32_t(pins.size());
    return recs;
  }

 private:
  int32_t partKey_ = 100;
};

TEST_F(ViaRenumber, TheFirstViaOfAnOldNumberIsRecomputedAndTheOthersFollowIt) {
  Rows(7);
  Line(1, 1, 0, 0, 9000, 0);
  Line(1, 4, 0, 0, 9000, 0);
  Line(2, 2, 900000, 0, 909000, 0);  // the second via's own lines differ
  SigVia* a = Via(1, 1030, 0, 0);
  SigVia* b = Via(2, 1030, 900000, 0);
  SetDefViaApt(1, 1, 1, 55);  // the defined via changed
  EXPECT_EQ(DDM_SigViaUpdate2(ctx), 1);
  ASSERT_NE(a->viaNo, 1030);
  EXPECT_EQ(b->viaNo, a->viaNo);
  EXPECT_EQ(Word(a->viaNo, 1), TVT_MakeAptNo(0, 2, 55));
  EXPECT_EQ(Kind(a->viaNo, 2), 1u);
}

TEST_F(ViaRenumber, WithoutGeneratedRowsNothingIsTouched) {
  SigVia* v = Via(1, 5, 0, 0);
  QNFigRec* pins = PinPage({Pin(6, 0, 0, 1)});
  EXPECT_EQ(DDM_SigViaUpdate2(ctx), 1);
  EXPECT_EQ(DDM_PinUpdate(ctx), 1);
  EXPECT_EQ(DDM_DefViaUpdate_ViaTblUpdate(ctx), 1);
  EXPECT_EQ(v->viaNo, 5);
  EXPECT_EQ(pins[0].tableNo, 6);
}

// A row the user set early in the generated range (no defined via) keeps its
// vias and is reported; every other via and pin is renumbered all the same.
TEST_F(ViaRenumber, AUserRowEarlyInTheTableIsReportedAndTheOthersRenumbered) {
  Rows(3);
  Line(1, 1, 0, 0, 9000, 0);
  Via(1024)->defViaNo = 0;
  Via(1024)->setMode = kViaSetUser;
  SigVia* user = Via(1, 1024, 900000, 0);
  SigVia* before = Via(1, 1025, 0, 0);
  SigVia* after = Via(1, 1026, 0, 0);
  QNFigRec* pins = PinPage({Pin(1026, 0, 0, 1)});
  SetDefViaApt(1, 1, 1, 55);  // the defined via changed
  EXPECT_EQ(DDM_DefViaUpdate_ViaTblUpdate(ctx), 0);
  EXPECT_EQ(user->viaNo, 1024);
  EXPECT_EQ(Via(1024)->setMode, kViaSetUser);
  for (const SigVia* v : {before, after}) {
    EXPECT_GE(v->viaNo, kViaFirstGenerated);
    EXPECT_EQ(Word(v->viaNo, 1), TVT_MakeAptNo(0, 2, 55)) << v->viaNo;
  }
  EXPECT_EQ(Word(pins[0].tableNo, 1), TVT_MakeAptNo(0, 2, 55)) << "the pins are renumbered too";
  // Nothing left to renumber but the user row: still reported.
  EXPECT_EQ(DDM_SigViaUpdate2(ctx), 0);
}

TEST_F(ViaRenumber, AViaMovedToAHigherRowIsMetThereAgainInWalkOrder) {
  Rows(3);
  Via(1025)->setMode = kViaSetFree;  // a free slot above 1024
  Line(1, 2, 900000, 0, 909000, 0);  // y: a line on level 2 only
  Line(1, 1, 0, 0, 9000, 0);         // a: lines on levels 1 and 4
  Line(1, 4, 0, 0, 9000, 0);
  SigVia* y = Via(1, 1026, 900000, 0);
  SigVia* a = Via(1, 1024, 0, 0);
  // Row 1026 already is what a needs: a moves up to it, meets y there, and y
  // comes first in the walk, so both end on y's new row in the free slot.
  SigVia probe = *a;
  ASSERT_EQ(DDM_SetViaNewViaNo(ctx, 1, &probe, 1, 0, 0, 1, 0), 1);
  *Via(1026) = *Via(probe.viaNo);
  Via(1026)->viaNo = 1026;
  *Via(probe.viaNo) = QNViaTblRec{};
  Via(probe.viaNo)->viaNo = probe.viaNo;
  EXPECT_EQ(DDM_SigViaUpdate2(ctx), 1);
  EXPECT_EQ(y->viaNo, 1025);
  EXPECT_EQ(a->viaNo, 1025);
  EXPECT_EQ(Kind(1025, 2), 2u);
  EXPECT_EQ(Kind(1025, 1), 1u);
}

TEST_F(ViaRenumber, PinsGoOnPageByPageAfterAPinThatCannotBeRecomputed) {
  SetDrills(1, {0, 1});
  for (int g = 1; g <= 4; ++g) SetDefViaApt(1, g, 0, 0);  // unconnected pads add no layer
  for (int g = 1; g <= 4; ++g) SetDefViaApt(1, g, 1, Apt(g, 1));
  Rows(1);
  Line(1, 1, 0, 0, 9000, 0);
  QNFigRec* later = PinPage({Pin(1024, 0, 0, 1)});  // walked second (older page)
  QNFigRec* first = PinPage({Pin(1024, 500000, 0, 2), Pin(1024, 0, 0, 1)});
  EXPECT_EQ(DDM_PinUpdate(ctx), 0);
  EXPECT_EQ(first[0].tableNo, 1024);  // no line, no layer: not recomputed
  EXPECT_EQ(first[1].tableNo, 1024);  // the rest of its page is left
  EXPECT_NE(later[0].tableNo, 1024);  // recomputed again on the next page
  EXPECT_EQ(+Via(later[0].tableNo)->drlNo, 0);
  EXPECT_EQ(Kind(later[0].tableNo, 1), 2u);
}

TEST_F(ViaRenumber, DefinedViaUpdateShowsTheWaitCursorAndRestoresIt) {
  std::vector<bool> seen;
  plat::SetWaitCursorHook([&](bool shown) { seen.push_back(shown); });
  Rows(1);
  Via(1, 1024, 0, 0);
  Via(1024)->defViaNo = 0;
  EXPECT_EQ(DDM_DefViaUpdate_ViaTblUpdate(ctx), 0);
  plat::SetWaitCursorHook(nullptr);
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(ViaRenumber, ANarrowedHoleLeavesNoPadOutsideItInEveryRowOfThatDrill) {
  QNViaTblRec row{};
  row.defViaNo = 1;
  row.drlNo = 3;
  for (int v = 1; v <= 4; ++v) row.apt[v] = TVT_MakeAptNo(0, 2, Apt(v, 1));
  row.apt[2] = 0;
  ASSERT_EQ(TVT_AddViaTblRec(ctx, &row), 1024);
  row.apt[1] = TVT_MakeAptNo(1, 1, Apt(1, 0));
  ASSERT_EQ(TVT_AddViaTblRec(ctx, &row), 1025);
  row.drlNo = 1;
  ASSERT_EQ(TVT_AddViaTblRec(ctx, &row), 1026);
  SetHole(3, 30000, 30000, 1, 2);
  EXPECT_EQ(DDM_TDV_FlashUpdate_Hole(ctx), 1);
  for (int32_t n : {1024, 1025}) {
    EXPECT_EQ(Word(n, 3), 0u) << n;
    EXPECT_EQ(Word(n, 4), 0u) << n;
    EXPECT_EQ(Word(n, 2), TVT_MakeAptNo(0, 1, Apt(2, 0))) << n;  // no pad inside: the unconnected one
  }
  EXPECT_EQ(Word(1025, 1), TVT_MakeAptNo(1, 1, Apt(1, 0)));  // a pad inside is kept
  EXPECT_EQ(Kind(1026, 4), 2u);                                // another drill is left alone
  Via(1026)->drlNo = 77;
  EXPECT_EQ(DDM_TDV_FlashUpdate_Hole(ctx), 0);
}

TEST_F(ViaRenumber, ARefreshedRowsRatsLayerTakesTheFirstLandOrApertureZero) {
  SetLevel(6, 6, 14);
  Rebuild();
  int rats = ViaLayerOf(6);
  QNViaTblRec row{};
  row.defViaNo = 1;
  row.drlNo = 1;
  ASSERT_EQ(TVT_AddViaTblRec(ctx, &row), 1024);
  EXPECT_EQ(DDM_TDV_FlashUpdate_Hole(ctx), 1);
  EXPECT_EQ(Word(1024, rats), TVT_MakeAptNo(1, 2, 1));
  SetAperture(1, 0, 0, 0, 1);
  EXPECT_EQ(DDM_TDV_FlashUpdate_Hole(ctx), 1);
  EXPECT_EQ(Word(1024, rats), TVT_MakeAptNo(1, 2, 0));
}

TEST_F(ViaRenumber, RoutedInputRecomputesEveryPinAndTheLastEventDecides) {
  Rows(1);
  Line(1, 1, 0, 0, 9000, 0);
  Line(1, 4, 0, 0, 9000, 0);
  QNFigRec* pins = PinPage({Pin(1024, 0, 0, 1), Pin(5, 0, 0, 1)});
  pins[0].elementNo = 71;
  TzmcReportRecorder recorder;
  EXPECT_EQ(DDM_SpIn_PinUpdate(ctx), 2);
  EXPECT_NE(pins[0].tableNo, 1024);
  EXPECT_EQ(pins[1].tableNo, 5);  // no defined via, no fallback: kept
  // Only the renumbered pin travels to the other designers, with its new number.
  std::vector<TzmcReport> sent = TZMC_TestTakeReports();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].operation, kTzmcUpdate);
  EXPECT_EQ(sent[0].dataCode, kPageCodePinFigure);
  EXPECT_EQ(sent[0].elementNo, 71);
  ASSERT_EQ(sent[0].payload.size(), sizeof(QNFigRec));
  QNFigRec carried;
  std::memcpy(&carried, sent[0].payload.data(), sizeof carried);
  EXPECT_EQ(carried.tableNo, pins[0].tableNo);
  EXPECT_EQ(DDM_SpIn_PinUpdate(ctx), 1);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

TEST_F(ViaRenumber, RoutedInputMovesUserRowViasToTheirConversionTarget) {
  Via(7)->convTarget = 1;
  Line(1, 1, 0, 0, 9000, 0);
  Line(1, 4, 0, 0, 9000, 0);
  SigVia* v = Via(1, 7, 0, 0);
  SigVia* plain = Via(1, 6, 0, 0);
  EXPECT_EQ(DDM_SpIn_SigViaUpdate(ctx), 1);
  EXPECT_EQ(v->viaNo, 7);
  EXPECT_EQ(DDM_SpIn_SigViaUpdate3(ctx), 2);
  EXPECT_GE(v->viaNo, kViaFirstGenerated);
  EXPECT_EQ(plain->viaNo, 6);
  EXPECT_EQ(Kind(v->viaNo, 1), 2u);
  EXPECT_EQ(DDM_SpIn_SigViaUpdate(ctx), 1);
}

}  // namespace
