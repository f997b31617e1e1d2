// A design for the figure and taper option panels: the tables, the
// environment, the figure-line class page and the common settings page in a
// memory store that the panels reach as the work file; panels made alone,
// offscreen, while a request waits as the command thread would wait.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/via_kind.h"
#include "core/db/pages/environ_table.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "keyin/quillet_test_hook.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/editor/shell/panel_harness.h"

namespace fig_panel_test {

using tolva::test::PanelHarness;

// What an action on a panel answered a waiting request: {kind, value}, or
// {-1, -1} when it answered nothing.
using tolva::test::PanelAnswerOf;
inline std::pair<int, int> AnswerOf(const std::function<void()>& action) { return PanelAnswerOf(action); }

inline constexpr std::pair<int, int> kNoAnswer{-1, -1};

struct PanelDesign : tables2_test::DesignTables {
  void SetUp() override {
    DesignTables::SetUp();
    TablesUp();
    ASSERT_EQ(ENV_Initialize(ctx), 1);
    ASSERT_EQ(PDL_ModuleInit(ctx), 1);
    ASSERT_EQ(PDS_ModuleInit(ctx), 1);
    ASSERT_EQ(DINinitialize(nullptr), 1);
    ENGENV_SetWorkStore(store);
  }
  void TearDown() override {
    quillet::ClearScript();
    ENGENV_SetWorkStore(nullptr);
    DINending();
    DesignTables::TearDown();
  }
  DataPH* Class() { return PDL_Get_PdlClass(); }
  // The panel made while a request waits, as after a design load.
  std::unique_ptr<PanelHarness> Make(int tmpl, int number) {
    std::unique_ptr<PanelHarness> p;
    AnswerOf([&] { p = std::make_unique<PanelHarness>(tmpl, number); });
    return p;
  }
  // The value box of a field answered with the typed lines.
  static std::pair<int, int> Enter(PanelHarness& p, int id, std::vector<std::string> typed) {
    quillet::ClearScript();
    quillet::ScriptAnswer({std::move(typed)});
    return AnswerOf([&] { p.Focus(id); });
  }
  static std::pair<int, int> Click(PanelHarness& p, int id) {
    return AnswerOf([&] { p.Click(id); });
  }
  static QComboBox* Combo(PanelHarness& p, int id) { return p.panel->findChild<QComboBox*>(QString::number(id)); }
};

}  // namespace fig_panel_test
