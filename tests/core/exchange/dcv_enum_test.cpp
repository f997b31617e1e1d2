// The exchange interface's enumeration, walked through the C harness.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_records.h"
#include "core/tables/via_table.h"
#include "tests/core/exchange/dcv_fixture.h"

namespace dcv_test {
namespace {

using DcvEnum = DcvDesign;

// Cuts the fixed array down to the calls made, so a comparison also covers the 0 that ends a walk.
std::vector<int> Results(const DcvhWalk& w) { return {w.results, w.results + w.calls}; }

TEST_F(DcvEnum, LinesByLevelFilterNumberFilterAndDeletedRecords) {
  auto* l0 = AddPage<QNFigRec>(kDamFigLines, kPageCodeFigLinePage, 1, 0);
  l0[0] = Line(4, 0, 0, 10, 0);
  auto* l1 = AddPage<QNFigRec>(kDamFigLines, kPageCodeFigLinePage, 3, 1);
  l1[0] = Line(4, 1, 1, 11, 1);
  l1[1] = Line(5, 2, 2, 12, 2);
  l1[2] = Line(4, 3, 3, 13, 3);
  l1[2].status = kFigDeleted;

  DcvhWalk w;
  dcvh_walk_lines(ctx, 0, 0, &w);
  EXPECT_EQ(Results(w), (std::vector<int>{1, 1, 1, 0})) << "level filter 0 includes level 0";
  EXPECT_EQ(w.lines[0].level, 0);
  EXPECT_EQ(w.lines[1].level, 1);
  EXPECT_EQ(w.lines[1].x1, 1);
  EXPECT_EQ(w.lines[2].lineNo, 5);

  // Number 4 also stands on level 0 and on a deleted record of level 1; the level filter and the
  // status drop those, and number 5 fails the number filter.
  dcvh_walk_lines(ctx, 1, 4, &w);
  EXPECT_EQ(Results(w), (std::vector<int>{1, 0}));
  EXPECT_EQ(w.lines[0].x1, 1);
}

TEST_F(DcvEnum, ArcsRunCounterclockwiseAndOddKindsCountUnchanged) {
  auto* recs = AddPage<QNFigRec>(kDamFigLines, kPageCodeFigLinePage, 3, 2);
  // Clockwise from A (100, 0) to B (0, 100) is the same arc as counterclockwise from B to A, so
  // the ends come out swapped.
  recs[0] = Arc(kFigKindArcCw, 100, {0, 0}, {100, 0}, {0, 100});   // A to B
  recs[1] = Arc(kFigKindArcCcw, 100, {0, 0}, {100, 0}, {0, 100});
  recs[2] = Line(1, 0, 0, 5, 5);
  recs[2].kind = kFigKindVia;
  recs[0].status = 0x1234;

  DcvhWalk w;
  dcvh_walk_lines(ctx, 0, 0, &w);
  ASSERT_EQ(Results(w), (std::vector<int>{1, 1, 1, 0}));
  EXPECT_EQ(w.kinds[0], 1);
  EXPECT_EQ(w.arcs[0].x1, 0);  // from B
  EXPECT_EQ(w.arcs[0].y1, 100);
  EXPECT_EQ(w.arcs[0].x2, 100);  // to A
  EXPECT_EQ(w.arcs[0].radius, 100);
  EXPECT_EQ(w.arcs[0].status, 0x1234);
  EXPECT_EQ(w.arcs[0].level, 2);
  EXPECT_EQ(w.arcs[1].x1, 100);  // as stored
  EXPECT_EQ(w.arcs[1].y2, 100);
  // The via in a line page: delivered, but kind and records untouched.
  EXPECT_EQ(w.kinds[2], -7);
  // The harness fills the record with 0x5A before the call and copies it whatever the kind, so
  // equal bytes mean nothing was written.
  DcvLine marker;
  std::memset(&marker, 0x5A, sizeof marker);
  EXPECT_EQ(std::memcmp(&w.lines[2], &marker, sizeof marker), 0);
}

TEST_F(DcvEnum, NetTextsByTheNetRuleAndUnwrittenFieldsKept) {
  auto* recs = AddPage<QNFigRec>(kDamFigLines, kPageCodeFigLinePage, 1, 1);
  recs[0] = Line(1, 0, 0, 5, 5);
  recs[0].phNet = -1;
  recs[0].lgNet = 17;
  recs[0].pinNo = 3;
  DcvhWalk w;
  dcvh_walk_lines(ctx, 0, 0, &w);
  ASSERT_EQ(w.results[0], 1);
  EXPECT_EQ(Str(w.lines[0].net1), "");
  EXPECT_EQ(Str(w.lines[0].net2), "17");
  EXPECT_EQ(Str(w.lines[0].pin), "") << "no pin page: no pin text";
  // The record holds pin number 3, yet 0 is delivered along with the empty pin text.
  EXPECT_EQ(w.lines[0].pinNo, 0);
  // Still the harness's fill, so the call leaves this field alone.
  EXPECT_EQ(w.lines[0].unused124, 0x5A5A5A5A);
}

TEST_F(DcvEnum, TextsNeverOfLevelZeroViasOnlyOfLevelZero) {
  auto* board = AddPage<TextRec>(kDamTexts, kPageCodeTextPage, 1, 0);
  board[0].kind = kTextKind;
  auto* texts = AddPage<TextRec>(kDamTexts, kPageCodeTextPage, 1, 2);
  texts[0].kind = kTextKind;
  texts[0].textLineNo = 6;
  texts[0].flags = (450000u << 8) | 2u;  // a full turn and 90 degrees, mirrored in y
  texts[0].count = 3;
  texts[0].codes[0] = 'A';
  texts[0].codes[1] = 0x82A0;  // one double-byte character
  texts[0].codes[2] = 'z';
  texts[0].height = 1500;

  DcvhWalk w;
  dcvh_walk_texts(ctx, 0, 0, &w);
  // The text on level 0 is left out although the level filter is 0, unlike the lines above, where
  // that filter lets level 0 through.
  ASSERT_EQ(Results(w), (std::vector<int>{1, 0}));
  EXPECT_EQ(w.texts[0].level, 2);
  EXPECT_EQ(w.texts[0].angle, 450000) << "a board text's angle is not reduced";
  EXPECT_EQ(w.texts[0].mirrorY, 1);
  EXPECT_EQ(w.texts[0].mirrorX, 0);
  EXPECT_EQ(w.texts[0].count, 3);
  // Code 0x82A0 becomes two bytes, high byte first, so three codes give four bytes of text while
  // the count stays 3.
  EXPECT_EQ(Str(w.texts[0].text), "A\x82\xA0z");
  EXPECT_EQ(w.texts[0].height, 1500);

  auto* v0 = AddPage<QNFigRec>(kDamFigVias, kPageCodeFigViaPage, 2, 0);
  v0[0] = Line(1, 0, 0, 0, 0);
  v0[0].kind = kFigKindVia;
  v0[0].p.pos = {700, 800};
  std::strcpy(v0[0].u.via.name, "V1");
  v0[1] = v0[0];
  v0[1].tableNo = 30000;  // no via-table row
  auto* v3 = AddPage<QNFigRec>(kDamFigVias, kPageCodeFigViaPage, 1, 3);
  v3[0] = v0[0];
  dcvh_walk_vias(ctx, 0, &w);
  // Of three vias one is delivered: the second has a number without a table row and the third lies
  // on level 3.
  ASSERT_EQ(Results(w), (std::vector<int>{1, 0}));
  EXPECT_EQ(w.vias[0].viaNo, 1);
  EXPECT_EQ(w.vias[0].x, 700);
  EXPECT_EQ(Str(w.vias[0].name), "V1");
  EXPECT_EQ(w.vias[0].defViaNo, TVT_Get_DefViaNo(TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), 1)));
}

TEST_F(DcvEnum, PlaneOutlineAndVoidComponents) {
  AddPlane(1, {{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {{10, 10}, {20, 10}, {20, 20}}, {1000, 2000});
  DcvhWalk w;
  dcvh_walk_planes(ctx, 0, &w);
  // The plane call gives 1. A component call gives 2 while its contour goes on, 1 on a contour's
  // last vertex when another contour follows, and 0 on the last vertex of the plane. The outline's
  // five vertices thus give 2, 2, 2, 2, 1 and the void's four 2, 2, 2, 0; the closing 0 is the
  // next plane call.
  EXPECT_EQ(Results(w), (std::vector<int>{1, 2, 2, 2, 2, 1, 2, 2, 2, 0, 0}));
  EXPECT_EQ(w.planes[0].vertices, 5 + 4);
  EXPECT_EQ(w.planes[0].lineNo, 3);
  EXPECT_EQ(w.planes[0].word, 900);
  EXPECT_EQ(w.points[0].x, 1000);
  // The contour origin is added to the stored vertex: 100 + 1000 here, and 10 + 1000 for the
  // void's first point.
  EXPECT_EQ(w.points[1].x, 1100);
  EXPECT_EQ(w.points[4].x, 1000) << "the outline closes on its first vertex";
  EXPECT_EQ(w.points[4].y, 2000);
  EXPECT_EQ(w.points[5].x, 1010);
  EXPECT_EQ(w.points[8].y, 2010) << "the void closes on its first vertex";

  dcvh_walk_planes(ctx, 2, &w);
  EXPECT_EQ(Results(w), (std::vector<int>{0})) << "level filter";
}

TEST_F(DcvEnum, ShapesTheirTextsAndTheUsedOnlyFilter) {
  DcvhWalk w;
  dcvh_walk_shapes(ctx, -1, &w);
  EXPECT_EQ(w.calls, 0) << "no placed part uses a shape";

  DataPH* shape = MakeShape("SOP8", {{1, "1", 0, 0}, {2, "2", 1000, 0}});
  const int32_t key = shape->key[3].value;
  DataPH* texts = PDP_AllocNewDataArea_ShpTxt(5, key, 1);
  TextRec& t = PdpRecords<TextRec>(texts)[texts->cnt++];
  t = TextRec{};
  t.kind = kTextKind;
  t.flags = 450000u << 8;
  t.count = 1;
  t.codes[0] = 'R';
  ASSERT_NE(DDM_CreateFmtSymShape_FromQNShape(ctx, shape, nullptr), nullptr);
  DataPH* lonely = MakeShape("LONELY", {});
  ASSERT_NE(DDM_CreateFmtSymShape_FromQNShape(ctx, lonely, nullptr), nullptr);

  dcvh_walk_shapes(ctx, 0, &w);
  // In shape walks calls is the number of shapes, not of calls; number 0 delivers the unplaced
  // ones too.
  ASSERT_EQ(w.calls, 2);
  EXPECT_EQ(Str(w.shapes[0].name), "SOP8");
  EXPECT_EQ(w.shapes[0].pinRecords, 2);
  EXPECT_EQ(w.shapes[0].lines, 1);
  EXPECT_EQ(w.shapes[0].texts, 1);
  // 450000 less 360000; the board text above keeps its 450000.
  EXPECT_EQ(w.texts[0].angle, 90000) << "a shape text's full turn is taken off";
  EXPECT_EQ(w.texts[0].level, 5);
  EXPECT_EQ(Str(w.vias[1].name), "2");
  EXPECT_EQ(w.vias[1].x, 1000);

  dcvh_walk_shapes(ctx, -1, &w);
  // Both shapes exist now but no part uses either, so the -1 filter still drops them.
  EXPECT_EQ(w.calls, 0);
  Place(shape, "U1", "SOP8-PART", 5000, 6000);
  dcvh_walk_shapes(ctx, -1, &w);
  ASSERT_EQ(w.calls, 1);
  EXPECT_EQ(Str(w.shapes[0].name), "SOP8");
}

TEST_F(DcvEnum, PlacedPartsWithTheirPins) {
  DataPH* shape = MakeShape("QFP", {{1, "A1", 100, 0}, {2, "A2", 200, 0}});
  Place(shape, "IC7", "QFP-PART", 5000, 6000);
  DcvhWalk w;
  dcvh_walk_symbols(ctx, 0, &w);
  ASSERT_EQ(w.calls, 1);
  const DcvSymbol& s = w.symbols[0];
  EXPECT_EQ(Str(s.assign), "IC7");
  EXPECT_EQ(Str(s.shapeName), "QFP");
  EXPECT_EQ(Str(s.partName), "QFP-PART");
  EXPECT_EQ(s.x, 5000);
  EXPECT_EQ(s.y, 6000);
  EXPECT_EQ(Str(w.vias[0].name), "A1");
  // The pin's offset in the shape plus the part's place: 100 + 5000.
  EXPECT_EQ(w.vias[0].x, 5100);
  EXPECT_EQ(w.vias[0].viaNo, 1);
  EXPECT_EQ(w.kinds[0], 0) << "the shape's line comes with the part";
}

}  // namespace
}  // namespace dcv_test
