// The VIA data list: groups by via number and marker, the aperture columns
// on the chosen level, defined vias, its CSV body and its window.
#include <gtest/gtest.h>

#include <QComboBox>

#include <string>
#include <vector>

#include "core/db/figures/record_pages.h"
#include "core/tables/via_table.h"
#include "editor/info/data_list_dialog.h"
#include "editor/info/via_count.h"
#include "editor/info/via_list_dialog.h"
#include "tests/dialogs/layout_check.h"
#include "tests/editor/figure/fig_paint_fixture.h"

namespace {

// Checks how the vias of a board are grouped and how the groups reach the list cells, the CSV body
// and the window. Tests place records with AddVia, collect them for a mode and a level, and
// compare the entries, the last of which is the total. The mode is kept by ViaListModel as a
// class, not by an object, so SetUp resets it to keep one test from affecting the next.
struct ViaList : tolva::test::FigPaintFixture {
  void SetUp() override {
    FigPaintFixture::SetUp();
    ViaListModel::ResetMode();
  }
  static void AddVia(int32_t viaNo, uint32_t status = 0) {
    QNFigRec r = ViaRec(0, 0, status);
    r.tableNo = viaNo;
    ASSERT_NE(PDV_InsertNewData(&r, nullptr), nullptr);
  }
  // The CSV line of an entry (without the body's head lines).
  static std::string Line(const std::vector<ViaCountEntry>& e, size_t i) {
    const std::string body = ViaCount_CsvBody(e, kViaBoth, "L1");
    size_t at = 0;
    // The body opens with 4 head lines, so entry i starts after newline 4 + i, the fifth for i =
    // 1. i must be below e.size().
    for (int skip = 0; skip < 4 + static_cast<int>(i); ++skip) at = body.find('\n', at) + 1;
    return body.substr(at, body.find('\n', at) - at);
  }
};

TEST_F(ViaList, ABoardWithoutViasListsTheTotalAlone) {
  std::vector<ViaCountEntry> e = ViaCount_Collect(kViaBoth, 1);
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(ViaCount_Cells(e[0]), (std::vector<std::string>{"合計", "", "", "", "", "", "", "", "", " 0 "}));
  const std::string body = ViaCount_CsvBody(e, kViaBoth, "L1");
  EXPECT_EQ(body, ",表示対象,合計,,,,,\n,表示ﾚﾍﾞﾙ,L1,,,,,\n,,\n,No.,ANo.,ｻｲｽﾞX,ｻｲｽﾞY,使途,ﾄﾞﾘﾙX,ﾄﾞﾘﾙY,Dno,数,\n"
                  ",合計,,,,,,,0,\n");
}

TEST_F(ViaList, AMarkedGroupIsItsOwnRowAfterTheUnmarkedOneAndRed) {
  SetAperture(7, 30000, 20000, 1, 1 << 2);  // a square land
  tables2_test::Put<int16_t>(Aperture(7), 12, -10);        // an assigned D-code
  // The marked via goes in first and its group still comes second, so the order does not follow
  // insertion.
  AddVia(5, kViaSwapFlag);
  AddVia(5);
  AddVia(5, 0x10);  // ignored bits group with the plain one
  std::vector<ViaCountEntry> e = ViaCount_Collect(kViaOwn, 1);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_FALSE(e[0].Marked());
  EXPECT_EQ(e[0].count, 2);
  EXPECT_TRUE(e[1].Marked());
  EXPECT_EQ(e[2].count, 3);
  EXPECT_EQ(Line(e, 0), ",5,----,0.300,0.200,ﾗﾝﾄﾞ,0.000,0.000,-10,2,");
  EXPECT_EQ(Line(e, 1), ",*5,----,0.300,0.200,ﾗﾝﾄﾞ,0.000,0.000,-10,1,");
  // The cells show the D-code -10 as 10, while the CSV line keeps the sign. A drill size of zero
  // is "--- " here and 0.000 there.
  EXPECT_EQ(ViaCount_Cells(e[0]), (std::vector<std::string>{" 5 ", " ---", "   0.300 ", "   0.200 ", "　角", "ﾗﾝﾄﾞ",
                                                            "--- ", "--- ", "10 ", " 2 "}));
  EXPECT_EQ(e[0].dcode, 10);
  std::unique_ptr<DataListDialog> d = ViaListDlg_Create(nullptr);
  EXPECT_EQ(d->Colour(0), QColor(Qt::black));
  EXPECT_EQ(d->Colour(1), QColor(255, 0, 0));
}

TEST_F(ViaList, DefinedViasShowTheirNumberAndMissingAperturesStayBlank) {
  QNViaTblRec row = *Via(5);
  row.defViaNo = 3;
  const int32_t generated = TVT_AddViaTblRec(ctx, &row);
  ASSERT_GE(generated, 1024);
  AddVia(generated);
  AddVia(6);  // a row without an aperture on level 1
  std::vector<ViaCountEntry> e = ViaCount_Collect(kViaOwn, 1);
  // Via 6 was added last but is listed first, ahead of the higher generated number.
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(ViaCount_Cells(e[0]), (std::vector<std::string>{" 6 ", " ---", "", "", "", "", "--- ", "--- ", "", " 1 "}));
  EXPECT_EQ(Line(e, 0), ",6,----,,,,0.000,0.000,,1,");
  EXPECT_EQ(ViaCount_Cells(e[1])[1], "A3");
  // The prefix is the digits plus 4 characters, two commas and A3: for 1024 it would be
  // ",1024,A3", 8 long.
  EXPECT_EQ(Line(e, 1).substr(0, std::to_string(generated).size() + 4), "," + std::to_string(generated) + ",A3");
}

TEST_F(ViaList, AnotherLevelRebuildsWithItsViaLayerAndTheModeIsKept) {
  SetAperture(8, 50000, 50000, 0);
  SetLevel(2, 2, 2);
  tables2_test::Put<int32_t>(Level(2), 12, 2);  // level 2 on via layer 2
  TVT_Get_TvtViaLayerTbl(Vias())[2].layer = 2;
  // Layer 1 keeps the fixture's aperture, so the X size tells which level was used: 300 or 50000.
  Via(5)->apt[2] = 8;
  AddVia(5);
  ViaListModel m(1);
  EXPECT_EQ(m.Entries()[0].sizeX, 300);
  // The index counts from 0, so 1 chooses level 2.
  m.SetLevelIndex(1);
  EXPECT_EQ(m.Level(), 2);
  EXPECT_EQ(m.Entries()[0].sizeX, 50000);
  // False because kViaBoth is already the mode after the reset in SetUp.
  EXPECT_FALSE(m.SetMode(kViaBoth));
  EXPECT_TRUE(m.SetMode(kViaParts));
  EXPECT_EQ(m.Entries().size(), 1u);  // no placed part: the total alone
  EXPECT_EQ(ViaListModel::Mode(), kViaParts);
}

TEST_F(ViaList, Layout) {
  AddVia(5);
  tolva::test::ExpectCleanLayout(ViaListDlg_Create(nullptr).get());
}

}  // namespace
