// The design of the plane and void panels: the panels' design with the plane
// class page, and a main window's state of its own for their records.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "core/db/planes/plane_class.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "tests/editor/figure/fig_panel_fixture.h"

namespace plane_panel_test {

struct PlanePanelDesign : fig_panel_test::PanelDesign {
  std::unique_ptr<MainWndState> main = std::make_unique<MainWndState>();
  void SetUp() override {
    PanelDesign::SetUp();
    ASSERT_EQ(PZB_ModuleInit(ctx), 1);
    *main = MainWndState{};
    MAIN_SetState(main.get());
  }
  void TearDown() override {
    MAIN_SetState(nullptr);
    PanelDesign::TearDown();
  }
  static DataPH* Cls() { return PZB_Get_PzbClass(); }
};

}  // namespace plane_panel_test
