// The tester data rows: the outline rows from the figure lines of the chosen
// level, one row per pin of every placed part with its side code, and the
// rounding of the coordinates; the dialog's clicks on its options.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/grid/grid.h"
#include "core/db/figures/figure_record.h"
#include "core/db/figures/record_pages.h"
#include "core/db/figures/text_record.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/design_session.h"
#include "core/db/store/page_lists.h"
#include "core/tables/hole_table.h"
#include "core/tables/system_table.h"
#include "core/tables/table_fields.h"
#include "core/tables/via_table.h"
#include "editor/exchange/tester_data.h"
#include "tests/core/db/files/design_fixture.h"

namespace {

// Database units in a millimetre. The rows count in hundredths of a millimetre, or in thousandths
// with three decimals, so 10 mm is written as 1000 or 10000.
constexpr int32_t kMm = 100000;

// Builds lines, placed parts and drilled vias directly as database records. The origin belongs to
// the session's grid block, so it is zeroed before and after each test; a leftover origin would
// shift the coordinates.
struct TesterRows : tolva::test::DesignStore {
  int32_t nextSymbol = 1;
  void SetUp() override {
    DesignStore::SetUp();
    GRD_SetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0, 0, 0);
  }
  void TearDown() override {
    GRD_SetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0, 0, 0);
    DesignStore::TearDown();
  }
  static void Line(int16_t level, int32_t x1, int32_t y1, int32_t x2, int32_t y2, uint32_t status = 0) {
    QNFigRec r{};
    r.status = status;
    r.kind = kFigKindLine;
    r.u.ends = {x1, y1, x2, y2};
    // The record holds the line as two end points and also as the step from the first to the
    // second, so both have to be filled from the same values.
    r.p.d = {x2 - x1, y2 - y1};
    r.phNet = r.lgNet = -1;
    r.pinNo = -1;
    ASSERT_NE(PDL_InsertNewData(level, &r, nullptr), nullptr);
  }
  struct Pin {
    const char* name;
    int32_t x, y;
    int32_t via = 0;
    uint32_t status = 0;
  };
  // A placed part (its record and its pin pages, each page a list of pins,
  // in the order the page lists walk them: the newest page first).
  void Part(const char* assign, std::vector<std::vector<Pin>> pages, uint32_t head = 0) {
    // The symbol number ties the pin pages to their part, so each part takes a new one.
    const int32_t symbol = nextSymbol++;
    int16_t serial = 0;
    DataPH* part = dam_AppendPage(kKindParts, kDataPHBytes + sizeof(SymbolRec), 0, 0, 0, symbol, &serial);
    ASSERT_NE(part, nullptr);
    auto* s = static_cast<SymbolRec*>(DAM_GetPageData(part));
    std::memset(s, 0, sizeof *s);
    s->head = head;
    // The record was zeroed above and the copy stops one byte short, so a name that is too long is
    // cut but still ends in a null.
    std::strncpy(s->assignName, assign, sizeof s->assignName - 1);
    dam_Set_cnt_of_DataPH(part, 1);
    // Pages are walked newest first, so they are appended from the last to the first and the walk
    // then meets them in the order the test lists them.
    for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
      const auto& pins = *it;
      // A page without pins still gets room for one record and differs only in its count of 0.
      // Space is reserved at 60 bytes a pin, so SymPinRec must not grow beyond that.
      DataPH* pg = dam_AppendPage(kKindPartPins, kDataPHBytes + 60 * uint32_t(std::max<size_t>(pins.size(), 1)), 0, 0,
                                  0, symbol, &serial);
      ASSERT_NE(pg, nullptr);
      auto* r = static_cast<SymPinRec*>(DAM_GetPageData(pg));
      for (size_t i = 0; i < pins.size(); ++i) {
        r[i] = SymPinRec{};
        r[i].status = pins[i].status;
        r[i].kind = kFigKindVia;
        r[i].tableNo = pins[i].via;
        r[i].p.pos = {pins[i].x, pins[i].y};
        std::strncpy(r[i].u.via.name, pins[i].name, sizeof r[i].u.via.name - 1);
      }
      dam_Set_cnt_of_DataPH(pg, int32_t(pins.size()));
    }
  }
  // Via row 'via' drilled by hole row 'hole' of diameter d.
  void Drill(int32_t via, int32_t hole, int32_t d) {
    HoleTblRec* h = THL_Get_HoleTblRec(ctx, hole);
    ASSERT_NE(h, nullptr);
    h->number = hole;
    h->sizeX = h->sizeY = d;
    QNViaTblRec* v = TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), via);
    ASSERT_NE(v, nullptr);
    v->viaNo = via;
    v->drlNo = hole;
  }
  std::string File(const TesterParam& p, int16_t level) {
    FmtXY least, greatest;
    // The extent comes first because the outline rows need both corners; without one there are no
    // rows at all.
    if (!TesterOutlineExtent(&least, &greatest, level)) return "invalid";
    return TesterOutlineRows(ctx, p, least, greatest) + TesterPinRows(ctx, p);
  }
};

TEST(TesterFormat, RoundsHalfAwayFromZeroInItsWidth) {
  // Each coordinate takes the origin off before it is scaled: 20 mm with the origin at 25 mm is -5
  // mm, written as -500. -2500 is -2.5 units and becomes -3, and -499 becomes 0 without a sign.
  struct Case {
    int three;
    int32_t x, y, ox, oy;
    const char* text;
  } cases[] = {
      {0, 1234567, -2500, 0, 0, "   1235,     -3\r\n"},
      {1, 1234567, -2500, 0, 0, "   12346,     -25\r\n"},
      {0, 0, 0, 0, 0, "      0,      0\r\n"},
      {1, 0, 0, 0, 0, "       0,       0\r\n"},
      {0, 10 * kMm, 20 * kMm, 10 * kMm, 25 * kMm, "      0,   -500\r\n"},  // from the origin
      {0, 500, -500, 0, 0, "      1,     -1\r\n"},                           // half a unit
      {0, 499, -499, 0, 0, "      0,      0\r\n"},
  };
  for (const Case& c : cases) {
    std::string out = "x";
    // The function appends to the string, so the x put there must survive, and the returned length
    // counts only the added characters.
    EXPECT_EQ(TesterFormatXY(c.three, &out, c.x, c.y, c.ox, c.oy), int(std::strlen(c.text)));
    EXPECT_EQ(out, std::string("x") + c.text) << c.x << "," << c.y;
  }
}

TEST_F(TesterRows, NoPartsGiveTheOutlineRowsGreatestCornerFirst) {
  Line(17, 0, 0, 50 * kMm, 0);
  Line(17, 50 * kMm, 0, 50 * kMm, 30 * kMm);
  Line(17, -1 * kMm, 30 * kMm, 0, 0, kFigDeleted);  // deleted: not counted
  TesterParam p{17, 0, 0};
  // The two lines span 0 to 50 mm and 0 to 30 mm, hence 5000 and 3000. The deleted line would have
  // moved the least corner to -100.
  EXPECT_EQ(File(p, 17),
            "   0,  ,HOLE80  ,       ,   5000,   3000\r\n"
            "   0,  ,HOLE80  ,       ,      0,      0\r\n");
  p.fiveDigits = 1;
  EXPECT_EQ(File(p, 17).substr(0, 26), "    0,  ,HOLE80  ,       ,");
}

TEST_F(TesterRows, AnOutlineLevelWithoutFigureLinesIsInvalid) {
  // A text on the level is no figure line and must not make the outline valid.
  TextRec t{};
  t.kind = 0x3300;
  ASSERT_NE(PDT_InsertNewData(17, &t, nullptr), nullptr);
  FmtXY least, greatest;
  EXPECT_FALSE(TesterOutlineExtent(&least, &greatest, 17));
  Line(16, 0, 0, kMm, kMm);
  EXPECT_FALSE(TesterOutlineExtent(&least, &greatest, 17)) << "another level's line";
}

TEST_F(TesterRows, PinRowsCarryNumberSideReferenceAndPinName) {
  Line(17, 0, 0, kMm, kMm);
  Drill(3, 2, 80000);
  Drill(4, 3, 0);  // a hole row without a diameter is no hole
  // Parts are walked newest first.
  Part("A_REFERENCE_NAME_LONGER", {{{"LONGPINNAME", 0, 0}}});
  Part("DELETED", {{{"1", 0, 0}}}, kPdpDeleted);
  // The side code follows two things: a via with a sized hole gives both letters, otherwise one,
  // and status 0x8000 turns them over. So FB becomes BF, and F becomes B. Pin 2 has a via but no
  // diameter and stays one-sided.
  Part("U1", {{{"1", 1234567, -2500, 3}, {"2", 0, 0, 4}, {"3", kMm, kMm, 3, 0x8000}, {"4", 0, kMm, 0, 0x8000}}});
  TesterParam p{17, 0, 0};
  const std::string rows = TesterPinRows(ctx, p);
  // Numbers run on across parts, and the deleted part takes none. The long reference arrives as
  // the 17 characters its record holds, one more than the column's 16.
  EXPECT_EQ(rows,
            "   1,FB,U1              ,1      ,   1235,     -3\r\n"
            "   2,F ,U1              ,2      ,      0,      0\r\n"
            "   3,BF,U1              ,3      ,    100,    100\r\n"
            "   4,B ,U1              ,4      ,      0,    100\r\n"
            "   5,F ,A_REFERENCE_NAME_,LONGPINNAME,      0,      0\r\n")
      << "names longer than their fields are written whole and shift the row";
}

TEST_F(TesterRows, AnEmptyFirstPinPageEndsThePart) {
  // The empty page also ends a part in the middle: pin 2 lies behind it and is not written. R1
  // begins with its empty page, so it gives no row and uses no number.
  Part("R2", {{{"1", 0, 0}}, {}, {{"2", 0, 0}}});
  Part("R1", {{}, {{"1", 0, 0}}});  // walked first
  TesterParam p{17, 0, 0};
  EXPECT_EQ(TesterPinRows(ctx, p), "   1,F ,R2              ,1      ,      0,      0\r\n");
}

TEST_F(TesterRows, TheTenThousandthPinWidensItsNumber) {
  std::vector<Pin> pins(10000, Pin{"P", 0, 0});
  Part("J1", {pins});
  TesterParam p{17, 0, 0};
  const std::string rows = TesterPinRows(ctx, p);
  // The line end in front pins the match to the start of a row, so the number must fill its field
  // without a leading blank.
  EXPECT_NE(rows.find("\r\n9999,F ,J1"), std::string::npos) << "four characters up to 9999";
  EXPECT_NE(rows.find("\r\n10000,F ,J1"), std::string::npos);
  p.fiveDigits = 1;
  EXPECT_EQ(TesterPinRows(ctx, p).substr(0, 9), "    1,F ,");
}

TEST(TesterDialog, AClickOnEitherButtonOfAPairTurnsItOver) {
  TesterParam p{17, 0, 0};
  // The click does not set the option its button names but flips the pair's value, so a second
  // click on the same button takes the choice back.
  TesterDlg_Click(&p, kTesterThreeDecimals);
  EXPECT_EQ(p.threeDecimals, 1);
  TesterDlg_Click(&p, kTesterThreeDecimals);  // the checked one again
  EXPECT_EQ(p.threeDecimals, 0);
  TesterDlg_Click(&p, kTesterFourDigits);
  EXPECT_EQ(p.fiveDigits, 1);
  EXPECT_EQ(p.threeDecimals, 0);
  // The list counts from 0 and the levels from 1, so entry 2 selects level 3.
  TesterDlg_Select(&p, 2);
  EXPECT_EQ(p.outlineLevel, 3);
}

}  // namespace
