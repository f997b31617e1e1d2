// The via lock commands in the running program, one table row each: the
// board's via (locked beforehand for the release) picked with the mouse, the
// question answered yes and the command finished; the via is then locked or
// free, the other members are told its record after its release, and the
// view shows the design.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/fig_via_search.h"
#include "tests/program/board_fixture.h"
#include "tests/program/cmd_b_steps.h"
#include "tests/program/edit_report_steps.h"

namespace {

using namespace tolva::program;

struct LockRow {
  int menu;
  bool lockedBefore;
  const char* pick;  // the prompt of the pick
  bool lockedAfter;
  std::vector<std::string> told;  // the reports of the whole run (ToldByKind)
};

void PrintTo(const LockRow& r, std::ostream* os) { *os << r.menu; }

const LockRow kRows[] = {
    {.menu = 40397, .lockedBefore = false, .pick = "ロックするVIAをマウスで指定してください", .lockedAfter = true, .told = {"3:14000+"}},
    {.menu = 40398, .lockedBefore = true, .pick = "ロックを解除するVIAをマウスで指定してください", .lockedAfter = false, .told = {"3:14000+"}},
};

// The lock of the board's one via.
std::vector<bool> Locks() {
  std::vector<bool> out;
  by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) {
    if (!FigIsDeleted(r)) out.push_back((r.status & kViaLocked) != 0);
    return true;
  });
  return out;
}

class ProgramViaLock : public ::testing::TestWithParam<LockRow> {};

TEST_P(ProgramViaLock, ThePickedViaIsLockedOrFreedAfterTheQuestion) {
  const LockRow& row = GetParam();
  ASSERT_TRUE(MakeWorkFile([&](DDMContext* ctx) {
    if (!BuildBoard(ctx)) return false;
    by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) {
      if (row.lockedBefore) r.status |= kViaLocked;
      return true;
    });
    return true;
  }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_EQ(Locks(), std::vector<bool>{row.lockedBefore});
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  ASSERT_TRUE(editor.MenuId(row.menu));
  QPoint last;
  ASSERT_TRUE(Play(editor, {{row.pick, kViaX, kViaY},
                            {"よろしいですか？[Y|N]", kViaX, kViaY},
                            {row.pick, kViaX, kViaY, Press::kFinish}},
                   &last));
  ASSERT_TRUE(editor.WaitIdle());
  EXPECT_EQ(Locks(), std::vector<bool>{row.lockedAfter});
  EXPECT_EQ(ToldByKind(TZMC_TestTakeReports()), row.told);
  EXPECT_EQ(ViewAgainstDesign(editor, last), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, ProgramViaLock, ::testing::ValuesIn(kRows));

}  // namespace
