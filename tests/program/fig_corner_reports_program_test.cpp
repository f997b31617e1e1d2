// The corner add, corner move and corner delete of figure lines in the
// running program, step by step: what they report to the other members, how
// they mark the lines, what they repaint, and that the view shows the design
// after each step; the corner move taken back from its pick step, the chain
// and box deletes taken back from theirs. The commands do not run in
// concurrent design, so the reports are read as the design would send them.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QMainWindow>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/flash_lists.h"
#include "core/db/figures/record_pages.h"
#include "editor/figure/fig_kinds.h"
#include "editor/figure/pick_mode_panel.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/option_panels.h"
#include "editor/shell/option_panels.h"
#include "tests/core/display/redraw_board.h"
#include "tests/program/board_fixture.h"
#include "tests/program/edit_report_steps.h"
#include "tests/program/figure_lines.h"
#include "tests/program/program_harness.h"

namespace {

using namespace tolva::program;

constexpr uint32_t kMarks = kFigInUse | kFigHeld;

FmtXY At(int32_t x, int32_t y) { return {x * kMm, y * kMm}; }

// The board, and on level 1 (mm): the move's corner at (8, 20) of a line
// from (3, 20) and one to (8, 26), with a figure via and a free flash on it;
// the delete's corner at (17, 20) of a line from (12, 20) and one to
// (17, 26); the chain (20, 20) - (24, 20) - (24, 24) - (27, 24).
bool CornerBoard(DDMContext* ctx) {
  if (!BuildBoard(ctx)) return false;
  const FmtXY lines[][2] = {{At(3, 20), At(8, 20)},   {At(8, 20), At(8, 26)},   {At(12, 20), At(17, 20)},
                            {At(17, 20), At(17, 26)}, {At(20, 20), At(24, 20)}, {At(24, 20), At(24, 24)},
                            {At(24, 24), At(27, 24)}};
  if (!InsertLines(1, lines)) return false;
  QNFigRec via{};
  via.kind = kFigKindVia;
  via.tableNo = redraw_board::kViaRow;
  via.p.pos.x = 8 * kMm, via.p.pos.y = 20 * kMm;
  DataPH* page = nullptr;
  if (!PDV_InsertNewData(&via, &page)) return false;
  QNFigRec flash{};
  flash.kind = kFigKindFlash;
  flash.tableNo = 1;
  flash.p.pos = via.p.pos;
  flash.phNet = flash.lgNet = flash.pinNo = -1;
  return TmpList_Append(1, &flash, nullptr) != nullptr;
}

// Every figure line, deleted or not, by element number.
QNFigRec Line(int32_t elementNo) {
  QNFigRec found{};
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
    if (r.elementNo == elementNo) found = r;
    return true;
  });
  return found;
}

// The element number of the live line from a to b (either way), or 0.
int32_t LineNo(FmtXY a, FmtXY b) {
  for (const QNFigRec& r : LiveLines()) {
    const auto& e = r.u.ends;
    if ((e.x1 == a.x && e.y1 == a.y && e.x2 == b.x && e.y2 == b.y) ||
        (e.x1 == b.x && e.y1 == b.y && e.x2 == a.x && e.y2 == a.y))
      return r.elementNo;
  }
  return 0;
}

QNFigRec ViaAt(FmtXY p) {
  QNFigRec found{};
  by_flag::ForEachRecord<FigViaKind>([&](DataPH*, int16_t, QNFigRec& r) {
    if (!FigIsDeleted(r) && r.p.pos.x == p.x && r.p.pos.y == p.y) found = r;
    return true;
  });
  return found;
}

// The free flashes, for the walk over their pages.
struct FlashKind {
  using Rec = QNFigRec;
  static constexpr int kKind = kKindEditListByLevel;
  static int16_t Level(const DataPH* p) { return FigLineKind::Level(p); }
};

int FlashesAt(FmtXY p) {
  int n = 0;
  by_flag::ForEachRecord<FlashKind>([&](DataPH*, int16_t, QNFigRec& r) {
    n += !FigIsDeleted(r) && r.p.pos.x == p.x && r.p.pos.y == p.y;
    return true;
  });
  return n;
}

std::string S(int op, int32_t no, const char* mode = "") { return std::to_string(op) + ":" + std::to_string(no) + mode; }

// The line reports alone (the via's and the tapers' apart), as Sequence
// gives them.
std::vector<std::string> LineReports(const std::vector<TzmcReport>& all) {
  std::vector<TzmcReport> lines;
  for (const TzmcReport& r : all)
    if (r.dataCode == kPageCodeFigLinePage || r.dataCode == 0) lines.push_back(r);
  return Sequence(lines);
}
std::vector<std::string> ViaReports(const std::vector<TzmcReport>& all) {
  std::vector<TzmcReport> vias;
  for (const TzmcReport& r : all)
    if (r.dataCode == kPageCodeFigViaPage) vias.push_back(r);
  return Sequence(vias);
}

struct ProgramFigCornerReports : ::testing::Test {
  void SetUp() override {
    ASSERT_TRUE(MakeWorkFile(CornerBoard));
    started = std::make_unique<Editor>();
    ASSERT_TRUE(ed().Started());
    ASSERT_TRUE(ed().WaitIdle());
    ASSERT_TRUE(ed().SetInputGrid(kMm));
    counting = std::make_unique<CountingPort>(VPT_DefaultWindow());
    ASSERT_TRUE(port().Ready());
  }
  void TearDown() override {
    counting.reset();
    started.reset();
  }
  // Starts the command and waits for its first request.
  void Start(int menu, int request) {
    ASSERT_TRUE(ed().MenuId(menu));
    ASSERT_TRUE(ed().WaitRequest(request));
    TZMC_TestTakeReports();
  }
  // A click at (x, y) mm, then the request awaited; the repaints counted
  // from the click on.
  void Click(int32_t x, int32_t y, int request, bool right = false) {
    at = ed().Pixel(x * kMm, y * kMm);
    port().Reset();
    ed().MouseMove(at);
    ed().Click(at, right);
    ASSERT_TRUE(ed().WaitRequest(request));
  }
  void ExpectMarked(const std::vector<int32_t>& lines, bool marked) {
    for (const int32_t e : lines) EXPECT_EQ((Line(e).status & kMarks) != 0, marked) << e;
  }
  void ExpectShown(int line = __builtin_LINE()) {
    SCOPED_TRACE(line);
    ExpectViewShowsDesign(ed(), at);
  }
  void End() {
    ed().Click(at, true, true);
    ASSERT_TRUE(ed().WaitIdle());
  }
  Editor& ed() { return *started; }
  CountingPort& port() { return *counting; }
  std::unique_ptr<Editor> started;
  std::unique_ptr<CountingPort> counting;
  TzmcReportRecorder recorder;
  QPoint at;
};

// ---- Corner add -------------------------------------------------------------------

TEST_F(ProgramFigCornerReports, ACornerAddedAfterALetGo) {
  const int32_t a = LineNo(At(12, 20), At(17, 20));
  ASSERT_NE(a, 0);
  Start(40164, DIN_REQ_POINT);  // コーナー追加

  // The pick: the line selected and highlighted, locked for the mark and
  // for the hold.
  Click(14, 20, DIN_REQ_POINT);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{S(4, a), S(4, a)}));
  ExpectMarked({a}, true);
  EXPECT_EQ(port().wholes.load(), 0);

  // The clearance shown on the panel and hidden again: the band is made
  // anew each time, the line is not taken again.
  for (int turn = 0; turn < 2; ++turn) {
    QCheckBox* clearance = nullptr;
    for (QCheckBox* b : ed().MainWindow()->findChildren<QCheckBox*>(QStringLiteral("1735")))
      if (b->isVisible()) clearance = b;
    ASSERT_NE(clearance, nullptr);
    clearance->click();
    ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
    ed().Settle();
  }
  EXPECT_TRUE(TZMC_TestTakeReports().empty());

  // Let go with back: unlocked as often, unmarked, the design as it was.
  Click(14, 20, DIN_REQ_POINT, true);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{S(5, a), S(5, a)}));
  ExpectMarked({a}, false);
  EXPECT_EQ(port().wholes.load(), 0);
  ExpectShown();

  // Picked again, the new corner put at (14, 18): the line reported deleted
  // (it goes: no unlock), the halves registered, the members asked to
  // redraw; one repaint of what changed, no mark left.
  Click(14, 20, DIN_REQ_POINT);
  TZMC_TestTakeReports();
  Click(14, 18, DIN_REQ_POINT);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()),
            (std::vector<std::string>{S(2, a), "1:0", "1:0", "3:0/0"}));
  const int32_t h1 = LineNo(At(12, 20), At(14, 18)), h2 = LineNo(At(14, 18), At(17, 20));
  EXPECT_NE(h1, 0);
  EXPECT_NE(h2, 0);
  EXPECT_TRUE(FigIsDeleted(Line(a)));
  ExpectMarked({a, h1, h2}, false);
  EXPECT_EQ(port().wholes.load(), 0) << "the whole view repainted";
  EXPECT_EQ(port().parts.load(), 1) << "one repaint of the corner";
  ExpectShown();
  End();
}

// ---- Corner move ------------------------------------------------------------------

TEST_F(ProgramFigCornerReports, ACornerMovedWithItsViaAndFlashThenTakenBack) {
  const int32_t a = LineNo(At(3, 20), At(8, 20)), b = LineNo(At(8, 20), At(8, 26));
  const int32_t v = ViaAt(At(8, 20)).elementNo;
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  ASSERT_EQ(FlashesAt(At(8, 20)), 1);
  Start(40163, DIN_REQ_POINT);  // コーナー移動

  // The pick takes both lines and the via: each highlighted and locked once,
  // the via's hold closed with the members' redraw request.
  Click(8, 20, DIN_REQ_POINT);
  const std::vector<TzmcReport> pick = TZMC_TestTakeReports();
  EXPECT_EQ(LineReports(pick), (std::vector<std::string>{S(4, a), "3:0/0", S(4, b)}));
  EXPECT_EQ(ViaReports(pick), (std::vector<std::string>{S(4, v)}));
  ExpectMarked({a, b}, true);
  EXPECT_NE(ViaAt(At(8, 20)).status & kFigHeld, 0u);

  // Let go with back: each unlocked once, in the reverse order, the marks
  // gone.
  Click(8, 20, DIN_REQ_POINT, true);
  const std::vector<TzmcReport> letGo = TZMC_TestTakeReports();
  EXPECT_EQ(LineReports(letGo), (std::vector<std::string>{S(5, b), "3:0/0", S(5, a)}));
  EXPECT_EQ(ViaReports(letGo), (std::vector<std::string>{S(5, v)}));
  ExpectMarked({a, b}, false);
  EXPECT_EQ(ViaAt(At(8, 20)).status & kMarks, 0u);
  ExpectShown();

  // Picked again and moved to (10, 18): each line and the via reported
  // before (mode 2) as it moves, then each after its move and let go; the
  // flash went along.
  Click(8, 20, DIN_REQ_POINT);
  TZMC_TestTakeReports();
  Click(10, 18, DIN_REQ_POINT);
  const std::vector<TzmcReport> moved = TZMC_TestTakeReports();
  EXPECT_EQ(LineReports(moved), (std::vector<std::string>{S(3, a, "/2"), S(3, b, "/2"), S(3, a, "/0"), S(5, a),
                                                          S(3, b, "/0"), S(5, b)}));
  EXPECT_EQ(ViaReports(moved), (std::vector<std::string>{S(3, v, "/2"), S(3, v, "/0"), S(5, v)}));
  EXPECT_EQ(LineNo(At(3, 20), At(10, 18)), a);
  EXPECT_EQ(LineNo(At(10, 18), At(8, 26)), b);
  EXPECT_EQ(ViaAt(At(10, 18)).elementNo, v);
  EXPECT_EQ(FlashesAt(At(10, 18)), 1);
  ExpectMarked({a, b}, false);
  EXPECT_EQ(ViaAt(At(10, 18)).status & kMarks, 0u);
  EXPECT_EQ(port().wholes.load(), 1) << "the flash moved: the whole view drawn again";
  ExpectShown();

  // Back at the pick step asks; a click gives the move back, in the reverse
  // order, each reported with its record (none is held), the members asked
  // to redraw.
  Click(8, 20, DIN_REQ_CLICK, true);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
  Click(8, 20, DIN_REQ_POINT);
  const std::vector<TzmcReport> back = TZMC_TestTakeReports();
  EXPECT_EQ(LineReports(back), (std::vector<std::string>{S(3, b, "/0"), S(3, a, "/0"), "3:0/0"}));
  EXPECT_EQ(ViaReports(back), (std::vector<std::string>{S(3, v, "/0")}));
  EXPECT_EQ(LineNo(At(3, 20), At(8, 20)), a);
  EXPECT_EQ(LineNo(At(8, 20), At(8, 26)), b);
  EXPECT_EQ(ViaAt(At(8, 20)).elementNo, v);
  EXPECT_EQ(FlashesAt(At(8, 20)), 1);
  ExpectMarked({a, b}, false);
  ExpectShown();
  End();
}

// With line select on the panel the lines are picked one by one by their end
// on the corner: back lets the last one go alone, and it can be picked again.
TEST_F(ProgramFigCornerReports, LinesPickedByTheirEndsMovedAndTakenBack) {
  const int32_t a = LineNo(At(3, 20), At(8, 20)), b = LineNo(At(8, 20), At(8, 26));
  Start(40163, DIN_REQ_POINT);  // コーナー移動
  QCheckBox* lineSelect = nullptr;
  for (QCheckBox* box : ed().MainWindow()->findChildren<QCheckBox*>(QStringLiteral("1703")))
    if (box->isVisible()) lineSelect = box;
  ASSERT_NE(lineSelect, nullptr);
  lineSelect->click();
  ASSERT_TRUE(ed().WaitRequest(DIN_REQ_POINT));
  TZMC_TestTakeReports();

  Click(7, 20, DIN_REQ_POINT);
  Click(8, 22, DIN_REQ_POINT);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{S(4, a), S(4, b)}));
  ExpectMarked({a, b}, true);
  Click(7, 20, DIN_REQ_POINT);
  EXPECT_TRUE(TZMC_TestTakeReports().empty()) << "a line is taken once";

  // Back lets the second line go alone (the view still shows the first
  // line's band); picked again, it is held again.
  Click(8, 22, DIN_REQ_POINT, true);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{S(5, b)}));
  ExpectMarked({a}, true);
  ExpectMarked({b}, false);
  Click(8, 22, DIN_REQ_POINT);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{S(4, b)}));

  // The finish asks for the new point; the lines move there (the via stays),
  // each let go, the members asked to redraw.
  ed().Click(at, true, true);
  ASSERT_TRUE(ed().WaitPrompt("移動先を指定して下さい")) << ed().Prompt();
  Click(10, 18, DIN_REQ_POINT);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{S(3, a, "/2"), S(3, b, "/2"), S(3, a, "/0"),
                                                                        S(5, a), S(3, b, "/0"), S(5, b), "3:0/0"}));
  EXPECT_EQ(LineNo(At(3, 20), At(10, 18)), a);
  EXPECT_EQ(LineNo(At(10, 18), At(8, 26)), b);
  ExpectMarked({a, b}, false);
  ExpectShown();

  // Back asks; a click gives the move back.
  Click(8, 20, DIN_REQ_CLICK, true);
  Click(8, 20, DIN_REQ_POINT);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{S(3, b, "/0"), S(3, a, "/0"), "3:0/0"}));
  EXPECT_EQ(LineNo(At(3, 20), At(8, 20)), a);
  EXPECT_EQ(LineNo(At(8, 20), At(8, 26)), b);
  ExpectShown();
  lineSelect->click();  // the panel as it was for the next run
  End();
}

// ---- Corner delete ----------------------------------------------------------------

struct ProgramFigCornerDeleteReports : ProgramFigCornerReports {
  void Mode(int32_t mode) { PickModeSet(PANEL_Record(MAIN_GetState(), kPickModePanelNo), mode); }
};

TEST_F(ProgramFigCornerDeleteReports, ASingleCornerDeclinedThenDeleted) {
  const int32_t d = LineNo(At(12, 20), At(17, 20)), e = LineNo(At(17, 20), At(17, 26));
  ASSERT_NE(d, 0);
  ASSERT_NE(e, 0);
  Mode(kPickModeSingle);
  Start(40165, DIN_REQ_POINT);  // コーナー削除

  // The pick: both lines selected and highlighted, each locked once.
  Click(17, 20, DIN_REQ_CLICK);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{S(4, d), S(4, e)}));
  ExpectMarked({d, e}, true);

  // No: each unlocked, the members asked to redraw; the design as it was.
  Click(17, 20, DIN_REQ_POINT, true);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{S(5, d), S(5, e), "3:0/0"}));
  ExpectMarked({d, e}, false);
  EXPECT_EQ(LineNo(At(12, 20), At(17, 20)), d);
  ExpectShown();

  // Yes: the joined line registered, both lines reported deleted, the
  // members asked to redraw; nothing keeps a mark.
  Click(17, 20, DIN_REQ_CLICK);
  TZMC_TestTakeReports();
  Click(17, 20, DIN_REQ_POINT);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{"1:0", S(2, d), S(2, e), "3:0/0"}));
  const int32_t joined = LineNo(At(12, 20), At(17, 26));
  EXPECT_NE(joined, 0);
  EXPECT_TRUE(FigIsDeleted(Line(d)));
  EXPECT_TRUE(FigIsDeleted(Line(e)));
  ExpectMarked({d, e, joined}, false);
  ExpectShown();
  End();
}

TEST_F(ProgramFigCornerDeleteReports, AChainDeletedAndTakenBack) {
  const std::vector<int32_t> chain{LineNo(At(20, 20), At(24, 20)), LineNo(At(24, 20), At(24, 24)),
                                   LineNo(At(24, 24), At(27, 24))};
  for (const int32_t n : chain) ASSERT_NE(n, 0);
  Mode(kPickModeChain);
  Start(40165, DIN_REQ_POINT);  // コーナー削除

  // The chain picked from its first line to its last: each marked, locked.
  Click(22, 20, DIN_REQ_POINT);
  Click(26, 24, DIN_REQ_CLICK);
  const std::vector<std::string> picked = Sequence(TZMC_TestTakeReports());
  EXPECT_EQ(picked.size(), 3u);
  for (const int32_t n : chain) EXPECT_NE(std::find(picked.begin(), picked.end(), S(4, n)), picked.end()) << n;
  ExpectMarked(chain, true);

  // Yes: the replacement in place of the chain; no line keeps a mark.
  Click(26, 24, DIN_REQ_POINT);
  const std::vector<std::string> deleted = Sequence(TZMC_TestTakeReports());
  const int32_t r = LineNo(At(20, 20), At(27, 24));
  EXPECT_NE(r, 0);
  for (const int32_t n : chain) EXPECT_TRUE(FigIsDeleted(Line(n))) << n;
  EXPECT_EQ(deleted.back(), "3:0/0");
  ExpectMarked(chain, false);
  ExpectShown();
  const std::vector<std::string> deletedWant{S(5, chain[0]), S(5, chain[2]), S(5, chain[1]), "1:0",
                                             S(2, chain[0]), S(2, chain[2]), S(2, chain[1]), "3:0/0"};
  EXPECT_EQ(deleted, deletedWant);

  // Back at the first prompt takes the delete back: the chain restored, the
  // replacement deleted, the members asked to redraw; no lock is let go
  // that nobody holds, and no line keeps a mark.
  Click(26, 24, DIN_REQ_POINT, true);
  const std::vector<std::string> back = Sequence(TZMC_TestTakeReports());
  EXPECT_EQ(back, (std::vector<std::string>{S(2, r), S(3, chain[1], "/0"), S(3, chain[2], "/0"),
                                            S(3, chain[0], "/0"), "3:0/0"}));
  for (const int32_t n : chain) EXPECT_FALSE(FigIsDeleted(Line(n))) << n;
  EXPECT_TRUE(FigIsDeleted(Line(r)));
  ExpectMarked(chain, false);
  ExpectShown();
  End();
}

TEST_F(ProgramFigCornerDeleteReports, ABoxDeletedAndTakenBack) {
  const int32_t d = LineNo(At(12, 20), At(17, 20)), e = LineNo(At(17, 20), At(17, 26));
  Mode(kPickModeBox);
  Start(40165, DIN_REQ_BOX);  // コーナー削除

  // The box round the delete's corner: both lines highlighted, each locked.
  at = ed().Pixel(11 * kMm, 19 * kMm);
  ed().MouseMove(at);
  ed().Click(at);
  Click(18, 27, DIN_REQ_CLICK);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()), (std::vector<std::string>{S(4, d), S(4, e)}));
  ExpectMarked({d, e}, true);

  // Yes: each let go, the joined line registered, both reported deleted,
  // the members asked to redraw; nothing keeps a mark.
  Click(18, 27, DIN_REQ_BOX);
  const int32_t joined = LineNo(At(12, 20), At(17, 26));
  EXPECT_NE(joined, 0);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()),
            (std::vector<std::string>{S(5, d), S(5, e), "1:0", S(2, d), S(2, e), "3:0/0"}));
  ExpectMarked({d, e, joined}, false);
  ExpectShown();

  // Back asks; a click takes the run back: the joined line deleted, both
  // lines restored, the members asked to redraw.
  Click(18, 27, DIN_REQ_CLICK, true);
  TZMC_TestTakeReports();
  Click(18, 27, DIN_REQ_BOX);
  EXPECT_EQ(Sequence(TZMC_TestTakeReports()),
            (std::vector<std::string>{S(2, joined), S(3, e, "/0"), S(3, d, "/0"), "3:0/0"}));
  EXPECT_EQ(LineNo(At(12, 20), At(17, 20)), d);
  EXPECT_EQ(LineNo(At(17, 20), At(17, 26)), e);
  ExpectMarked({d, e}, false);
  ExpectShown();
  End();
}

}  // namespace
