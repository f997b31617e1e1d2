// The arc taper deletion through the command thread: which pieces each menu
// deletes, the end marks cleared only for ends inside the box, the reports,
// and the box that finds nothing or is declined.
#include "editor/artwork/arc_taper_delete_cmd.h"

#include <gtest/gtest.h>

#include "editor/figure/arc_taper_runs.h"
#include "tests/editor/figure/fig_command_fixture.h"
#include "tests/support/test_env.h"

namespace {

constexpr int kMenuFigure = 40193, kMenuSignal = 40339, kBox = 178, kConfirm = 8, kRoot = 1;

struct ArcTaperDelete : tolva::test::FigCommandFixture {
  int32_t Marked(FmtXY a, FmtXY b, uint32_t status) {
    const int32_t no = Line(1, a, b);
    Find(no)->status |= status;
    return no;
  }
  // One run of the menu over the box, answered yes or no.
  void Run(int menu, FmtXY a, FmtXY b, bool yes) {
    ui->MenuRaw(menu);
    Wait(DIN_REQ_BOX, kBox);
    ui->Box({a.x, a.y}, {b.x, b.y});
    Wait(DIN_REQ_CLICK, kConfirm);
    ui->Click(yes);
    Wait(DIN_REQ_BOX, kBox);
    ui->Space();
    Wait(DIN_REQ_NONE, kRoot);
  }
  bool Deleted(int32_t no) { return FigIsDeleted(*Find(no)); }
};

// Pieces of figure data and pieces made for a signal line lie in one box:
// each menu deletes its own kind only, and reports each piece deleted.
TEST_F(ArcTaperDelete, EachMenuDeletesThePiecesOfItsOwnData) {
  for (int menu : {kMenuFigure, kMenuSignal}) {
    SCOPED_TRACE(menu);
    const int32_t y = menu == kMenuFigure ? 0 : 4000;  // clear of the first run's pieces
    const int32_t figure = Marked({0, y}, {1000, y + 1000}, kFigAcTaper);
    const int32_t signal = Marked({0, y}, {1000, y - 1000}, kFigAcTaper | kFigAcTaperOnSignal);
    TZMC_TestTakeReports();
    Run(menu, {-2000, y - 1500}, {2000, y + 1500}, true);
    const bool figureMenu = menu == kMenuFigure;
    EXPECT_EQ(Deleted(figure), figureMenu);
    EXPECT_EQ(Deleted(signal), !figureMenu);
    int deletes = 0;
    for (const TzmcReport& r : TZMC_TestTakeReports())
      if (r.operation == kTzmcDelete) {
        ++deletes;
        EXPECT_EQ(r.dataCode, kPageCodeFigLinePage);
        EXPECT_EQ(r.elementNo, figureMenu ? figure : signal);
      }
    EXPECT_EQ(deletes, 1);
    for (int32_t no : {figure, signal}) EXPECT_EQ(Find(no)->status & (kFigHeld | 2u), 0u) << no;
  }
}

// A trace's end marks go only for the ends inside the box; a box holding a
// tapered end and no piece clears the mark and deletes nothing.
TEST_F(ArcTaperDelete, EndMarksAreClearedOnlyInsideTheBox) {
  const int32_t trace = Marked({0, 0}, {50000, 0}, kFigTaperStart | kFigTaperEnd);
  TZMC_TestTakeReports();
  Run(kMenuFigure, {-2000, -2000}, {2000, 2000}, true);
  EXPECT_EQ(Find(trace)->status & (kFigTaperStart | kFigTaperEnd), kFigTaperEnd);
  EXPECT_FALSE(Deleted(trace));
  const auto reports = TZMC_TestTakeReports();
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().operation, kTzmcUpdate);
  EXPECT_EQ(reports.back().elementNo, trace);
  EXPECT_EQ(reports.back().payload.size(), sizeof(QNFigRec));
  Run(kMenuFigure, {48000, -2000}, {52000, 2000}, true);
  EXPECT_EQ(Find(trace)->status & (kFigTaperStart | kFigTaperEnd), 0u);
  EXPECT_FALSE(Deleted(trace));
}

TEST_F(ArcTaperDelete, ADeclinedOrEmptyBoxChangesNothing) {
  const int32_t piece = Marked({0, 0}, {1000, 1000}, kFigAcTaper);
  const int32_t trace = Marked({0, 0}, {50000, 0}, kFigTaperStart);
  Run(kMenuFigure, {-2000, -2000}, {2000, 2000}, false);
  EXPECT_FALSE(Deleted(piece));
  EXPECT_EQ(Find(trace)->status & kFigTaperStart, kFigTaperStart);
  for (int32_t no : {piece, trace}) EXPECT_EQ(Find(no)->status & (kFigHeld | 2u), 0u) << no;
  // Nothing to delete there: the box request stays, without a message.
  ui->MenuRaw(kMenuFigure);
  Wait(DIN_REQ_BOX, kBox);
  ui->Box({20000, -2000}, {30000, 2000});
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_TRUE(Beeps().empty());
  EXPECT_EQ(Find(trace)->status & 2u, 0u);
  ui->Space();
  Wait(DIN_REQ_NONE, kRoot);
}

}  // namespace
