/*
 * Runs DDM_ManualVoid, which cuts a plane around the items it is handed, and its undo and flush.
 * The fixture collects items that point at via records by page and index, passes them on as a
 * list, and turns the new plane into hole boxes whose place and width the tests check. Expected
 * widths come from the clearance, the half width of the plane line and whether the plane is grown
 * back after the cut. A second fixture passes no items and switches on the surface-mount passes
 * instead, which find their part lines themselves.
 */
#include "core/void/passes/manual_void.h"

#include <gtest/gtest.h>

#include "core/base/settings/registry.h"
#include "core/db/store/page_lists.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_status.h"
#include "core/tables/level_table.h"
#include "core/void/plane_convert.h"
#include "tests/core/void/passes/void_design.h"

namespace {

using namespace void_passes_test;

struct ManualVoid : VoidDesign {
  DataPH* plane = nullptr;
  VoidSettings vs = NoClearances();
  std::vector<ManualVoidItem> items;
  int code = -1;
  void SetUp() override {
    VoidDesign::SetUp();
    plane = BoardFill();
    TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), kFillLevel);
  }
  VoidOpeBack* Void(ProgressPort* port = nullptr) {
    // The list borrows the vector's storage, so the items must stay as they are until the void
    // returns. The two zeros in the call below keep the surface-mount passes off.
    ManualVoidItems list{plane->pageNo, int32_t(items.size()), int32_t(items.size()), items.data()};
    return DDM_ManualVoid(nullptr, ctx, &list, &vs, port, 0, 0, &code);
  }
  // The hole boxes of the first new plane, and the plane made live again.
  std::vector<MinMaxRect> Result(VoidOpeBack* ob) {
    // A null record counts as a test failure, while a record without new fills just gives no
    // boxes. The outline is taken from the new page before the undo marks that page deleted.
    EXPECT_NE(ob, nullptr);
    if (!ob || !ob->newFills) return {};
    NurisPtr s(NurisAppend(nullptr, PlanePageToNuri(ctx, 0, 0, 0, DAM_GetPage(dam(), ob->newFills->Entries()[0].pageNo))));
    DDM_ManualVoidOpeBack(nullptr, ctx, ob);
    return HoleBoxes(s.get());
  }
  // An item of the record i of the net's via page.
  ManualVoidItem SigViaItem(int32_t net, int32_t i) {
    // Looks only at the first via page of the net's group, and i counts records within that page.
    // The via has to be made before its item.
    NetGrpData* grp = NetGrpFind(ctx, net);
    void* page = NetGrpDataPage(ctx, grp, 0, kPageCodeSigVia);
    return {kPageCodeSigVia, No(page), i, 0, net};
  }
  // The item of the last figure via made.
  ManualVoidItem FigViaItem() {
    PCBInfData* root = DDM_Open_PCBInfData(ctx);
    for (int32_t j = 0; j < root->lists[2].count; ++j) {
      auto* lp = static_cast<LevelPage*>(DAM_GetPage(dam(), DDM_PCBInf_GetEntry(root, 2, j)));
      for (int32_t k = 0; k < lp->count; ++k) {
        void* page = DAM_GetPage(dam(), DDM_LevelPage_GetEntry(lp, k));
        // Takes the last record of the first figure-via page found, which is the newest via as
        // long as they all fit on one page. The net is -1, as a figure via belongs to none.
        if (DAM_GetPageCode(page) == kPageCodeFigVias) return {kPageCodeFigVias, No(page), DAM_GetCount(dam(), page) - 1, 0, -1};
      }
    }
    ADD_FAILURE() << "no figure via";
    return {};
  }
};

TEST_F(ManualVoid, ANegativeClearanceRunsNoPassAndSendsNoStep) {
  // Only the hole clearance is set. The via clearance stays negative, so its pass must send
  // nothing and the log holds a single text, step and cancel check.
  vs.holeClearance = 0.2;
  FigVia(-1, kViaNoPad, 700000, 700000);
  items.push_back(FigViaItem());
  RecordingPort port;
  std::vector<MinMaxRect> holes = Result(Void(&port));
  EXPECT_EQ(port.log, (std::vector<std::string>{"T 対図形VIA処理中", "P 1/1", "C"}));
  ASSERT_EQ(holes.size(), 1u);
  // Cut at 0.2 mm × 1.002 + h from the shrunk fill, grown back by h.
  EXPECT_NEAR(Width(holes[0]), 2 * (15000 + 20040), 4);
}

TEST_F(ManualVoid, AZeroClearanceStillCutsByTheHalfWidth) {
  // Zero is not the same as switched off: the pass runs and cuts 30000 plus the half width of
  // 1000, so the hole is 62000 wide. A grow-back would take the 1000 away again, hence the setting
  // below.
  vs.viaClearance = 0;
  SYS_SetFigPlaneMethod_Offset(ctx, 1);
  ASSERT_EQ(SetMachineRegistry("no", 3, kEnvRegString, "After Offset"), 1);  // keep the cut as made
  FigVia(-1, kViaWithPad, 700000, 700000);
  items.push_back(FigViaItem());
  std::vector<MinMaxRect> holes = Result(Void());
  ASSERT_EQ(holes.size(), 1u);
  EXPECT_NEAR(Width(holes[0]), 2 * (30000 + 1000), 4);
}

TEST_F(ManualVoid, ExcludedSignalViasKeepPadWithBit1AndHoleWithBit4) {
  vs.viaClearance = vs.holeClearance = 0.2;
  std::strcpy(vs.excludedNet, "N5");
  SigVia(5, kViaWithPad, 500000, 500000);
  SigVia(5, kViaNoPad, 1500000, 1500000);
  // Record 0 is the via with a pad and record 1 the one without, in the order they were made.
  items = {SigViaItem(5, 0), SigViaItem(5, 1)};
  struct Case {
    const char* net;
    int32_t bits;
    // True means the via is cut out of the plane, false that its net spares it.
    bool pad, hole;
  } cases[] = {
      {"N5", kVoidSpareVias, false, true},
      {"N5", kVoidSpareHoles, true, false},
      {"N5", 0, true, true},
      {"NOSUCH", kVoidSpareAll, true, true},  // no such net: no net test
  };
  for (const Case& c : cases) {
    std::strcpy(vs.excludedNet, c.net);
    vs.exclusionBits = c.bits;
    std::vector<MinMaxRect> holes = Result(Void());
    plane->status &= ~kPageStsDeleted;
    EXPECT_EQ(CutAt(holes, 500000, 500000), c.pad) << c.net << c.bits;
    EXPECT_EQ(CutAt(holes, 1500000, 1500000), c.hole) << c.net << c.bits;
  }
}

TEST_F(ManualVoid, WithoutTheOffsetMethodTheHalfWidthIsOneAndNothingGrowsBack) {
  SYS_SetFigPlaneMethod_Offset(ctx, 0);
  VoidOpeBack* ob = Void();
  ASSERT_NE(ob, nullptr);
  DataPH* made = DAM_GetPageHeader(DAM_GetPage(dam(), ob->newFills->Entries()[0].pageNo));
  // The shrink by a half width of 1 is not taken back, so the sides at 0 and 2000000 end at 1 and
  // 1999999.
  EXPECT_EQ(made->area[0], 1);
  EXPECT_EQ(made->area[2], 1999999);
  DDM_ManualVoidOpeBackFlush(nullptr, ctx, ob);
}

TEST_F(ManualVoid, TooManyPointsChangeNothing) {
  // Even the bare rectangle has four corners, one more than this maximum.
  vs.maxPoints = 3;
  EXPECT_EQ(Void(), nullptr);
  EXPECT_EQ(code, kVoidTooManyPoints);
  EXPECT_EQ(plane->status & kPageStsDeleted, 0u);
}

TEST_F(ManualVoid, NewPlanesLieOnTheActiveLevelAndUndoTakesThemBack) {
  TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 4);
  VoidOpeBack* ob = Void();
  ASSERT_NE(ob, nullptr);
  EXPECT_EQ(ob->tag, kVoidDoneTag);
  DataPH* made = DAM_GetPageHeader(DAM_GetPage(dam(), ob->newFills->Entries()[0].pageNo));
  EXPECT_EQ(made->key[0].value, 4);
  EXPECT_NE(plane->status & kPageStsDeleted, 0u);
  EXPECT_EQ(DDM_ManualVoidOpeBack(nullptr, ctx, ob), nullptr);
  EXPECT_EQ(plane->status & kPageStsDeleted, 0u);
  // The undo only marks the new page deleted, so the pointer taken before it can still be read.
  EXPECT_NE(made->status & kPageStsDeleted, 0u);
}

}  // namespace

namespace {

struct ManualVoidSmd : ManualVoid {
  // A part of shape number 7 with pins 1 (surface-mount) and 2, and a part
  // line for each pin on 'level'; marked for the surface-mount passes when
  // 'marked'.
  void SmdPart(bool marked, int16_t level) {
    SetLineWidth(1, 20000);
    SymPlace* part = Part({}, {Line(500000, 500000, 600000, 500000, -1, 1), Line(500000, 1500000, 600000, 1500000, -1, 2)},
                          level);
    // The shape number ties the part to the two record pages below, which are made under the same
    // number 7.
    part->symbolNo = 7;
    void* rec = DAM_GetPageData(dam_AppendPage(kKindParts, 512, kFillLevel, 0, 0, 7, nullptr));
    RecPut<uint32_t>(rec, 0, marked ? 0x2 : 0);
    DAM_SetCount(dam(), rec, 1);
    part->partRecordPage = No(rec);
    void* pins = DAM_GetPageData(dam_AppendPage(kKindPartPins, 512, kFillLevel, 0, 0, 7, nullptr));
    // The surface-mount flag is set on the first pin record alone. The second record starts 60
    // bytes further on and gets just its pin number, so the line of pin 2 must stay uncut.
    RecPut<uint32_t>(pins, 0, 0x4000);
    RecPut<int16_t>(pins, 46, 1);
    RecPut<int16_t>(static_cast<char*>(pins) + 60, 46, 2);
    DAM_SetCount(dam(), pins, 2);
  }
  std::vector<MinMaxRect> VoidSmd() {
    vs.pinClearance = 0.2;
    // With an empty item list, any hole found comes from the surface-mount passes, which the two
    // ones in the call switch on.
    ManualVoidItems list{plane->pageNo, 0, 0, nullptr};
    return Result(DDM_ManualVoid(nullptr, ctx, &list, &vs, nullptr, 1, 1, &code));
  }
};

TEST_F(ManualVoidSmd, OnlySurfaceMountPinLinesOfMarkedPartsOnShownLevelsOfTheLayerAreCut) {
  SmdPart(true, 5);  // level 5 lies on the plane's layer 1
  std::vector<MinMaxRect> holes = VoidSmd();
  ASSERT_EQ(holes.size(), 1u);
  // This is the middle of the line of pin 1, which runs from x 500000 to 600000. With just one
  // hole allowed, the line of pin 2 at y 1500000 is shown to be left out.
  EXPECT_TRUE(CutAt(holes, 550000, 500000));
}

TEST_F(ManualVoidSmd, UnmarkedPartsAreLeftAlone) {
  SmdPart(false, kFillLevel);
  EXPECT_TRUE(VoidSmd().empty());
}

TEST_F(ManualVoidSmd, OtherLayersAreLeftAlone) {
  SmdPart(true, 3);  // layer 3
  EXPECT_TRUE(VoidSmd().empty());
}

TEST_F(ManualVoidSmd, HiddenLevelsAreLeftAlone) {
  // The same part that is cut in the first test, so hiding its level is the one difference.
  SmdPart(true, 5);
  Hide(5);
  EXPECT_TRUE(VoidSmd().empty());
}

}  // namespace
