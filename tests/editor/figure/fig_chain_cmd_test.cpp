// The chain delete and the error-mark pick through the command thread: the
// chain picked by its first and last line, the confirmation, the deletion
// with its tapers and its take-back, what the other members are told; the
// report's entries shown for the marks picked and the report closed on
// every way out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "core/db/figures/fig_taper.h"
#include "core/db/pages/drc_param.h"
#include "editor/figure/drc_err_file.h"
#include "editor/shell/din_internal.h"
#include "editor/shell/func_engine.h"
#include "platform/paths.h"
#include "tests/editor/figure/fig_command_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using tolva::test::PortCall;

// The prompt numbers tell the tests where the command stands: kFrom and kTo ask for the ends of a
// chain, kConfirm asks whether to delete, kPromptLine asks for an error mark, and kRoot means the
// command has ended.
constexpr int kFrom = 65, kTo = 66, kConfirm = 8, kPromptLine = 13, kRoot = 1;
constexpr int kChainMenu = 40063, kDrcMenu = 40119;

// The command runs on its own thread. A test acts through ui and then waits for the request it
// expects next; only then has the command finished its step, so the design and the reports can be
// read.
struct FigChainDeleteCmd : tolva::test::FigCommandFixture {
  void Ended() { Wait(DIN_REQ_NONE, kRoot); }
  // The type and prompt are those of the request expected after the click, not of the one being
  // answered.
  void Pick(FmtXY at, int type, int prompt) {
    ui->Points({{at.x, at.y}});
    Wait(type, prompt);
  }
  // The L-shaped run of the three lines every chain case starts from.
  int32_t a = 0, b = 0, c = 0;
  // Each line starts exactly where the one before ends, on the same level, which is what makes a,
  // b and c a chain.
  void ThreeLines() {
    a = Line(1, {0, 0}, {1000000, 0});
    b = Line(1, {1000000, 0}, {1000000, 1000000});
    c = Line(1, {1000000, 1000000}, {2000000, 1000000});
  }
  int Tapers(int32_t line) {
    int32_t n = 0;
    return drcLineTaperData(ctx, *Find(line), &n) ? n : 0;
  }
  void TaperOn(int32_t line) {
    FigTaperRec t{};
    DDM_MakeFmtFigTaper(ctx, 1, 5, 0, 0, kFigTaperStraight, 0, 0, 100000, 0, 0, 0, 0, 50, 0, 0, 200,
                        kFigTaperAtFirst, &t);
    // The taper is hung on the line through the line's own taper page, which is where Tapers looks
    // for it afterwards.
    ASSERT_NE(DDM_RegistorFigTaper(ctx, &t, 1, &Find(line)->taperPage), nullptr);
  }
  // {operation, element} of the figure-line reports.
  static std::vector<std::pair<int, int32_t>> LineOps(const std::vector<TzmcReport>& reports) {
    // Keeps the figure-line reports alone, so those for tapers or other data do not disturb the
    // checks.
    std::vector<std::pair<int, int32_t>> out;
    for (const TzmcReport& r : reports)
      if (r.dataCode == kPageCodeFigLinePage) out.push_back({r.operation, r.elementNo});
    return out;
  }
  static bool Has(const std::vector<std::pair<int, int32_t>>& ops, int op, int32_t no) {
    return std::find(ops.begin(), ops.end(), std::make_pair(op, no)) != ops.end();
  }
};

TEST_F(FigChainDeleteCmd, AChainIsDeletedWithItsTapersAndBackReturnsIt) {
  ThreeLines();
  TaperOn(a);
  ui->MenuRaw(kChainMenu);
  Wait(DIN_REQ_POINT, kFrom);
  EXPECT_EQ(ENV_GetEdgeLeadinInvalid(env), 3);
  Pick({500000, 0}, DIN_REQ_POINT, kTo);
  // Empties the reports before the last line is picked, so the locks found below come from
  // building the chain.
  TZMC_TestTakeReports();
  Pick({1500000, 1000000}, DIN_REQ_CLICK, kConfirm);
  EXPECT_EQ(ENV_GetEdgeLeadinInvalid(env), 0);
  auto ops = LineOps(TZMC_TestTakeReports());
  // Line b was never clicked. It must be found as the link between a and c, then highlighted and
  // locked like them.
  for (int32_t no : {a, b, c}) {
    EXPECT_EQ(Find(no)->status & (kMarkHighlighted | kMarkSelected), kMarkHighlighted) << no;
    EXPECT_TRUE(Has(ops, kTzmcLock, no)) << no;
  }
  ui->Click(true);
  Wait(DIN_REQ_POINT, kFrom);
  EXPECT_EQ(ENV_GetEdgeLeadinInvalid(env), 3);
  ops = LineOps(TZMC_TestTakeReports());
  for (int32_t no : {a, b, c}) {
    EXPECT_TRUE(FigIsDeleted(*Find(no))) << no;
    EXPECT_TRUE(Has(ops, kTzmcDelete, no)) << no;
  }
  // The taper goes with its line. The take-back further down must return it too, not just clear
  // the deleted mark.
  EXPECT_EQ(Tapers(a), 0);

  ui->Back();  // takes the deletion back, no question
  Wait(DIN_REQ_POINT, kFrom);
  ops = LineOps(TZMC_TestTakeReports());
  for (int32_t no : {a, b, c}) {
    EXPECT_FALSE(FigIsDeleted(*Find(no))) << no;
    EXPECT_EQ(Find(no)->status & (kMarkHighlighted | kMarkSelected), 0u) << no;
    // Other members hear of the return as an update of the same element numbers, not as new lines.
    EXPECT_TRUE(Has(ops, kTzmcUpdate, no)) << no;
  }
  EXPECT_EQ(Tapers(a), 1);
  ui->Back();
  Ended();
  EXPECT_EQ(ENV_GetEdgeLeadinInvalid(env), 0);
  EXPECT_EQ(Lines().size(), 3u);
}

TEST_F(FigChainDeleteCmd, TheSameLineTwiceIsAChainOfThatLineAlone) {
  ThreeLines();
  ui->MenuRaw(kChainMenu);
  Wait(DIN_REQ_POINT, kFrom);
  // Both picks, at y 500000 and 600000, fall on b, so the chain is b alone although a and c touch
  // its ends.
  Pick({1000000, 500000}, DIN_REQ_POINT, kTo);
  Pick({1000000, 600000}, DIN_REQ_CLICK, kConfirm);
  EXPECT_EQ(Find(a)->status & kMarkHighlighted, 0u);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kFrom);
  EXPECT_TRUE(FigIsDeleted(*Find(b)));
  EXPECT_FALSE(FigIsDeleted(*Find(a)));
  EXPECT_FALSE(FigIsDeleted(*Find(c)));
  // Space finishes the command and keeps the deletion. Back at this point would have taken it
  // back.
  ui->Space();
  Ended();
  EXPECT_TRUE(FigIsDeleted(*Find(b))) << "the finish keeps the deletion";
}

TEST_F(FigChainDeleteCmd, AnEndThatCannotBeJoinedBeepsAndIsAskedAgain) {
  ThreeLines();
  const int32_t other = Line(2, {1500000, 500000}, {2500000, 500000});
  const int32_t apart = Line(1, {0, 2000000}, {1000000, 2000000});
  ui->MenuRaw(kChainMenu);
  Wait(DIN_REQ_POINT, kFrom);
  Pick({500000, 0}, DIN_REQ_POINT, kTo);
  for (FmtXY at : {FmtXY{2000000, 500000}, FmtXY{500000, 2000000}}) {  // another level; not connected
    const size_t beeps = Beeps().size();
    Pick(at, DIN_REQ_POINT, kTo);
    // Counted against the number before the pick, so each bad end must beep exactly once while the
    // command goes on asking for the end.
    ASSERT_EQ(Beeps().size(), beeps + 1) << at.x;
    EXPECT_EQ(Beeps().back().a, int(plat::MB_ICONINFORMATION));
  }
  // Not even a, the accepted start, is highlighted: that waits until both ends make a chain.
  for (int32_t no : {other, apart, a}) EXPECT_EQ(Find(no)->status & kMarkHighlighted, 0u);
  ui->Back();  // the end pick
  Wait(DIN_REQ_POINT, kFrom);
  ui->Back();
  Ended();
}

TEST_F(FigChainDeleteCmd, NoReleasesTheChainAndANewStartEndsTheTakeBack) {
  ThreeLines();
  ui->MenuRaw(kChainMenu);
  Wait(DIN_REQ_POINT, kFrom);
  Pick({500000, 0}, DIN_REQ_POINT, kTo);
  Pick({1000000, 500000}, DIN_REQ_CLICK, kConfirm);
  int running = 0;
  // A polite close returns 0 while the question is open, so the locked chain is not abandoned
  // halfway.
  EXPECT_EQ(ui->CloseCurrent(false, &running), 0) << "refused while asking";
  TZMC_TestTakeReports();
  ui->Click(false);
  Wait(DIN_REQ_POINT, kFrom);
  auto ops = LineOps(TZMC_TestTakeReports());
  for (int32_t no : {a, b}) {
    EXPECT_FALSE(FigIsDeleted(*Find(no)));
    EXPECT_EQ(Find(no)->status & kMarkHighlighted, 0u);
    // Saying no must also release the locks taken when the chain was built, or the lines would
    // stay locked for the other members.
    EXPECT_TRUE(Has(ops, kTzmcUnlock, no));
  }
  Pick({500000, 0}, DIN_REQ_POINT, kTo);
  Pick({1000000, 500000}, DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kFrom);
  // Picking a new start makes the earlier deletion final. The first Back only leaves this end
  // pick, and the second ends the command with a and b still deleted.
  Pick({1500000, 1000000}, DIN_REQ_POINT, kTo);  // a new chain begins
  ui->Back();
  Wait(DIN_REQ_POINT, kFrom);
  ui->Back();  // nothing left to take back: the end
  Ended();
  EXPECT_TRUE(FigIsDeleted(*Find(a)));
  EXPECT_TRUE(FigIsDeleted(*Find(b)));
  EXPECT_EQ(Find(a)->status & kMarkSelected, 0u);
}

// ---- Error marks ----------------------------------------------------------------

struct FigDrcPickCmd : FigChainDeleteCmd {
  std::string report;

  void SetUp() override {
    FigChainDeleteCmd::SetUp();
    // The parameters must exist before the report's path can be written into them.
    ASSERT_EQ(DDM_Init_DRCParam(ctx), 1);
    report = tolva::test::TempDir() + "board.drc";
    const std::string stored = plat::WindowsPath(report);
    std::strncpy(DDM_Open_DRCParam(ctx)->outputs[kDrcOutErrors].path, stored.c_str(), kDrcOutputPathBytes - 1);
  }
  void Write(const std::string& bytes) { std::ofstream(report, std::ios::binary) << bytes; }
  // Makes a line that carries the class bits in its status and the entry number in phNet. The
  // marks share their x range and differ in y, so a click at x 500000 and the mark's y picks just
  // that one.
  int32_t MarkAt(int32_t y, uint32_t cls, int32_t number) {
    const int32_t no = Line(1, {0, y}, {1000000, y});
    Find(no)->status |= cls;
    Find(no)->phNet = number;
    return no;
  }
  // Descriptors of this process open on the report.
  int OpenOnReport() const {
    int n = 0;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
      // Errors are ignored because a descriptor may be gone by the time its link is read, such as
      // the one used to list the folder.
      std::error_code ec;
      if (std::filesystem::read_symlink(e.path(), ec) == report) ++n;
    }
    return n;
  }
  std::vector<PortCall> Boxes() { return ui->Calls(PortCall::kViewMessageBox); }
};

TEST_F(FigDrcPickCmd, WithoutAReportTheCommandWarnsAndEnds) {
  MsgBoxScript::Expect("ファイルが見つかりません");
  ui->MenuRaw(kDrcMenu);
  Ended();
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "警　告");
  ASSERT_EQ(Beeps().size(), 1u);
  EXPECT_EQ(Beeps()[0].a, int(plat::MB_ICONERROR));
}

TEST_F(FigDrcPickCmd, EachMarkShowsItsEntryAndIsReleased) {
  // Number 12 stands both before and after the "@h" marker, so the two mark classes must show
  // different texts. The first ends at a line feed and not at ";", which is why its carriage
  // return stays in the expected text.
  Write("00011 eleven;00012 VIA-LINE clearance\r\n@h;00012 in the section\n");
  const int32_t unconnected = MarkAt(0, kDrcMarkUnconnected, 0);
  const int32_t listed = MarkAt(300000, kDrcMarkListed, 12);
  const int32_t section = MarkAt(600000, kDrcMarkSection, 12);
  MarkAt(900000, kDrcMarkListed, 99);
  Line(1, {0, 1200000}, {1000000, 1200000});  // no mark
  ui->MenuRaw(kDrcMenu);
  Wait(DIN_REQ_POINT, kPromptLine);
  EXPECT_EQ(OpenOnReport(), 1);
  struct Case {
    int32_t y;
    const char* text;  // null: no box
  };
  const Case cases[] = {{0, "未結線ライン"},
                        {300000, "00012 VIA-LINE clearance\r"},
                        {600000, "00012 in the section"},
                        {900000, nullptr}};
  for (const Case& c : cases) {
    ui->ClearCalls();
    TZMC_TestTakeReports();
    // A box is expected only where an entry exists. Mark 99 has none in the report, so no box may
    // appear and the command just asks again.
    if (c.text) MsgBoxScript::Expect("");
    Pick({500000, c.y}, DIN_REQ_POINT, kPromptLine);
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), c.text ? 1u : 0u) << c.y;
    if (c.text) {
      EXPECT_EQ(boxes[0].text, c.text);
      EXPECT_EQ(boxes[0].caption, "ＤＲＣエラー");
    }
    const auto ops = Ops(TZMC_TestTakeReports());
    ASSERT_GE(ops.size(), 2u);
    // The mark is locked before anything else is reported and unlocked before the next request,
    // even when its entry is missing.
    EXPECT_EQ(ops.front(), std::make_pair(int(kTzmcLock), kPageCodeFigLinePage)) << c.y;
    EXPECT_TRUE(std::find(ops.begin(), ops.end(), std::make_pair(int(kTzmcUnlock), kPageCodeFigLinePage)) !=
                ops.end());
  }
  for (int32_t no : {unconnected, listed, section}) EXPECT_EQ(Find(no)->status & kMarkHighlighted, 0u);
  ui->ClearCalls();
  Pick({500000, 1200000}, DIN_REQ_POINT, kPromptLine);
  ASSERT_EQ(Beeps().size(), 1u);
  EXPECT_EQ(Beeps()[0].a, int(plat::MB_ICONINFORMATION));
  ui->Space();
  Ended();
  EXPECT_EQ(OpenOnReport(), 0);
}

TEST_F(FigDrcPickCmd, TheReportIsClosedOnEveryWayOut) {
  Write("00001 one\n");
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    ui->MenuRaw(kDrcMenu);
    Wait(DIN_REQ_POINT, kPromptLine);
    // Fatal, because the check after the way out proves nothing unless the report was open before
    // it.
    ASSERT_EQ(OpenOnReport(), 1);
    int running = 0;
    if (way == 0) ui->Space();
    if (way == 1) ui->Back();
    if (way == 2) {
      // A forced close returns 1 where the polite one is refused. The test does not wait for a
      // request here, but checks that one level is left on the command stack.
      EXPECT_EQ(ui->CloseCurrent(true, &running), 1);  // ended from outside
      EXPECT_EQ(FUNC_StackDepth(), 1);
    } else {
      Ended();
    }
    EXPECT_EQ(OpenOnReport(), 0) << way;
  }
}

}  // namespace
