// The check's error lines in the running program: on the board, a line the
// check left marked with its error number 12, and the check's error report
// naming that number; picking the line from the menu's DRCｴﾗｰﾁｪｯｸ shows the
// report's entry, the finish ends the command, and the view shows the design.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/drc_param.h"
#include "editor/figure/drc_err_file.h"
#include "editor/figure/fig_kinds.h"
#include "platform/paths.h"
#include "tests/program/board_fixture.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

TEST(ProgramDrcErrorCheck, APickedErrorLineShowsItsReportEntry) {
  const std::string report = tolva::test::TempDir() + "board.drc";
  std::ofstream(report, std::ios::binary) << "00011 eleven;00012 VIA-LINE clearance\r\n";
  ASSERT_TRUE(MakeWorkFile([&](DDMContext* ctx) {
    if (!BuildBoard(ctx) || DDM_Init_DRCParam(ctx) != 1) return false;
    const std::string stored = plat::WindowsPath(report);
    std::strncpy(DDM_Open_DRCParam(ctx)->outputs[kDrcOutErrors].path, stored.c_str(), kDrcOutputPathBytes - 1);
    QNFigRec line{};
    PDL_MakeNewQNLine(kFigKindLine, &line, 1, -1, -1, -1, 10 * kMm, 20 * kMm, 20 * kMm, 20 * kMm);
    line.status |= kDrcMarkListed;
    line.phNet = 12;
    return PDL_InsertNewData(1, &line, nullptr) != nullptr;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.SetInputGrid(kMm));
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("00012 VIA-LINE clearance");
  constexpr const char* kPick = "ラインを指定して下さい";
  ASSERT_TRUE(editor.MenuId(40119));  // DRCｴﾗｰﾁｪｯｸ
  QPoint last;
  ASSERT_TRUE(Play(editor, {{kPick, 15 * kMm, 20 * kMm}, {kPick, 15 * kMm, 20 * kMm, Press::kFinish}}, &last));
  ASSERT_TRUE(editor.WaitIdle());
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "ＤＲＣエラー");
  EXPECT_EQ(MsgBoxScript::Shown()[0].text, "00012 VIA-LINE clearance\r");
  EXPECT_EQ(ViewAgainstDesign(editor, last), 0);
}

}  // namespace
