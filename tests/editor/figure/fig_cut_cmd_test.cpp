// The chamfer and fillet commands through the command thread: the single
// cut of a picked corner and the corners it refuses, the fillet taken back,
// the box runs with branching corners and two corners of one line, and
// what is announced to the other members.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "core/db/figures/figure_line.h"
#include "core/editops/edit_batch.h"
#include "core/editops/fig_taper_corners.h"
#include "editor/figure/fig_class.h"
#include "editor/figure/fig_corner_edit_internal.h"
#include "editor/figure/fig_cut_cmd.h"
#include "tests/editor/figure/fig_command_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::PortCall;

// Drives the chamfer and fillet commands with scripted input and checks what they leave in the
// figure database, which message boxes and beeps come up, and which changes are reported to the
// other members. A typical test draws lines or arcs, starts a command by its menu number, and
// feeds it points, boxes and yes or no clicks. Each input follows a Wait for the request and state
// the command must be in, and records are read only after such a Wait. The last test leaves the
// menu out and calls the box collection and the corner run directly, with one taper step replaced.
constexpr int kPick = 9, kBox = 106, kConfirm = 8, kBackAsk = 24, kRoot = 1;
constexpr int kChamfer = 40166, kFillet = 40167;
// Tests compare a status under this mask with an exact value, because a confirmed pick differs by
// command: the chamfer sets both bits, the fillet only the highlight. Zero means the element was
// fully released.
constexpr uint32_t kMarks = kMarkHighlighted | kMarkSelected;

// Fixture for both commands. Sizes are set here and the single or box mode is set per test, so the
// expected coordinates follow from 100000 alone.
struct FigCutCmd : tolva::test::FigCommandFixture {
  void SetUp() override {
    FigCommandFixture::SetUp();
    tolva::test::MsgBoxScript::AllowAll();
    // The two sizes are equal on purpose. At a right angle a chamfer and a fillet of 100000 both
    // shorten a line ending at 1000000 to 900000, so the box test can use one set of expected ends
    // for both menus.
    PdlSetChamferLen(PDL_Get_PdlClass(), 100000);
    PdlSetFilletR(PDL_Get_PdlClass(), 100000);
  }
  // The order of the ends matters: a line stored with its two ends swapped does not match.
  static bool Ends(const QNFigRec& r, FmtXY a, FmtXY b) {
    return r.u.ends.x1 == a.x && r.u.ends.y1 == a.y && r.u.ends.x2 == b.x && r.u.ends.y2 == b.y;
  }
  // The live records other than the given ones.
  std::vector<QNFigRec> Made(std::initializer_list<int32_t> known) {
    // Filters by element number, so the originals are left out whether the command deleted them or
    // rewrote them in place. What remains is what the command added, in the order Lines() gives.
    std::vector<QNFigRec> out;
    for (const Found& f : Lines())
      if (std::find(known.begin(), known.end(), f.rec.elementNo) == known.end()) out.push_back(f.rec);
    return out;
  }
  // Text and caption are joined with a bar so one comparison covers both, the number of boxes and
  // their order. An empty vector means no box came up.
  std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const PortCall& c : ui->Calls(PortCall::kViewMessageBox)) out.push_back(c.text + "|" + c.caption);
    return out;
  }
  // Called before the menu is chosen. With mode 2 the command then asks for a box instead of a
  // point.
  void SetMode(int menu, int32_t mode) {
    PanelSet(FigValues(), menu == kChamfer ? fig_values::kChamferMode : fig_values::kFilletMode, mode);
  }
  void Ended() { Wait(DIN_REQ_NONE, kRoot); }
  // Keeps the order of the reports but drops other data codes, so a test can compare the exact
  // sequence for lines and arcs.
  static std::vector<int> LineOps(const std::vector<TzmcReport>& reports) {
    std::vector<int> out;
    for (const TzmcReport& r : reports)
      if (r.dataCode == kPageCodeFigLinePage) out.push_back(r.operation);
    return out;
  }
};

TEST_F(FigCutCmd, ASingleChamferCutsThePickedCorner) {
  const int32_t a = Line(1, {0, 0}, {1000000, 0});
  const int32_t b = Line(1, {1000000, 0}, {1000000, 1000000});
  ui->MenuRaw(kChamfer);
  Wait(DIN_REQ_POINT, kPick);
  // The pick lies on the first line, 10000 short of the corner, so it names one line and the end
  // nearest to it; the command finds the other line itself.
  ui->Points({{990000, 0}});
  Wait(DIN_REQ_CLICK, kConfirm);
  EXPECT_EQ(Find(a)->status & kMarks, kMarks);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPick);
  const std::vector<QNFigRec> made = Made({a, b});
  // A single cut replaces rather than edits: both originals are deleted and two shortened copies
  // plus the cut are stored. The box run further down rewrites the lines in place instead.
  ASSERT_EQ(made.size(), 3u);
  // Searches by ends, so the order in which the records were stored is not tested here. The
  // returned pointer refers into 'made', which must stay unchanged while it is used.
  auto has = [&](FmtXY p, FmtXY q) {
    for (const QNFigRec& r : made)
      if (Ends(r, p, q)) return &r;
    return static_cast<const QNFigRec*>(nullptr);
  };
  EXPECT_NE(has({0, 0}, {900000, 0}), nullptr);
  EXPECT_NE(has({1000000, 100000}, {1000000, 1000000}), nullptr);
  // The cut joins the two shortened ends: 1000000 - 100000 along the first line gives (900000, 0),
  // and 0 + 100000 up the second gives (1000000, 100000).
  const QNFigRec* cut = has({900000, 0}, {1000000, 100000});
  ASSERT_NE(cut, nullptr);
  EXPECT_TRUE(cut->status & kFigCornerCut);
  EXPECT_EQ(cut->tableNo, Find(a)->tableNo);
  EXPECT_TRUE(FigIsDeleted(*Find(a)) && FigIsDeleted(*Find(b)));
  // After a chamfer, Back ends the command at once. Only the fillet offers to take its last result
  // back.
  ui->Back();
  Ended();
}

TEST_F(FigCutCmd, SingleCornersThatAreNotCutBeepOrSaySoOrDoNothing) {
  enum Outcome { kBeep, kBranching, kNothing };
  struct Case {
    const char* what;
    int menu;
    Outcome outcome;
  };
  const Case cases[] = {
      {"three lines at the corner", kChamfer, kBranching},
      {"three lines at the corner", kFillet, kBranching},
      {"a line and an arc", kChamfer, kBeep},
      {"an earlier cut", kChamfer, kBeep},
      {"an earlier cut", kFillet, kBeep},
      {"a via at the corner", kChamfer, kNothing},
      {"a chamfer longer than a line allows", kChamfer, kNothing},
  };
  // All cases share one design, so the calls are cleared at the top and the elements deleted at
  // the bottom; a leftover line at (1000000, 0) would turn the next corner into a branching one.
  for (const Case& k : cases) {
    ui->ClearCalls();
    const std::string what = k.what;
    const int32_t a = Line(1, {0, 0}, {1000000, 0});
    int32_t b = 0;
    // The arc starts at the corner, 1000000 left of its centre. In the too long case the second
    // line is 100500 long, so a cut of 100000 would leave only 500, and the command refuses it.
    if (what == "a line and an arc")
      b = Arc(1, kFigKindArcCw, {2000000, 0}, {1000000, 0}, {2000000, 1000000}, 1000000);
    else
      b = Line(1, {1000000, 0}, {1000000, what == "a chamfer longer than a line allows" ? 100500 : 1000000});
    if (what == "three lines at the corner") Line(1, {1000000, 0}, {2000000, 0});
    if (what == "an earlier cut") Find(b)->status |= kFigCornerCut;
    // The via is 50 units off the corner, not exactly on it, and still keeps the corner from being
    // cut.
    if (what == "a via at the corner") ViaAt({1000050, 0});
    ui->MenuRaw(k.menu);
    Wait(DIN_REQ_POINT, kPick);
    ui->Points({{990000, 0}});
    // The command is back at the pick without having asked for confirmation, so the refusal
    // happens at the pick itself.
    Wait(DIN_REQ_POINT, kPick);
    const char* caption = k.menu == kChamfer ? "面取り" : "Ｒ付け";
    EXPECT_EQ(Boxes(), k.outcome == kBranching
                           ? std::vector<std::string>{std::string("多分岐であるため処理をしませんでした。|") + caption}
                           : std::vector<std::string>{})
        << k.what;
    // A case expecting nothing must show neither a box nor a beep; a branching corner shows the
    // box but stays silent.
    EXPECT_EQ(Beeps().size(), k.outcome == kBeep ? 1u : 0u) << k.what;
    if (k.outcome == kBeep && !Beeps().empty()) {
      EXPECT_EQ(Beeps()[0].a, int(plat::MB_ICONERROR));
    }
    EXPECT_EQ((Find(a)->status | Find(b)->status) & kMarks, 0u) << k.what;
    EXPECT_TRUE(Ends(*Find(a), {0, 0}, {1000000, 0})) << k.what;
    ui->Back();
    Ended();
    for (Found& f : Lines()) Find(f.rec.elementNo)->status |= kFigDeleted;  // out of the next case's way
    for (Found& f : Vias2()) Find(f.rec.elementNo)->status |= kFigDeleted;
  }
}

TEST_F(FigCutCmd, ASingleFilletRoundsTheCornerAndBackTakesItBack) {
  const int32_t a = Line(1, {0, 0}, {1000000, 0});
  const int32_t b = Line(1, {1000000, 0}, {1000000, 1000000});
  ui->MenuRaw(kFillet);
  Wait(DIN_REQ_POINT, kPick);
  ui->Points({{990000, 0}});
  Wait(DIN_REQ_CLICK, kConfirm);
  EXPECT_EQ(Find(a)->status & kMarks, kMarkHighlighted);
  // Discards what the pick reported, so the next list holds only the changes made by the
  // confirmation.
  TZMC_TestTakeReports();
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPick);
  const std::vector<QNFigRec> made = Made({a, b});
  ASSERT_EQ(made.size(), 3u);
  EXPECT_TRUE(Ends(made[0], {0, 0}, {900000, 0}));
  EXPECT_TRUE(Ends(made[1], {1000000, 100000}, {1000000, 1000000}));
  const QNFigRec& arc = made[2];
  EXPECT_EQ(arc.kind, kFigKindArcCcw);
  // The centre lies one radius from both lines: 1000000 - 100000 across and 0 + 100000 up.
  EXPECT_EQ(arc.p.centre.x, 900000);
  EXPECT_EQ(arc.p.centre.y, 100000);
  EXPECT_TRUE(arc.status & kFigCornerCut);
  EXPECT_EQ(LineOps(TZMC_TestTakeReports()),
            (std::vector<int>{kTzmcDelete, kTzmcDelete, kTzmcRegister, kTzmcRegister, kTzmcRegister}));

  ui->Back();
  // With a fillet to take back, Back asks first and does not end the command.
  Wait(DIN_REQ_CLICK, kBackAsk);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_TRUE(Made({a, b}).empty());
  EXPECT_TRUE(Ends(*Find(a), {0, 0}, {1000000, 0}));
  EXPECT_FALSE(FigIsDeleted(*Find(b)));
  EXPECT_EQ(Find(a)->status & kMarks, 0u);
  // The three new elements are deleted, then the two originals are reported as updates under their
  // old numbers, not registered anew.
  EXPECT_EQ(LineOps(TZMC_TestTakeReports()),
            (std::vector<int>{kTzmcDelete, kTzmcDelete, kTzmcDelete, kTzmcUpdate, kTzmcUpdate}));
  ui->Back();  // nothing left to take back
  Ended();
}

TEST_F(FigCutCmd, AFilletRoundsALineAndAnArc) {
  const int32_t line = Line(1, {0, 0}, {1000000, 0});
  const int32_t arc = Arc(1, kFigKindArcCw, {2000000, 0}, {1000000, 0}, {2000000, 1000000}, 1000000);
  ui->MenuRaw(kFillet);
  Wait(DIN_REQ_POINT, kPick);
  ui->Points({{990000, 0}});
  Wait(DIN_REQ_CLICK, kConfirm);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPick);
  const std::vector<QNFigRec> made = Made({line, arc});
  ASSERT_EQ(made.size(), 3u);
  // The fillet touches the arc from outside, so its centre is 1000000 + 100000 from (2000000, 0)
  // and 100000 above the line. The root of 1100000² - 100000² is about 1095445, and 2000000 -
  // 1095445 = 904555.
  EXPECT_TRUE(Ends(made[0], {0, 0}, {904555, 0}));
  EXPECT_EQ(made[2].p.centre.x, 904555);
  EXPECT_EQ(made[2].p.centre.y, 100000);
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackAsk);
  // Answering no also gives up the offer: the next Back ends the command without asking again.
  ui->Click(false);
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Made({line, arc}).size(), 3u) << "no keeps the fillet";
  ui->Back();
  Ended();
}

TEST_F(FigCutCmd, BoxRunsCutEveryCornerOfTwoAndReportBranchingOnce) {
  for (int menu : {kChamfer, kFillet}) {
    ui->ClearCalls();
    // An open outline of three lines (two corners of the middle line) and a
    // T junction.
    const int32_t a = Line(1, {0, 0}, {1000000, 0});
    const int32_t b = Line(1, {1000000, 0}, {1000000, 1000000});
    const int32_t c = Line(1, {1000000, 1000000}, {0, 1000000});
    // Three lines end at (-1000000, 0), which makes the branching corner the run has to pass over.
    Line(1, {-2000000, 0}, {-1000000, 0});
    Line(1, {-1000000, 0}, {-1000000, 1000000});
    Line(1, {-1000000, 0}, {-500000, 0});
    SetMode(menu, 2);
    ui->MenuRaw(menu);
    Wait(DIN_REQ_BOX, kBox);
    ui->Box({-2100000, -100000}, {1100000, 1100000});
    Wait(DIN_REQ_CLICK, kConfirm);
    TZMC_TestTakeReports();
    ui->Click(true);
    Wait(DIN_REQ_BOX, kBox);
    const char* caption = menu == kChamfer ? "面取り" : "Ｒ付け";
    EXPECT_EQ(Boxes(), (std::vector<std::string>{std::string("多分岐の部分は処理をしませんでした。|") + caption}));
    // Both corners of the middle line cut, the second on the shortened line.
    EXPECT_TRUE(Ends(*Find(a), {0, 0}, {900000, 0})) << caption;
    // The middle line loses 100000 at each end. Working from a copy read before the first cut
    // would put its start back to 0.
    EXPECT_TRUE(Ends(*Find(b), {1000000, 100000}, {1000000, 900000})) << caption;
    EXPECT_TRUE(Ends(*Find(c), {900000, 1000000}, {0, 1000000})) << caption;
    int cuts = 0;
    for (const Found& f : Lines()) {
      cuts += (f.rec.status & kFigCornerCut) != 0;
      EXPECT_EQ(f.rec.status & kMarks, 0u);
      EXPECT_EQ(f.rec.work & 3, 0) << "no end marks stay";
    }
    EXPECT_EQ(cuts, 2) << caption;
    // Each rewritten line reported once, with its final record: the middle
    // line's report shows both its ends cut.
    const std::vector<TzmcReport> sent = TZMC_TestTakeReports();
    std::vector<int> ops = LineOps(sent);
    EXPECT_EQ(std::count(ops.begin(), ops.end(), kTzmcRegister), 2) << caption;
    std::map<int32_t, int> updated;
    for (const TzmcReport& r : sent) {
      if (r.operation != kTzmcUpdate || r.dataCode != kPageCodeFigLinePage) continue;
      ++updated[r.elementNo];
      // An update carries the raw record, so the size is checked before the copy.
      QNFigRec told{};
      ASSERT_EQ(r.payload.size(), sizeof told);
      std::memcpy(&told, r.payload.data(), sizeof told);
      EXPECT_EQ(std::memcmp(&told.u.ends, &Find(r.elementNo)->u.ends, sizeof told.u.ends), 0) << r.elementNo;
    }
    EXPECT_EQ(updated, (std::map<int32_t, int>{{a, 1}, {b, 1}, {c, 1}})) << caption;
    ui->Back();
    Ended();
    for (Found& f : Lines()) Find(f.rec.elementNo)->status |= kFigDeleted;
  }
}

TEST_F(FigCutCmd, ABoxChamferPassesALineAndArcCornerWhichABoxFilletRounds) {
  for (int menu : {kChamfer, kFillet}) {
    const int32_t line = Line(1, {0, 0}, {1000000, 0});
    const int32_t arc = Arc(1, kFigKindArcCw, {2000000, 0}, {1000000, 0}, {2000000, 1000000}, 1000000);
    SetMode(menu, 2);
    ui->MenuRaw(menu);
    Wait(DIN_REQ_BOX, kBox);
    ui->Box({-100000, -100000}, {2100000, 1100000});
    Wait(DIN_REQ_CLICK, kConfirm);
    TZMC_TestTakeReports();
    ui->Click(true);
    Wait(DIN_REQ_BOX, kBox);
    const bool rounded = menu == kFillet;
    if (rounded) {  // the arc registered, both elements reported rewritten
      std::vector<int> ops = LineOps(TZMC_TestTakeReports());
      EXPECT_EQ(std::count(ops.begin(), ops.end(), kTzmcRegister), 1);
      EXPECT_EQ(std::count(ops.begin(), ops.end(), kTzmcUpdate), 2);
    }
    EXPECT_EQ(Made({line, arc}).size(), rounded ? 1u : 0u) << menu;
    EXPECT_TRUE(Ends(*Find(line), {0, 0}, {rounded ? 904555 : 1000000, 0})) << menu;
    // The fillet touches the arc on the line from the arc's centre to the fillet's centre. The
    // offset of -1095445 scaled by 1000000 / 1100000 is -995859, so the arc now starts at 2000000
    // - 995859 = 1004141.
    EXPECT_EQ(Find(arc)->u.ends.x1, rounded ? 1004141 : 1000000) << menu;
    EXPECT_EQ((Find(line)->status | Find(arc)->status) & kMarks, 0u);
    ui->Back();
    Ended();
    for (Found& f : Lines()) Find(f.rec.elementNo)->status |= kFigDeleted;
  }
}

// A box chamfer whose second line's taper step refuses leaves that corner as
// it was: no cut stored, the first line's taper step undone, neither line
// rewritten nor reported changed when the batch commits.
TEST_F(FigCutCmd, ABoxChamferLeavesACornerWhoseTaperCannotFollowAsItWas) {
  const int32_t a = Line(1, {0, 0}, {1000000, 0});
  const int32_t b = Line(1, {1000000, 0}, {1000000, 1000000});
  // Static so the replacement step can count without a capture. It is zeroed on entry because the
  // value would outlast a repeated run of the test.
  static int calls;
  calls = 0;
  // The first line's step runs for real and the second returns 0, its refusal. That leaves one
  // finished taper step for the corner run to undo.
  PdlCornerTaperStepsInUse().chamfer = [](DDMContext* c, EditSink& v, QNFigRec* old, QNFigRec* shortened) {
    return ++calls == 1 ? DDM_PdlLinChamfer_Taper(c, v, old, shortened) : 0;
  };
  EditBatch batch;
  PdlCatchList* list = PdlBoxToBatch(ctx, batch, {-100000, -100000}, {1100000, 1100000}, kPdlKindBoth, 0, 0);
  ASSERT_NE(list, nullptr);
  for (size_t i = 0; i < batch.Count(); ++i) batch.LetGo(ctx, i, 0);
  TZMC_TestTakeReports();
  EXPECT_EQ(PdlListCornerRun(ctx, nullptr, batch, list, 1), 0);
  // The replacement is global to the process, so the real step goes back before the checks and
  // later tests are not affected.
  PdlCornerTaperStepsReset();
  EXPECT_EQ(calls, 2);
  batch.Commit(ctx);
  PdlListFree(list);
  EXPECT_TRUE(Made({a, b}).empty()) << "no cut stored";
  EXPECT_TRUE(Ends(*Find(a), {0, 0}, {1000000, 0}));
  EXPECT_TRUE(Ends(*Find(b), {1000000, 0}, {1000000, 1000000}));
  for (const TzmcReport& r : TZMC_TestTakeReports())
    EXPECT_NE(r.operation, kTzmcUpdate) << "reported changed: " << r.elementNo;
  EXPECT_EQ((Find(a)->status | Find(b)->status) & kMarks, 0u);
}

}  // namespace
