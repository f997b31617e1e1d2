/*
 * Converts stored figure records and loose coordinates into DRCLA lines and arcs. Nets and pin
 * come from the record, and the width comes from the aperture that its line table row selects. A
 * loose line has no record, so its width is passed in and its nets and pin are -1.
 */
#include "core/db/figures/figure_check_lines.h"

#include <gtest/gtest.h>

#include "tests/core/tables/via_tables_fixture.h"

namespace {

// Line-table row 3 draws with aperture 3: 0.3 mm, shape 1.
struct FigureCheckLines : tables2_test::DesignTables {
  void SetUp() override {
    DesignTables::SetUp();
    TablesUp();
    SetAperture(3, 30000, 30000, 1);
  }
  static QNFigRec Record(int16_t kind) {
    QNFigRec r{};
    r.status = 0x10;
    r.kind = kind;
    r.tableNo = 3;
    r.length = 500;
    r.p.centre = {100, 200};
    r.u.ends = {600, 200, 100, 700};
    r.phNet = 4;
    r.lgNet = 5;
    r.pinNo = 6;
    return r;
  }
};

TEST_F(FigureCheckLines, ALineKeepsItsRecordsGeometryAndNets) {
  QNFigRec rec = Record(kFigKindLine);
  // For a line this is end minus start: 100 - 600 and 700 - 200. The length of 500 does not fit
  // these ends, so the check below shows that it is copied, not computed.
  rec.p.d = {-500, 500};
  DRCLA d;
  drcPdlLineDataSet(&d, &rec);
  EXPECT_EQ(d.flags, 0x10u);
  EXPECT_EQ(d.kind, kDrclaLine);
  EXPECT_EQ(d.x1, 600);
  EXPECT_EQ(d.y2, 700);
  EXPECT_EQ(d.dx, -500);
  EXPECT_EQ(d.length, 500);
  EXPECT_EQ(d.level, 0);
  EXPECT_EQ(d.lineTable, 3);
  EXPECT_EQ(d.net, 4);
  EXPECT_EQ(d.logicalNet, 5);
  EXPECT_EQ(d.pin, 6);
  EXPECT_EQ(d.part, 0);
  EXPECT_EQ(d.width, 30000);
  EXPECT_EQ(d.aperture, 1);
  EXPECT_EQ(d.source, &rec);
}

TEST_F(FigureCheckLines, ArcsRunCounterclockwise) {
  for (int16_t kind : {kFigKindArcCw, kFigKindArcCcw}) {
    QNFigRec rec = Record(kind);
    DRCLA d;
    drcPdlArcDataSet(&d, &rec);
    EXPECT_EQ(d.kind, kDrclaArc);
    EXPECT_EQ(d.flags, 0x10u | kDrclaFlagArc);
    // A clockwise arc has its ends swapped, so it starts at (100, 700). For arcs dx and dy hold
    // the centre.
    bool cw = kind == kFigKindArcCw;
    EXPECT_EQ(d.x1, cw ? 100 : 600);
    EXPECT_EQ(d.y1, cw ? 700 : 200);
    EXPECT_EQ(d.x2, cw ? 600 : 100);
    EXPECT_EQ(d.dx, 100);
    EXPECT_EQ(d.dy, 200);
    EXPECT_EQ(d.length, 500);
    EXPECT_EQ(d.width, 30000);
  }
}

TEST_F(FigureCheckLines, AFreeLineHasItsEndsOrderedAndNoNets) {
  DRCLA d;
  // The end with the smaller x comes first, so the line runs from (0, 400) to (300, 0), and the
  // length is the root of 300² + 400², or 500.
  EXPECT_EQ(drcLineDataSet(300, 0, 0, 400, 2, 7, 1500, &d), 1500);
  EXPECT_EQ(d.kind, kDrclaLine);
  EXPECT_EQ(d.flags, 0u);
  EXPECT_EQ(d.x1, 0);
  EXPECT_EQ(d.y1, 400);
  EXPECT_EQ(d.dx, 300);
  EXPECT_EQ(d.dy, -400);
  EXPECT_EQ(d.length, 500);
  EXPECT_EQ(d.level, 2);
  EXPECT_EQ(d.lineTable, 7);
  EXPECT_EQ(d.net, -1);
  EXPECT_EQ(d.logicalNet, -1);
  EXPECT_EQ(d.pin, -1);
  EXPECT_EQ(d.width, 1500);
}

}  // namespace
