// Every table file of a small design, byte for byte (CP932, CR LF): all
// twelve kinds with either separator at one and four decimals. The expected
// texts are kept in UTF-8 with LF ends and converted once for the compare.
//
// The design: levels TOP (via layer 1, whose defined-via level is INNER),
// BOTTOM (via layer 2, none) and NOTE (no via layer); a through hole of
// 0.8 mm and a sizeless slotted one; base size 1 used by the defined via, a
// via and the line, size 2 by vias only, size 3 by nothing; via 1 all zero,
// via 2 with a drill and apertures on both via layers, via 3 on layer 2 only;
// one row in each line table and a second, checked and negative, line.
// BOTTOM is negative and checked.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <span>
#include <string>

#include "core/db/store/page_store.h"
#include "core/tables/line_family_internal.h"
#include "core/tables/table_rows.h"
#include "editor/exchange/table_print_model.h"
#include "editor/exchange/table_print_output.h"
#include "platform/sjis.h"
#include "tests/editor/exchange/table_files_fixture.h"

namespace {

// Builds one small design and compares the table files printed from it with complete expected
// texts. TableFileBytes fills the tables and the print record r; the test then sets separator and
// decimals in r, lets TablePrint_File produce the bytes and compares them with a FileCase run
// through FileBytes. The tables refer to each other by row number, so a value changed in SetUp can
// alter several expected texts at once: base size 1, for instance, shows in the size, via,
// defined-via and line files. The time is handed in as text, which keeps the clock out of the
// result.
constexpr const char* kTime = "2026/12/15   09:05:03";
// Stands above and below the title line and brings its own line end, whereas the title lines in
// the cases have none.
constexpr const char* kStars = "＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊＊\n";

// The row counts live in the page data of each table's head.
void SetCount(void* page, size_t at, int32_t n) {
  // Copies exactly four bytes to the given offset, so the offset must be that of a 32-bit count,
  // taken with offsetof from the head type that belongs to the table. The page pointer itself is
  // not the head: the data begins where DAM_GetPageData points.
  std::memcpy(static_cast<char*>(DAM_GetPageData(static_cast<DataPH*>(page))) + at, &n, sizeof n);
}

// UTF-8 with LF ends as the file holds it.
std::string FileBytes(const std::string& utf8) {
  // The conversion to CP932 comes first and the CRs are put in byte by byte afterwards. That is
  // sound because the second byte of a CP932 character is never 0x0A, so no character is split.
  // The input must have bare LF ends; a CR already there would be doubled.
  std::string out;
  for (char c : plat::ToSjis(utf8)) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The design and print record for the comparisons. The base SetUp has to run first: it opens the
// store and sets the base size of all line, plane-line and text-line rows to 0, so the only line
// row using a base size is the one set here. Rows are numbered from 1 throughout.
struct TableFileBytes : tolva::test::TableFiles {
  TablePrintRec r;
  void SetUp() override {
    TableFiles::SetUp();
    DataPH* levels = DDM_Open_LevelTable(ctx);
    // Both counts are set to 3, the number of rows in the expected level file.
    SetCount(levels, offsetof(LevelTableHead, levelUseNum), 3);
    SetCount(levels, offsetof(LevelTableHead, levelDispNum), 3);
    // The last argument is the via layer. It decides two things in the output: which defined-via
    // level name ends the level's row, and whether the level gets a column in the via file by
    // level. NOTE has 0 and therefore neither.
    Level(1, "TOP", 1);
    Level(2, "BOTTOM", 2);
    Level(3, "NOTE", 0);
    // Index 2 is level 2, since the array is used from 1. The bits are added with |= so that the
    // flags already in the row stay; the expected row of BOTTOM shows them as ネガ and ＯＮ.
    LevTbl_GetRowArray(levels)[2].flags |= 1 | kLevFlagDrc;  // negative, checked

    // The hole table is opened as a pointer to its head, so the count is written directly.
    // SetCount would be wrong here, as it expects a page; the defined-via table below is handled
    // in the same way.
    static_cast<TblCountedHead*>(DDM_Open_HoleTable(ctx))->dispNum = 2;
    HoleTblRec* h = THL_Get_HoleTblRec(ctx, 1);
    // Lengths are in units of 1/100000 mm: 80000 is 0.8 mm, printed as 0.8 or 0.8000.
    h->sizeX = h->sizeY = 80000;
    h->type = 1;  // round, through
    h->toolNo = 3;
    h->fromLayer = 1;
    h->toLayer = 2;
    std::snprintf(h->name, sizeof h->name, "H08");
    // The row gets a type but no size. It separates the two hole files: kTblHoles lists it with
    // zero sizes, kTblHoles2 leaves it out.
    THL_Get_HoleTblRec(ctx, 2)->type = 0x102;  // square, not through

    DataPH* sizes = DDM_Open_APSizeTable(ctx);
    // Three rows are in range, but size 3 stays empty and unused. kTblSizes skips it, while
    // kTblSizes2 prints it with zeros and a blank status, the reverse of what happens with the
    // second hole.
    SetCount(sizes, offsetof(TblCountedHead, dispNum), 3);
    TszTblRec* s1 = TSZ_Get_TszTblRec(sizes, 1);
    s1->outX = s1->outY = 127000;
    // These bits print as フラッシュ and ランド. Size 2 keeps flags 0 and prints as ライン and 設定なし.
    s1->flags = 1 | (1 << 2);  // flash, land
    s1->dCode = 10;
    std::snprintf(s1->name, sizeof s1->name, "LAND");
    TszTblRec* s2 = TSZ_Get_TszTblRec(sizes, 2);
    s2->outX = 60000;
    s2->outY = s2->inX = 30000;
    // 0.15 mm prints as 0.1500 at four decimals but as 0.1, not 0.2, at one. The nearest binary
    // value to 0.15 lies slightly below it, so it rounds down; the expected text relies on this.
    s2->inY = 15000;
    s2->shape = 3;

    void* vias = DDM_Open_ViaTable(ctx);
    // The two counts differ on purpose of the expected text: via 3 is listed there, so the via
    // rows must not be cut off at 2.
    SetCount(vias, offsetof(ViaTableHead, useNum), 3);
    SetCount(vias, offsetof(ViaTableHead, dispNum), 2);
    // The name INNER is reached in three steps: level 1 names via layer 1, this row names
    // defined-via level 2, and the name is stored in defs->levels[2] below. Via layer 2 has 0
    // here, so the row of BOTTOM ends without a name.
    ViaLayer(1, 1, "VL1")->defViaLevel = 2;
    ViaLayer(2, 2, "VIA_LAYER2");
    // Called only for its effect: the helper writes the via number and nothing else. A row with a
    // number but no drill, aperture or mode does not appear in either via file.
    Via(1);
    Via(2)->drlNo = 1;
    // Apertures are indexed by via layer and hold base size numbers. Via 2 thus prints 1 under VL1
    // and 2 under VIA_LAYER2, and in the file by level the same numbers under TOP and BOTTOM,
    // because those levels point to via layers 1 and 2.
    Via(2)->apt[1] = 1;
    Via(2)->apt[2] = 2;
    Via(2)->setMode = 512;
    // The aperture on via layer 1 stays 0 and is printed as 0. This is the second via that uses
    // size 2; together with via 2 it gives that size the status V.
    Via(3)->apt[2] = 2;
    // Mode 771 prints as テスト端子３, and 512 of via 2 as 通常.
    Via(3)->setMode = 771;

    auto* defs = static_cast<DefViaTableHead*>(DDM_Open_DefViaTable(ctx));
    std::snprintf(defs->levels[2].name, sizeof defs->levels[2].name, "INNER");
    defs->dispNum = 1;
    DefViaTblRec* d = TDV_Get_DefViaTblRec(defs, 1);
    // Drills count from 0, so this fills the first of the 32 drill columns.
    d->drills[0] = 1;
    // The first index is the level, used from 1, and the second one of four places within it. The
    // value therefore lands in the first of the 64 size columns, whose headings run 1, 1, 1, 1, 2
    // and so on up to 16. It also makes size 1 used by a defined via, and its status prints as D
    // although a via and a line use it as well.
    d->apertures[1][0] = 1;
    std::snprintf(d->name, sizeof d->name, "DV1");

    void* lines = DDM_Open_LineLineTable(ctx);
    SetCount(lines, offsetof(LineFamilyHead, dispNum), 2);
    // Row 1 takes base size 1, and its width prints as that size's 1.27 mm. Row 2 keeps base size
    // 0 from the base SetUp.
    LineTbl_SetEntry(lines, 1, 1);
    ZLinTbl line{};
    // The row is read, changed in one field and put back, so its other values survive. Writing a
    // zeroed row instead would lose the width, which the expected text shows as 0.2 mm.
    LineTbl_GetRow(&line, lines, 2);
    line.lineType = 4 | 1;  // checked, negative
    LineTbl_PutRow(lines, 2, &line);
    void* planes = DDM_Open_PlaneLineTable(ctx);
    SetCount(planes, offsetof(LineFamilyHead, dispNum), 1);
    // 50000 is 0.5 mm. With base size 0 the row prints this width of its own; the text line below
    // does the same with 20000, or 0.2 mm.
    PlnLineTbl_SetWidth(planes, 1, 50000);
    void* texts = DDM_Open_TextLineTable(ctx);
    SetCount(texts, offsetof(LineFamilyHead, dispNum), 1);
    TextLineTbl_ExchangeWidth(texts, 1, 20000);

    TablePrintDlg_Init(&r, ctx);
    // Only the last part of the path reaches the title line, with the ending added: board.TPW. The
    // base is set after the dialog's initialisation of the record.
    r.base = "C:\\pcb\\board";
  }
};

// One expected file without its frame: the star lines and the end line are the same for all and
// are added by the test.
struct FileCase {
  int kind;
  // Each character is one setting to try. "14" stands for two checks against the same text, used
  // for tables that print no lengths; tables with lengths need one case for "1" and another for
  // "4", since the column widths and headings change too.
  const char* decimals;  // the digits the text holds for
  // The separator does not replace every comma. With ';' the X and Y sizes of a hole or base size
  // remain joined by a comma in heading and rows, and the layer or level names in the headings of
  // the via files remain joined by commas while the numbers below them use ';'.
  char separator;
  const char* titleLine;
  // Ends with a line end, so that "*End of Table" starts a line of its own. Blanks at the ends of
  // lines belong to the expected bytes, for example after an empty name; an editor that strips
  // them breaks the comparison.
  const char* body;  // header and rows
};

// clang-format off
// The level and hole tables.
const FileCase kLevelAndHoleFiles[] = {
    {kTblLevels, "14", ',', "＊        レベル表      board.TPW       2026/12/15   09:05:03 ＊",
     R"(レベル番号,レイヤー,VIAﾚｲﾔ,レベル名                        ,用途        ,種別        ,   色,Ｐ／Ｎ,ＤＲＣ,ルール,ＤＢ変換,ペアレベル, 定義VIA層名
         1,       0,     1,TOP                             ,配線層      ,全層共通    ,    4,ポジ  ,ＯＦＦ,     1,       0,         1,INNER
         2,       0,     2,BOTTOM                          ,配線層      ,全層共通    ,    4,ネガ  ,ＯＮ  ,     1,       0,         2,
         3,       0,     0,NOTE                            ,配線層      ,全層共通    ,    4,ポジ  ,ＯＦＦ,     1,       0,         3,
)"},
    {kTblLevels, "14", ';', "＊        レベル表      board.TPW       2026/12/15   09:05:03 ＊",
     R"(レベル番号;レイヤー;VIAﾚｲﾔ;レベル名                        ;用途        ;種別        ;   色;Ｐ／Ｎ;ＤＲＣ;ルール;ＤＢ変換;ペアレベル; 定義VIA層名
         1;       0;     1;TOP                             ;配線層      ;全層共通    ;    4;ポジ  ;ＯＦＦ;     1;       0;         1;INNER
         2;       0;     2;BOTTOM                          ;配線層      ;全層共通    ;    4;ネガ  ;ＯＮ  ;     1;       0;         2;
         3;       0;     0;NOTE                            ;配線層      ;全層共通    ;    4;ポジ  ;ＯＦＦ;     1;       0;         3;
)"},
    {kTblHoles, "1", ',', "＊        ホール表      board.TPW       2026/12/15   09:05:03 ＊",
     R"(ホール番号,サイズＸ,サイズＹ,形状,種別      ,Ｆレイヤ,Ｔレイヤ,ツール,ＤＢ変換,名称            ,   色
         1,     0.8,     0.8,円  ,スルー    ,       1,       2,     3,       0,H08             ,    0
         2,     0.0,     0.0,角  ,ノンスルー,       0,       0,     0,       0,                ,    0
)"},
    {kTblHoles, "4", ',', "＊        ホール表      board.TPW       2026/12/15   09:05:03 ＊",
     R"(ホール番号, サイズＸ, サイズＹ,形状,種別      ,Ｆレイヤ,Ｔレイヤ,ツール,ＤＢ変換,名称            ,   色
         1,   0.8000,   0.8000,円  ,スルー    ,       1,       2,     3,       0,H08             ,    0
         2,   0.0000,   0.0000,角  ,ノンスルー,       0,       0,     0,       0,                ,    0
)"},
    {kTblHoles, "1", ';', "＊        ホール表      board.TPW       2026/12/15   09:05:03 ＊",
     R"(ホール番号;サイズＸ,サイズＹ;形状;種別      ;Ｆレイヤ;Ｔレイヤ;ツール;ＤＢ変換;名称            ;   色
         1;     0.8,     0.8;円  ;スルー    ;       1;       2;     3;       0;H08             ;    0
         2;     0.0,     0.0;角  ;ノンスルー;       0;       0;     0;       0;                ;    0
)"},
    {kTblHoles, "4", ';', "＊        ホール表      board.TPW       2026/12/15   09:05:03 ＊",
     R"(ホール番号; サイズＸ, サイズＹ;形状;種別      ;Ｆレイヤ;Ｔレイヤ;ツール;ＤＢ変換;名称            ;   色
         1;   0.8000,   0.8000;円  ;スルー    ;       1;       2;     3;       0;H08             ;    0
         2;   0.0000,   0.0000;角  ;ノンスルー;       0;       0;     0;       0;                ;    0
)"},
};
// The base size table.
const FileCase kSizeFiles[] = {
    {kTblSizes, "1", ',', "＊        基準サイズ表  board.TPW       2026/12/15   09:05:03 ＊",
     R"(基準サイズ番号,外形Ｘ,外形Ｙ,内径Ｘ,内径Ｙ,形状                ,使途      ,種別    ,Ｄコード,設定状況,ＤＢ変換,名称            
             1,   1.3,   1.3,   0.0,   0.0,円                  ,フラッシュ,ランド  ,      10,D       ,       0,LAND            
             2,   0.6,   0.3,   0.3,   0.1,角中抜き            ,ライン    ,設定なし,       0,V       ,       0,                
)"},
    {kTblSizes, "4", ',', "＊        基準サイズ表  board.TPW       2026/12/15   09:05:03 ＊",
     R"(基準サイズ番号,   外形Ｘ,   外形Ｙ,   内径Ｘ,   内径Ｙ,形状                ,使途      ,種別    ,Ｄコード,設定状況,ＤＢ変換,名称            
             1,   1.2700,   1.2700,   0.0000,   0.0000,円                  ,フラッシュ,ランド  ,      10,D       ,       0,LAND            
             2,   0.6000,   0.3000,   0.3000,   0.1500,角中抜き            ,ライン    ,設定なし,       0,V       ,       0,                
)"},
    {kTblSizes, "1", ';', "＊        基準サイズ表  board.TPW       2026/12/15   09:05:03 ＊",
     R"(基準サイズ番号;外形Ｘ,外形Ｙ;内径Ｘ,内径Ｙ;形状                ;使途      ;種別    ;Ｄコード;設定状況;ＤＢ変換;名称            
             1;   1.3,   1.3;   0.0,   0.0;円                  ;フラッシュ;ランド  ;      10;D       ;       0;LAND            
             2;   0.6,   0.3;   0.3,   0.1;角中抜き            ;ライン    ;設定なし;       0;V       ;       0;                
)"},
    {kTblSizes, "4", ';', "＊        基準サイズ表  board.TPW       2026/12/15   09:05:03 ＊",
     R"(基準サイズ番号;   外形Ｘ,   外形Ｙ;   内径Ｘ,   内径Ｙ;形状                ;使途      ;種別    ;Ｄコード;設定状況;ＤＢ変換;名称            
             1;   1.2700,   1.2700;   0.0000,   0.0000;円                  ;フラッシュ;ランド  ;      10;D       ;       0;LAND            
             2;   0.6000,   0.3000;   0.3000,   0.1500;角中抜き            ;ライン    ;設定なし;       0;V       ;       0;                
)"},
};
// The via tables by via layer and by level, the defined vias and the via layers.
const FileCase kViaFiles[] = {
    {kTblViaLayers, "14", ',', "＊        ＶＩＡ表(ﾚｲﾔ) board.TPW       2026/12/15   09:05:03 ＊",
     R"(ＶＩＡ番号,ﾎｰﾙ番号,定義VIA,DB変換,   色,種別              ,VL1,VIA_LAYER2
         2,      1,      0,     0,    0,通常              ,  1,         2
         3,      0,      0,     0,    0,テスト端子３      ,  0,         2
)"},
    {kTblViaLayers, "14", ';', "＊        ＶＩＡ表(ﾚｲﾔ) board.TPW       2026/12/15   09:05:03 ＊",
     R"(ＶＩＡ番号;ﾎｰﾙ番号;定義VIA;DB変換;   色;種別              ;VL1,VIA_LAYER2
         2;      1;      0;     0;    0;通常              ;  1;         2
         3;      0;      0;     0;    0;テスト端子３      ;  0;         2
)"},
    {kTblViaLevels, "14", ',', "＊        ＶＩＡ表(ﾚﾍﾞﾙ)board.TPW       2026/12/15   09:05:03 ＊",
     R"(ＶＩＡ番号,ﾎｰﾙ番号,定義VIA,DB変換,種別              ,TOP,BOTTOM
         2,      1,      0,     0,通常              ,  1,     2
         3,      0,      0,     0,テスト端子３      ,  0,     2
)"},
    {kTblViaLevels, "14", ';', "＊        ＶＩＡ表(ﾚﾍﾞﾙ)board.TPW       2026/12/15   09:05:03 ＊",
     R"(ＶＩＡ番号;ﾎｰﾙ番号;定義VIA;DB変換;種別              ;TOP,BOTTOM
         2;      1;      0;     0;通常              ;  1;     2
         3;      0;      0;     0;テスト端子３      ;  0;     2
)"},
    {kTblDefVias, "14", ',', "＊        定義ＶＩＡ表  board.TPW       2026/12/15   09:05:03 ＊",
     R"(定義ＶＩＡ番号,ＤＢ変換,   色,定義ＶＩＡ名    ,ﾎｰﾙ番号   1,   2,   3,   4,   5,   6,   7,   8,   9,  10,  11,  12,  13,  14,  15,  16,  17,  18,  19,  20,  21,  22,  23,  24,  25,  26,  27,  28,  29,  30,  31,  32,基準ｻｲｽﾞ番号  1,  1,  1,  1,  2,  2,  2,  2,  3,  3,  3,  3,  4,  4,  4,  4,  5,  5,  5,  5,  6,  6,  6,  6,  7,  7,  7,  7,  8,  8,  8,  8,  9,  9,  9,  9, 10, 10, 10, 10, 11, 11, 11, 11, 12, 12, 12, 12, 13, 13, 13, 13, 14, 14, 14, 14, 15, 15, 15, 15, 16, 16, 16, 16
             1,       0,    0,DV1             ,          1,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,              1,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0
)"},
    {kTblDefVias, "14", ';', "＊        定義ＶＩＡ表  board.TPW       2026/12/15   09:05:03 ＊",
     R"(定義ＶＩＡ番号;ＤＢ変換;   色;定義ＶＩＡ名    ;ﾎｰﾙ番号   1;   2;   3;   4;   5;   6;   7;   8;   9;  10;  11;  12;  13;  14;  15;  16;  17;  18;  19;  20;  21;  22;  23;  24;  25;  26;  27;  28;  29;  30;  31;  32;基準ｻｲｽﾞ番号  1;  1;  1;  1;  2;  2;  2;  2;  3;  3;  3;  3;  4;  4;  4;  4;  5;  5;  5;  5;  6;  6;  6;  6;  7;  7;  7;  7;  8;  8;  8;  8;  9;  9;  9;  9; 10; 10; 10; 10; 11; 11; 11; 11; 12; 12; 12; 12; 13; 13; 13; 13; 14; 14; 14; 14; 15; 15; 15; 15; 16; 16; 16; 16
             1;       0;    0;DV1             ;          1;   0;   0;   0;   0;   0;   0;   0;   0;   0;   0;   0;   0;   0;   0;   0;   0;   0;   0;   0;   0;   0;   0;   0;   0;   0;   0;   0;   0;   0;   0;   0;              1;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0;  0
)"},
    {kTblViaLayerRows, "14", ',', "＊        ＶＩＡレイヤ表board.TPW       2026/12/15   09:05:03 ＊",
     R"(ＶＩＡレイヤ番号,層種別      ,レベル,レイヤ,定義ＶＩＡ,ＶＩＡ層名                      ,   色
               1,ＱＮ論理層  ,     1,     0,         2,VL1                             ,    0
               2,ＱＮ論理層  ,     2,     0,         0,VIA_LAYER2                      ,    0
)"},
    {kTblViaLayerRows, "14", ';', "＊        ＶＩＡレイヤ表board.TPW       2026/12/15   09:05:03 ＊",
     R"(ＶＩＡレイヤ番号;層種別      ;レベル;レイヤ;定義ＶＩＡ;ＶＩＡ層名                      ;   色
               1;ＱＮ論理層  ;     1;     0;         2;VL1                             ;    0
               2;ＱＮ論理層  ;     2;     0;         0;VIA_LAYER2                      ;    0
)"},
};
// The line, plane line and text line tables.
const FileCase kLineFiles[] = {
    {kTblLines, "1", ',', "＊        ライン表      board.TPW       2026/12/15   09:05:03 ＊",
     R"(ライン番号,基準サイズ番号,ライン幅,形状,   色,ＤＲＣ,種別,名称            
         1,             1,     1.3,○  ,    0,ＯＦＦ,ポジ,                
         2,             0,     0.2,○  ,    0,ＯＮ  ,ネガ,                
)"},
    {kTblLines, "4", ',', "＊        ライン表      board.TPW       2026/12/15   09:05:03 ＊",
     R"(ライン番号,基準サイズ番号, ライン幅,形状,   色,ＤＲＣ,種別,名称            
         1,             1,   1.2700,○  ,    0,ＯＦＦ,ポジ,                
         2,             0,   0.2000,○  ,    0,ＯＮ  ,ネガ,                
)"},
    {kTblLines, "1", ';', "＊        ライン表      board.TPW       2026/12/15   09:05:03 ＊",
     R"(ライン番号;基準サイズ番号;ライン幅;形状;   色;ＤＲＣ;種別;名称            
         1;             1;     1.3;○  ;    0;ＯＦＦ;ポジ;                
         2;             0;     0.2;○  ;    0;ＯＮ  ;ネガ;                
)"},
    {kTblLines, "4", ';', "＊        ライン表      board.TPW       2026/12/15   09:05:03 ＊",
     R"(ライン番号;基準サイズ番号; ライン幅;形状;   色;ＤＲＣ;種別;名称            
         1;             1;   1.2700;○  ;    0;ＯＦＦ;ポジ;                
         2;             0;   0.2000;○  ;    0;ＯＮ  ;ネガ;                
)"},
    {kTblPlaneLines, "1", ',', "＊        塗り込みラインboard.TPW       2026/12/15   09:05:03 ＊",
     R"(塗り込みライン番号,基準サイズ番号,外形ライン,形状,   色,ＤＲＣ,種別,名称            
                 1,             0,       0.5,○  ,    0,ＯＦＦ,ポジ,                
)"},
    {kTblPlaneLines, "4", ',', "＊        塗り込みラインboard.TPW       2026/12/15   09:05:03 ＊",
     R"(塗り込みライン番号,基準サイズ番号,外形ライン,形状,   色,ＤＲＣ,種別,名称            
                 1,             0,    0.5000,○  ,    0,ＯＦＦ,ポジ,                
)"},
    {kTblPlaneLines, "1", ';', "＊        塗り込みラインboard.TPW       2026/12/15   09:05:03 ＊",
     R"(塗り込みライン番号;基準サイズ番号;外形ライン;形状;   色;ＤＲＣ;種別;名称            
                 1;             0;       0.5;○  ;    0;ＯＦＦ;ポジ;                
)"},
    {kTblPlaneLines, "4", ';', "＊        塗り込みラインboard.TPW       2026/12/15   09:05:03 ＊",
     R"(塗り込みライン番号;基準サイズ番号;外形ライン;形状;   色;ＤＲＣ;種別;名称            
                 1;             0;    0.5000;○  ;    0;ＯＦＦ;ポジ;                
)"},
    {kTblTextLines, "1", ',', "＊        文字ライン表  board.TPW       2026/12/15   09:05:03 ＊",
     R"(文字ライン番号,基準サイズ番号,文字ライン,形状,   色,ＤＲＣ,名称            
             1,             0,       0.2,○  ,    0,ＯＦＦ,                
)"},
    {kTblTextLines, "4", ',', "＊        文字ライン表  board.TPW       2026/12/15   09:05:03 ＊",
     R"(文字ライン番号,基準サイズ番号,文字ライン,形状,   色,ＤＲＣ,名称            
             1,             0,    0.2000,○  ,    0,ＯＦＦ,                
)"},
    {kTblTextLines, "1", ';', "＊        文字ライン表  board.TPW       2026/12/15   09:05:03 ＊",
     R"(文字ライン番号;基準サイズ番号;文字ライン;形状;   色;ＤＲＣ;名称            
             1;             0;       0.2;○  ;    0;ＯＦＦ;                
)"},
    {kTblTextLines, "4", ';', "＊        文字ライン表  board.TPW       2026/12/15   09:05:03 ＊",
     R"(文字ライン番号;基準サイズ番号;文字ライン;形状;   色;ＤＲＣ;名称            
             1;             0;    0.2000;○  ;    0;ＯＦＦ;                
)"},
};
// The second hole and base size tables.
const FileCase kSecondFiles[] = {
    {kTblHoles2, "1", ',', "＊        ホール表      board.TPW       2026/12/15   09:05:03 ＊",
     R"(ホール番号,サイズＸ,サイズＹ,形状,種別      ,Ｆレイヤ,Ｔレイヤ,ツール,ＤＢ変換,名称            ,   色
         1,     0.8,     0.8,円  ,スルー    ,       1,       2,     3,       0,H08             ,    0
)"},
    {kTblHoles2, "4", ',', "＊        ホール表      board.TPW       2026/12/15   09:05:03 ＊",
     R"(ホール番号, サイズＸ, サイズＹ,形状,種別      ,Ｆレイヤ,Ｔレイヤ,ツール,ＤＢ変換,名称            ,   色
         1,   0.8000,   0.8000,円  ,スルー    ,       1,       2,     3,       0,H08             ,    0
)"},
    {kTblHoles2, "1", ';', "＊        ホール表      board.TPW       2026/12/15   09:05:03 ＊",
     R"(ホール番号;サイズＸ,サイズＹ;形状;種別      ;Ｆレイヤ;Ｔレイヤ;ツール;ＤＢ変換;名称            ;   色
         1;     0.8,     0.8;円  ;スルー    ;       1;       2;     3;       0;H08             ;    0
)"},
    {kTblHoles2, "4", ';', "＊        ホール表      board.TPW       2026/12/15   09:05:03 ＊",
     R"(ホール番号; サイズＸ, サイズＹ;形状;種別      ;Ｆレイヤ;Ｔレイヤ;ツール;ＤＢ変換;名称            ;   色
         1;   0.8000,   0.8000;円  ;スルー    ;       1;       2;     3;       0;H08             ;    0
)"},
    {kTblSizes2, "1", ',', "＊        基準サイズ表  board.TPW       2026/12/15   09:05:03 ＊",
     R"(基準サイズ番号,外形Ｘ,外形Ｙ,内径Ｘ,内径Ｙ,形状                ,使途      ,種別    ,Ｄコード,設定状況,ＤＢ変換,名称            
             1,   1.3,   1.3,   0.0,   0.0,円                  ,フラッシュ,ランド  ,      10,D       ,       0,LAND            
             2,   0.6,   0.3,   0.3,   0.1,角中抜き            ,ライン    ,設定なし,       0,V       ,       0,                
             3,   0.0,   0.0,   0.0,   0.0,円                  ,ライン    ,設定なし,       0,        ,       0,                
)"},
    {kTblSizes2, "4", ',', "＊        基準サイズ表  board.TPW       2026/12/15   09:05:03 ＊",
     R"(基準サイズ番号,   外形Ｘ,   外形Ｙ,   内径Ｘ,   内径Ｙ,形状                ,使途      ,種別    ,Ｄコード,設定状況,ＤＢ変換,名称            
             1,   1.2700,   1.2700,   0.0000,   0.0000,円                  ,フラッシュ,ランド  ,      10,D       ,       0,LAND            
             2,   0.6000,   0.3000,   0.3000,   0.1500,角中抜き            ,ライン    ,設定なし,       0,V       ,       0,                
             3,   0.0000,   0.0000,   0.0000,   0.0000,円                  ,ライン    ,設定なし,       0,        ,       0,                
)"},
    {kTblSizes2, "1", ';', "＊        基準サイズ表  board.TPW       2026/12/15   09:05:03 ＊",
     R"(基準サイズ番号;外形Ｘ,外形Ｙ;内径Ｘ,内径Ｙ;形状                ;使途      ;種別    ;Ｄコード;設定状況;ＤＢ変換;名称            
             1;   1.3,   1.3;   0.0,   0.0;円                  ;フラッシュ;ランド  ;      10;D       ;       0;LAND            
             2;   0.6,   0.3;   0.3,   0.1;角中抜き            ;ライン    ;設定なし;       0;V       ;       0;                
             3;   0.0,   0.0;   0.0,   0.0;円                  ;ライン    ;設定なし;       0;        ;       0;                
)"},
    {kTblSizes2, "4", ';', "＊        基準サイズ表  board.TPW       2026/12/15   09:05:03 ＊",
     R"(基準サイズ番号;   外形Ｘ,   外形Ｙ;   内径Ｘ,   内径Ｙ;形状                ;使途      ;種別    ;Ｄコード;設定状況;ＤＢ変換;名称            
             1;   1.2700,   1.2700;   0.0000,   0.0000;円                  ;フラッシュ;ランド  ;      10;D       ;       0;LAND            
             2;   0.6000,   0.3000;   0.3000,   0.1500;角中抜き            ;ライン    ;設定なし;       0;V       ;       0;                
             3;   0.0000,   0.0000;   0.0000,   0.0000;円                  ;ライン    ;設定なし;       0;        ;       0;                
)"},
};
// clang-format on

const std::span<const FileCase> kFiles[] = {kLevelAndHoleFiles, kSizeFiles, kViaFiles, kLineFiles, kSecondFiles};

// Twelve kinds with two separators and two decimal settings make 48 comparisons, drawn from 38
// cases because ten of them serve both settings. A mismatch does not end the loops, so a single
// run reports all the files that differ.
TEST_F(TableFileBytes, EveryFileAtOneAndFourDecimalsWithEitherSeparator) {
  for (const std::span<const FileCase> files : kFiles) {
    for (const FileCase& c : files) {
      for (const char* d = c.decimals; *d; ++d) {
        r.separator = c.separator;
        // The record takes the digit as a character, '1' or '4', not as a number.
        r.decimals = *d;
        const std::string expect =
            FileBytes(std::string(kStars) + c.titleLine + "\n" + kStars + c.body + "*End of Table\n");
        EXPECT_EQ(TablePrint_File(r, ctx, c.kind, kTime), expect)
            << "kind " << c.kind << ", decimals " << *d << ", separator " << c.separator;
      }
    }
  }
}

// The level file is the one that carries the defined-via level names, so it is where a change
// would be seen. Separator and decimals stay as the initialisation left them, which is enough
// because the file is compared with itself, before and after both clicks, and not with a stored
// text.
TEST_F(TableFileBytes, TheDefinedViaLevelBoxChangesNoByte) {
  const std::string before = TablePrint_File(r, ctx, kTblLevels, kTime);
  TablePrint_Click(&r, 1376, 1);
  TablePrint_Click(&r, kTablePrintDefViaLevelBox, 0);
  EXPECT_EQ(TablePrint_File(r, ctx, kTblLevels, kTime), before);
}

}  // namespace
