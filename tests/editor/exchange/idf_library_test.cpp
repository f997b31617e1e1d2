// The IDF library file: one section per part name, outlines chained from the
// shape's figure records or taken as one full circle, missing outlines and
// heights reported, and arcs given as points on them.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "tests/editor/exchange/idf_design.h"

namespace {

using namespace idf_test;
using tolva::test::MsgBoxScript;

struct IdfLibraryRun : IdfDesign {
  void SetUp() override {
    IdfDesign::SetUp();
    BoardRect(20, 20);
  }
  static IdfLibrary Library() {
    IdfLibrary lib;
    EXPECT_EQ(ReadLibrary(Emp(), &lib), "") << Emp();
    return lib;
  }
  static IdfBoard Board() {
    IdfBoard board;
    EXPECT_EQ(ReadBoard(Emn(), &board), "") << Emn();
    return board;
  }
  static size_t Count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
};

TEST_F(IdfLibraryRun, OneSectionPerPartName) {
  DataPH* sq = Shape("SQ", Square());
  DataPH* rd = Shape("RD", {ShapeArc(0, 0, kMm, kMm, 0, kMm, 0)});
  Place(sq, "RES", "R1", 3 * kMm, 3 * kMm);
  Place(sq, "RES", "R2", 6 * kMm, 3 * kMm);
  Place(rd, "CAP", "C1", 9 * kMm, 3 * kMm);
  ASSERT_EQ(Run(), 1);
  const IdfLibrary lib = Library();
  ASSERT_EQ(lib.parts.size(), 2u);
  EXPECT_EQ(Count(Emp(), ".ELECTRICAL\r\n"), 2u);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  EXPECT_EQ(CheckPackages(Board(), lib), "");
}

// A deleted part is no longer on the board: the library has no section for
// its name, and its shape does not stand for a live part of the same name.
TEST_F(IdfLibraryRun, ADeletedPartHasNoSection) {
  DataPH* sq = Shape("SQ", Square());
  DataPH* rd = Shape("RD", {ShapeArc(0, 0, kMm, kMm, 0, kMm, 0)});
  DataPH* gone = Place(sq, "GONE", "R1", 3 * kMm, 3 * kMm);
  DataPH* old = Place(rd, "RES", "R2", 6 * kMm, 3 * kMm);
  Place(sq, "RES", "R3", 9 * kMm, 3 * kMm);
  for (DataPH* part : {gone, old}) static_cast<SymbolRec*>(DAM_GetPageData(part))->head |= kPdpDeleted;
  ASSERT_EQ(Run(), 1);
  const IdfLibrary lib = Library();
  ASSERT_EQ(lib.parts.size(), 1u) << Emp();
  EXPECT_EQ(lib.parts[0].geometry, "RES");
  EXPECT_EQ(lib.parts[0].partNumber, "SQ") << "the live part's shape";
  EXPECT_EQ(Emp().find("GONE"), std::string::npos);
  EXPECT_TRUE(MsgBoxScript::Shown().empty()) << "no warning about the deleted part's other shape";
  EXPECT_EQ(CheckPackages(Board(), lib), "");
}

TEST_F(IdfLibraryRun, ANameWithTwoShapesGivesOneSectionAndOneWarningPerRun) {
  DataPH* sq = Shape("SQ", Square());
  DataPH* rd = Shape("RD", {ShapeArc(0, 0, kMm, kMm, 0, kMm, 0)});
  DataPH* rd2 = Shape("RD2", {ShapeArc(0, 0, kMm, kMm, 0, kMm, 0)});
  Place(sq, "RES", "R1", 3 * kMm, 3 * kMm);
  Place(rd, "RES", "R2", 6 * kMm, 3 * kMm);
  Place(rd2, "RES", "R3", 9 * kMm, 3 * kMm);
  Place(sq, "RES", "R4", 12 * kMm, 3 * kMm);
  ASSERT_EQ(Run(), 1);
  const IdfLibrary lib = Library();
  ASSERT_EQ(lib.parts.size(), 1u);
  // The section is the shape of the first part met, the one placed first in
  // the board file's own order.
  const IdfBoard board = Board();
  ASSERT_EQ(board.placement.size(), 4u);
  EXPECT_EQ(lib.parts[0].geometry, "RES");
  EXPECT_EQ(lib.parts[0].partNumber, board.placement[0].partNumber);
  const std::string warning =
      "部品名[RES]が複数の異なるシンボル名で存在しています。\n異なるシンボルを同じ部品名にする事はできません。\n\n"
      "部品名を変更してから更新処理を実行して下さい。\r\nもし、更新をしてしまった場合は次の処理をする前に必ず「圧縮」を"
      "して下さい。\r\n";
  EXPECT_EQ(Boxes(), std::vector<std::string>{"警　告: " + warning});
  EXPECT_NE(MsgBoxScript::Shown()[0].type & plat::MB_ICONWARNING, 0u);
  EXPECT_EQ(Count(Log(), warning), 1u);
}

TEST_F(IdfLibraryRun, AFullCircleIsTheOutline) {
  Place(Shape("RD", {ShapeArc(kMm / 2, 0, kMm, 3 * kMm / 2, 0, 3 * kMm / 2, 0)}), "CAP", "C1", 3 * kMm, 3 * kMm);
  ASSERT_EQ(Run(), 1);
  const std::string emp = Emp();
  EXPECT_EQ(emp.substr(emp.find(".ELECTRICAL")),
            ".ELECTRICAL\r\n"
            "                 CAP                   RD      MM    1.50\r\n"
            "0         0.5000         0.0000    0.0000\r\n"
            "0         1.5000         0.0000  360.0000\r\n"
            ".END_ELECTRICAL\r\n");
  ExpectReadable();
}

TEST_F(IdfLibraryRun, APartWithoutOutlineIsReportedAndLeftOut) {
  // Records only on a level that is not chosen, and an open chain on the chosen one.
  Place(Shape("NO", {ShapeLine(0, 0, kMm, 0, 3), ShapeLine(0, 0, kMm, 0), ShapeLine(kMm, 0, kMm, kMm)}), "BAD", "U1",
        3 * kMm, 3 * kMm);
  Place(Shape("SQ", Square()), "RES", "R1", 6 * kMm, 3 * kMm);
  ASSERT_EQ(Run(), 1);
  const std::string text = "部品名：BAD シンボル名：NO  部品外形エラー　です\r\n";
  EXPECT_EQ(Boxes(), std::vector<std::string>{"IDF 部品外形: " + text});
  EXPECT_EQ(Count(Log(), text), 1u);
  const IdfLibrary lib = Library();
  ASSERT_EQ(lib.parts.size(), 1u);
  EXPECT_EQ(lib.parts[0].geometry, "RES");
  EXPECT_NE(CheckPackages(Board(), lib), "") << "the part left out has no package";
}

TEST_F(IdfLibraryRun, PartOutlineLevelTwoIsSearchedWhenSet) {
  Place(Shape("SQ3", {ShapeLine(-kMm, -kMm, kMm, -kMm, 3), ShapeLine(kMm, -kMm, kMm, kMm, 3),
                      ShapeLine(kMm, kMm, -kMm, -kMm, 3)}),
        "TRI", "U1", 3 * kMm, 3 * kMm);
  p.partLevel2 = 3;
  ASSERT_EQ(Run(), 1);
  const IdfLibrary lib = Library();
  ASSERT_EQ(lib.parts.size(), 1u);
  ASSERT_EQ(lib.parts[0].loops.size(), 1u);
  EXPECT_EQ(lib.parts[0].loops[0].points.size(), 4u) << "three corners and the first again";
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST_F(IdfLibraryRun, AMissingHeightIsReportedAndWrittenAsZero) {
  struct Case {
    const char* shape;
    std::vector<chi_test::Line> lines;
    int32_t height;
    const char* message;
    const char* nameLine;
  };
  const char* sq = "                 RES                   SQ      MM       0\r\n";
  const char* rd = "                 RES                   RD      MM       0\r\n";
  const std::vector<Case> cases = {
      {"SQ", Square(), -1, "部品名：RES シンボル名：SQ  部品高さ０　です\r\n", sq},
      {"SQ", Square(), 0, "部品名：RES シンボル名：SQ  部品高さ０　です\r\n", sq},
      {"RD", {ShapeArc(0, 0, kMm, kMm, 0, kMm, 0)}, -1, "RES 部品高さ０　です\r\n", rd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.shape) + " " + std::to_string(c.height));
    tolva::test::DesignStore::TearDown();
    IdfLibraryRun::SetUp();
    Place(Shape(c.shape, c.lines, c.height), "RES", "R1", 3 * kMm, 3 * kMm);
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(Boxes(), std::vector<std::string>{std::string("IDF 部品外形: ") + c.message});
    EXPECT_EQ(Count(Log(), c.message), 1u);
    EXPECT_NE(Emp().find(c.nameLine), std::string::npos) << Emp();
    ExpectReadable();
  }
}

// Arcs of a chained outline become points on them; a chain that starts with
// an arc ends on that arc's end and is closed once.
TEST_F(IdfLibraryRun, ArcsAreGivenAsPointsOnThem) {
  struct Case {
    const char* name;
    std::vector<chi_test::Line> lines;
    std::vector<std::array<double, 3>> arcs;  // centre x, y and radius in mm
  };
  const int32_t h = kMm / 2;
  const std::vector<Case> cases = {
      {"a D shape met arc first", {ShapeArc(0, 0, kMm, kMm, 0, -kMm, 0), ShapeLine(-kMm, 0, kMm, 0)}, {{0, 0, 1}}},
      {"a D shape met line first", {ShapeLine(-kMm, 0, kMm, 0), ShapeArc(0, 0, kMm, kMm, 0, -kMm, 0)}, {{0, 0, 1}}},
      {"a rounded rectangle",
       {ShapeLine(-kMm + h, -kMm, kMm - h, -kMm), ShapeArc(kMm - h, -kMm + h, h, kMm - h, -kMm, kMm, -kMm + h),
        ShapeLine(kMm, -kMm + h, kMm, kMm - h), ShapeArc(kMm - h, kMm - h, h, kMm, kMm - h, kMm - h, kMm),
        ShapeLine(kMm - h, kMm, -kMm + h, kMm), ShapeArc(-kMm + h, kMm - h, h, -kMm + h, kMm, -kMm, kMm - h),
        ShapeLine(-kMm, kMm - h, -kMm, -kMm + h), ShapeArc(-kMm + h, -kMm + h, h, -kMm, -kMm + h, -kMm + h, -kMm)},
       {{0.5, -0.5, 0.5}, {0.5, 0.5, 0.5}, {-0.5, 0.5, 0.5}, {-0.5, -0.5, 0.5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tolva::test::DesignStore::TearDown();
    IdfLibraryRun::SetUp();
    Place(Shape("SH", c.lines), "PRT", "U1", 3 * kMm, 3 * kMm);
    ASSERT_EQ(Run(), 1);
    EXPECT_TRUE(MsgBoxScript::Shown().empty());
    const IdfLibrary lib = Library();
    ASSERT_EQ(lib.parts.size(), 1u);
    ASSERT_EQ(lib.parts[0].loops.size(), 1u) << Emp();
    const std::vector<IdfPoint>& pts = lib.parts[0].loops[0].points;
    // Every point lies on the straight sides (|x| or |y| = 1 mm, or y = 0 for
    // the D) or on one of the arcs within the written precision.
    size_t onArcs = 0;
    for (const IdfPoint& q : pts) {
      bool onArc = false;
      for (const auto& a : c.arcs)
        onArc = onArc || std::fabs(std::hypot(q.x - a[0], q.y - a[1]) - a[2]) < 2e-4;
      const bool onSide =
          std::fabs(q.y) < 1e-9 || std::fabs(std::fabs(q.x) - 1) < 1e-9 || std::fabs(std::fabs(q.y) - 1) < 1e-9;
      EXPECT_TRUE(onArc || onSide) << q.x << ", " << q.y;
      if (onArc && !onSide) ++onArcs;
    }
    // The fine division: at least 120 pieces per full turn.
    EXPECT_GE(onArcs, c.arcs.size() == 1 ? 55u : 4 * 28u);
  }
}

}  // namespace
