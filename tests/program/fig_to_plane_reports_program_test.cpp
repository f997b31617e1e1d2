// The figure-to-plane command in the running program, step by step: what it
// tells the other members of the squares of figure lines it holds and of the
// plane it makes (or the plane check refuses), how it marks the lines, what
// it repaints, and that the view shows the design after each step.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/tables/plane_line_table.h"
#include "tests/program/figure_lines.h"
#include "tests/program/plane_steps.h"

namespace {

using namespace tolva::program;
using namespace tolva::program::plane_steps;

constexpr int kFigToPlane = 40186;
constexpr const char* kPickOutline = "外形を指定して下さい";
constexpr const char* kPickVoid = "ボイドを指定して下さい";

// The squares of figure lines on level 1 beside the board's plane, by their
// boxes in mm: the outline and a void inside it.
using Box = std::array<int32_t, 4>;
const std::map<std::string, Box>& Squares() {
  static const std::map<std::string, Box> squares = {
      {"outline", {16, 22, 28, 34}}, {"void", {19, 25, 25, 31}}};
  return squares;
}

// The active plane line is 0.4 mm wide by its own width (no aperture): the
// command finds nothing to warn of.
bool SquaresBoard(DDMContext* ctx) {
  if (!Board(ctx)) return false;
  void* lines = DDM_Open_PlaneLineTable(ctx);
  if (!lines) return false;
  auto* row = reinterpret_cast<PlnLinTbl*>(static_cast<char*>(lines) + kDataPHBytes + 16) + TPL_GetActiveLTblNo(lines);
  row->aptNo = 0;
  row->width = kMm * 4 / 10;
  for (const auto& [name, b] : Squares()) {
    const FmtXY c[4] = {{b[0], b[1]}, {b[2], b[1]}, {b[2], b[3]}, {b[0], b[3]}};
    for (int i = 0; i < 4; ++i) {
      const FmtXY p = c[i], q = c[(i + 1) % 4];
      QNFigRec r{};
      PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, p.x * kMm, p.y * kMm, q.x * kMm, q.y * kMm);
      if (!PDL_InsertNewData(1, &r, nullptr)) return false;
    }
  }
  return true;
}

// The square with both ends of the line at its corners; "" for none.
std::string SquareOf(const QNFigRec& r) {
  const auto& e = r.u.ends;
  auto corner = [](const Box& b, int32_t x, int32_t y) {
    return (x == b[0] * kMm || x == b[2] * kMm) && (y == b[1] * kMm || y == b[3] * kMm);
  };
  for (const auto& [name, b] : Squares())
    if (corner(b, e.x1, e.y1) && corner(b, e.x2, e.y2)) return name;
  return "";
}

// The lines of a square, deleted or not.
std::vector<QNFigRec> LinesOf(const std::string& square) {
  std::vector<QNFigRec> out;
  by_flag::ForEachRecord<FigLineKind>([&](DataPH*, int16_t, QNFigRec& r) {
    if (SquareOf(r) == square) out.push_back(r);
    return true;
  });
  return out;
}

struct FigToPlaneSteps : PlaneSteps {
  DesignFn Design() const override { return SquaresBoard; }

  void SetUp() override {
    PlaneSteps::SetUp();
    for (const auto& [name, b] : Squares())
      for (const QNFigRec& r : LinesOf(name)) squareOf[r.elementNo] = name;
    ASSERT_EQ(squareOf.size(), 8u);
    live = LivePlanes();
    ASSERT_TRUE(ed().MenuId(kFigToPlane));
    ASSERT_TRUE(ed().WaitPrompt(kPickOutline)) << ed().Prompt();
  }

  // What the step told, each report named by what it tells of (a square's
  // lines by the square, a plane, a figure line of no square, the members'
  // redraw request), a run of the same named once with its length.
  std::vector<std::string> Told() {
    std::vector<std::string> named;
    for (const TzmcReport& r : TZMC_TestTakeReports()) {
      std::string what = "code " + std::to_string(r.dataCode);
      if (r.dataCode == 0 && r.operation == kTzmcUpdate) what = "redraw";
      if (r.dataCode == kPageCodePlanePage) what = r.elementNo == kNo ? "board plane" : "plane";
      if (r.dataCode == kPageCodeFigLinePage)
        what = squareOf.count(r.elementNo) ? squareOf[r.elementNo] : "other line";
      named.push_back(std::to_string(r.operation) + " " + what);
    }
    return Runs(named);
  }

  // The square clicked on its left side; the command asks for a void next.
  void PickSquare(const std::string& square) {
    TZMC_TestTakeReports();
    port().Reset();
    const Box& b = Squares().at(square);
    at = ed().Pixel(b[0] * kMm, (b[1] + b[3]) / 2 * kMm);
    ed().Click(at);
    ASSERT_TRUE(ed().WaitPrompt(kPickVoid)) << ed().Prompt();
  }
  // The marks of every line of the square, when they are the same; ~0 when
  // they differ or a line has gone.
  static uint32_t MarksOf(const std::string& square) {
    std::vector<uint32_t> marks;
    for (const QNFigRec& r : LinesOf(square))
      marks.push_back((r.status & kFigDeleted) ? ~0u : r.status & (kFigInUse | kFigHeld));
    return std::all_of(marks.begin(), marks.end(), [&](uint32_t m) { return m == marks.front(); }) ? marks.front()
                                                                                                 : ~0u;
  }
  // The picked squares made into a plane (Yes to the question).
  void Answer() {
    port().Reset();
    ed().Click(at, true, true);
    ASSERT_TRUE(ed().WaitPrompt(kSure)) << ed().Prompt();
    EXPECT_TRUE(Told().empty());
    ed().Click(at);
    ASSERT_TRUE(ed().WaitPrompt(kPickOutline)) << ed().Prompt();
  }

  std::map<int32_t, std::string> squareOf;
  int live = 0;
};

using ProgramFigToPlaneReports = FigToPlaneSteps;

TEST_F(ProgramFigToPlaneReports, TheSquaresAreHeldTillTheAnswerAndTheirPlaneIsAnnounced) {
  PickSquare("outline");
  EXPECT_EQ(Told(), (std::vector<std::string>{"4 outline x4", "3 redraw"}));
  EXPECT_EQ(MarksOf("outline"), kFigHeld);
  EXPECT_TRUE(tolva::test::MsgBoxScript::Shown().empty()) << "the plane line is sound";
  ExpectRepaints(0, 0);
  ExpectViewShowsDesign(ed(), at);
  PickSquare("void");
  EXPECT_EQ(Told(), (std::vector<std::string>{"4 void x4", "3 redraw"}));
  EXPECT_EQ(MarksOf("void"), kFigHeld);
  ExpectRepaints(0, 0);

  Answer();
  EXPECT_EQ(LivePlanes(), live + 1);
  EXPECT_EQ(MarksOf("outline"), ~0u) << "the lines are gone";
  EXPECT_EQ(MarksOf("void"), ~0u);
  // The voids' lines go first; the new plane is announced, then the members
  // are asked to redraw, as after every edit that deletes or adds.
  EXPECT_EQ(Told(), (std::vector<std::string>{"2 void x4", "2 outline x4", "1 plane", "3 redraw"}));
  ExpectRepaints(1, 0);
  ExpectViewShowsDesign(ed(), at);
  Finish();
}

TEST_F(ProgramFigToPlaneReports, BackGivesTheLastSquareUpAndItCanBePickedAgain) {
  PickSquare("outline");
  PickSquare("void");
  TZMC_TestTakeReports();
  port().Reset();
  ed().Click(at, true);
  ASSERT_TRUE(ed().WaitPrompt(kPickVoid)) << ed().Prompt();
  EXPECT_EQ(Told(), (std::vector<std::string>{"5 void x4", "3 redraw"}));
  EXPECT_EQ(MarksOf("void"), 0u);
  EXPECT_EQ(MarksOf("outline"), kFigHeld);
  ExpectRepaints(1, 0);
  ExpectViewShowsDesign(ed(), at);

  PickSquare("void");
  EXPECT_EQ(Told(), (std::vector<std::string>{"4 void x4", "3 redraw"}));
  EXPECT_EQ(MarksOf("void"), kFigHeld);
  port().Reset();
  for (const char* prompt : {kPickVoid, kPickOutline}) {
    ed().Click(at, true);
    ASSERT_TRUE(ed().WaitPrompt(prompt)) << ed().Prompt();
  }
  EXPECT_EQ(Told(), (std::vector<std::string>{"5 void x4", "3 redraw", "5 outline x4", "3 redraw"}));
  EXPECT_EQ(MarksOf("void"), 0u);
  EXPECT_EQ(MarksOf("outline"), 0u);
  ExpectViewShowsDesign(ed(), at);
  Finish();
}

}  // namespace
