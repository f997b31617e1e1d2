// The editor started on the sample design of the program folder, for the
// program tests of the commands that work on it, and a view pixel as the
// grid point it snaps to.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QPoint>
#include <QPushButton>
#include <QTimer>

#include <memory>

#include "core/base/grid/grid.h"
#include "core/db/store/design_session.h"
#include "core/tables/system_table.h"
#include "editor/shell/din_request.h"
#include "platform/paths.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace tolva::program {

struct SampleBoardEditor : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
    editor = std::make_unique<Editor>();
    ASSERT_TRUE(editor->Started());
    ASSERT_TRUE(editor->OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
  }
  void TearDown() override { editor.reset(); }
  FmtXY OnGrid(QPoint pixel) const {
    int32_t x = 0, y = 0;
    editor->Design(pixel, &x, &y);
    return GRD_RoundInGrid(SYS_GetGridBlock(DDM_SessionContext()), x, y);
  }
  std::unique_ptr<Editor> editor;
};

// The automatic void from the menu on the plane clicked at `at` (by default
// the sample's, on its left side), its void panel run (実行) as it comes;
// false when the command never asked for the plane.
inline bool StartAutoVoid(Editor& editor,
                          FmtXY at = {sample_board::kPlaneOutline.x0,
                                      (sample_board::kPlaneOutline.y0 + sample_board::kPlaneOutline.y1) / 2}) {
  if (!editor.MenuId(40238) || !editor.WaitRequest(DIN_REQ_POINT)) return false;
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d || d->objectName() != "307") return;
    poll->stop();
    poll->deleteLater();
    d->findChild<QPushButton*>("1")->click();
  });
  poll->start(20);
  editor.Click(editor.Pixel(at.x, at.y));
  return true;
}

}  // namespace tolva::program
