// The plane edit command run on the command thread over the plane check
// design: the panel's mode set in the main window's record, a plane picked,
// the prompts of the modes, and the design read back.
#pragma once
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/editops/sig_route_settings.h"
#include "editor/planes/plane_panels_model.h"
#include "editor/shell/func_engine.h"
#include "editor/shell/option_panels.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/planes/plane_drc_fixture.h"

namespace plane_work_test {

constexpr int kPlaneEditMenu = 40371, kRoot = 1;
constexpr int kPromptPick = 125, kPromptCorner = 9, kPromptTarget = 10, kPromptLine = 13, kPromptAddCorner = 12,
              kPromptSure = 8, kPromptFirst = 40, kPromptSecond = 41, kPromptArc = 14, kPromptVoid = 11,
              kPromptVoidTo = 18;

struct PlaneEditCmd : tolva::test::CommandThread<PlaneDrcDesign> {
  char panelMarks[kPanelCount] = {};

  void SetUp() override {
    CommandThread::SetUp();
    for (int i = 0; i < kPanelCount; ++i) main->panels.panelSlots[i] = &panelMarks[i];
    SetMode(kPeCornerMove);
    TZMC_TestTakeReports();
  }
  void SetMode(int mode) { SigStore(main->panels.planes.plane.editMode, int32_t(mode)); }
  // A mode button pressed on the panel while the command waits.
  void PressMode(int mode) {
    SetMode(mode);
    ui->Answer(DIN_ANS_PANEL, mode, nullptr);
  }
  void StartEdit() {
    ui->MenuRaw(kPlaneEditMenu);
    Wait(DIN_REQ_POINT, kPromptPick);
  }
  // The command started (when it is not running) and the plane under the
  // point picked.
  void PickPlane(int32_t x, int32_t y) {
    if (!ui->IsWaitingFor(DIN_REQ_POINT, kPromptPick)) StartEdit();
    ui->Points({{x, y, 0}});
  }
  std::vector<tolva::test::PortCall> Beeps() { return ui->Calls(tolva::test::PortCall::kBeep); }
  // The operations of the plane reports (data code 0x44030), in order.
  static std::vector<int> PlaneOps() {
    std::vector<int> out;
    for (const auto& r : TZMC_TestTakeReports())
      if (r.dataCode == 0x44030u) out.push_back(r.operation);
    return out;
  }
  // The absolute vertices of a page's contour starting at record i.
  static std::vector<std::pair<int32_t, int32_t>> Vertices(const DataPH* p, int32_t i = 0) {
    const PzbRec* r = Recs(p);
    std::vector<std::pair<int32_t, int32_t>> out;
    for (int32_t k = 2; k <= r[i].head.n; ++k)
      out.push_back({r[i].head.ox + r[i + k].pt.x, r[i].head.oy + r[i + k].pt.y});
    return out;
  }
  // The page's header from its status on and its records.
  static std::vector<unsigned char> PageBytes(const DataPH* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return {b + offsetof(DataPH, status), b + kDataPHBytes + size_t(p->cnt) * sizeof(PzbRec)};
  }
  // The live plane pages, oldest first.
  static std::vector<DataPH*> Planes() {
    std::vector<DataPH*> out;
    for (DataPH* p = dam_PrevPage(nullptr, kKindPlanes, 0, 0); p; p = dam_PrevPage(p, kKindPlanes, 0, 0))
      if (!(p->status & kPlanePageDeleted)) out.push_back(p);
    return out;
  }
};

}  // namespace plane_work_test
