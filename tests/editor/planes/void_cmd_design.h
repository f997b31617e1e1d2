// The void commands through the command thread on a small void design: the
// 20 mm board fill on level 2 (net 9), level names, the active level 5, the
// option panels' slots, the member client's reports recorded, and the real
// void engine run without an owner window (the stand-in's view is none).
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/db/planes/plane_class.h"
#include "core/db/store/page_lists.h"
#include "core/tables/level_table.h"
#include "editor/planes/plane_panels_model.h"
#include "editor/planes/void_cmd_common.h"
#include "editor/shell/option_panels.h"
#include "platform/sjis.h"
#include "tests/core/void/passes/void_design.h"
#include "tests/editor/edit/command_thread_fixture.h"

namespace void_cmd_test {

using tolva::test::MsgBoxScript;
using tolva::test::PortCall;
using namespace void_passes_test;

inline VoidOpeBack* AutoWithoutOwner(plat::Hwnd, DDMContext* ctx, DataPH* fill, const VoidSettings* vs,
                                     ProgressPort* port, int* code) {
  return DDM_AutoVoid(nullptr, ctx, fill, vs, port, code);
}
inline VoidOpeBack* ManualWithoutOwner(plat::Hwnd, DDMContext* ctx, const ManualVoidItems* items,
                                       const VoidSettings* vs, ProgressPort* port, int32_t lines, int32_t fills,
                                       int* code) {
  return DDM_ManualVoid(nullptr, ctx, items, vs, port, lines, fills, code);
}

// Clearances all off but the VIAs' 0.2 mm, no net spared, 10,000 points.
inline VoidPanelParam PanelDefaults() {
  VoidPanelParam p{};
  for (double& c : p.clearances) c = -1;
  p.clearances[1] = 0.2;
  p.maxFigures = 10000;
  std::snprintf(p.netName, sizeof p.netName, "%s", plat::ToSjis("設定なし").c_str());
  return p;
}

struct VoidCmdDesign : tolva::test::CommandThread<VoidDesign> {
  static constexpr int kRoot = 1;
  char panelMarks[kPanelCount] = {};
  TzmcReportRecorder recorder;
  DataPH* fill = nullptr;
  int16_t fillPage = 0;

  void SetUp() override {
    CommandThread::SetUp();
    for (int i = 0; i < kPanelCount; ++i) main->panels.panelSlots[i] = &panelMarks[i];
    ASSERT_EQ(PZB_ModuleInit(ctx), 1);
    VoidPanels_Write(false, PanelDefaults());
    VoidPanels_Write(true, PanelDefaults());
    SetLevelName(kFillLevel, "INNER");
    SetLevelName(5, "OUTPUT");
    TLV_SetActiveLevel(DDM_Open_LevelTable(ctx), 5);
    fill = BoardFill();
    fillPage = dam_GetPageNo(fill);
    TZMC_TestSetElementCounter(500);
    VoidCmdEngine engine;
    engine.autoVoid = AutoWithoutOwner;
    engine.manualVoid = ManualWithoutOwner;
    VoidCmd_SetEngineForTest(&engine);
  }
  void TearDown() override {
    VoidCmd_SetEngineForTest(nullptr);
    CommandThread::TearDown();
  }
  // Changes a void panel's record as the panel would.
  template <typename Change>
  static void Panel(bool manual, Change change) {
    VoidPanelParam p = VoidPanels_Read(manual);
    change(p);
    VoidPanels_Write(manual, p);
  }
  DataPH* Page(int16_t n) { return dam_GetDataInPage(kKindPlanes, n); }
  // The live plane pages other than the board fill.
  std::vector<DataPH*> NewFills() {
    std::vector<DataPH*> out;
    for (DataPH* p = dam_NextPage(nullptr, kKindPlanes, 0, 0); p; p = dam_NextPage(p, kKindPlanes, 0, 0))
      if (dam_GetPageNo(p) != fillPage && !(p->status & kPageStsDeleted)) out.push_back(p);
    return out;
  }
  static int32_t Islands(const DataPH* p) {
    int32_t n = 0;
    for (int32_t i = 0; i < p->cnt; ++i) n += Recs(const_cast<DataPH*>(p))[i].head.kind == kPzbIslandHead;
    return n;
  }
  static std::vector<unsigned char> Bytes(const DataPH* p) {
    const auto* b = static_cast<const unsigned char*>(DAM_GetPageData(const_cast<DataPH*>(p)));
    return {b, b + size_t(p->cnt) * sizeof(PzbRec)};
  }
  std::vector<std::string> StatusTexts() {
    std::vector<std::string> out;
    for (const PortCall& c : ui->Calls(PortCall::kStatus)) out.push_back(plat::FromSjis(c.text));
    return out;
  }
  void Ended() { Wait(DIN_REQ_NONE, kRoot); }
};

}  // namespace void_cmd_test
