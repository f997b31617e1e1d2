// The editor started on the sample design of the program folder, for the
// program tests of the commands that work on it, and a view pixel as the
// grid point it snaps to.
#pragma once
#include <gtest/gtest.h>

#include <QPoint>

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

}  // namespace tolva::program
