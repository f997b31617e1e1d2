// The board import's table sections: apertures from the line and flash
// tables in both modes, the via and hole rows, levels, the font, the
// inner-layer table and the common settings taken over.
#include <array>

#include "core/base/font/font.h"
#include "core/db/pages/drc_param.h"
#include "core/db/pages/inner_table.h"
#include "core/db/pages/quillet_param_page.h"
#include "core/tables/aperture_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/line_table.h"
#include "core/tables/table_row_at.h"
#include "core/tables/text_line_table.h"
#include "core/tables/via_table.h"
#include "keyin/quillet_param.h"
#include "tests/editor/files/pcb_import_fixture.h"

namespace {

using namespace pcb_test;
using tolva::test::MsgBoxScript;

// Gives the tests two ways in: Import from the base fixture runs the board's whole import, while
// ReadFirst calls one section reader directly. Either way the result is read back from the table
// pages of ctx. Rows are addressed by the number they carry, so Aperture(129) is the row whose
// number field is 129.
struct PcbTables : PcbImportFixture {
  TszTblRec* Aperture(int32_t k) {
    return static_cast<TszTblRec*>(TBL_PageRowAt(DDM_Open_APSizeTable(ctx), kTszRowsOffset, kTszRowBytes, k));
  }
  LevelRec* LevelRow(int32_t k) {
    return static_cast<LevelRec*>(TBL_PageRowAt(DDM_Open_LevelTable(ctx), kLevelRowsOffset, kLevelRowBytes, k));
  }
  // Runs the reader of the board's first section.
  int ReadFirst(const Board& b, int (*reader)(PcbImportRun&, const PcbDirEntry&), bool aptCommon = false) {
    // The directory entry comes out of the run, so the run has to exist first. The tables belong
    // to ctx and not to the run, so a second ReadFirst in the same test finds the rows the first
    // one left.
    PcbImportRun run = Run(b.File(), aptCommon);
    PcbDirEntry e = First(run);
    return reader(run, e);
  }
};

// The width ends up in the aperture's outX and endShape in its shape; outY stays 0 for a line.
PcbLineTblRec LineTbl(int32_t width, int16_t dCode, uint16_t endShape) { return {width, dCode, endShape, {}}; }
PcbFlashTblRec FlashTbl(int32_t x, int32_t y, uint16_t kind, uint16_t variant, int16_t dCode) {
  return {x, y, kind, variant, dCode, {}};
}

TEST_F(PcbTables, NormalModeFillsLineAndFlashHalvesOfTheApertures) {
  // Taken before the import so that the last check can prove normal mode leaves the line table's
  // own aperture choice alone.
  const int32_t lineApt = TLL_Get_AptNo(DDM_Open_LineLineTable(ctx), 1);
  Board b;
  b.Add<PcbLineTblRec>(kPcbLineTbl, {LineTbl(100, 10, 1), LineTbl(200, 11, 0), LineTbl(300, 12, 0)});
  b.Add<PcbFlashTblRec>(kPcbFlashTbl, {FlashTbl(500, 600, 0, 0, 20), FlashTbl(700, 0, 1, 0, 21)});
  ASSERT_EQ(Import(b), 1);
  struct Want { int32_t k; uint32_t flags; int16_t dCode; uint16_t shape; int32_t x, y; };
  // Line record n fills row n and flash record n fills row 128 + n, so two flashes give 129 and
  // 130. Bit 0 of flags is set for a flash and the class sits from bit 2 up: kind 0 gives class 1,
  // so 1 | (1 << 2) = 5, and kind 1 gives class 3, so 13.
  for (Want w : {Want{1, 0, 10, 1, 100, 0}, Want{2, 0, 11, 0, 200, 0}, Want{3, 0, 12, 0, 300, 0},
                 Want{129, 1 | (1 << 2), 20, 1, 500, 600}, Want{130, 1 | (3 << 2), 21, 0, 700, 0}}) {
    TszTblRec* r = Aperture(w.k);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->number, w.k);
    EXPECT_EQ(r->flags, w.flags) << w.k;
    EXPECT_EQ(r->dCode, w.dCode) << w.k;
    EXPECT_EQ(r->shape, w.shape) << w.k;
    EXPECT_EQ(r->outX, w.x) << w.k;
    EXPECT_EQ(r->outY, w.y) << w.k;
  }
  EXPECT_EQ(TLL_Get_AptNo(DDM_Open_LineLineTable(ctx), 1), lineApt);
}

TEST_F(PcbTables, SharedModeGivesLinesTheCommonFlashApertures) {
  Board b;
  // In shared mode the flashes start at row 1 and not at 129. The line section is read after them,
  // yet rows 1 and 2 must still describe the flashes: a line written over row 2 would leave its
  // flags at 0.
  b.Add<PcbFlashTblRec>(kPcbFlashTbl, {FlashTbl(500, 600, 0, 0, 20), FlashTbl(700, 0, 2, 0, 21)});
  b.Add<PcbLineTblRec>(kPcbLineTbl, {LineTbl(1, 1, 0), LineTbl(2, 2, 0)});
  ASSERT_EQ(Import(b, true), 1);
  EXPECT_EQ(Aperture(1)->flags, 2u);  // use 2, class 0
  // The record's y of 600 is dropped for the common aperture.
  EXPECT_EQ(Aperture(1)->outY, 0);
  EXPECT_EQ(Aperture(2)->flags, 1u | (2u << 2));
  void* lines = DDM_Open_LineLineTable(ctx);
  void* texts = DDM_Open_TextLineTable(ctx);
  EXPECT_EQ(TLL_Get_AptNo(lines, 1), 1);
  EXPECT_EQ(TLL_Get_AptNo(lines, 2), 129);
  EXPECT_EQ(TTL_Get_AptNo(texts, 2), 129);
}

TEST_F(PcbTables, FlashKindsChooseClassAndShape) {
  struct Case { uint16_t kind, variant; int32_t y; uint32_t cls; uint16_t shape; };
  // Kind 2 starts at shape 4, or 6 with variant 1, and a y other than 0 adds one: variant 1 with y
  // 5 gives 7. The order matters at the end, because the check after the loop relies on the class
  // 3 and shape 1 that the last case leaves in row 129.
  for (Case c : {Case{2, 1, 0, 2, 6}, Case{2, 1, 5, 2, 7}, Case{2, 0, 0, 2, 4}, Case{2, 0, 5, 2, 5},
                 Case{0, 0, 0, 1, 0}, Case{1, 0, 5, 3, 1}}) {
    ASSERT_EQ(ReadFirst(Board{}.Add<PcbFlashTblRec>(kPcbFlashTbl, {FlashTbl(9, c.y, c.kind, c.variant, 1)}),
                        PcbReadFlashTbl),
              1);
    EXPECT_EQ((Aperture(129)->flags >> 2) & 7, c.cls) << c.kind << "/" << c.variant;
    EXPECT_EQ(Aperture(129)->shape, c.shape) << c.kind << "/" << c.variant << "/" << c.y;
  }
  // Another kind keeps the class and shape the row had.
  ASSERT_EQ(ReadFirst(Board{}.Add<PcbFlashTblRec>(kPcbFlashTbl, {FlashTbl(9, 5, 7, 0, 1)}), PcbReadFlashTbl), 1);
  // Kind 7 is not one the reader maps, so these are still the values from the loop's last case,
  // {1, 0, 5}.
  EXPECT_EQ((Aperture(129)->flags >> 2) & 7, 3u);
  EXPECT_EQ(Aperture(129)->shape, 1);
}

TEST_F(PcbTables, ViaRowsTakeTheFlashAperturesByLevelAndTheHoles) {
  PcbViaTblRec v{};
  v.drill = 30000;
  // The first index is the level: only level 3 has a pad, which is why apt[2] has to stay 0 with
  // no 128 added to it.
  v.padFlash[3][0] = 5;
  v.viaWordA = -2;
  v.viaWordB = 3;
  // The second pass reads the same via over the rows of the first, and its hole must again be
  // number 1.
  for (bool shared : {false, true}) {
    ASSERT_EQ(ReadFirst(Board{}.Add<PcbViaTblRec>(kPcbViaTbl, {v}), PcbReadViaTbl, shared), 1);
    QNViaTblRec* row = TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), 1);
    // Flash 5 becomes aperture 5 + 128 = 133 when lines and flashes have separate halves, and
    // stays 5 when they share one.
    EXPECT_EQ(row->apt[3], shared ? 5u : 133u);
    EXPECT_EQ(row->apt[2], 0u);
    EXPECT_EQ(row->setMode, kViaSetUser);
    EXPECT_EQ(row->drlNo, 1);
    EXPECT_EQ(row->drlSize, 30000);
    EXPECT_EQ(row->reserved540[0], -2);
    EXPECT_EQ(row->reserved540[1], 3);
    // Unlike the aperture and level tables, the hole table is passed through DAM_GetPageHeader
    // before a row is addressed in it.
    auto* hole = static_cast<HoleTblRec*>(TBL_PageRowAt(DAM_GetPageHeader(DDM_Open_HoleTable(ctx)), kHoleRowsOffset, sizeof(HoleTblRec), 1));
    EXPECT_EQ(hole->number, 1);
    EXPECT_EQ(hole->sizeX, 30000);
  }
}

TEST_F(PcbTables, LevelRowsAndTheirNames) {
  // The first word packs the display bit 0x8000 with the colour in its low bits. The cast is
  // needed because 0x8023 does not fit a signed 16-bit field without narrowing.
  PcbLevelRec a{int16_t(0x8000 | 0x23), {'A', 'B', 'C', ' ', ' ', ' ', ' ', '\0'}, 3, 2, 4};
  PcbLevelRec b{0x05, {'A', 'B', 'C', 'D', 'E', 'F', 'G', ' '}, 4, 1, 0};
  ASSERT_EQ(ReadFirst(Board{}.Add<PcbLevelRec>(kPcbLevelTbl, {a, b}), PcbReadLevelTbl), 1);
  LevelRec* l1 = LevelRow(1);
  EXPECT_STREQ(l1->name, "ABC");
  EXPECT_EQ(l1->dispSts, 0x8000);
  EXPECT_EQ(l1->colour, 0x23);
  EXPECT_EQ(l1->layer, 3);
  EXPECT_EQ(l1->levelCode, 2u);
  // The record's last field, 4, becomes pairLevel and brings the DRC flag with it; record b has 0
  // there and ends with no flags.
  EXPECT_EQ(l1->flags, kLevFlagDrc);
  EXPECT_EQ(l1->rule, 1);
  EXPECT_EQ(l1->pairLevel, 4);
  LevelRec* l2 = LevelRow(2);
  // All eight bytes are kept, including the final space, whereas the padding before the NUL in
  // "ABC" was trimmed. The row's name therefore needs room for eight characters and a terminator.
  EXPECT_STREQ(l2->name, "ABCDEFG ");
  EXPECT_EQ(l2->levelCode, 1u);
  EXPECT_EQ(l2->flags, 0u);
}

TEST_F(PcbTables, FontPointsAreSigned) {
  PcbFontRec f{};
  f.code = 'Z';
  f.n = 2;
  f.x[0] = -3, f.y[0] = 4, f.x[1] = 5, f.y[1] = -6;
  ASSERT_EQ(ReadFirst(Board{}.Add<PcbFontRec>(kPcbFontTbl, {f}), PcbReadFontTbl), 1);
  // An argument of 1 starts the walk over the glyphs and 0 continues it. The loop ends on 'Z' or
  // on null, and the assertion below tells the two apart.
  const FontGlyph* g = FNT_Search(1);
  while (g && g->code != 'Z') g = FNT_Search(0);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->count, 2);
  EXPECT_EQ(g->points[0].x, -3);
  EXPECT_EQ(g->points[1].y, -6);
}

TEST_F(PcbTables, InnerRowsFromTheirRecords) {
  PcbInnerRec r{};
  r.innA = 0xFFFF;
  r.innB = -1;
  std::memcpy(r.netName, "GNDGNDGNDGNDGNDG", 16);  // no NUL inside the field
  r.netCode = 7;
  r.viaCodes[15] = -9;
  ASSERT_EQ(ReadFirst(Board{}.Add<PcbInnerRec>(kPcbInnerTbl, {PcbInnerRec{}, r}), PcbReadInnerTbl), 1);
  // Rows count from 0 here, so the second record is rows[1]; the empty record ahead of it shows
  // that position decides the row.
  const InnerTableRow& row = DDM_Open_InnerTable(ctx)->rows[1];
  EXPECT_EQ(row.reserved, 0xFFFF);
  EXPECT_EQ(row.netNo, -1);
  EXPECT_STREQ(row.name, "GNDGNDGNDGNDGNDG");
  EXPECT_EQ(row.code, 7);
  EXPECT_EQ(row.via[15], -9);
}

TEST_F(PcbTables, CommonSettingsReachTheirPlaces) {
  std::vector<int16_t> ci(200, 0);
  ci[159] = 0;
  ci[152] = 77;
  ci[154] = 1;
  ci[116] = 42;
  ci[176] = 90;
  ci[177] = 3;
  std::vector<std::array<char, 16>> cc(100, std::array<char, 16>{});
  // strncpy fills the rest of the 16 bytes with zeros; a text of 16 characters or more would be
  // left without a terminator.
  auto set = [&](int n, const char* s) { std::strncpy(cc[n].data(), s, 16); };
  set(40, "first");
  set(41, "second");
  set(43, "after-gap");
  set(33, "R*");
  Board b;
  b.Add<int16_t>(kPcbCI, ci);
  b.Add<std::array<char, 16>>(kPcbCC, cc);
  ASSERT_EQ(Import(b), 1);
  QuilletParam* q = DDM_Open_QuilletParam(ctx);
  ASSERT_NE(q, nullptr);
  // Entries 40 and 41 count; the empty entry 42 ends the list, so "after-gap" in 43 is not taken.
  EXPECT_EQ(q->historyCount, 2);
  EXPECT_STREQ(q->history, "first");
  // The texts are packed one after another: "first" and its NUL take 6 bytes.
  EXPECT_STREQ(q->history + 6, "second");
  EXPECT_STREQ(q->numberingTemplate, "R*");
  EXPECT_EQ(q->numberingCounter, 42);
  DRCParam* drc = DDM_Open_DRCParam(ctx);
  ASSERT_NE(drc, nullptr);
  EXPECT_EQ(drc->errorMax, 77);
  EXPECT_TRUE(drc->flags & kDrcDeleteRats);
  for (int slot : {kDrcOutNet, kDrcOutIndex, kDrcOutEmptyPins, kDrcOutLineLength}) EXPECT_EQ(drc->outputs[slot].on, 1);
  void* texts = DDM_Open_TextLineTable(ctx);
  // The settings go to the row whose number equals the table's use count, so the row is looked up
  // through that count.
  auto* row = static_cast<TLtblRec*>(TBL_PageRowAt(texts, 16, sizeof(TLtblRec), TTL_Get_TLtbl_UseNum(texts)));
  ASSERT_NE(row, nullptr);
  // Entry 176 is scaled by 1000 on the way: 90 becomes 90000.
  EXPECT_EQ(row->widthScale, 90000);
  EXPECT_EQ(row->fontGap, 3);
}

}  // namespace
