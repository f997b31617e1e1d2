// The parts list and mounter list output: the rows each kind takes, the sort
// keys and their order, the line format, the mount origins and their error
// list, and the file dialog around it.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/base/grid/grid.h"
#include "core/db/files/db_init.h"
#include "core/db/figures/text_record.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_pages.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/work_file_internal.h"
#include "core/tables/system_table.h"
#include "editor/parts/part_list_out.h"
#include "editor/shell/engine_env.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::FileDialogScript;
using tolva::test::MsgBoxScript;

// Tests the output of parts lists and mounter lists step by step and as a whole. The file
// extension gives a kind from 1 to 6, the kind decides which parts are collected, and the rows are
// then sorted and written column by column. The settings are shared through the part class of the
// design in memory: placedListColumns holds the sort keys, partListColumns the columns and
// sortOrder the direction. They must therefore be set before PartListOut_Write runs.
struct PartListOut : ::testing::Test {
  WPSHandle store = nullptr;
  DDMContext* ctx = nullptr;

  void SetUp() override {
    store = WPS_OpenInMemory(64u << 20);
    ctx = DDM_Open(store);
    ASSERT_EQ(DDM_Initialize(ctx, nullptr), 1);
    ENGENV_SetWorkStore(store);
    // Class gives null when there is no class page; stopping here keeps the lines below from
    // writing through it.
    ASSERT_NE(Class(), nullptr);
    // The literal is eight bytes with its closing zero, so the whole field is overwritten and no
    // default letters remain behind the A.
    std::memcpy(Class()->placedListColumns, "A\0\0\0\0\0\0", 8);
    std::memcpy(Class()->partListColumns, "A\0\0\0\0\0\0", 8);
    Class()->sortOrder = 0;
  }
  void TearDown() override {
    // The work store is unset first, so that nothing refers to the store once it is closed, and
    // the context goes before the store it was opened on.
    ENGENV_SetWorkStore(nullptr);
    DDM_Close(ctx);
    WPS_Close(store);
  }
  static PdpClass* Class() {
    DataPH* c = PDP_Get_PdpClass();
    return c ? PdpRecords<PdpClass>(c) : nullptr;
  }
  // Both fields are cleared first because only the letters are copied, without a closing zero;
  // otherwise a short setting would keep the end of a longer one. The direction is 0 for page
  // order, 1 for ascending and 2 for descending.
  static void Letters(const char* keys, const char* columns, int direction) {
    std::memset(Class()->placedListColumns, 0, 8);
    std::memset(Class()->partListColumns, 0, 8);
    std::memcpy(Class()->placedListColumns, keys, std::strlen(keys));
    std::memcpy(Class()->partListColumns, columns, std::strlen(columns));
    Class()->sortOrder = direction;
  }
  // A shape with an "MO" text on each of the given pages (x, y in shape units).
  int32_t Shape(const char* name, std::vector<std::pair<int32_t, int32_t>> mounts = {}) {
    DataPH* s = PDP_AllocNewDataArea_Shp();
    std::strncpy(PdpRecords<ShapeRec>(s)->name, name, kShapeNameBytes - 1);
    const int32_t key = s->key[3].value;
    // Each pair gets a text page of its own, so a shape can have several mount origins, and a
    // shape made without pairs has none.
    for (auto [x, y] : mounts) {
      DataPH* t = PDP_AllocNewDataArea_ShpTxt(1, key, 2);
      t->cnt = 2;
      TextRec* r = PdpRecords<TextRec>(t);
      r[0].count = 2, r[0].codes[0] = 'X', r[0].codes[1] = 'Y';  // another text first
      r[1].count = 2, r[1].codes[0] = 'M', r[1].codes[1] = 'O', r[1].x = x, r[1].y = y;
    }
    return key;
  }
  // Pages are walked newest first, so tests that leave the rows unsorted create their parts in the
  // reverse of the expected order. The default shape key of -1 leaves the part without a shape.
  DataPH* Part(const char* assign, int32_t x = 0, int32_t y = 0, int16_t side = kSideNormal, uint32_t placement = 0,
               int32_t shape = -1, const char* name = "RES") {
    DataPH* p = PDP_AllocNewDataArea_Sym();
    SymbolRec* s = PdpRecords<SymbolRec>(p);
    std::strncpy(s->assignName, assign, sizeof s->assignName - 1);
    std::strncpy(s->partName, name, sizeof s->partName - 1);
    s->x = x, s->y = y, s->side = side, s->placement = placement;
    s->shapeKey = shape;
    return p;
  }
  static std::vector<std::string> Assigns(const std::vector<PartListRow>& rows) {
    std::vector<std::string> out;
    for (const PartListRow& r : rows) out.push_back(r.assignName);
    return out;
  }
  std::vector<std::string> Sorted(const char* keys, int direction) {
    Letters(keys, "A", direction);
    // Kind 1 takes parts of every side, so the result depends on the sort alone.
    std::vector<PartListRow> rows = PartList_Collect(1, keys, nullptr);
    PartList_Sort(rows, direction, keys);
    return Assigns(rows);
  }
  // Writes the file through the output as the shell runs it after the dialogs.
  static void Write(const std::string& name) {
    PartListOutFile f{};
    std::strcpy(f.folder, plat::WindowsPath(tolva::test::TempDir()).c_str());
    std::strcpy(f.name, name.c_str());
    PartListOut_Write(&f);
  }
  static std::string Read(const std::string& name) {
    std::ifstream in(tolva::test::TempDir() + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The text must not be longer than n, since the number of blanks is an unsigned difference.
  static std::string Pad(const std::string& s, size_t n) { return s + std::string(n - s.size(), ' '); }
};

TEST_F(PartListOut, TheKindComesFromTheExtensionAndChoosesTheSide) {
  const std::pair<const char*, int> names[] = {{"a.cmp", 1}, {"a.CMT", 2}, {"a.Cmb", 3}, {"b.mo", 4},
                                               {"b.MOT", 5}, {"b.mob", 6}, {"c.txt", 6}, {"noext", 6}};
  // Case does not matter, and a name with another extension or none counts as kind 6.
  for (auto [name, kind] : names) EXPECT_EQ(PartListOut_KindOfName(name), kind) << name;

  // normal/reversed/marked, mirror off/on: component side, solder side.
  struct Case {
    int16_t side;
    uint32_t mirror;
    bool comp, solder;
  } cases[] = {{kSideNormal, 0, true, false},   {kSideNormal, 1, false, true}, {kSideReversed, 0, false, true},
               {kSideReversed, 1, true, false}, {kSideMark, 0, false, false},  {kSideMark, 1, false, false}};
  // Reversal and mirroring each change the side, so doing both leads back to the component side.
  // Marked parts are on neither side and are taken only by the full lists, kinds 1 and 4.
  for (const Case& c : cases) {
    for (int kind : {1, 4}) EXPECT_TRUE(PartListOut_Takes(kind, c.side, int32_t(c.mirror)));
    for (int kind : {2, 5}) EXPECT_EQ(PartListOut_Takes(kind, c.side, int32_t(c.mirror)), c.comp) << c.side;
    for (int kind : {3, 6}) EXPECT_EQ(PartListOut_Takes(kind, c.side, int32_t(c.mirror)), c.solder) << c.side;
  }
}

TEST_F(PartListOut, NamesArePaddedInFrontOfTheirDigitsAndNeverPastTheirWidth) {
  struct Case {
    const char* name;
    size_t width;
    std::string key;
  } cases[] = {
      {"R1", 6, "R    1"},
      {"R10  ", 6, "R   10"},          // trailing blanks cut first
      {"CN", 4, "CN  "},               // no digit: blanks at the end
      {"ABCD1", 5, "ABCD1"},           // as long as the width: no padding
      {"ABCDEFG12", 5, "ABCDE"},       // longer: cut to the width
      {"", 3, "   "},
  };
  // The blanks go between letters and digits so that comparing text orders by number: "R    2"
  // comes before "R   10", while the plain names would come the other way round.
  for (const Case& c : cases) EXPECT_EQ(PartListPadName(c.name, c.width), c.key) << c.name;

  // Every letter at its widest still fits the key's 175 bytes.
  PartListRow r{};
  std::memset(r.assignName, 'A', 17);
  std::memset(r.partName, 'B', 65);
  std::memset(r.shapeName, 'S', 65);
  r.x = r.y = -2000000000;
  r.placement = int32_t(0x80000000u);
  r.side = kSideMark;
  // The key is built from all seven letters at once, with the longest names and extreme numbers,
  // to reach its greatest length.
  EXPECT_LE(PartListSortKey(r, "ABSZRMH").size(), 175u);
}

TEST_F(PartListOut, SortKeysOrderNumbersByValueAnglesAsTextAndKeepTiesInPageOrder) {
  // Page order is the store's walk, newest first.
  Part("C1", 0, 0, kSideNormal, 0);
  Part("r3", 0, 0, kSideNormal, 90000u << 8);
  Part("R2", 0, 0, kSideNormal, 180000u << 8);
  Part("R10", 0, 0, kSideNormal, 90000u << 8);
  EXPECT_EQ(Sorted("A", 0), (std::vector<std::string>{"R10", "R2", "r3", "C1"})) << "page order";
  EXPECT_EQ(Sorted("A", 1), (std::vector<std::string>{"C1", "R2", "r3", "R10"})) << "without case";
  EXPECT_EQ(Sorted("A", 2), (std::vector<std::string>{"R10", "r3", "R2", "C1"}));
  // Angles are compared as text, so 180000 comes before 90000 because 1 is less than 9. R10 and r3
  // have the same angle and keep their page order, which requires a stable sort.
  EXPECT_EQ(Sorted("R", 1), (std::vector<std::string>{"C1", "R2", "R10", "r3"}))
      << "0 first, then 180000 before 90000, equal angles in page order";
  EXPECT_EQ(Sorted("", 1), (std::vector<std::string>{"R10", "R2", "r3", "C1"})) << "no key letters: no sort";
}

TEST_F(PartListOut, LinesHoldTheColumnsInTheirFormats) {
  GrdObject* grid = SYS_GetGridBlock(ctx);
  GRD_SetGenten(grid, 0, 100000, 200000);  // the grid origin at (1, 2) mm
  PartListRow r{};
  std::strcpy(r.assignName, "R1");
  std::strcpy(r.partName, "RES");
  std::strcpy(r.shapeName, "R1608");
  // The angle in thousandths of a degree lies above the low 8 bits and the mirror is bit 0, so
  // this is 90 degrees, mirrored.
  r.x = 1350000, r.y = -100000, r.placement = int32_t((90000u << 8) | 1), r.side = kSideMark;
  const FmtXY o = GRD_GetGenten(grid, 0);
  // The origin is subtracted before the conversion to mm: x is 1350000 - 100000 = 1250000, or 12.5
  // mm, and y is -100000 - 200000 = -300000, or -3 mm. This is the reverse of part-in, which adds
  // the origin.
  EXPECT_EQ(PartList_Line(r, "AZ", o.x, o.y), Pad("R1", 18) + " : " + "  12.5000" + " : " + "  -3.0000" + "\r\n");
  // R and K print the same angle, R with three decimals and K in whole degrees. H prints 2 for a
  // marked part.
  EXPECT_EQ(PartList_Line(r, "RKMH", 0, 0), " 90.000 :  90 :    1 :    2\r\n");
  EXPECT_EQ(PartList_Line(r, "BSX", 0, 0), Pad("RES", 22) + " : " + Pad("R1608", 22) + " : \r\n")
      << "a letter that gives nothing still has its separator";
  // 7 is none of the known sides, so H prints nothing, but its separator and the line end are
  // still written.
  r.side = 7;
  EXPECT_EQ(PartList_Line(r, "AH", 0, 0), Pad("R1", 18) + " : \r\n");
  // Without column letters there is not even a line end, which is why a file written with empty
  // columns has no bytes.
  EXPECT_EQ(PartList_Line(r, "", 0, 0), "");
}

TEST_F(PartListOut, TheExtensionDecidesTheListAndMarkedPartsAreOnlyInTheFullLists) {
  Letters("A", "AH", 0);
  // The shape has a mount origin, so the mounter lists find nothing to report and show only the
  // final box. At (0, 0) it also leaves the positions unchanged.
  const int32_t shape = Shape("SOP", {{0, 0}});
  Part("U4", 0, 0, kSideReversed, 1, shape);
  Part("U3", 0, 0, kSideMark, 0, shape);
  Part("U2", 0, 0, kSideNormal, 1, shape);
  Part("U1", 0, 0, kSideNormal, 0, shape);
  // H prints the stored side and takes no account of the mirror: U2 is mirrored and goes into the
  // solder side list, yet it prints 0.
  const std::string u1 = Pad("U1", 18) + " :    0\r\n", u2 = Pad("U2", 18) + " :    0\r\n",
                    u3 = Pad("U3", 18) + " :    2\r\n", u4 = Pad("U4", 18) + " :    1\r\n";
  const std::pair<const char*, std::string> cases[] = {
      {"x.cmp", u1 + u2 + u3 + u4}, {"x.cmt", u1 + u4}, {"x.cmb", u2},
      {"x.mo", u1 + u2 + u3 + u4},  {"x.mot", u1 + u4}, {"x.txt", u2}};
  for (const auto& [name, expected] : cases) {
    // Each run shows exactly this box, so its answer is prepared anew for every file.
    MsgBoxScript::Expect("ファイルを出力しました");
    Write(name);
    EXPECT_EQ(Read(name), expected) << name;
  }
}

TEST_F(PartListOut, MounterListsTakeTheLastMountOriginAndListPartsWithoutOneBesideTheFile) {
  // Ascending by assign name, so R1 comes before U1 in the file whatever the page order.
  Letters("A", "AZ", 1);
  // The store walks newest first: the page made first is the later one and wins.
  const int32_t two = Shape("QFP", {{0, 200000}, {100000, 0}});
  const int32_t none = Shape("CHIP   ");
  Part("U1", 1000000, 1000000, kSideNormal, 90000u << 8, two);
  Part("R1", 500000, 0, kSideNormal, 0, none, "RES  ");
  // The boxes come in this order: first the question about the parts without a mount origin, then
  // the notice that the file was written. Answering No does not stop the output.
  MsgBoxScript::Expect("エラーがありました 表示しますか？", plat::IDNO);
  MsgBoxScript::Expect("ファイルを出力しました");
  Write("b.mo");
  // (0, 2) mm turned by 90 degrees is (-2, 0) mm, moved to (10, 10) mm.
  EXPECT_EQ(Read("b.mo"), Pad("R1", 18) + " :    5.0000 :    0.0000\r\n" + Pad("U1", 18) + " :    8.0000 :   10.0000\r\n");
  // R1 is listed here but is also in the main file, with its own origin at (5, 0) mm. The error
  // list goes into the same folder under a fixed name, in Shift-JIS, with fields padded to 16, 20
  // and 20.
  EXPECT_EQ(plat::FromSjis(Read("Moout.err")),
            "下記の部品にマウンター原点がありませんでした\r\n（座標は部品原点が出力されています）\r\n" +
                Pad("R1", 16) + ":" + Pad("RES  ", 20) + ":" + Pad("CHIP   ", 20) + ":\r\n");
  EXPECT_EQ(MsgBoxScript::Shown().front().caption, "MO OUT");
}

TEST_F(PartListOut, EmptyColumnsWriteAnEmptyFileAndNoPartsWriteNone) {
  // The design has no parts yet, so the output stops with its message before any file is created.
  Letters("A", "", 1);
  MsgBoxScript::Expect("対象となる部品が無いのでファイルを出力しませんでした");
  Write("e.cmp");
  EXPECT_FALSE(std::ifstream(tolva::test::TempDir() + "e.cmp").good());

  Part("U1");
  MsgBoxScript::Expect("ファイルを出力しました");
  Write("e.cmp");
  // Read returns an empty string for a missing file as well, so the file's existence has to be
  // checked on its own.
  EXPECT_TRUE(std::ifstream(tolva::test::TempDir() + "e.cmp").good());
  EXPECT_EQ(Read("e.cmp"), "");
}

TEST_F(PartListOut, AFileThatCannotBeCreatedShowsWhyAndWritesNothing) {
  Part("U1");
  MsgBoxScript::Expect("");
  PartListOutFile f{};
  // This folder is never made, so creating the file in it must fail.
  std::strcpy(f.folder, (plat::WindowsPath(tolva::test::TempDir()) + "missing\\").c_str());
  std::strcpy(f.name, "x.cmp");
  PartListOut_Write(&f);
  // One box only: the notice of a written file must not follow the failure.
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "部品リスト");
}

TEST_F(PartListOut, TheSaveDialogExplainsTheKindAndProposesTheDesignsName) {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  const std::string folder = plat::WindowsPath(tolva::test::TempDir());
  ENV_SetPCBpathname(env, folder.c_str());
  ENV_SetPCBfilename(env, "board");
  // The box comes before the file dialog and tells which parts kind 5 takes, so its answer must be
  // ready before the call.
  MsgBoxScript::Expect("”部” の部品のみ出力します");
  FileDialogScript::Answer(folder + "out.mot");
  PartListOutFile f{};
  // The kind decides everything the dialog proposes: for 5 the title, the extension mot, the
  // filter and the design's name with that extension.
  EXPECT_EQ(PartListOut_FileDialog(nullptr, &f, 5), 1);
  const plat::FileDialogCall& call = FileDialogScript::Shown().back();
  EXPECT_EQ(call.kind, plat::FileDialogKind::Save);
  EXPECT_EQ(call.title, "マウント原点リスト");
  EXPECT_EQ(call.name, "board.mot");
  EXPECT_EQ(call.defaultExt, "mot");
  EXPECT_EQ(call.filters[0], (std::pair<std::string, std::string>{"マウント原点リスト（部品面のみ）(*.mot)", "*.MOT"}));
  // The chosen path is split for PartListOut_Write: the folder keeps its closing backslash and the
  // name its extension.
  EXPECT_EQ(std::string(f.folder), folder);
  EXPECT_EQ(std::string(f.name), "out.mot");

  ENV_SetPCBfilename(env, "");
  MsgBoxScript::Expect("全ての配置部品を出力します。");
  FileDialogScript::Answer("");
  // A result of 0 means that no file was chosen. The call is still recorded, so the name and title
  // proposed for kind 1 can be checked.
  EXPECT_EQ(PartListOut_FileDialog(nullptr, &f, 1), 0);
  EXPECT_EQ(FileDialogScript::Shown().back().name, "*.cmp");
  EXPECT_EQ(FileDialogScript::Shown().back().title, "部品リスト");
}

}  // namespace
