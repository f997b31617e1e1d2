// Fills, figure lines and texts of small fixture boards as check shapes of
// the design rule check: empty levels, a fill the offset cannot draw left
// out and named, dashed lines, bad arcs in the report, the taper shape limit, blanks
// in texts and part texts as boxes of their own.
#include "core/db/store/design_session.h"
#include "core/tables/system_table.h"
#include "editor/drc/drc_conv_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "core/base/font/font.h"
#include "core/base/grid/grid.h"
#include "core/db/figures/fig_taper.h"
#include "core/db/figures/record_pages.h"
#include "core/db/pages/text_line_rect.h"
#include "core/db/planes/plane_page.h"
#include "core/db/store/page_lists.h"
#include "core/tables/line_table.h"
#include "editor/drc/drc_run.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/db/files/design_fixture.h"
#include "tests/editor/drc/drc_conv_fixture.h"

namespace {

using tolva::test::MsgBoxScript;

// Draws fills, figure lines and texts on a small board, runs one conversion of the check over a
// level and compares the resulting shapes with the input coordinates. Fills, taper pieces and text
// boxes arrive in the run's shape tables, read through T(); converted lines and text strokes go to
// a table the caller passes in. The helpers edit records inside the board's pages, so a test adds
// its figure first, alters it next and converts last. TextConv adds two simple glyphs to the same
// board, which makes stroke counts and box sizes predictable.
struct LineConv : drc_test::ConvBoard {
  DrcShapeTables& T() { return DrcRun_State().shapes; }
  DrcTable<DRCLA> items;

  // A fill whose outline runs through the points.
  DataPH* AddPolygon(int16_t level, const std::vector<FmtXY>& pts, int32_t lineNo = 1) {
    // The page takes one head and m + 1 points, because the first corner is stored twice: i = 0
    // and i = 1 both take pts[0], and the second of them is marked as the start. Four corners give
    // points 0, 0, 1, 2, 3.
    const int32_t m = static_cast<int32_t>(pts.size());
    DataPH* h = PZB_AllocNewDataArea(level, -1, m + 1, 0, nullptr);
    auto* r = static_cast<PzbRec*>(DAM_GetPageData(h));
    r[0].head = MakePzbHead(kPzbOutlineHead, lineNo, m + 1, 0);
    for (int32_t i = 0; i <= m; ++i) {
      const FmtXY p = pts[static_cast<size_t>(i == 0 ? 0 : i - 1)];
      r[i + 1].pt = PzbPoint{};
      r[i + 1].pt.kind = i == 1 ? kPzbStartPoint : kPzbPoint;
      r[i + 1].pt.lineNo = lineNo;
      r[i + 1].pt.x = p.x;
      r[i + 1].pt.y = p.y;
    }
    // The count includes the head: four corners make 1 + 5 = 6 records.
    h->cnt = m + 2;
    return h;
  }
  // The reference points into the page, so writing through it changes the board's own line. A line
  // must already have been added on the level.
  QNFigRec& FirstFigureLine(int16_t level) {
    DataPH* p = dam_PrevPage(nullptr, kKindFigLines, 1, level);
    return static_cast<QNFigRec*>(DAM_GetPageData(p))[0];
  }
  ZLinTbl* LineRow(int32_t k) {
    // Rows are 72 bytes each and start 16 bytes past the page header, so row 1 begins 88 bytes
    // past it.
    return reinterpret_cast<ZLinTbl*>(static_cast<char*>(DDM_Open_LineLineTable(ctx)) + kDataPHBytes + 16 + k * 72);
  }
  // Needs a figure line on level 1, since the taper's page is stored in that line's record. A
  // failed assertion here leaves only this helper; the calling test goes on.
  void TaperOnFirstLine() {
    FigTaperRec t{};
    DDM_MakeFmtFigTaper(ctx, 1, 2, 0, 0, kFigTaperStraight, 500000, 0, 0, 0, 0, 0, 0, 10000, 0, 0, 30000,
                        kFigTaperAtFirst, &t);
    ASSERT_NE(DDM_RegistorFigTaper(ctx, &t, 1, &FirstFigureLine(1).taperPage), nullptr);
  }
};

TEST_F(LineConv, ALevelWithoutFillsGivesAnEmptySet) {
  EXPECT_EQ(DrcPZbConv_DrcPln(ctx, 2, 0), 1);
  // Last() is the highest index, so -1 means no piece; an empty level still returns success.
  EXPECT_EQ(T().levelFills.Last(), -1);
  EXPECT_EQ(DrcKeepOutConv_Pln(ctx, 2), 1);
  EXPECT_EQ(T().keepOutFills.Last(), -1);
}

TEST_F(LineConv, AFillBecomesAPieceOfItsPageAndTheClearNetFlagClearsItsNet) {
  DataPH* fill = board.AddFill(1, 5, 0, 0, 1000000, 1000000);
  ASSERT_EQ(DrcPZbConv_DrcPln(ctx, 1, 1), 1);
  ASSERT_EQ(T().levelFills.Last(), 0);
  const DrcFillPiece& piece = T().levelFills.pieces[0];
  EXPECT_EQ(piece.source, fill);
  EXPECT_EQ(piece.level, 1);
  // Four sides, indexed 0 to 3.
  EXPECT_EQ(piece.Last(), 3);
  EXPECT_EQ(piece.secondCount, 3);
  // The net is cleared in the board's own page, not just in the converted piece.
  EXPECT_EQ(static_cast<PzbRec*>(DAM_GetPageData(fill))[0].head.phNet, -1);
}

// A fill the plane line cannot draw (here a strip narrower than the line) is
// left out of the check with its place in the run's message lines, once per
// run; the fills after it are converted.
TEST_F(LineConv, AFillThatCannotBeShrunkIsLeftOutAndNamedOnceInTheMessageLines) {
  DrcConv_Run().figPlaneOffset = 1;
  // The second fill is 530000 - 500000 = 30000 high, less than this line width of 50000, so
  // shrinking leaves nothing of it.
  board.SetPlaneLineWidth(1, 50000);
  AddPolygon(1, {{0, 0}, {1000000, 0}, {1000000, 1000000}, {0, 1000000}});
  AddPolygon(1, {{2000000, 500000}, {3000000, 500000}, {3000000, 530000}, {2000000, 530000}});
  AddPolygon(1, {{4000000, 0}, {5000000, 0}, {5000000, 1000000}, {4000000, 1000000}});
  EXPECT_EQ(DrcPZbConv_DrcPln(ctx, 1, 0), 1);
  ASSERT_EQ(T().levelFills.Last(), 1);
  // Integer division gives 2 for x from 2000000 to 2999999, the span where the strip lies.
  for (const DrcFillPiece& piece : T().levelFills.pieces) EXPECT_NE(piece.prims[0].x1 / 1000000, 2);
  EXPECT_EQ(DrcKeepOutConv_Pln(ctx, 1), 1);
  EXPECT_EQ(T().keepOutFills.Last(), 1);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  // Both conversions met the fill: the message stands once.
  const GrdObject* grid = SYS_GetGridBlock(ctx);
  // Messages give positions from the grid origin in units of 100000: with the origin at 0,0 the
  // strip's corner reads 20.0000, 5.0000.
  const FmtXY o = grid ? GRD_GetGenten(grid, 0) : FmtXY{0, 0};
  char line[200];
  std::snprintf(line, sizeof line,
                "塗り込みオフセットでエラーがありました レベル1 (%.4lf,%.4lf) この塗り込みはチェックしていません",
                (2000000 - o.x) / 1e5, (500000 - o.y) / 1e5);
  // Adding serves as a lookup: false means the same line is already held. The text must therefore
  // match the conversion's wording and number format exactly.
  EXPECT_FALSE(DrcRun_AddMessage(plat::ToSjis(line))) << "the conversions added " << line;
}

TEST_F(LineConv, ADashedLineRaisesTheWarningInTheWiringFormAndIsSkippedOnRequest) {
  board.AddFigureLine(1, 0, 0, 1000000, 0);
  // The dash is a property of the line table row, so the figure record itself stays unchanged.
  LineRow(1)->lineType = 2;
  int32_t warning = 0;
  ASSERT_EQ(DrcZLinConv_Lin2(ctx, nullptr, &warning, 1, &items, nullptr), 1);
  EXPECT_EQ(items.count, 1);
  EXPECT_EQ(warning, 1);
  EXPECT_EQ(items[0].level, 1);
  EXPECT_EQ(items[0].source, &FirstFigureLine(1));
  DrcTable<DRCLA> skipped;
  // The fourth argument asks for dashed lines to be skipped; with 0 the same line comes through.
  ASSERT_EQ(DrcZLinConv_Lin(ctx, 1, &skipped, 1, 0), 1);
  EXPECT_EQ(skipped.count, 0);
  ASSERT_EQ(DrcZLinConv_Lin(ctx, 1, &skipped, 0, 0), 1);
  EXPECT_EQ(skipped.count, 1);
}

TEST_F(LineConv, ABadArcIsReportedAndKept) {
  board.AddFigureLine(1, 0, 0, 1000000, 0);
  QNFigRec& arc = FirstFigureLine(1);
  arc.kind = kFigKindArcCcw;
  arc.p.centre.x = 0, arc.p.centre.y = 0;
  // For an arc, length holds the radius. The second end lies about 111803 from the centre, against
  // 100000.
  arc.length = 100000;
  arc.u.ends = {100000, 0, 100000, 50000};  // the second end is off the circle
  const std::string path = plat::WindowsPath(tolva::test::TempDir() + "bad.drc");
  int32_t warning = 0;
  ASSERT_EQ(DrcZLinConv_Lin2(ctx, nullptr, &warning, 1, &items, path.c_str()), 1);
  EXPECT_EQ(warning, 2);
  EXPECT_EQ(items.count, 1);
  const GrdObject* grid = SYS_GetGridBlock(DDM_SessionContext());
  const FmtXY o = grid ? GRD_GetGenten(grid, 0) : FmtXY{0, 0};
  char line[200];
  std::snprintf(line, sizeof line, "●レベル[1] 円弧 [ 始点(%.5lf,%.5lf) 終点(%.5lf,%.5lf)] が不正です\n",
                (100000 - o.x) / 1e5, (0 - o.y) / 1e5, (100000 - o.x) / 1e5, (50000 - o.y) / 1e5);
  // The whole file is compared, so the report must hold this one line and nothing more.
  EXPECT_EQ(tolva::test::ReadFileBytes(tolva::test::TempDir() + "bad.drc"), plat::ToSjis(line));
}

TEST_F(LineConv, TaperPiecesCarryTheLinesNetAndTheBufferStopsBothFormsAt32000) {
  board.AddFigureLine(1, 0, 0, 1000000, 0, -1);
  FirstFigureLine(1).phNet = 8;
  TaperOnFirstLine();
  int32_t warning = 0;
  ASSERT_EQ(DrcZLinConv_Lin2(ctx, nullptr, &warning, 1, &items, nullptr), 1);
  ASSERT_GT(items.count, 1);
  const int32_t pieces = T().taperShapes.count;
  // The line itself is item 0 and its taper pieces follow, hence one item more than shapes.
  EXPECT_EQ(pieces, items.count - 1);
  EXPECT_EQ(items[1].net, 8);
  EXPECT_EQ(items[1].rule, 0);
  // The item points into the run's taper table, so it is valid only while that table's storage
  // stays in place.
  EXPECT_EQ(items[1].source, &T().taperShapes[0]);

  MsgBoxScript::Expect("ﾃｰﾊﾟｰ分解Max32000をｵｰﾊﾞｰしました");
  MsgBoxScript::Expect("ﾃｰﾊﾟｰ分解Max32000をｵｰﾊﾞｰしました");
  for (int form = 0; form < 2; ++form) {
    // Leaves room for a single piece. The conversion fills it, then reports the overflow and
    // returns 0, with the count held at the maximum.
    T().taperShapes.count = kDrcTaperShapeMax - 1;
    DrcTable<DRCLA> more;
    const int r = form == 0 ? DrcZLinConv_Lin2(ctx, nullptr, &warning, 1, &more, nullptr)
                            : DrcZLinConv_Lin(ctx, 1, &more, 0, 0);
    EXPECT_EQ(r, 0) << form;
    EXPECT_EQ(T().taperShapes.count, kDrcTaperShapeMax) << form;
  }
  EXPECT_EQ(MsgBoxScript::Shown().size(), 2u);
  EXPECT_EQ(tolva::test::Beeps().size(), 2u);
}

struct TextConv : LineConv {
  // Each character is taken as 2000 wide and 3200 high, so "II" spans 4000. The corners go left
  // pair first, then right pair, with the upper y leading in each.
  static TextRec Text(const char* s, int32_t x, int32_t y) {
    TextRec t{};
    t.textLineNo = 1;
    t.x = x, t.y = y;
    t.height = 3200;
    t.count = static_cast<int16_t>(std::strlen(s));
    for (int i = 0; i < t.count; ++i) t.codes[i] = static_cast<uint8_t>(s[i]);
    t.corner[0] = {x, y + 3200}, t.corner[1] = {x, y}, t.corner[2] = {x + 2000 * t.count, y + 3200};
    t.corner[3] = {x + 2000 * t.count, y};
    return t;
  }
  void SetUp() override {
    LineConv::SetUp();
    // The first entry is not drawn: three entries give one stroke. In the next glyph {45, 45}
    // lifts the pen between two level strokes.
    const FontPoint bar[] = {{20, 0}, {0, 0}, {0, 32}};
    const FontPoint lifted[] = {{20, 0}, {0, 0}, {10, 0}, {45, 45}, {0, 32}, {10, 32}};
    ASSERT_EQ(FNT_Entry('I', 3, bar), 1);
    ASSERT_EQ(FNT_Entry('Z', 6, lifted), 1);
  }
};

TEST_F(TextConv, ACodeWithoutStrokesAdvancesNothingAndAPenLiftStartsANewStroke) {
  ASSERT_EQ(FNT_GetFontInformation(0x7F), nullptr);
  DrcTable<DRCLA> plain, blank, lifted;
  DrcText_ToLines(ctx, 1, Text("II", 0, 0), &plain);
  // The hex escape ends before 'I' only because that is no hex digit; a letter from A to F there
  // would be read into the code.
  DrcText_ToLines(ctx, 1, Text("I\x7FI", 0, 0), &blank);
  ASSERT_EQ(plain.count, 2);
  ASSERT_EQ(blank.count, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(blank[i].x1, plain[i].x1);
    EXPECT_EQ(blank[i].x2, plain[i].x2);
    EXPECT_EQ(blank[i].source, nullptr);
    EXPECT_EQ(blank[i].level, 1);
  }
  EXPECT_NE(plain[1].x1, plain[0].x1);
  DrcText_ToLines(ctx, 1, Text("Z", 0, 0), &lifted);
  ASSERT_EQ(lifted.count, 2);  // two strokes, none across the lift
  // Both strokes are level and at different heights; a line drawn across the lift would slant.
  EXPECT_EQ(lifted[0].y1, lifted[0].y2);
  EXPECT_EQ(lifted[1].y1, lifted[1].y2);
  EXPECT_NE(lifted[0].y1, lifted[1].y1);
}

// Text positions are relative to the part's origin: the second text at 100000 lands at 1000000 +
// 100000 = 1100000 and ends 2 * 2000 further on.
TEST_F(TextConv, TwoTextsOfOnePartOnOneLevelAreTwoPlacedBoxes) {
  DataPH* shape = NewShape({{"A", 1, 1, 0, 0}});
  DataPH* texts = PDP_AllocNewDataArea_ShpTxt(1, shape->key[3].value, 2);
  PdpRecords<TextRec>(texts)[texts->cnt++] = Text("I", 0, 0);
  PdpRecords<TextRec>(texts)[texts->cnt++] = Text("II", 100000, 0);
  Place(shape, 1000000, 2000000);
  EXPECT_EQ(DrcSymTextConv_Pln(RunState(), 1), 2);
  const std::vector<DrcFillPiece>& boxes = T().partTextBoxes;
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].Last(), 3);
  EXPECT_EQ(boxes[0].secondCount, 3);
  EXPECT_EQ(boxes[0].prims[0].x1, 1000000);
  EXPECT_EQ(boxes[0].prims[0].y1, 2000000);
  EXPECT_EQ(boxes[1].prims[0].x1, 1100000);
  EXPECT_EQ(boxes[1].prims[0].x2, 1100000 + 4000);
  EXPECT_EQ(boxes[0].prims[3].x2, boxes[0].prims[0].x1);  // closed
  // Each box owns its sides, so the second text does not overwrite the first.
  EXPECT_NE(boxes[0].prims.data(), boxes[1].prims.data());
}

TEST_F(TextConv, SilkTextsOfTheLayerAreBoxesWidenedByHalfTheirStroke) {
  board.SetLevel(3, 1, 5);  // a silk level on layer 1
  board.SetLevel(4, 2, 5);  // and one on layer 2
  // Raises the number of levels in use to take in the two silk levels just set.
  board.LevelHead()->levelUseNum = 4;
  TextRec on = Text("II", 0, 0), off = Text("I", 500000, 0);
  DataPH* page = nullptr;
  ASSERT_NE(PDT_InsertNewData(3, &on, &page), nullptr);
  ASSERT_NE(PDT_InsertNewData(4, &off, &page), nullptr);
  EXPECT_EQ(DrcTextConv_Pln(RunState(), 1, 1), 1);
  const std::vector<DrcFillPiece>& boxes = T().textBoxes;
  ASSERT_EQ(boxes.size(), 1u);
  // Half the stroke width is added on each side, so the text from 0 to 4000 becomes a box from -h
  // to 4000 + h.
  const int32_t h = Get_TextLine_Size(1) / 2;
  const DRCLA& first = boxes[0].prims[0];
  EXPECT_EQ(first.x1, -h);
  EXPECT_EQ(first.y1, -h);
  EXPECT_EQ(first.x2, 4000 + h);
  EXPECT_EQ(first.y2, -h);
  EXPECT_EQ(boxes[0].prims[2].x2, -h);
  EXPECT_EQ(boxes[0].prims[2].y2, 3200 + h);
  // The box carries the 1 given in the call, not level 3 where the text stands.
  EXPECT_EQ(first.level, 1);
  EXPECT_EQ(first.lineTable, 1);
  EXPECT_EQ(first.width, 1);
  EXPECT_EQ(boxes[0].level, 1);
}

}  // namespace
