// The level table editor opened from the menu in the running program, acted
// on while it is open, and the engine waited for after it closed.
#pragma once
#include <gtest/gtest.h>

#include <QTimer>

#include <functional>

#include "dialogs/tables/level_table_dialog.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace tolva::program {

inline void LevelTableFromMenu(Editor& editor, int id, const std::function<void(zev::LevelTableDialog*)>& act) {
  // The dialog runs modally inside the event loop: a timer finds it there.
  bool acted = false;
  QTimer timer;
  timer.setInterval(20);
  QObject::connect(&timer, &QTimer::timeout, [&] {
    zev::LevelTableDialog* dlg = tolva::test::OpenDialogOf<zev::LevelTableDialog>();
    if (acted || !dlg) return;
    acted = true;
    timer.stop();
    act(dlg);
  });
  timer.start();
  ASSERT_TRUE(editor.MenuId(id));
  ASSERT_TRUE(tolva::test::PumpEventsUntil(
      [&] { return acted && tolva::test::OpenDialogOf<zev::LevelTableDialog>() == nullptr; }));
  ASSERT_TRUE(editor.WaitIdle());
}

}  // namespace tolva::program
