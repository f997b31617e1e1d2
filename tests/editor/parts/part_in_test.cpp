// Part-in: the column letters, the parsing of a line, the reading of the
// file's lines, the log's name, and whole runs over part files and lists in
// the test folder, with their log and messages; our own parts list read
// back places the same parts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor/parts/part_in.h"
#include "editor/parts/part_in_dialog_model.h"
#include "editor/parts/part_list_out.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/editor/parts/part_in_fixture.h"

namespace {

using part_in_test::kMm;
using part_in_test::PartInDesign;

// Tests part-in from the column letters up to whole runs. Cols turns letters into the codes by
// which PartIn_ParseLine assigns the fields of a line, and the plain tests check these steps
// without a design. The PartIn tests write part files and a list into the test folder, run
// PartIn_ReadList on a design in memory and compare the placed parts, the message boxes and the
// log. In the parser's results 1 is an accepted line, 10 invalid data and 11 a position out of
// range.
PartInColumns Cols(const char* letters) {
  char buf[8] = {};
  std::memcpy(buf, letters, std::strlen(letters));
  PartInColumns c{};
  EXPECT_EQ(PartIn_ColumnDef(buf, &c), 1) << letters;
  return c;
}

TEST(PartInColumns, LettersGiveCodesAndNoKnownLetterReadsAllSeven) {
  // Case does not matter, and an unknown letter keeps its place with code 0, so the letters after
  // it still belong to their own fields. Here x gives the 0 in second place, and S after it still
  // gets 3.
  char letters[8] = {'a', 'x', 'S', 'z', 'K', 'm', 'H', 0};
  PartInColumns c{};
  ASSERT_EQ(PartIn_ColumnDef(letters, &c), 1);
  EXPECT_EQ(std::vector<int>(c.codes, c.codes + 8), (std::vector<int>{1, 0, 3, 4, 6, 7, 8, 0}));
  EXPECT_EQ(c.lineNo, 1u);

  // With no known letter at all the default ABSZRMH is used and also written back into the
  // caller's buffer, which is why the buffer must be writable. R has code 5 and K code 6, so the
  // default skips 6.
  char none[8] = {'x', 'y', 'q', 0, 0, 0, 0, 0};
  ASSERT_EQ(PartIn_ColumnDef(none, &c), 1);
  EXPECT_EQ(std::string(none, 7), "ABSZRMH");
  EXPECT_EQ(std::vector<int>(c.codes, c.codes + 7), (std::vector<int>{1, 2, 3, 4, 5, 7, 8}));

  char noPlace[8] = {'A', 'R', 'M', 'H', 0, 0, 0, 0};
  EXPECT_EQ(PartIn_ColumnDef(noPlace, &c), 0) << "no part name, symbol or position";
}

TEST(PartInParse, FieldsOfALine) {
  PartInLine l{};
  // Z is one letter but takes two fields, x and y. Positions are given in mm and kept in units of
  // 100000 per mm, so 10.5 becomes 1050000. Rotation and side have no column here and stay 0.
  ASSERT_EQ(PartIn_ParseLine(Cols("BSZ"), &l, "U1 : DIP14 : 10.5 : 20", 0, 0), 1);
  EXPECT_STREQ(l.partName, "U1");
  EXPECT_STREQ(l.symbol, "DIP14");
  EXPECT_EQ(l.x, 1050000);
  EXPECT_EQ(l.y, 2000000);
  EXPECT_EQ(l.rotation, 0);
  EXPECT_EQ(l.side, 0);

  // Padded fields as the output writes them, tabs and the CR of CR LF gone,
  // the grid origin added.
  ASSERT_EQ(PartIn_ParseLine(Cols("ABSZRMH"), &l,
                             "R1                 : RES\t                : CHIP 1608 :   12.5000 :   -3.0000 :  90.000 :    1 :    2\r",
                             100000, 200000),
            1);
  EXPECT_STREQ(l.assign, "R1");
  EXPECT_STREQ(l.partName, "RES");
  // Only the blanks around a field are removed; the one inside the name belongs to it.
  EXPECT_STREQ(l.symbol, "CHIP 1608");
  EXPECT_EQ(l.x, 1250000 + 100000);
  EXPECT_EQ(l.y, -300000 + 200000);
  // Rotation is kept in thousandths of a degree, so 90.000 gives 90000.
  EXPECT_EQ(l.rotation, 90000);
  EXPECT_EQ(l.mirror, 1);
  EXPECT_EQ(l.side, 2);

  // Names longer than their columns are cut (assign 16, names 64 bytes).
  const std::string longName(70, 'N');
  // The cut must not shift the fields: the 20 letters of the assign lose their last four, and the
  // part name still starts after its own separator.
  ASSERT_EQ(PartIn_ParseLine(Cols("ABS"), &l, ("ABCDEFGHIJKLMNOPQRST:" + longName + ":S").c_str(), 0, 0), 1);
  EXPECT_STREQ(l.assign, "ABCDEFGHIJKLMNOP");
  EXPECT_EQ(std::strlen(l.partName), 64u);
}

// R is rounded to thousandths of a degree, K is cut to whole degrees, and both are then brought
// into 0 to 359999. So -90 gives 270000, and 720.5 gives 720500 less two turns, 500. The
// thousandths must fit 32 bits before the turn is taken off: 2147483000 fits and leaves 83000,
// 2147484000 does not and is refused.
TEST(PartInParse, RotationsAreRoundedCheckedAndBroughtIntoOneTurn) {
  struct Case {
    const char* columns;
    const char* text;
    int result;
    int32_t rotation;
  } cases[] = {
      {"SR", "S : 1.001", 1, 1001},          // truncating would give 1000
      {"SR", "S : 359.999", 1, 359999},
      {"SR", "S : -90", 1, 270000},
      {"SR", "S : 720.5", 1, 500},
      {"SR", "S : 2147483", 1, 2147483000 % 360000},
      {"SR", "S : 2147484", 10, 0},
      {"SR", "S : -1e300", 10, 0},
      {"SR", "S : nan", 10, 0},
      {"SR", "S : inf", 10, 0},
      {"SK", "S : 90.7", 1, 90000},          // whole degrees
      {"SK", "S : -3000000", 10, 0},
  };
  for (const Case& c : cases) {
    PartInLine l{};
    EXPECT_EQ(PartIn_ParseLine(Cols(c.columns), &l, c.text, 0, 0), c.result) << c.text;
    // The rotation is compared only for accepted lines; a refused line promises nothing about its
    // fields.
    if (c.result == 1) {
      EXPECT_EQ(l.rotation, c.rotation) << c.text;
    }
  }
}

// The limit of 1500 mm is itself outside: 1500 gives 11, while 1499.99999, one unit less, is
// accepted, and the same holds on the negative side. A value that is not a number is invalid data
// (10), not a range error (11).
TEST(PartInParse, InvalidAndOutOfRangeLines) {
  struct Case {
    const char* text;
    int result;
  } cases[] = {
      {"U1 : DIP14 : 10.5 : 20", 1},
      {"U1 : DIP14 : 10.5 : 20 : 7", 10},         // one field too many
      {"U1 : DIP14 : 10.5 : 20 :", 1},            // a final separator alone
      {"U1 : DIP14 : 1500 : 20", 11},
      {"U1 : DIP14 : 10 : -1500", 11},
      {"U1 : DIP14 : 1499.99999 : -1499.99999", 1},
      {"U1 : DIP14 : nan : 0", 10},
      {"U1 : ..\\x : 0 : 0", 10},                 // names never leave the folder
      {"U1 : a/b : 0 : 0", 10},
      {"U1 :    : 0 : 0", 10},                     // no symbol name
  };
  for (const Case& c : cases) {
    PartInLine l{};
    EXPECT_EQ(PartIn_ParseLine(Cols("BSZ"), &l, c.text, 0, 0), c.result) << c.text;
  }
  // The origin counts: 1499 mm plus an origin of 2 mm is beyond.
  PartInLine l{};
  EXPECT_EQ(PartIn_ParseLine(Cols("BSZ"), &l, "U : S : 1499 : 0", 2 * kMm, 0), 11);

  // PartIn_ColumnDef accepts these letters because B, S and Z are known. The parser is what
  // refuses them, with -1, a result separate from the codes for bad data.
  PartInColumns first = Cols("XBSZ");
  EXPECT_EQ(PartIn_ParseLine(first, &l, "U : S : 0 : 0", 0, 0), -1) << "no code for the first column";
}

TEST(PartInRead, LinesEndAtLfTheLastOneWithoutToo) {
  const std::string path = tolva::test::TempDir() + "lines.cmp";
  {
    // Binary mode keeps the CR and LF bytes exactly as given on every platform.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    const std::string text = "one\r\n\ntwo\n" + std::string(300, 'x') + "\nlast";
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  std::vector<std::string> lines;
  std::string line;
  while (PartIn_ReadTextLine(f, &line) == 1) lines.push_back(line);
  std::fclose(f);
  // Only LF ends a line, so the CR stays for the parser to remove, and an empty line is returned
  // as an empty string. A line is handed out in pieces of at most 256 bytes: the 300 x come back
  // as 256 and 44, and each piece counts as a line of its own.
  EXPECT_EQ(lines, (std::vector<std::string>{"one\r", "", "two", std::string(256, 'x'), std::string(44, 'x'), "last"}));
}

TEST(PartInRead, TheLogReplacesTheListsExtension) {
  EXPECT_EQ(PartIn_LogPath("c:\\pcb\\x.cmp"), "c:\\pcb\\x.CIS");
  // Only the last extension is replaced. In the next case the dot belongs to the folder name, so
  // the extension is added at the end.
  EXPECT_EQ(PartIn_LogPath("c:\\pcb\\board.list.txt"), "c:\\pcb\\board.list.CIS");
  EXPECT_EQ(PartIn_LogPath("c:\\pcb.v2\\noext"), "c:\\pcb.v2\\noext.CIS");
}

struct PartIn : PartInDesign {};

TEST_F(PartIn, ALineOfPartNameSymbolAndPositionPlacesThePart) {
  Chi("DIP14", 14);
  // Replaces the seven columns set by Open, so the list needs no assign, rotation, mirror or side.
  Columns("BSZ");
  WriteFile("x.cmp", "U1 : DIP14 : 10.5 : 20\r\n");
  int r = 0;
  EXPECT_EQ(ReadList("x.cmp", plat::IDNO, &r), std::vector<std::string>{"正常終了しました ［確認］"});
  EXPECT_EQ(r, 0);
  const std::vector<SymbolRec> parts = Live();
  ASSERT_EQ(parts.size(), 1u);
  EXPECT_STREQ(parts[0].partName, "U1");
  // There is no A column, so the part is placed with an empty assign name.
  EXPECT_STREQ(parts[0].assignName, "");
  EXPECT_EQ(ShapeOf(parts[0]), "DIP14");
  EXPECT_EQ(parts[0].x, 1050000);
  EXPECT_EQ(parts[0].y, 2000000);
  EXPECT_EQ(parts[0].placement, 0u);
  // The side is stored as 1536 plus the code of the H column; without that column the code is 0.
  EXPECT_EQ(parts[0].side, 1536);
  EXPECT_NE(parts[0].head & 0x8000000u, 0u) << "a target of aligned placement";
  EXPECT_NE(parts[0].elementNo, 0);
  // ReadFile returns an empty string for a missing file too, so this shows that nothing was
  // logged, not that a log exists.
  EXPECT_EQ(ReadFile("x.CIS"), "");
}

TEST_F(PartIn, ProblemsAreLoggedAndTheLineSkipped) {
  Chi("RES", 2);
  // R9 is in the design before the run, so the third line of the list meets an assign name already
  // in use.
  Place("RES", "R9", "RES", 0, 0);
  WriteFile("list.cmp",
            "R1 : RES : RES : 1 : 1 : 90 : 1 : 1\n"
            "R2 : RES : MISSING : 2 : 2 : 0 : 0 : 0\n"
            "R9 : RES : RES : 3 : 3 : 0 : 0 : 0\n"
            "R3 : RES : RES : 1500 : 3 : 0 : 0 : 0\n"
            "R4 : RES : RES : 4 : 4 : 0 : 0 : 2");  // no LF at the end
  // Skipped lines raise no box of their own. The run goes on to the end and then asks once, naming
  // the log.
  const std::vector<std::string> shown = ReadList("list.cmp", plat::IDNO);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_NE(shown[0].find("要確認事項があります"), std::string::npos);
  EXPECT_NE(shown[0].find("list.CIS]"), std::string::npos);
  const std::vector<SymbolRec> parts = Live();
  // R9 from before, plus R1 and R4 from the list; the three lines with problems placed nothing.
  ASSERT_EQ(parts.size(), 3u);
  const SymbolRec* r1 = Find(parts, "R1");
  ASSERT_NE(r1, nullptr);
  // The placement holds the angle in thousandths of a degree above the low 8 bits and the mirror
  // in bit 0.
  EXPECT_EQ(r1->placement, (90000u << 8) | 1u);
  EXPECT_EQ(r1->side, 1537);
  const SymbolRec* r4 = Find(parts, "R4");
  ASSERT_NE(r4, nullptr) << "the last line, without LF, is read";
  EXPECT_EQ(r4->side, 1538);
  EXPECT_EQ(r4->x, 4 * kMm);
  // The log is in Shift-JIS with CR LF. Each entry gives the number of its line in the list, and a
  // missing part file is named with its full path.
  EXPECT_EQ(ReadFile("list.CIS"),
            plat::ToSjis("[    2 ] 行目の [" + plat::DisplayPath(Folder()) + "MISSING.CHI]は見付かりません \r\n"
                         "[    3 ] 行目のアサイン [R9] は使用されています\r\n"
                         "4行目のデータは位置座標が範囲を超えています\r\n"));
}

TEST_F(PartIn, AnInvalidLineStopsTheRunAndYesShowsTheLog) {
  Chi("RES", 2);
  WriteFile("bad.cmp",
            "R1 : RES : RES : 1 : 1 : 0 : 0 : 0\n"
            "R2 : RES : RES : 2 : 2 : 0 : 0 : 0 : extra\n"
            "R3 : RES : RES : 3 : 3 : 0 : 0 : 0\n");
  std::vector<std::string> logs;
  tolva::test::MsgBoxScript::Clear();
  tolva::test::MsgBoxScript::Expect("エラーがありました 表示しますか？", plat::IDYES);
  // The call is made directly and not through ReadList, because that helper passes no callback for
  // showing the log. After Yes the callback gets the log's path once, and the result is still 0.
  EXPECT_EQ(PartIn_ReadList(ctx, nullptr, RunOf("bad.cmp"), [&](const std::string& p) { logs.push_back(p); }), 0);
  EXPECT_EQ(logs, std::vector<std::string>{Folder() + "bad.CIS"});
  const std::vector<SymbolRec> parts = Live();
  ASSERT_EQ(parts.size(), 1u) << "the part before the stop stays";
  EXPECT_STREQ(parts[0].assignName, "R1");
  // Only the second line is logged. The third is valid, but the run has stopped, so it is neither
  // placed nor reported.
  EXPECT_EQ(ReadFile("bad.CIS"), plat::ToSjis("2行目のデータが不正です\r\n"));
  std::vector<std::string> lines;
  std::string error;
  // Reads the log back the way its window does: converted from Shift-JIS, and without the CR LF.
  ASSERT_TRUE(PartInErrDlg_Lines(logs[0], &lines, &error));
  EXPECT_EQ(lines, std::vector<std::string>{"2行目のデータが不正です"});
}

TEST_F(PartIn, RefusalsBeforeReading) {
  // These letters lack B, S and Z. The list file does not exist either, so the message also proves
  // that the columns are checked before the file is opened.
  Columns("ARMH");
  EXPECT_EQ(ReadList("none.cmp"), std::vector<std::string>{"部品名、シンボル名又は座標のデータ位置の指定がありません。［確認］"});
  Columns("BSZ");
  int r = 0;
  EXPECT_EQ(ReadList("none.cmp", plat::IDOK, &r), std::vector<std::string>{"部品リストファイルがオープンできません ［確認］"});
  EXPECT_EQ(r, -1) << "the dialog stays open";
  std::string error;
  std::vector<std::string> lines;
  // Neither refusal leaves a log behind, so reading it fails and gives the error text.
  EXPECT_FALSE(PartInErrDlg_Lines(Folder() + "none.CIS", &lines, &error));
  EXPECT_EQ(error, "ファイルがオープンできません。");
}

TEST_F(PartIn, AShapeInUseIsKeptAndAnUnusedOneReadAgain) {
  Chi("RES", 2);
  DataPH* used = Place("RES", "R1", "RES", 0, 0);
  ASSERT_NE(used, nullptr);
  Chi("CAP", 2);
  Place("CAP", "C1", "CAP", 0, 0);
  // C1 goes, so its shape is no longer used; both files now have 3 pads.
  for (DataPH* p = dam_PrevPage(nullptr, kKindSymbol, 0, 0); p; p = dam_PrevPage(p, kKindSymbol, 0, 0))
    if (std::strcmp(PdpRecords<SymbolRec>(p)->assignName, "C1") == 0) PdpRecords<SymbolRec>(p)->head |= kPdpDeleted;
  // The files now differ from the shapes in the design, so the pad count tells where a shape came
  // from: 2 means the design, 3 the file.
  Chi("RES", 3);
  Chi("CAP", 3);
  // Lower case and trailing blanks must still find the design's RES.
  DataPH* res = PartIn_LoadShape(ctx, Folder().c_str(), "res  ");
  DataPH* cap = PartIn_LoadShape(ctx, Folder().c_str(), "CAP");
  ASSERT_NE(res, nullptr);
  ASSERT_NE(cap, nullptr);
  // Counts the pads on the shape's first page of them; -1 marks a shape that has no such page.
  auto pads = [](DataPH* shape) {
    DataPH* v = dam_NextPage(nullptr, kKindShapeVia, 4, shape->key[3].value);
    return v ? dam_Get_cnt_of_DataPH(v) : -1;
  };
  EXPECT_EQ(res->key[3].value, PdpRecords<SymbolRec>(used)->shapeKey);
  EXPECT_EQ(pads(res), 2) << "the design's shape wins";
  EXPECT_EQ(pads(cap), 3) << "read anew";
  // Reading CAP again must replace the unused shape. A second shape of the same name would make
  // later searches by name ambiguous.
  int shapesNamedCap = 0;
  for (DataPH* p = dam_NextPage(nullptr, kKindShape, 0, 0); p; p = dam_NextPage(p, kKindShape, 0, 0))
    shapesNamedCap += std::strcmp(PdpRecords<ShapeRec>(p)->name, "CAP") == 0;
  EXPECT_EQ(shapesNamedCap, 1);
}

TEST_F(PartIn, OurOwnListReadBackPlacesTheSameParts) {
  Chi("RES", 2);
  Chi("IC", 8);
  // The positions are multiples of 10 units because the list writes four decimals of a mm: 3330 is
  // 0.0333 mm and survives the round trip, while 3335 could not. The angles 1.001 and 270.5
  // degrees check that the thousandths survive too.
  struct P {
    const char* assign;
    const char* symbol;
    int32_t x, y;
    PlaceFlags f;
    int16_t side;
  } placed[] = {{"R1", "RES", 1250000, -300000, 0, 1536},
                {"R2", "RES", 3330, 4440, (1001u << 8) | 1u, 1537},  // the list keeps 0.0001 mm
                {"U1", "IC", 10 * kMm, 20 * kMm, (270500u << 8), 1538}};
  for (const P& p : placed) {
    DataPH* part = Place(p.symbol, p.assign, p.symbol, p.x, p.y, p.f);
    // Place puts every part on the front side, so the side under test is written into the record
    // afterwards.
    PdpRecords<SymbolRec>(part)->side = p.side;
  }
  // Live copies the records, so they stay valid after Close has given up the store.
  const std::vector<SymbolRec> before = Live();
  Columns("ABSZRMH");
  PartListOutFile out{};
  std::strcpy(out.folder, Folder().c_str());
  std::strcpy(out.name, "own.cmp");
  tolva::test::MsgBoxScript::AllowAll();
  PartListOut_Write(&out);
  tolva::test::MsgBoxScript::Clear();

  // A fresh design is needed: if the old parts were still there, their assign names would be
  // reported as used. The files in the test folder remain, and Open sets the columns to ABSZRMH
  // again.
  Close();
  Open();
  EXPECT_EQ(ReadList("own.cmp"), std::vector<std::string>{"正常終了しました ［確認］"});
  const std::vector<SymbolRec> after = Live();
  ASSERT_EQ(after.size(), before.size());
  for (const SymbolRec& b : before) {
    // Parts are matched by assign name, so the comparison does not depend on the page order after
    // reading.
    const SymbolRec* a = Find(after, b.assignName);
    ASSERT_NE(a, nullptr) << b.assignName;
    EXPECT_STREQ(a->partName, b.partName);
    EXPECT_EQ(ShapeOf(*a), b.assignName[0] == 'U' ? "IC" : "RES");
    EXPECT_EQ(a->x, b.x) << b.assignName;
    EXPECT_EQ(a->y, b.y) << b.assignName;
    EXPECT_EQ(a->placement, b.placement) << b.assignName;
    EXPECT_EQ(a->side, b.side) << b.assignName;
    EXPECT_EQ(std::memcmp(a->body, b.body, sizeof a->body), 0) << b.assignName;
  }
}

}  // namespace
