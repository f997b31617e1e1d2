// A design fixture with the command thread running on the editor's command
// table under the scripted UI stand-in, a main-window state and the design
// as the work store; Wait() until the thread waits on a request.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "editor/shell/engine_env.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "tests/editor/shell/ui_standin.h"
#include "tests/support/test_env.h"

namespace tolva::test {

template <typename Design>
struct CommandThread : Design {
  std::unique_ptr<MainWndState> main = std::make_unique<MainWndState>();
  std::unique_ptr<UiStandIn> ui;

  void SetUp() override {
    Design::SetUp();
    *main = MainWndState{};
    MAIN_SetState(main.get());
    ENGENV_SetWorkStore(this->store);
    ui = std::make_unique<UiStandIn>();
    ui->Start(nullptr);
  }
  void TearDown() override {
    ui->Stop();
    ui.reset();
    ENGENV_SetWorkStore(nullptr);
    MAIN_SetState(nullptr);
    Design::TearDown();
  }
  void Wait(int type, int prompt) {
    PumpEventsUntil([&] { return ui->IsWaitingFor(type, prompt); });
    ASSERT_NE(ui->WaitFor(type, prompt), nullptr) << type << " " << prompt;
  }
};

}  // namespace tolva::test
