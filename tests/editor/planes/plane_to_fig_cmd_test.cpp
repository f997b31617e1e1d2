// Planes back to figure lines: the contours as figure chains (straight
// sides, arc corners, arcs closing the contour, round voids), and the single
// and box commands through the command thread with their question, reports
// and Cancel.
#include "editor/planes/plane_to_fig_cmd.h"

#include <gtest/gtest.h>

#include <tuple>

#include "core/tables/line_table.h"
#include "editor/planes/plane_figure_records.h"
#include "editor/planes/plane_marked.h"
#include "tests/editor/planes/plane_cmd_fixture.h"

namespace plane_work_test {
namespace {

using tolva::test::MsgBoxScript;

constexpr int kPromptPlane = 6, kPromptBox = 148, kRoot = 1;
constexpr int kToFigure = 40187, kToFigureBox = 40436;
constexpr int32_t kLineNo = 3;
constexpr const char* kQuestion = "ライン番号 3　ライン幅0.200 で閉図形化します。よろしいですか？";

// A figure record as compared: kind, ends, and for arcs centre and radius.
struct Fig {
  int kind;
  // The arc fields default to 0, so a straight line can be written with its ends alone.
  int32_t x1, y1, x2, y2, cx = 0, cy = 0, r = 0;
  bool operator==(const Fig&) const = default;
};
// Lets a failed comparison print the records readably.
std::ostream& operator<<(std::ostream& o, const Fig& f) {
  return o << "{" << f.kind << " (" << f.x1 << "," << f.y1 << ")-(" << f.x2 << "," << f.y2 << ") c(" << f.cx << ","
           << f.cy << ") r" << f.r << "}";
}
Fig AsFig(const QNFigRec& r) {
  Fig f{r.kind, r.u.ends.x1, r.u.ends.y1, r.u.ends.x2, r.u.ends.y2};
  // For arcs the length field is read as the radius. For a line it is left out, so a line's length
  // never takes part in a comparison.
  if (r.kind != kFigKindLine) f.cx = r.p.centre.x, f.cy = r.p.centre.y, f.r = r.length;
  return f;
}
constexpr int L = kFigKindLine, ACW = kFigKindArcCw, ACCW = kFigKindArcCcw;

// Fixture for the commands run on their own thread, with row 3 of the line table made active as
// the line the figures are drawn with.
struct PlaneToFig : PlaneCmdThread {
  void SetUp() override {
    PlaneCmdThread::SetUp();
    void* lines = DDM_Open_LineLineTable(ctx);
    // Rows of 72 bytes follow the page header and 16 more bytes, so row 3 begins 16 + 216 = 232
    // bytes after the header.
    auto* row = reinterpret_cast<ZLinTbl*>(static_cast<char*>(lines) + kDataPHBytes + 16 + size_t{kLineNo} * 72);
    row->aptNo = 0;
    row->width = 20000;
    tLL_SetActiveLTblNo(lines, kLineNo);
    // Reports caused by the setup are dropped, since the tests count and index the reports from
    // the first one.
    TZMC_TestTakeReports();
  }
  // A square of side 10000 at (x, y) with a round void of radius 1000 in
  // its middle.
  DataPH* SquareWithHole(int32_t x, int32_t y) {
    // The void's ring starts at (x + 6000, y + 5000) and its centre lies 1000 to the left, at (x +
    // 5000, y + 5000), the middle of the square.
    return Plane({{kPzbOutlineHead, x, y, Square(0, 0, 10000)},
                  {kPzbIslandHead, x + 6000, y + 5000, {{P, 0, 0}, {S, 0, 0}, {CCW, -1000, 0, 1000}}}});
  }
  static std::vector<Fig> Figs(const std::vector<QNFigRec>& recs) {
    std::vector<Fig> out;
    for (const QNFigRec& r : recs) out.push_back(AsFig(r));
    return out;
  }
};

TEST_F(PlaneToFig, ContoursBecomeClosedChainsOfLinesAndArcs) {
  struct Case {
    const char* what;
    Contour contour;
    std::vector<Fig> want;
  } cases[] = {
      {"a square, the closing side last",
       {kPzbOutlineHead, 100, 200, Square(0, 0, 1000)},
       {{L, 100, 200, 1100, 200}, {L, 1100, 200, 1100, 1200}, {L, 1100, 1200, 100, 1200}, {L, 100, 1200, 100, 200}}},
      {"an arc corner: one arc between its tangent points",
       {kPzbOutlineHead,
        0,
        0,
        {{P, 0, 0}, {S, 0, 0}, {P, 10000, 0}, {P, 10000, 9000}, {CCW, 9000, 9000, 1000}, {P, 9000, 10000}, {P, 0, 10000}}},
       {{L, 0, 0, 10000, 0},
        {L, 10000, 0, 10000, 9000},
        {ACCW, 10000, 9000, 9000, 10000, 9000, 9000, 1000},
        {L, 9000, 10000, 0, 10000},
        {L, 0, 10000, 0, 0}}},
      {"an arc as the last side ends at the first vertex",
       {kPzbOutlineHead, 0, 0, {{P, 0, 0}, {S, 0, 0}, {P, 10000, 0}, {CW, 5000, 0, 5000}}},
       {{L, 0, 0, 10000, 0}, {ACW, 10000, 0, 0, 0, 5000, 0, 5000}}},
      {"a round contour: one full circle",
       {kPzbOutlineHead, 5000, 0, {{P, 0, 0}, {S, 0, 0}, {CW, -1000, 0, 1000}}},
       {{ACCW, 5000, 0, 5000, 0, 4000, 0, 1000}}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    DataPH* p = Plane({k.contour});
    const auto chains = PzbPlaneFigRecords(p, kLineNo);
    // One contour gives one chain, however many records it has.
    ASSERT_EQ(chains.size(), 1u);
    // In the round case the contour is given clockwise but a counterclockwise record is wanted.
    // Its start and end are both (5000, 0), and the centre is 5000 - 1000 = 4000.
    EXPECT_EQ(Figs(chains[0]), k.want);
    for (const QNFigRec& r : chains[0]) EXPECT_EQ((std::pair{r.tableNo, r.phNet}), (std::pair{kLineNo, -1}));
  }
}

TEST_F(PlaneToFig, APlaneBecomesItsFigureLinesAndIsDeleted) {
  DataPH* plane = SquareWithHole(0, 0);
  // The number is read now because the page no longer exists when the reports are compared.
  const int32_t no = PzbElementNo(plane);
  ui->MenuRaw(kToFigure);
  Wait(DIN_REQ_POINT, kPromptPlane);
  EXPECT_EQ(Prompt(), "塗り込みを指定して下さい");
  // The box's answer is scripted before the point is sent, as the command thread may ask as soon
  // as it has the point.
  MsgBoxScript::Expect(kQuestion, plat::IDOK);
  // The point lies on the bottom side of the outline. The command then returns to the same prompt,
  // so the wait below also marks the end of the conversion.
  ui->Points({{5000, 0}});
  Wait(DIN_REQ_POINT, kPromptPlane);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "閉図形化");
  EXPECT_TRUE(Planes().empty());
  const auto figs = LiveFigures();
  // Four sides of the square and one circle for the void.
  ASSERT_EQ(figs.size(), 5u);
  int lines = 0;
  for (const QNFigRec& r : figs) {
    EXPECT_EQ(r.tableNo, kLineNo);
    lines += r.kind == kFigKindLine;
  }
  EXPECT_EQ(lines, 4);
  by_flag::ForEachRecord<FigLineKind>([](DataPH*, int16_t level, QNFigRec&) {
    EXPECT_EQ(level, 2) << "on the plane's level";
    return true;
  });
  // The void's circle comes after the outline's lines and starts and ends where the void's ring
  // began.
  EXPECT_EQ(AsFig(figs[4]), (Fig{ACCW, 6000, 5000, 6000, 5000, 5000, 5000, 1000}));

  // Locked while asked, the lines registered, the plane deleted (which ends
  // its lock), the end of changes.
  const auto sent = Reports();
  // Two reports before the lines, one for each of the five lines, then the deletion and the flush.
  ASSERT_EQ(sent.size(), 2u + 5u + 2u);
  EXPECT_EQ(sent[0], (Sent{4, kPageCodePlanePage, 0, no, 0, false})) << "locked while asked";
  for (int i = 2; i < 7; ++i)
    EXPECT_EQ((std::tuple{sent[i].op, sent[i].code, sent[i].mode}), (std::tuple{1, kPageCodeFigLinePage, 2}));
  EXPECT_EQ(sent[7], (Sent{2, kPageCodePlanePage, 0, no, 0, false}));
  EXPECT_EQ(sent[8], kFlush);
  ui->Space();
  Wait(DIN_REQ_NONE, kRoot);
}

TEST_F(PlaneToFig, CancelLeavesThePlaneUnlocked) {
  DataPH* plane = SquareWithHole(0, 0);
  ui->MenuRaw(kToFigure);
  Wait(DIN_REQ_POINT, kPromptPlane);
  MsgBoxScript::Expect(kQuestion, plat::IDCANCEL);
  ui->Points({{5000, 0}});
  Wait(DIN_REQ_POINT, kPromptPlane);
  EXPECT_EQ(Planes().size(), 1u);
  EXPECT_TRUE(LiveFigures().empty());
  // The page itself must lose both marks, besides the unlock being reported.
  EXPECT_EQ(plane->status & (kPzbSelected | kPzbHighlighted), 0u);
  const auto sent = Reports();
  ASSERT_EQ(sent.size(), 4u);
  // The first two reports belong to the lock, as in the accepted case; operation 5 is the unlock
  // that follows Cancel.
  EXPECT_EQ(sent[2].op, 5);
  ui->Back();
  Wait(DIN_REQ_NONE, kRoot);
}

TEST_F(PlaneToFig, ABoxConvertsEveryPlaneItMeetsAfterOneQuestion) {
  for (int32_t x : {0, 20000, 40000}) SquareWithHole(x, 0);
  DataPH* outside = SquareWithHole(0, 50000);
  ui->MenuRaw(kToFigureBox);
  Wait(DIN_REQ_BOX, kPromptBox);
  EXPECT_EQ(Prompt(), "閉図形化する塗りこみをBOXで指定してください。");
  MsgBoxScript::Expect(kQuestion, plat::IDOK);
  // The box covers y from -1000 to 1000 and ends at x = 45000, so it contains none of the squares
  // whole and cuts through the third. Meeting the box is enough; the plane at y = 50000 stays out.
  ui->Box({-1000, -1000}, {45000, 1000});
  Wait(DIN_REQ_BOX, kPromptBox);
  EXPECT_EQ(Boxes().size(), 1u);
  ASSERT_EQ(Planes().size(), 1u);
  EXPECT_EQ(Planes()[0], outside);
  // Three planes with five figure lines each.
  EXPECT_EQ(LiveFigures().size(), 15u);
  int deletes = 0;
  for (const Sent& s : Reports()) deletes += s.op == 2 && s.code == kPageCodePlanePage;
  EXPECT_EQ(deletes, 3) << "each plane reported deleted once";

  MsgBoxScript::Expect(kQuestion, plat::IDCANCEL);
  // This box meets the one plane left, at its corner (0, 50000), and Cancel must leave it in
  // place.
  ui->Box({-1000, 49000}, {1000, 51000});
  Wait(DIN_REQ_BOX, kPromptBox);
  EXPECT_EQ(Planes().size(), 1u);
  EXPECT_EQ(outside->status & (kPzbSelected | kPzbHighlighted | 0x0002u), 0u) << "unmarked";

  // Earlier calls are cleared so that the beep counted below belongs to the empty box. No message
  // is scripted either, because a box that meets nothing asks no question.
  ui->ClearCalls();
  ui->Box({100000, 100000}, {101000, 101000});
  Wait(DIN_REQ_BOX, kPromptBox);
  ASSERT_EQ(Beeps().size(), 1u);
  EXPECT_EQ(Beeps()[0].a, 0) << "the default beep";
  ui->Space();
  Wait(DIN_REQ_NONE, kRoot);
}

}  // namespace
}  // namespace plane_work_test
