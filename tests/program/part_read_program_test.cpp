// Read HD in the running program on the sample board: the view's part-file
// choice (a stand-in chooser registered in place of the file dialog) gives a
// part file, a click copies its drawing there as figure data, back with No
// keeps it, and the view shows the design.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/base/grid/grid.h"
#include "core/db/figures/figure_record.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_session.h"
#include "core/db/store/page_lists.h"
#include "core/tables/system_table.h"
#include "editor/parts/part_table_dialog.h"
#include "editor/shell/din_request.h"
#include "editor/shell/view_values.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;

constexpr int32_t kMm = sample_board::kUnitsPerMm;

// The stand-in chooser: answers the first choice with the test's file, then
// cancels.
int g_choices = 0;
int ChooseTestFile(plat::Hwnd, void* record) {
  if (g_choices++ > 0) return 0;
  auto* path = static_cast<EnvPathFile*>(record);
  std::strncpy(path->folder, plat::WindowsPath(tolva::test::TempDir()).c_str(), sizeof path->folder - 1);
  std::strncpy(path->file, "OUTLINE", sizeof path->file - 1);
  return 1;
}

int LiveLinesFrom(FmtXY at) {
  int n = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindFigLines, 0, 0); p; p = dam_NextPage(p, kKindFigLines, 0, 0))
    for (int32_t i = 0; i < p->cnt; ++i) {
      const QNFigRec& r = reinterpret_cast<QNFigRec*>(reinterpret_cast<char*>(p) + kDataPHBytes)[i];
      n += !FigIsDeleted(r) && r.u.ends.x1 == at.x - kMm && r.u.ends.y1 == at.y - kMm;
    }
  return n;
}

TEST(ProgramPartRead, ReadHdCopiesTheChosenFilesDrawingWhereTheViewIsClicked) {
  chi_test::ChiImage img;
  img.body[0] = -kMm, img.body[1] = -kMm, img.body[2] = kMm, img.body[3] = kMm;
  img.lines = {chi_test::Side(-kMm, -kMm, kMm, -kMm), chi_test::Side(-kMm, -kMm, -kMm, kMm)};
  ASSERT_TRUE(plat::os::ReplaceFileContent(tolva::test::TempDir() + "OUTLINE.chi", img.Build()));
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  auto editor = std::make_unique<Editor>();
  ASSERT_TRUE(editor->Started());
  ASSERT_TRUE(editor->OpenDesign(plat::ProgramFolder() + sample_board::kFileName));
  g_choices = 0;
  VIEW_SetPartChoosers(PartTableDlg_Pick, ChooseTestFile);

  ASSERT_TRUE(editor->Menu("読込ＨＤ"));
  // The file is read: the status bar asks where to put its drawing.
  ASSERT_TRUE(editor->WaitPrompt("OUTLINE の展開配置位置を指定してください"));
  const QPoint at = editor->Pixel(60 * kMm, 30 * kMm);
  int32_t x = 0, y = 0;
  editor->Design(at, &x, &y);
  const FmtXY origin = GRD_RoundInGrid(SYS_GetGridBlock(DDM_SessionContext()), x, y);
  editor->MouseMove(at);
  editor->Click(at);
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  EXPECT_EQ(LiveLinesFrom(origin), 2) << "both lines of the file, placed at the click";
  // Back asks about the copy; No keeps it. Back again leaves the file, whose
  // next choice is cancelled: the command ends.
  editor->Click(at, true);
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_CLICK));
  editor->Click(at, true);
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  editor->Click(at, true);
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_EQ(g_choices, 2);
  EXPECT_EQ(LiveLinesFrom(origin), 2);
  editor->MouseMove(QPoint(-5, -5));
  editor->Settle();
  EXPECT_EQ(DifferentPixels(editor->ViewImage(), editor->DrawnDesign()), 0);
  VIEW_SetPartChoosers(PartTableDlg_Pick, nullptr);
}

}  // namespace
