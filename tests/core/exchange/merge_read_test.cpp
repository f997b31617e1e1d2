// The merge's reading of the other design: head and directory checks, what
// the pages tell the merge, the same-name shape check, hostile files, the
// level-table check and the part-name prompt.
#include "core/exchange/merge_read.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>

#include "core/base/grid/grid.h"
#include "core/db/parts/part_records.h"
#include "core/nets/rats.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_string.h"
#include "core/tables/defvia_table.h"
#include "core/tables/hole_table.h"
#include "core/tables/level_table.h"
#include "core/tables/system_table.h"
#include "core/tables/via_layer_table.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "tests/core/exchange/merge_fixture.h"
#include "tests/support/merge_source_design.h"
#include "tests/support/test_env.h"

namespace {

using merge_test::MergeDesign;
using tolva::test::At;
using tolva::test::MsgBoxScript;
using tolva::test::PutAt;
using tolva::test::SnapshotStore;

constexpr const char* kBroken = "ファイルが壊れています.";
constexpr const char* kWrongFormat = "ファイルの形式が違います.";

// Offset of directory entry i's fields.
size_t Dir(int i, int field) { return kTpwHeaderBytes + 16 * size_t(i) + 4 * size_t(field); }

// The file offset of the first record whose page code is 'code' (a test
// that changes it makes sure there is one).
size_t FindPage(const std::string& f, uint32_t code) {
  for (int e = 0; e < kTpwDirEntries; ++e) {
    size_t at = At<uint32_t>(f, Dir(e, 2));
    for (int32_t i = 0; i < At<int32_t>(f, Dir(e, 1)); ++i) {
      if ((At<uint32_t>(f, at + 20) & ~0xFu) == code) return at;
      at += At<uint32_t>(f, at + 4);
    }
  }
  // This marks the test as failed but doesn't stop it. The caller goes on with offset 0, which is
  // the file head.
  ADD_FAILURE() << "no page of code " << std::hex << code;
  return 0;
}

TEST_F(MergeDesign, HeadAndDirectoryChecksRefuseWithTheirTextsAndLeaveTheOpenDesign) {
  AddFigureVias({1});
  const std::string good = SaveOtherAndRenew();
  // Dir's field 0 holds the page number with its DAM code, 1 the count and 2 the data offset.
  // Faults of head, directory and page size give 1, a record count too large within a page gives
  // -1, both with the same text. Where the size field is cut along with the file, the stored size
  // agrees with the length and only the walk over the pages can find the missing ten bytes.
  struct Case {
    const char* what;
    std::function<void(std::string&)> change;
    int result;
    const char* text;  // null: no box
  } cases[] = {
      {"version 1600", [](std::string& f) { PutAt<int32_t>(f, 0, 16009999); }, 0, nullptr},
      {"version 1601", [](std::string& f) { PutAt<int32_t>(f, 0, 16010000); }, 1,
       "上位バージョン(16010000)のファイルです\nデータベースが異なるため、読み込めません"},
      {"format word 2", [](std::string& f) { PutAt<int32_t>(f, 12, 2); }, 1, kWrongFormat},
      {"signature", [](std::string& f) { f[8] = 'X'; }, 1, kWrongFormat},
      {"one byte more", [](std::string& f) { f.push_back('\0'); }, 1, kBroken},
      {"truncated head", [](std::string& f) { f.resize(20); }, 1, kBroken},
      {"truncated, size field too", [](std::string& f) { f.resize(f.size() - 10); PutAt<uint32_t>(f, 16, uint32_t(f.size())); }, 1, kBroken},
      {"DAM code 5", [](std::string& f) { PutAt<uint32_t>(f, Dir(10, 0), 5); }, 1, kBroken},
      {"offset past the end", [](std::string& f) { PutAt<uint32_t>(f, Dir(10, 2), uint32_t(f.size() + 100)); }, 1, kBroken},
      {"page count beyond the data", [](std::string& f) { PutAt<int32_t>(f, Dir(10, 1), 100000); }, 1, kBroken},
      {"negative page count", [](std::string& f) { PutAt<int32_t>(f, Dir(10, 1), -1); }, 1, kBroken},
      {"page size below 112",
       [](std::string& f) { PutAt<uint32_t>(f, At<uint32_t>(f, Dir(10, 2)) + 4, 100); }, 1, kBroken},
      {"record count beyond the data",
       [](std::string& f) { PutAt<int32_t>(f, FindPage(f, kPageCodeFigViaPage) + 36, 1000); }, -1, kBroken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string f = good;
    c.change(f);
    WriteOther(f);
    const auto before = SnapshotStore(store);
    MsgBoxScript::Clear();
    // Without a text nothing is expected, and the count below then demands that no box was shown
    // at all.
    if (c.text) MsgBoxScript::Expect(c.text);
    EXPECT_EQ(Read(), c.result);
    EXPECT_EQ(MsgBoxScript::Shown().size(), c.text ? 1u : 0u);
    if (c.text && !MsgBoxScript::Shown().empty()) {
      EXPECT_EQ(MsgBoxScript::Shown()[0].text, c.text);
      EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "ＴＰＷ合成");
    }
    // Holds for the accepted file too: reading the other design doesn't change the open one.
    EXPECT_TRUE(tolva::test::SameStore(before, SnapshotStore(store)));
  }
}

TEST_F(MergeDesign, GroupsTwelveAndThirteenAreSkippedUnread) {
  AddFigureVias({1});
  const std::string good = SaveOtherAndRenew();
  for (uint32_t group : {12u, 13u}) {
    // The group takes over the board group's pages: broken as they now are,
    // they are never looked at.
    std::string f = good;
    // A via count of 1000 breaks the page. If it were read, the result would be the -1 of the test
    // above and not 0.
    PutAt<int32_t>(f, FindPage(f, kPageCodeFigViaPage) + 36, 1000);
    for (int field = 0; field < 4; ++field) PutAt<int32_t>(f, Dir(int(group), field), At<int32_t>(f, Dir(10, field)));
    // The low ten bits of a page number are its DAM code. They are replaced by the group and the
    // bits above them kept.
    PutAt<uint32_t>(f, Dir(int(group), 0), (At<uint32_t>(f, Dir(10, 0)) & ~0x3FFu) | group);
    // With no pages left in entry 10, the broken page can be reached through the skipped group
    // alone.
    PutAt<int32_t>(f, Dir(10, 1), 0);
    WriteOther(f);
    EXPECT_EQ(Read(), 0) << group;
    // The smallest x starts at INT32_MAX, so finding it unchanged means that nothing widened the
    // extent.
    EXPECT_EQ(info.extentMin.x, INT32_MAX) << "no via was read";
  }
}

TEST_F(MergeDesign, ReadsVersionOriginAndExtentAndWalksEvenWithoutAProgressPort) {
  void* line = AddPage(kDamFigLines, kPageCodeFigLinePage, 60, 1, 3);
  auto* rec = static_cast<QNFigRec*>(line);
  rec->kind = kFigKindLine;
  rec->u.ends = {-5000, 100, 7000, 300};
  SystemTable* sys = DDM_Open_SystemTable(ctx);
  GRD_SetGenten(&sys->grid, 0, 250, -250);
  SaveOtherAndRenew();
  // The same file is read with a port and with none, and must give the same values both times.
  for (ProgressPort* progress : {static_cast<ProgressPort*>(&port), static_cast<ProgressPort*>(nullptr)}) {
    EXPECT_EQ(Read(progress), 0);
    EXPECT_EQ(info.version, kTpwDesignVersion);
    EXPECT_EQ(info.origin.x, 250);
    EXPECT_EQ(info.origin.y, -250);
    // The extent may reach past the ends of the line, so the ends are only a lower bound for it.
    // The limit of 8000 keeps that excess below 1000 on the right.
    EXPECT_LE(info.extentMin.x, -5000);
    EXPECT_GE(info.extentMax.x, 7000);
    EXPECT_LT(info.extentMax.x, 8000);
  }
  ASSERT_FALSE(port.texts.empty());
  EXPECT_EQ(port.texts[0], "ファイルチェック中");
  EXPECT_GT(port.lastDone, 0);
  EXPECT_LE(port.lastDone, port.lastTotal);
}

TEST_F(MergeDesign, BulletinBoardNumberIsTheLargestBut5000) {
  struct Case {
    std::vector<int16_t> boards;
    int32_t largest;
  } cases[] = {{{3, 7}, 7}, {{5000}, 0}, {{7, 5000, 3}, 7}, {{-4, 0}, 0}};
  for (const Case& c : cases) {
    // Each case builds its other design from an empty one, or the boards of the case before would
    // still count.
    TPW_ClearDesign(ctx);
    DDM_Initialize(ctx, nullptr);
    AddTexts(0, c.boards);
    SaveOtherAndRenew();
    EXPECT_EQ(Read(), 0);
    EXPECT_EQ(info.bulletinData, c.largest);
  }
}

TEST_F(MergeDesign, ViaExtentTakesPadAndHoleOfTheOpenDesignsRow) {
  AddFigureVias({5});
  // Set before saving, so the file carries a count of 4. Unequal counts would refuse the file
  // before the extent could be checked.
  Vias()->useNum = 4;  // both designs: their via tables fit
  SaveOtherAndRenew();
  // Row 5 lies beyond the rows in use: no pad, only the hole of its drill.
  ViaTableHead* head = Vias();
  const int32_t used = head->useNum;
  ASSERT_GE(used, 1);
  QNViaTblRec* row = TVT_Get_QNViaTblRec(DDM_Open_ViaTable(ctx), 5);
  ASSERT_NE(row, nullptr);
  head->useNum = 4;
  HoleTblRec* hole = THL_Get_HoleTblRec(ctx, 1);
  ASSERT_NE(hole, nullptr);
  // The via sits at the origin, so a hole of 800 by 600 reaches 400 to either side in x and 300 in
  // y.
  hole->sizeX = 800;
  hole->sizeY = 600;
  row->drlNo = 1;
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(info.extentMin.x, -400);
  EXPECT_EQ(info.extentMin.y, -300);
  EXPECT_EQ(info.extentMax.x, 400);
  EXPECT_EQ(info.extentMax.y, 300);
  row->drlNo = 0;  // no drill: the via adds nothing
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(info.extentMin.x, INT32_MAX);
  // Puts back the count the table had before the test lowered it.
  head->useNum = used;
}

TEST_F(MergeDesign, FigureDefinedViasAreListedOncePerPageAndNoStopsTheReading) {
  // Four different numbers on one page, 1030 twice. The box names the first three and ends with 他
  // for the rest.
  AddFigureVias({1030, 1030, 1031, 1032, 1033});
  // A second page gets a box of its own. Via 1 is an ordinary table row and isn't listed, so only
  // 1040 appears.
  AddFigureVias({1040, 1});
  SaveOtherAndRenew();
  MsgBoxScript::Expect("処理を継続しますか", plat::IDYES);
  MsgBoxScript::Expect("処理を継続しますか", plat::IDYES);
  EXPECT_EQ(Read(), 0);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 2u);
  std::vector<std::string> lists;
  for (const auto& box : MsgBoxScript::Shown()) {
    EXPECT_EQ(box.caption, "合成");
    lists.push_back(box.text);
  }
  const std::string five = "（合成前後でランド形状が異なる可能性があります。）\n(1030)\n(1031)\n(1032)他\n　　　　処理を継続しますか？";
  const std::string one = "（合成前後でランド形状が異なる可能性があります。）\n(1040)\n\n　　　　処理を継続しますか？";
  // Either page may come first in the file, so both orders of the two boxes are accepted.
  EXPECT_TRUE((lists[0].find(five) != std::string::npos && lists[1].find(one) != std::string::npos) ||
              (lists[1].find(five) != std::string::npos && lists[0].find(one) != std::string::npos))
      << lists[0] << "\n--\n" << lists[1];
  MsgBoxScript::Clear();
  // One answer is scripted, because a No at the first box ends the reading before the second page
  // can ask.
  MsgBoxScript::Expect("処理を継続しますか", plat::IDNO);
  EXPECT_EQ(Read(), kMergeReadLandDeclined);
}

TEST_F(MergeDesign, ViaTablesFitOnEqualCountsOrA1023RowOpenDesign) {
  const int32_t theirs = 10;
  Vias()->useNum = theirs;
  SaveOtherAndRenew();
  ViaTableHead* head = Vias();
  const int32_t ours = head->useNum;
  struct Case {
    int32_t ours;
    int result;
  } cases[] = {{theirs, 0}, {theirs + 1, kMergeViaTableDiffers}, {1022, kMergeViaTableDiffers}, {1023, 0}, {1100, 0}};
  for (const Case& c : cases) {
    head->useNum = c.ours;
    EXPECT_EQ(Read(), c.result) << c.ours;
  }
  head->useNum = ours;
}

TEST_F(MergeDesign, DefinedViasOfTheOtherDesignNeedThemInTheOpenOne) {
  // Switched on in the design that is saved. The renewed open design has it off, which is the
  // refused combination.
  static_cast<DefViaTableHead*>(DDM_Open_DefViaTable(ctx))->useSwitch = 1;
  SaveOtherAndRenew();
  EXPECT_EQ(Read(), kMergeDefinedViasRefused);
  // The file's setting is stored in info even though the reading is refused.
  EXPECT_NE(info.definedVias, 0);
  // The table is opened afresh and the switch set in the open design this time, so both sides now
  // use defined vias.
  static_cast<DefViaTableHead*>(DDM_Open_DefViaTable(ctx))->useSwitch = 1;
  EXPECT_EQ(Read(), 0);
}

TEST_F(MergeDesign, SignalLineReadingNeedsSignalData) {
  void* line = AddPage(kDamFigLines, kPageCodeFigLinePage, 60, 1, 3);
  static_cast<QNFigRec*>(line)->kind = kFigKindLine;
  SaveOtherAndRenew();
  MsgBoxScript::Expect("信号データがありません");
  // With the flag set, figure lines don't count as signal data, so a file holding just a line is
  // refused, under a caption of its own.
  EXPECT_EQ(Read(&port, true), 1);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "ＴＰＷ信号線合成");

  // With the rats of one net the file has signal data. The extent checked below comes from their
  // points.
  tolva::test::AddOneRatsOfFour(ctx, 3);
  SaveOtherAndRenew();
  MsgBoxScript::Clear();
  EXPECT_EQ(Read(&port, true), 0);
  EXPECT_EQ(info.extentMin.x, 100);
  EXPECT_EQ(info.extentMax.y, 400);
}

// The same-name shape check against the open design's shape "dip" of two pins.
struct SameNameShape : MergeDesign {
  // Its part deleted (not yet packed) when not 'placed'.
  void OpenDesignWithDip(bool placed) {
    DataPH* part = Place(MakeShape("dip", {{1, "1", 0, 0}, {2, "2", 100, 0}}), "U1", "DIP-A");
    // Deleting only sets a flag in the part's record. The shape stays in the library, and that
    // leftover is what the last case of the test runs into.
    if (!placed) PdpRecords<SymbolRec>(part)->head |= kPdpDeleted;
  }
};

TEST_F(SameNameShape, PinCountsOfSameNameShapesMustAgree) {
  struct Case {
    std::vector<parts_test::PadPlan> pads;
    bool placed;
    int result;
    const char* text;
  } cases[] = {
      {{{1, "1", 0, 0}, {2, "2", 0, 100}}, true, 0, nullptr},
      {{{1, "1", 0, 0}, {2, "2", 0, 100}, {3, "3", 0, 200}}, true, kMergeReadShapeClash,
       "同名のシンボルで合成元とピン数が異なるシンボル[dip]が存在するため合成できません"},
      {{{1, "1", 0, 0}, {2, "2", 0, 100}}, false, kMergeReadShapeClash, "合成先に削除済み部品のシェイプが残っている"},
  };
  for (const Case& c : cases) {
    TPW_ClearDesign(ctx);
    DDM_Initialize(ctx, nullptr);
    // The part module is set up again after the design was cleared, before shapes and parts are
    // made in it.
    ASSERT_EQ(PDP_ModuleInit(ctx), 1);
    Place(MakeShape("DIP  ", c.pads), "U9", "DIP-B");
    SaveOtherAndRenew();
    OpenDesignWithDip(c.placed);
    MsgBoxScript::Clear();
    if (c.text) MsgBoxScript::Expect(c.text);
    EXPECT_EQ(Read(), c.result);
    EXPECT_EQ(MsgBoxScript::Shown().size(), c.text ? 1u : 0u);
  }
}

TEST_F(SameNameShape, PendingStateOfAFailedReadingDoesNotReachTheNext) {
  // A shape index page with no pin page behind it: the reading that breaks
  // off while the state is pending leaves nothing for the next one.
  Place(MakeShape("DIP", {{1, "1", 0, 0}, {2, "2", 0, 100}}), "U9", "DIP-B");
  std::string f = SaveOtherAndRenew();
  OpenDesignWithDip(true);
  // This page follows the shape index page. Giving it another code and a count beyond its data
  // makes the reading break off while the shape's pin count is still awaited.
  const size_t pins = FindPage(f, kPageCodeShapeVia);
  ASSERT_NE(pins, 0u);
  std::string broken = f;
  // A figure-line page whose count exceeds its data.
  PutAt<uint32_t>(broken, pins + 20, DAM_GetPageCodeInfo(kPageCodeFigLinePage, kPageCodeWithVersion));
  PutAt<int32_t>(broken, pins + 36, 100000);
  WriteOther(broken);
  MsgBoxScript::Expect(kBroken);
  EXPECT_EQ(Read(), kMergeReadPageBroken);
  // The intact file has two pins for DIP, like the open design, so it must pass without a box.
  // State left over from the broken file would show here.
  WriteOther(f);
  MsgBoxScript::Clear();
  EXPECT_EQ(Read(), 0);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST_F(MergeDesign, HostileRecordsAreRangeCheckedOrHarmless) {
  // Via numbers from the file may lie far outside any table. They must be range-checked before
  // they pick a row.
  AddFigureVias({INT32_MAX, -5, 1});
  AddTexts(1, {3});
  Place(MakeShape("S", {{1, "1", 0, 0}}), "U1", "S-1");
  std::string f = SaveOtherAndRenew();
  struct Case {
    const char* what;
    std::function<void(std::string&)> change;
    int result;
  } cases[] = {
      {"huge via numbers", [](std::string&) {}, 0},
      {"unterminated shape name",
       [](std::string& b) {
         const size_t at = FindPage(b, kPageCodeShapeIndex);
         // Fills the whole name field, so there is no terminating zero. The reading still has to
         // succeed, which it can only do by stopping at the field's length.
         std::memset(b.data() + at + kDataPHBytes + 12, 'A', kShapeNameBytes);
       },
       0},
      {"text count beyond the data",
       [](std::string& b) { PutAt<int32_t>(b, FindPage(b, kPageCodeTextPage) + 36, 2); }, kMergeReadPageBroken},
      {"negative text count",
       [](std::string& b) { PutAt<int32_t>(b, FindPage(b, kPageCodeTextPage) + 36, -1); }, kMergeReadPageBroken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string b = f;
    c.change(b);
    WriteOther(b);
    const auto before = SnapshotStore(store);
    MsgBoxScript::Clear();
    MsgBoxScript::AllowAll(plat::IDYES);  // the land question of via INT32_MAX
    EXPECT_EQ(Read(), c.result);
    bool broken = false;
    // The land question may be shown as well, so the broken-file text is looked for among the
    // boxes instead of counting them.
    for (const auto& box : MsgBoxScript::Shown()) broken = broken || box.text == kBroken;
    EXPECT_EQ(broken, c.result != 0);
    EXPECT_TRUE(tolva::test::SameStore(before, SnapshotStore(store)));
  }
}

// The open design's level table reduced to one wiring level (1) whose via
// layer, defined-via level and its name are all given.
struct LevelCheck : MergeDesign {
  // These pointers lead into the open design's own tables, so what a case writes through them is
  // what the check reads.
  LevelRec* wiring = nullptr;
  ViaLayerRec* layer = nullptr;
  DefViaTableHead* defVias = nullptr;

  // Finds a row by the number stored in it, not by its place, and gives null when no row bears it.
  LevelRec* Row(int16_t k) {
    DataPH* t = DDM_Open_LevelTable(ctx);
    char* rows = reinterpret_cast<char*>(t) + kDataPHBytes + kLevelRowsOffset;
    // Row 0 (the placeholder) and n rows.
    const uint32_t n = (t->pageSize - kDataPHBytes - kLevelFixedBytes) / kLevelRowBytes;
    // The quotient counts the rows behind the placeholder, so the loop starts at 1 and includes n.
    for (uint32_t i = 1; i <= n; ++i) {
      auto* r = reinterpret_cast<LevelRec*>(rows + kLevelRowBytes * i);
      if (r->number == k) return r;
    }
    return nullptr;
  }
  void SetUp() override {
    MergeDesign::SetUp();
    DataPH* t = DDM_Open_LevelTable(ctx);
    ASSERT_NE(t, nullptr);
    // The low four bits of levelCode hold the kind of level. They are cleared on all levels in
    // use, so that only the one set up below is checked.
    for (int16_t k = 1; k <= TLV_Get_Level_UseNum(t); ++k) {
      if (LevelRec* r = Row(k)) r->levelCode &= ~0xFu;
    }
    wiring = Row(1);
    ASSERT_NE(wiring, nullptr);
    wiring->levelCode |= 2;
    wiring->layer = 1;
    // The chain the check follows: the level's via layer index picks row 1 of the via layer table,
    // that row must bear number 1, and its defViaLevel picks the name in levels[1].
    wiring->viaLayerIdx = 1;
    layer = TVT_GetViaLayerRec(TVT_Get_TvtViaLayerTbl(DDM_Open_ViaTable(ctx)), 1);
    ASSERT_NE(layer, nullptr);
    layer->number = 1;
    layer->defViaLevel = 1;
    defVias = static_cast<DefViaTableHead*>(DDM_Open_DefViaTable(ctx));
    ASSERT_NE(defVias, nullptr);
    std::strcpy(defVias->levels[1].name, "TOP");
  }
};

TEST_F(LevelCheck, EachMissingLinkHasItsResult) {
  struct Case {
    const char* what;
    std::function<void(LevelCheck&)> change;
    int result;
  } cases[] = {
      {"all named", [](LevelCheck&) {}, 0},
      {"no layer", [](LevelCheck& t) { t.wiring->layer = 0; }, -1},
      {"no via layer", [](LevelCheck& t) { t.wiring->viaLayerIdx = 0; }, -2},
      {"via layer outside the table", [](LevelCheck& t) { t.wiring->viaLayerIdx = 200; }, -3},
      {"via layer row of another number", [](LevelCheck& t) { t.layer->number = 7; }, -3},
      {"no defined-via level", [](LevelCheck& t) { t.layer->defViaLevel = 0; }, -4},
      {"blank defined-via level name", [](LevelCheck& t) { std::strcpy(t.defVias->levels[1].name, "  "); }, -5},
      {"a second kind of wiring level", [](LevelCheck& t) { t.wiring->levelCode = (t.wiring->levelCode & ~0xFu) | 15; t.wiring->layer = 0; }, -1},
      {"not a wiring level", [](LevelCheck& t) { t.wiring->levelCode &= ~0xFu; t.wiring->layer = 0; }, 0},
  };
  const LevelRec w = *wiring;
  const ViaLayerRec l = *layer;
  // The cases write into the tables themselves, so all three parts of the chain are put back
  // before each change.
  for (const Case& c : cases) {
    *wiring = w;
    *layer = l;
    std::strcpy(defVias->levels[1].name, "TOP");
    c.change(*this);
    EXPECT_EQ(DDM_TPWMarge_LevTblCheck(ctx), c.result) << c.what;
  }
}

// The part-name prompt against the open design's shape abc and part type ABC.
struct NamePrompt : MergeDesign {
  std::unique_ptr<QuilletParam> param = std::make_unique<QuilletParam>();
  void SetUp() override {
    MergeDesign::SetUp();
    // Comes after the base class's SetUp, so the prompt uses this block and not the one set there.
    QuilletInitialize(nullptr, param.get(), nullptr);
  }
  void TearDown() override {
    // Answers not used up would otherwise be taken by the prompt of a later test.
    quillet::ClearScript();
    MergeDesign::TearDown();
  }
};

TEST_F(NamePrompt, TakenShapeOrPartNamesAreAskedAgain) {
  struct Case {
    const char* shapeName;
    const char* partName;
    const char* typed;
    const char* refusal;  // null: accepted
  } cases[] = {
      {"abc", "XYZ", "ABC  ", "シェイプ名 ABC は既に使われています。"},
      {"QFP", "ABC", "ABC", "部品名 ABC は既に使われています。"},
      {"QFP", "ABC", "abc", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    TPW_ClearDesign(ctx);
    DDM_Initialize(ctx, nullptr);
    ASSERT_EQ(PDP_ModuleInit(ctx), 1);
    Place(MakeShape(c.shapeName, {{1, "1", 0, 0}}), "U1", c.partName);
    QuilletInitialize(nullptr, param.get(), nullptr);  // in place of the design's own block
    std::memset(static_cast<void*>(&info), 0, sizeof info);
    MsgBoxScript::Clear();
    quillet::ClearScript();
    quillet::ScriptAnswer({{c.typed}});
    if (c.refusal) {
      MsgBoxScript::Expect(c.refusal);
      // The second answer is there for the repeated prompt. An accepted name must not ask again,
      // so those cases script just one.
      quillet::ScriptAnswer({{"NEW 1  "}});
    }
    EXPECT_EQ(DDM_TPWMarge_SymNameInput(ctx, nullptr, &info), 1);
    if (c.refusal) {
      ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
      EXPECT_EQ(MsgBoxScript::Shown()[0].text, c.refusal);
      EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "ＴＰＷ合成");
      // The shape name loses its trailing blanks but keeps the one inside, while the part name
      // below stays exactly as typed.
      EXPECT_STREQ(info.text, "NEW 1");
      EXPECT_STREQ(info.partName, "NEW 1  ");
    } else {
      EXPECT_STREQ(info.text, c.typed);
      EXPECT_STREQ(info.partName, c.typed);
    }
  }
  quillet::ClearScript();
  // An answer without any text ends the prompt, and the function returns 0 instead of asking
  // again.
  quillet::ScriptAnswer({{}});  // escaped
  EXPECT_EQ(DDM_TPWMarge_SymNameInput(ctx, nullptr, &info), 0);
}

}  // namespace

namespace {

TEST_F(MergeDesign, GeneratedDesignReadsWithItsPartsAndBoardNumbers) {
  merge_source::Params def;
  def.parts = 40;
  def.lines = 1000;
  def.nets = 20;
  merge_source::Build(ctx, def);
  SaveOtherAndRenew();
  EXPECT_EQ(Read(), 0);
  EXPECT_EQ(info.bulletinData, 50);
  // The limits are wide on purpose of the turned parts: -(2032000 + 100000) on the left and
  // 200000000 + 2032000 + 600000 = 202632000 on the right.
  EXPECT_GE(info.extentMin.x, -254000 * 8 - 100000);  // parts turned by 180 degrees near x = 0
  EXPECT_LE(info.extentMax.x, 200000000 + 254000 * 8 + 600000);
  // The smallest x starts above the largest, so this holds only if something really widened the
  // extent.
  EXPECT_LT(info.extentMin.x, info.extentMax.x);
}

}  // namespace
