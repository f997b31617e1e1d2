// The arc taper deletion through the command thread: which pieces each menu
// deletes, the end marks of figure lines and signal strings cleared only for
// ends inside the box, the reports, and the box that finds nothing or is
// declined.
#include "editor/artwork/arc_taper_delete_cmd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "core/nets/sig_status.h"
#include "editor/artwork/sig_arc_taper_cmd.h"
#include "editor/figure/arc_taper_runs.h"
#include "tests/editor/artwork/arc_taper_cmd_fixture.h"

namespace {

constexpr int kMenuFigure = 40193, kMenuSignal = 40339, kBox = 178, kConfirm = 8;

struct ArcTaperDelete : tolva::test::ArcTaperCmdFixture {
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
    Ended();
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
  // Reported updated with its record, then let go: nothing after the unlock.
  const auto reports = TZMC_TestTakeReports();
  ASSERT_GE(reports.size(), 2u);
  const TzmcReport& update = reports[reports.size() - 2];
  EXPECT_EQ(update.operation, kTzmcUpdate);
  EXPECT_EQ(update.elementNo, trace);
  ASSERT_EQ(update.payload.size(), sizeof(QNFigRec));
  QNFigRec sent{};
  std::memcpy(&sent, update.payload.data(), sizeof sent);
  EXPECT_EQ(sent.status & (kFigTaperStart | kFigTaperEnd), kFigTaperEnd);
  EXPECT_EQ(reports.back().operation, kTzmcUnlock);
  EXPECT_EQ(reports.back().elementNo, trace);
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
  Ended();
}

// A trace of signal data tapered at both ends: the figure menus leave its
// point marks alone; from the signal menus a box over its start clears the
// start mark only, and one over its end (no piece there) clears the end mark
// and deletes nothing. Each string changed is reported with 52 bytes more
// than its used bytes, those sent as zeros.
TEST_F(ArcTaperDelete, SignalPointMarksAreClearedOnlyForEndsInTheBox) {
  SigStringData* s = board.String(1, 1, {{0, 0}, {300000, 0}}, 5);
  SigStringPoint(s, 0)->furtherMarks |= kSigPtTaperOnStartingSeg;
  SigStringPoint(s, 1)->furtherMarks |= kSigPtTaperOnEndingSeg;
  const int32_t other = Line(1, {0, 0}, {1000, 1000});  // no taper piece: nothing of figure data to take
  auto marks = [&] {
    return std::pair{SigStringPoint(s, 0)->furtherMarks & kSigPtTaperOnStartingSeg,
                     SigStringPoint(s, 1)->furtherMarks & kSigPtTaperOnEndingSeg};
  };
  ui->MenuRaw(kMenuFigure);
  Wait(DIN_REQ_BOX, kBox);
  ui->Box({-2000, -2000}, {2000, 2000});
  Wait(DIN_REQ_BOX, kBox);
  ui->Space();
  Ended();
  EXPECT_EQ(marks(), (std::pair{int(kSigPtTaperOnStartingSeg), int(kSigPtTaperOnEndingSeg)}));

  TZMC_TestTakeReports();
  Run(kMenuSignal, {-2000, -2000}, {2000, 2000}, true);
  EXPECT_EQ(marks(), (std::pair{0, int(kSigPtTaperOnEndingSeg)}));
  EXPECT_EQ(s->status & kSigArcTaperCandidate, 0u);
  std::vector<TzmcReport> updates;
  for (const TzmcReport& r : TZMC_TestTakeReports())
    if (r.operation == kTzmcUpdate && r.dataCode == kPageCodeSigString) updates.push_back(r);
  ASSERT_EQ(updates.size(), 1u);
  EXPECT_EQ(updates[0].elementNo, s->elementNo);
  const size_t used = size_t(SigStringBytes(s->used));
  ASSERT_EQ(updates[0].payload.size(), used + 52);
  // The record as it is (its status word aside: it was sent while still a
  // candidate of the command), then the zeros.
  EXPECT_EQ(std::memcmp(updates[0].payload.data() + 8, reinterpret_cast<const char*>(s) + 8, used - 8), 0);
  for (size_t k = used; k < updates[0].payload.size(); ++k) EXPECT_EQ(updates[0].payload[k], 0) << k;

  Run(kMenuSignal, {298000, -2000}, {302000, 2000}, true);
  EXPECT_EQ(marks(), (std::pair{0, 0}));
  EXPECT_FALSE(Deleted(other));
}

// A trace of signal data tapered at both ends, both in the box with a
// piece of its taper: the piece is deleted, the string reported once, with
// both marks gone, before its release, and the answer ends with one redraw
// request.
TEST_F(ArcTaperDelete, ASignalTraceWithBothEndsInTheBoxIsReportedOnce) {
  const int32_t piece = Marked({0, 0}, {1000, 1000}, kFigAcTaper | kFigAcTaperOnSignal);
  SigStringData* s = board.String(1, 1, {{0, 0}, {3000, 0}}, 5);
  SigStringPoint(s, 0)->furtherMarks |= kSigPtTaperOnStartingSeg;
  SigStringPoint(s, 1)->furtherMarks |= kSigPtTaperOnEndingSeg;
  ui->MenuRaw(kMenuSignal);
  Wait(DIN_REQ_BOX, kBox);
  ui->Box({-2000, -2000}, {5000, 2000});
  Wait(DIN_REQ_CLICK, kConfirm);
  TZMC_TestTakeReports();
  ui->Click(true);
  Wait(DIN_REQ_BOX, kBox);
  EXPECT_TRUE(Deleted(piece));
  EXPECT_EQ(SigStringPoint(s, 0)->furtherMarks & kSigPtTaperOnStartingSeg, 0);
  EXPECT_EQ(SigStringPoint(s, 1)->furtherMarks & kSigPtTaperOnEndingSeg, 0);
  std::vector<std::pair<int, uint32_t>> told;
  for (const TzmcReport& r : TZMC_TestTakeReports())
    if (r.dataCode == kPageCodeSigString || r.dataCode == 0) told.emplace_back(r.operation, r.dataCode);
  EXPECT_EQ(told, (std::vector<std::pair<int, uint32_t>>{
                      {kTzmcUpdate, kPageCodeSigString}, {kTzmcUnlock, kPageCodeSigString}, {kTzmcUpdate, 0u}}));
  ui->Space();
  Ended();
}

}  // namespace
