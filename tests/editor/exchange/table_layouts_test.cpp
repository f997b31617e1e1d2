// The table files' bodies: line assembly with either separator, the
// decimals formats, the base-size usage marks and the rows each file keeps,
// the via files' aperture columns, and the column flags.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/tables/aperture_table.h"
#include "core/tables/defvia_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/plane_line_table.h"
#include "core/tables/table_fields.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_table.h"
#include "editor/exchange/table_layouts.h"
#include "platform/sjis.h"
#include "tests/editor/exchange/table_files_fixture.h"

namespace {

using tolva::test::Lines;
using tolva::test::TableFiles;

// The size cells stay eight characters wide up to three decimals and grow by one for each further
// decimal: 0.800 fits in eight, 0.8000 takes nine and 0.80000 takes ten. The headings, eight bytes
// in Shift-JIS, gain one and then two leading blanks so that they still cover their cells.
TEST_F(TableFiles, HoleSizesFollowTheDecimals) {
  HoleTblRec* h = THL_Get_HoleTblRec(ctx, 1);
  h->sizeX = h->sizeY = 80000;  // 0.8 mm
  struct Case {
    int decimals;
    const char* header;
    const char* cells;
  } cases[] = {
      {1, "ホール番号,サイズＸ,サイズＹ,", "         1,     0.8,     0.8,"},
      {2, "ホール番号,サイズＸ,サイズＹ,", "         1,    0.80,    0.80,"},
      {3, "ホール番号,サイズＸ,サイズＹ,", "         1,   0.800,   0.800,"},
      {4, "ホール番号, サイズＸ, サイズＹ,", "         1,   0.8000,   0.8000,"},
      {5, "ホール番号,  サイズＸ,  サイズＹ,", "         1,   0.80000,   0.80000,"},
  };
  for (const Case& c : cases) {
    // Only as much of the row as the expected text covers is compared, so columns after the two
    // sizes do not affect the result.
    EXPECT_EQ(Row(kTblHoles, 0, ',', c.decimals).substr(0, std::strlen(c.header)), c.header) << c.decimals;
    EXPECT_EQ(Row(kTblHoles, 1, ',', c.decimals).substr(0, std::strlen(c.cells)), c.cells) << c.decimals;
  }
  // The second hole file keeps only holes with a size.
  EXPECT_EQ(Lines(Body(kTblHoles2)).size(), 2u);
  // Hole 1 is the only hole given a size here, so the second file has a header and one row, while
  // the first must also list holes without a size.
  EXPECT_GT(Lines(Body(kTblHoles)).size(), 2u);
}

TEST_F(TableFiles, ASemicolonNeverEndsALine) {
  HoleTblRec* h = THL_Get_HoleTblRec(ctx, 1);
  h->sizeX = h->sizeY = 80000;
  ViaLayer(1, 1, "VL1");
  Via(2)->drlNo = 1;
  Via(2)->apt[1] = 3;
  Level(1, "TOP", 1);
  // The loop leaves kind 0 out. A level line can end with the separator, so the level file gets
  // its own check below.
  for (int kind = 1; kind < kTableKinds; ++kind)
    for (const std::string& l : Lines(Body(kind, ';'))) {
      // This has to be an ASSERT: back() on an empty string is undefined, so the next check must
      // not run for one.
      ASSERT_FALSE(l.empty()) << kind;
      // The raw Shift-JIS byte can be tested directly, because the semicolon's value lies below
      // the range of second bytes and cannot be half of a two-byte character.
      EXPECT_NE(l.back(), ';') << kind << ": " << plat::FromSjis(l);
    }
  // The level file's last cell is empty without a defined-via level: the line
  // ends with the separator before it.
  EXPECT_EQ(Row(kTblLevels, 2, ';').substr(Row(kTblLevels, 2, ';').size() - 11), "         2;");
}

TEST_F(TableFiles, TheLevelFileNamesTheDefinedViaLevel) {
  // The name is found in two steps: the via layer gives the number 2, and that number indexes
  // levels[] in the head of the defined-via table.
  ViaLayer(1, 1, "VL1")->defViaLevel = 2;
  auto* head = static_cast<DefViaTableHead*>(DDM_Open_DefViaTable(ctx));
  ASSERT_NE(head, nullptr);
  std::snprintf(head->levels[2].name, sizeof head->levels[2].name, "INNER");
  Level(1, "TOP", 1);
  const std::string row = Row(kTblLevels, 1);
  // Sixteen characters are the ten-wide cell, its comma and the five letters of INNER; the last
  // cell is not padded.
  EXPECT_EQ(row.substr(row.size() - 16), "         1,INNER");
  EXPECT_EQ(row.substr(0, 30), "         1,       0,     1,TOP");
}

TEST_F(TableFiles, UncheckingAColumnRemovesOnlyItsCells) {
  Level(1, "TOP", 0);
  // The last argument lists the columns switched off. Column 2 is the level name, whose cell is 32
  // characters padded with blanks, so 33 characters with its separator have to vanish and nothing
  // else may move.
  const std::string all = Row(kTblLevels, 1), noName = Row(kTblLevels, 1, ',', 3, {2});
  std::string expect = all;
  expect.erase(all.find("TOP"), 33);
  EXPECT_EQ(noName, expect);
  const std::string noVia = Row(kTblLevels, 0, ',', 3, {1});
  EXPECT_EQ(noVia.find("VIAﾚｲﾔ"), std::string::npos);
  // With column 1 gone, the headings on either side of it meet with a single separator between
  // them.
  EXPECT_NE(noVia.find("レイヤー,レベル名"), std::string::npos);
}

TEST_F(TableFiles, BaseSizeMarksAndTheRowsOfTheTwoSizeFiles) {
  DataPH* sizes = DDM_Open_APSizeTable(ctx);
  TSZ_Get_TszTblRec(sizes, 7)->flags = 1;  // flash
  auto* defs = DDM_Open_DefViaTable(ctx);
  TDV_Get_DefViaTblRec(defs, 1)->apertures[1][0] = 5;
  // Entry 1 of the line table also gets 5, yet the marks expected for size 5 are D alone.
  LineTbl_SetEntry(DDM_Open_LineLineTable(ctx), 1, 5);
  Via(1)->apt[3] = 7;
  PlnLineTbl_SetAptNo(DDM_Open_PlaneLineTable(ctx), 2, 7);
  TTL_Get_TLtblRec(DDM_Open_TextLineTable(ctx), 4)->aptNo = 8;
  struct Case {
    int32_t size;
    const char* marks;
  } cases[] = {{5, "D"}, {6, ""}, {7, "VP"}, {8, "T"}, {0, ""}};
  // Size 6 has no user and size 0 means no size, so both come back without marks. Size 7 is used
  // by a via and a plane line and collects both letters, V before P.
  for (const Case& c : cases) EXPECT_EQ(BaseSizeUsageMarks(ctx, c.size), c.marks) << c.size;

  const std::vector<std::string> ksl = Lines(Body(kTblSizes)), ks2 = Lines(Body(kTblSizes2));
  ASSERT_EQ(ksl.size(), 4u) << "header and sizes 5, 7, 8";
  EXPECT_EQ(ksl[1].substr(0, 14), "             5");
  EXPECT_NE(plat::FromSjis(ksl[2]).find("フラッシュ,設定なし,       0,VP      ,"), std::string::npos);
  EXPECT_EQ(ks2.size(), size_t(TSZ_Get_TszTbl_DispNum(sizes)) + 1);
  // The header is element 0, so a size's row sits at the index of its number. Size 6 is missing
  // from the first file but has its row here.
  EXPECT_NE(ks2[6].find(",       0,        ,       0,"), std::string::npos) << "size 6: empty marks";
  EXPECT_EQ(plat::FromSjis(ks2[0]).find("形状コード"), std::string::npos);
}

TEST_F(TableFiles, ViaFilesKeepRowsWithAHoleOrAnAperture) {
  // The three vias cover the cases of the row filter: via 1 has neither hole nor aperture and is
  // dropped, via 2 stays for its hole alone, and via 3 for its aperture alone.
  Via(1);  // all zero
  Via(2)->drlNo = 1;
  Via(3)->apt[2] = 4;
  Via(3)->setMode = 771;
  ViaLayer(1, 1, "VL1");
  ViaLayer(2, 2, "VIA_LAYER2");
  Level(1, "TOP", 1);
  Level(2, "BOTTOM_LEVEL", 2);
  const std::vector<std::string> val = Lines(Body(kTblViaLayers, ';'));
  ASSERT_EQ(val.size(), 3u);
  EXPECT_EQ(plat::FromSjis(val[0]),
            "ＶＩＡ番号;ﾎｰﾙ番号;定義VIA;DB変換;   色;種別              ;VL1,VIA_LAYER2")
      << "the names stay joined by commas";
  EXPECT_EQ(plat::FromSjis(val[1]), "         2;      1;      0;     0;    0;通常              ;  0;         0");
  // The five number cells before the kind take 11, 8, 8, 7 and 6 characters with their separators.
  // They are plain ASCII, so cutting 40 bytes after the conversion still lands on the start of the
  // kind.
  EXPECT_EQ(plat::FromSjis(val[2]).substr(40), "テスト端子３      ;  0;         4");
  const std::vector<std::string> va2 = Lines(Body(kTblViaLevels, ';'));
  ASSERT_EQ(va2.size(), 3u) << "via 1 is in neither file";
  EXPECT_EQ(plat::FromSjis(va2[0]), "ＶＩＡ番号;ﾎｰﾙ番号;定義VIA;DB変換;種別              ;BOTTOM_LEVEL")
      << "level 1 carries no via; the header ends with the last level name";
  EXPECT_EQ(va2[1].substr(va2[1].size() - 13), ";           0");
  EXPECT_EQ(va2[2].substr(va2[2].size() - 13), ";           4") << "one cell as wide as BOTTOM_LEVEL";
}

TEST_F(TableFiles, EveryViaLayerInUseHasItsCell) {
  std::string names;
  for (int v = 1; v <= 128; ++v) {
    char n[8];
    std::snprintf(n, sizeof n, "L%d", v);
    ViaLayer(v, int16_t(v), n);
    names += std::string(v > 1 ? "," : "") + n;
    Via(1)->apt[v] = uint32_t(v);
  }
  const std::vector<std::string> val = Lines(Body(kTblViaLayers));
  // Only via 1 has apertures, so there is one row below the header.
  ASSERT_EQ(val.size(), 2u);
  EXPECT_EQ(val[0].substr(val[0].size() - names.size()), names);
  // The aperture number equals the layer number, so it is one digit shorter than the name and
  // leaves one blank: L10 is three wide and its cell is " 10". A layer left out or shifted breaks
  // the comparison at the end of the row.
  std::string cells;
  // Each cell is as wide as its via layer's name.
  for (int v = 1; v <= 128; ++v) cells += std::string(v > 1 ? ", " : " ") + std::to_string(v);
  EXPECT_EQ(val[1].substr(val[1].size() - cells.size()), cells);
}

TEST_F(TableFiles, TheDefinedViaFileWritesEveryDrillAndAperture) {
  DefViaTblRec* d = TDV_Get_DefViaTblRec(DDM_Open_DefViaTable(ctx), 1);
  // The values sit at the ends of both arrays: drills[] counts from 0 to 31 under headings 1 to
  // 32, while the first index of apertures[][] runs from 1 to 16 with four cells to a level.
  d->drills[0] = 3;
  d->drills[31] = 12;
  d->apertures[16][3] = 99;
  const std::vector<std::string> dvl = Lines(Body(kTblDefVias, ';'));
  const std::string h = dvl[0], r = dvl[1];
  EXPECT_NE(h.find(plat::ToSjis("ﾎｰﾙ番号") + "   1;   2;"), std::string::npos);
  EXPECT_NE(h.find("  31;  32;" + plat::ToSjis("基準ｻｲｽﾞ番号") + "  1;  1;  1;  1;  2;"), std::string::npos);
  EXPECT_EQ(h.substr(h.size() - 8), "; 16; 16");
  EXPECT_NE(r.find(";          3;   0;"), std::string::npos);
  // The first aperture cell is as wide as its long heading: twelve bytes of text and three for the
  // number give fifteen characters. The cells after it need only three.
  EXPECT_NE(r.find(";  12;              0;"), std::string::npos);
  EXPECT_EQ(r.substr(r.size() - 8), ";  0; 99");
}

}  // namespace
