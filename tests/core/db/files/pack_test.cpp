// Packing: deleted records and pages go, pages merge, lists are ordered, and
// the design survives a failed copy, write or read-back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/db/files/design_file.h"
#include "core/db/files/design_file_internal.h"
#include "core/db/files/design_walk.h"
#include "core/db/files/pack.h"
#include "core/db/files/pack_internal.h"
#include "core/db/store/root_pages.h"
#include "core/db/store/work_file_internal.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_string.h"
#include "core/nets/sym_place.h"
#include "platform/replace_file.h"
#include "tests/core/db/files/design_fixture.h"

namespace {

using namespace tolva::test;
namespace fs = std::filesystem;

// The deleted mark of figure and text records. Signal records use kSigStsDeleted and plane pages
// 0x8000 in their page status, so this constant fits neither of them.
constexpr uint32_t kDeleted = 0x80000000u;

// A complete design in a work file on disk, so it can be backed up.
struct Pack : WorkFileDesign {
  // Both hooks are set without a design or store to belong to, so they would outlast a test that
  // stops at a failed ASSERT and disturb the next one.
  void TearDown() override {
    PACK_TestAfterWrite(nullptr);
    plat::os::SetSyncFailsForTests(false);
    WorkFileDesign::TearDown();
  }

  // A page of fixed records on a level: one record per status word, its
  // element number (offset 56) the given id + its index.
  DAMPageNo RecordPage(int16_t level, uint32_t damCode, uint32_t code, uint32_t recBytes,
                       const std::vector<uint32_t>& status, int32_t id) {
    void* data = DAM_CreatePage(dam(), damCode, code, 8192 - kDataPHBytes);
    DataPH* h = DAM_GetPageHeader(data);
    // Whole records only; 60-byte records give 134 to a page. The status list must not be longer
    // than this, as nothing here checks it.
    h->max = static_cast<int32_t>((8192 - kDataPHBytes) / recBytes);
    h->cnt = static_cast<int32_t>(status.size());
    for (size_t i = 0; i < status.size(); ++i) {
      RecPut<uint32_t>(data, recBytes * i, status[i]);
      // The id takes bytes 56 to 59, so recBytes must be at least 60.
      RecPut<int32_t>(data, recBytes * i + 56, id + static_cast<int32_t>(i));
    }
    DAMPageNo no = h->pageNo;
    DDM_AddPageToLevelPage(ctx, data, level);
    return no;
  }
  DAMPageNo FigLines(int16_t level, const std::vector<uint32_t>& status, int32_t id) {
    return RecordPage(level, kDamFigLines, kPageCodeFigLines, 60, status, id);
  }
  // A live signal page of the net: a taper or via page holding one record.
  DAMPageNo NetPage(int32_t netNo, void* page, uint32_t recStatus = 0) {
    // The first record of a signal page starts 16 bytes in and has its status 4 bytes further on.
    // The page must be fresh from its create function, since the count is simply set to 1.
    DAM_SetCount(dam(), page, 1);
    RecPut<uint32_t>(page, 16 + 4, recStatus);
    DAMPageNo no = No(page);
    DDM_NetGrpAddDataPage(ctx, page, netNo, "N", "");
    return no;
  }
  DAMPageNo NewPage(uint32_t damCode, uint32_t code, uint32_t bytes) {
    return No(DAM_CreatePage(dam(), damCode, code, bytes));
  }
  void* Page(DAMPageNo no) { return DAM_GetPage(dam(), no); }
  int32_t Count(DAMPageNo no) { return DAM_GetPageHeader(Page(no))->cnt; }
  // Only for pages of 60-byte records, such as those made by FigLines.
  int32_t IdAt(DAMPageNo no, int32_t i) { return RecGet<int32_t>(Page(no), 60 * i + 56); }
  // Finds the level page by its level number, passing over root entries whose page is gone. A
  // level without a page and a level with an empty list both give an empty vector, so the result
  // does not tell them apart.
  std::vector<DAMPageNo> LevelList(int16_t level) {
    for (int32_t i = 0, n = DDM_WalkRootCount(ctx, kDwLevels); i < n; ++i) {
      DataPH* lp = DDM_WalkPage(ctx, DDM_WalkRootEntry(ctx, kDwLevels, i));
      if (!lp || reinterpret_cast<LevelPage*>(DAM_GetPageData(lp))->level != level) continue;
      std::vector<DAMPageNo> out;
      for (int32_t j = 0; j < DDM_WalkListCount(lp); ++j) out.push_back(DDM_WalkListEntry(lp, j));
      return out;
    }
    return {};
  }
  int PackIt() { return DDM_pack(nullptr, ctx, nullptr); }
  static bool Exists(const std::string& name) { return fs::exists(plat::ProgramFolder() + name); }
};

// Statuses: 'live' live records with 'deleted' deleted ones after every one.
std::vector<uint32_t> Mixed(int live, int deletedAfterEach) {
  // Mixed(2, 1) gives live, deleted, live, deleted; Mixed(20, 0) gives twenty live records. A live
  // record therefore sits at every (deletedAfterEach + 1)th index, which is where the expected ids
  // come from.
  std::vector<uint32_t> s;
  for (int i = 0; i < live; ++i) {
    s.push_back(0);
    for (int k = 0; k < deletedAfterEach; ++k) s.push_back(kDeleted);
  }
  return s;
}

TEST_F(Pack, PagesOfOneKindMergeInTheirOrder) {
  // Ids: page a 1000+2i (live at even positions), b 2000.., c 3000..
  DAMPageNo a = FigLines(3, Mixed(30, 1), 1000);
  DAMPageNo b = FigLines(3, Mixed(50, 1), 2000);
  DAMPageNo c = FigLines(3, Mixed(20, 0), 3000);
  // The three pages hold 30 + 50 + 20 = 100 live records. With room for 134, all of them fit into
  // the first page and the other two must disappear.
  ASSERT_EQ(DAM_GetPageHeader(Page(a))->max, 134);
  ASSERT_EQ(PackIt(), 1);

  ASSERT_NE(Page(a), nullptr);
  EXPECT_EQ(Page(b), nullptr);
  EXPECT_EQ(Page(c), nullptr);
  EXPECT_EQ(LevelList(3), std::vector<DAMPageNo>{a});
  ASSERT_EQ(Count(a), 100);
  // The first page closes its gaps and keeps its order. Records from later pages are taken from
  // their end, so b arrives as 2098, 2096 down to 2000 and c as 3019 down to 3000.
  std::vector<int32_t> want;
  for (int i = 0; i < 30; ++i) want.push_back(1000 + 2 * i);
  for (int i = 49; i >= 0; --i) want.push_back(2000 + 2 * i);
  for (int i = 19; i >= 0; --i) want.push_back(3000 + i);
  std::vector<int32_t> got;
  for (int i = 0; i < 100; ++i) got.push_back(IdAt(a, i));
  EXPECT_EQ(got, want);
  EXPECT_EQ(RecGet<uint32_t>(Page(a), 60 * 100), 0u) << "slots past the count stay empty";
}

// Page a has 134 - 130 = 4 free slots. They take 2009, 2008, 2007 and 2006 from the end of b,
// which keeps 2000 to 2005 in their old places and stays on the level list after a.
TEST_F(Pack, FullPageStopsTheMergeAndTheRestStays) {
  DAMPageNo a = FigLines(1, Mixed(130, 0), 1000);
  DAMPageNo b = FigLines(1, Mixed(10, 0), 2000);
  ASSERT_EQ(PackIt(), 1);
  EXPECT_EQ(Count(a), 134);
  EXPECT_EQ(IdAt(a, 130), 2009) << "taken from the end of the next page";
  EXPECT_EQ(Count(b), 6);
  EXPECT_EQ(IdAt(b, 5), 2005);
  EXPECT_EQ(LevelList(1), (std::vector<DAMPageNo>{a, b}));
}

// A deleted record that also carries a hold is not removed, whereas one with the deleted mark
// alone is. The hold bit differs by kind: 0x800 for lines, 0x10000 for texts and 0x400 in the
// status of a plane page.
TEST_F(Pack, DeletedAndEmptiedPagesOfALevelGo) {
  // Held pages first: an emptied page that comes first would take the
  // records of the next page of its kind and stay in its place.
  DAMPageNo heldLines = FigLines(2, {kDeleted | 0x800u}, 1);
  DAMPageNo deadLines = FigLines(2, {kDeleted}, 1);
  DAMPageNo heldTexts = RecordPage(2, kDamTexts, 0x34020, 200, {kDeleted | 0x10000u}, 1);
  DAMPageNo deadTexts = RecordPage(2, kDamTexts, 0x34020, 200, {kDeleted, kDeleted}, 1);
  // The only page of level 4, so its removal has to leave that list empty and not with a number
  // that names no page.
  DAMPageNo loneTexts = RecordPage(4, kDamTexts, 0x34020, 200, {kDeleted}, 1);
  DAMPageNo deadPlane = NewPage(kDamPlanes, 0x44030, 40);
  DAMPageNo heldPlane = NewPage(kDamPlanes, 0x44030, 40);
  DAM_GetPageHeader(Page(deadPlane))->status = 0x8000;
  DAM_GetPageHeader(Page(heldPlane))->status = 0x8400;
  DAM_GetPageHeader(Page(heldPlane))->cnt = 0;  // a plane page goes by its mark only
  DDM_AddPageToLevelPage(ctx, Page(deadPlane), 2);
  DDM_AddPageToLevelPage(ctx, Page(heldPlane), 2);
  ASSERT_EQ(PackIt(), 1);
  for (DAMPageNo gone : {deadTexts, deadLines, deadPlane, loneTexts}) EXPECT_EQ(Page(gone), nullptr) << gone;
  for (DAMPageNo kept : {heldTexts, heldLines, heldPlane}) EXPECT_NE(Page(kept), nullptr) << kept;
  EXPECT_EQ(LevelList(2), (std::vector<DAMPageNo>{heldLines, heldTexts, heldPlane}));
  EXPECT_TRUE(LevelList(4).empty());
}

// Builds two complete parts that differ only in the deleted flag. Neither shares a page with the
// other, so what happens to each page follows from its own part alone.
TEST_F(Pack, ShapeUsedOnlyByADeletedPartGoesWithItsPages) {
  struct Made {
    DAMPageNo part, record, pins, pinFigures, shape, shapePage, element, info;
  };
  auto make = [&](uint32_t partFlags) {
    Made m{};
    m.shapePage = NewPage(kDamShapes, 0x54040, 144);
    m.element = NewPage(kDamShapes, 0x54050, 144);
    void* shape = DAM_CreatePage(dam(), kDamShapeLib, kDwPageCodeShapeIndex, 120 + 4 * 4);
    // The shape index names one page at 104 and has a page list at 120, with its capacity at 108
    // and count at 112. Both ways of naming a page must be followed when the shape goes.
    RecPut<DAMPageNo>(shape, 104, m.shapePage);
    RecPut<int32_t>(shape, 108, 4);
    RecPut<int32_t>(shape, 112, 1);
    RecPut<DAMPageNo>(shape, 120, m.element);
    m.shape = No(shape);
    DDM_SLIBInfData_AddShapePage(ctx, shape);
    void* info = DAM_CreatePage(dam(), kDamShapeLib, kDwPageCodeShapeInfo, 130);
    m.info = No(info);
    DDM_SLIBInfData_AddSymbolPage(ctx, info);
    m.record = NewPage(kDamParts, kPageCodePartRecord, 188);
    m.pins = NewPage(kDamRoot, kPageCodeSymPin, 16 + 78 + 4);
    m.pinFigures = NewPage(kDamPartPins, kPageCodePinFigure, 144);
    auto* part = static_cast<SymPlace*>(DAM_CreatePage(dam(), kDamRoot, kPageCodeSymPlace, 196 + 4 * 4));
    part->flags = partFlags;
    part->shapeInfoPage = m.info;
    part->shapeIndexPage = m.shape;
    part->partRecordPage = m.record;
    part->capacity = 4;
    part->count = 2;
    // The part's own list starts at 196 and has four places; the two filled here must match the
    // count of 2 set above.
    RecPut<DAMPageNo>(part, 196, m.pins);
    RecPut<DAMPageNo>(part, 200, m.pinFigures);
    m.part = No(part);
    DDM_PCBInf_AddSymPage(ctx, part);
    return m;
  };
  Made live = make(0);
  Made dead = make(kSymPlaceDeleted);
  ASSERT_EQ(PackIt(), 1);
  // The deleted part takes its record, pins and pin figures with it, and also the shape and shape
  // info that no remaining part names.
  for (DAMPageNo no : {dead.part, dead.record, dead.pins, dead.pinFigures, dead.shape, dead.shapePage,
                       dead.element, dead.info}) {
    EXPECT_EQ(Page(no), nullptr) << std::hex << no;
  }
  for (DAMPageNo no : {live.part, live.record, live.pins, live.pinFigures, live.shape, live.shapePage,
                       live.element, live.info}) {
    EXPECT_NE(Page(no), nullptr) << std::hex << no;
  }
  // The root lists must lose their entries too. Checking the pages alone would not notice a list
  // that still counts a removed part or shape.
  EXPECT_EQ(DDM_WalkRootCount(ctx, kDwParts), 1);
  EXPECT_EQ(DDM_WalkShapeLibCount(ctx, kDwShapes), 1);
  EXPECT_EQ(DDM_WalkShapeLibEntry(ctx, kDwShapes, 0), live.shape);
  EXPECT_EQ(DDM_WalkShapeLibCount(ctx, kDwShapeInfos), 1);
}

TEST_F(Pack, TaperLinksToMissingPagesBecomeEmpty) {
  DAMPageNo liveTaper = NetPage(5, DDM_SigTaperPageCreate(ctx));
  DAMPageNo deadTaper = NetPage(5, DDM_SigTaperPageCreate(ctx), kSigStsDeleted);
  // Created and deleted at once, to get a well-formed page number that no longer names a page.
  DAMPageNo gone = No(DDM_SigTaperPageCreate(ctx));
  DAM_DeletePage(dam(), gone);
  void* page = DDM_SigStringPageCreate(ctx, 1, 4);
  auto* s = static_cast<SigStringData*>(static_cast<void*>(static_cast<char*>(page) + 16));
  s->used = 4;
  // Kinds and links pair up by index. Points 0 to 2 cover a live taper page, one already missing
  // and one that the pack itself removes; point 3 is an arc centre with the same missing number as
  // point 1.
  const uint16_t kinds[] = {kSigPointFirst, kSigPointLine, kSigPointLine, kSigPointArcCentre1};
  const DAMPageNo links[] = {liveTaper, gone, deadTaper, gone};
  // The third link still names an existing page when the pack starts, so it can only become empty
  // if the links are judged by what remains once deleted taper pages are gone.
  for (int i = 0; i < 4; ++i) {
    SigStringPoint(s, i)->kind = kinds[i];
    SigStringPoint(s, i)->taperPage = links[i];
  }
  DAMPageNo strings = NetPage(5, page);
  DAMPageNo orphan = No(DDM_SigViaPageCreate(ctx, 1));  // listed by no net: unreachable

  ASSERT_EQ(PackIt(), 1);
  EXPECT_EQ(Page(deadTaper), nullptr) << "no live taper on it";
  EXPECT_EQ(Page(orphan), nullptr);
  const auto* after = static_cast<const char*>(Page(strings)) + 16;
  const DAMPageNo want[] = {liveTaper, 0, 0, gone};  // an arc centre keeps its word
  for (int i = 0; i < 4; ++i) EXPECT_EQ(SigStringPoint(after, i)->taperPage, want[i]) << i;
}

// One slot of the rats page is in use. The bytes of the others are taken before the pack and must
// come through the packing, the writing and the reading back unchanged.
TEST_F(Pack, UnusedRatsSlotsKeepTheirBytes) {
  DAMPageNo rats = AddOneRatsOfFour(ctx, 4);
  const std::string unused = UnusedRatsSlots(ctx, rats);
  ASSERT_EQ(PackIt(), 1);
  int found = 0;
  // The page is searched for by its data code and not by its old number, and the count of 1 at the
  // end makes sure that the loop did compare something.
  for (const auto& [no, page] : SnapshotStore(store)) {
    if (page.head.dataCode != 0xA5020) continue;
    ++found;
    EXPECT_EQ(page.head.cnt, 1);
    EXPECT_EQ(UnusedRatsSlots(ctx, no), unused);
  }
  EXPECT_EQ(found, 1);
}

TEST_F(Pack, NetAndLevelListsComeOutOrdered) {
  // The nets are made out of order, and each gets its via page before its string page. After the
  // pack the nets must stand as 2, 7, 9, with the strings first in each.
  for (int32_t net : {9, 2, 7}) {
    NetPage(net, DDM_SigViaPageCreate(ctx, 1));
    void* strings = DDM_SigStringPageCreate(ctx, 1, 2);
    NetPage(net, strings);
  }
  // Puts a net page on the root list and then deletes it, leaving an entry that names nothing. If
  // the pack kept that entry, the ASSERT on a null net below would fail.
  DAMPageNo stale = No(DDM_NetGrpCreate(ctx, 1, "X", "", 0));
  DDM_PCBInf_AddNetPage(ctx, Page(stale));
  DAM_DeletePage(dam(), stale);
  for (int16_t level : {12, 1, 5}) FigLines(level, {0}, 1);
  RecordPage(1, kDamTexts, 0x34020, 200, {0}, 1);
  FigLines(1, {0}, 1);  // a second lines page after the texts: merged into the first

  ASSERT_EQ(PackIt(), 1);
  std::vector<int32_t> nets;
  for (int32_t i = 0; i < DDM_WalkRootCount(ctx, kDwNets); ++i) {
    DataPH* net = DDM_WalkPage(ctx, DDM_WalkRootEntry(ctx, kDwNets, i));
    ASSERT_NE(net, nullptr);
    nets.push_back(static_cast<NetGrpData*>(DAM_GetPageData(net))->netNo);
    ASSERT_EQ(DDM_WalkListCount(net), 2);
    EXPECT_EQ(DDM_WalkPage(ctx, DDM_WalkListEntry(net, 0))->dataCode, kPageCodeSigString);
    EXPECT_EQ(DDM_WalkPage(ctx, DDM_WalkListEntry(net, 1))->dataCode, kPageCodeSigVia);
  }
  EXPECT_EQ(nets, (std::vector<int32_t>{2, 7, 9}));
  std::vector<int16_t> levels;
  for (int32_t i = 0; i < DDM_WalkRootCount(ctx, kDwLevels); ++i) {
    levels.push_back(static_cast<LevelPage*>(DAM_GetPageData(DDM_WalkPage(ctx, DDM_WalkRootEntry(ctx, kDwLevels, i))))
                         ->level);
  }
  EXPECT_EQ(levels, (std::vector<int16_t>{1, 5, 12}));
  // Level 1 was given lines, texts, lines. The two lines pages become one with both records, and
  // the texts page follows it, so two entries are left of three.
  std::vector<DAMPageNo> one = LevelList(1);
  ASSERT_EQ(one.size(), 2u);
  EXPECT_EQ(DDM_WalkPage(ctx, one[0])->dataCode, kPageCodeFigLines);
  EXPECT_EQ(DDM_WalkPage(ctx, one[0])->cnt, 2);
  EXPECT_EQ(DDM_WalkPage(ctx, one[1])->dataCode, 0x34020u);
}

using PackLists = DesignStore;

// Calls the list helpers directly on a level page made by hand; no pack runs here, so a store
// without a work file is enough.
TEST_F(PackLists, EqualKeysEndInTheExchangeOrder) {
  // Texts a, c and lines b, d: position 0 takes b (a moves to 1), position 1
  // takes d (a moves to 3), so the texts end as c, a; a stable order would
  // keep a before c.
  DAMPageNo a = No(DAM_CreatePage(dam(), kDamTexts, 0x34020, 200));
  DAMPageNo b = No(DAM_CreatePage(dam(), kDamFigLines, kPageCodeFigLines, 60));
  DAMPageNo c = No(DAM_CreatePage(dam(), kDamTexts, 0x34020, 200));
  DAMPageNo d = No(DAM_CreatePage(dam(), kDamFigLines, kPageCodeFigLines, 60));
  void* level = DAM_CreatePage(dam(), kDamRoot, kPageCodeLevelPage, 70 + 4 * 6);
  // A level page keeps its capacity at 62, its count at 66 and its page numbers from 70 on. Six
  // places are given and five used, one of them by a number that names no page.
  RecPut<int32_t>(level, 62, 6);
  RecPut<int32_t>(level, 66, 5);
  const DAMPageNo entries[] = {a, b, MakeDAMPageNo(3, 999), c, d};
  for (int i = 0; i < 5; ++i) RecPut<DAMPageNo>(level, 70 + 4 * i, entries[i]);
  PackList l = PACK_PageList(DAM_GetPageHeader(level));
  EXPECT_EQ(PACK_Compact(ctx, l), 4) << "a number naming no page leaves the list";
  // After compacting, four entries remain, and the fifth place must be cleared and not keep a
  // second copy of the last number.
  EXPECT_EQ(RecGet<DAMPageNo>(level, 70 + 4 * 4), 0u);
  PACK_ExchangeSort(ctx, l, [](const DataPH* p) { return int64_t{p->dataCode}; });
  std::vector<DAMPageNo> got;
  for (int i = 0; i < PACK_Count(l); ++i) got.push_back(PACK_At(l, i));
  EXPECT_EQ(got, (std::vector<DAMPageNo>{b, d, c, a}));
}

TEST_F(PackLists, ListsFromAFileStayInsideTheirPage) {
  // A capacity and count far beyond the page: the list holds what the page does.
  void* level = DAM_CreatePage(dam(), kDamRoot, kPageCodeLevelPage, 70 + 4 * 2);
  RecPut<int32_t>(level, 62, 1000000);
  RecPut<int32_t>(level, 66, 1000000);
  PackList l = PACK_PageList(DAM_GetPageHeader(level));
  // The room comes from the page size and not from the stored capacity: the 8 bytes after offset
  // 70 hold two 4-byte numbers. Trusting the stored million would read and write far past the
  // page.
  EXPECT_EQ(l.room, 2);
  // Both places hold zero, which names no page, so nothing is left.
  EXPECT_EQ(PACK_Compact(ctx, l), 0);
  // A page of 20 bytes ends before the capacity at 62 and the count at 66, so it has no list at
  // all, which shows as null data.
  EXPECT_EQ(PACK_PageList(DAM_GetPageHeader(DAM_CreatePage(dam(), kDamRoot, kPageCodeLevelPage, 20))).data,
            nullptr);
}

TEST_F(Pack, ProgressRunsFromZeroToFourOfFour) {
  struct Seen {
    std::vector<std::pair<uint32_t, intptr_t>> msgs;
    std::string phase;
  } seen;
  DdmProgress progress{[](void* user, uint32_t msg, intptr_t w, intptr_t l) {
                         auto* s = static_cast<Seen*>(user);
                         // In the first message l is a pointer to the phase text. In step messages
                         // it is a number, so it may be read as text only here.
                         if (s->msgs.empty()) s->phase = reinterpret_cast<const char*>(l);
                         // A step is folded into one number, w * 100 + l, so step 3 of 4 becomes
                         // 304. Other messages are stored as 0, because their l may be a pointer
                         // that differs from run to run.
                         s->msgs.push_back({msg, msg == kTpwMsgStep ? w * 100 + l : 0});
                       },
                       &seen};
  ASSERT_EQ(DDM_pack(nullptr, ctx, &progress), 1);
  // Must stop the test when it fails, since the first six messages are copied by iterator below.
  ASSERT_GE(seen.msgs.size(), 6u);
  EXPECT_EQ(seen.phase, "削除データの処理中");
  std::vector<std::pair<uint32_t, intptr_t>> first(seen.msgs.begin(), seen.msgs.begin() + 6);
  EXPECT_EQ(first, (std::vector<std::pair<uint32_t, intptr_t>>{
                       {kTpwMsgPhase, 0}, {kTpwMsgStep, 4}, {kTpwMsgStep, 104}, {kTpwMsgStep, 204},
                       {kTpwMsgStep, 304}, {kTpwMsgStep, 404}}));
  EXPECT_GT(seen.msgs.size(), 6u) << "the writer and the reader report too";
}

// Files of the program folder whose names begin with 'prefix'.
std::vector<std::string> FilesStartingWith(const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(plat::ProgramFolder())) {
    std::string name = e.path().filename().string();
    // Searching backwards from position 0 can match only at the start of the name. The prefix
    // ".backup.wps" therefore does not find "backup.wps" itself.
    if (name.rfind(prefix, 0) == 0) out.push_back(name);
  }
  return out;
}

// Equal sizes and every wanted number found mean that both stores hold the same page numbers;
// headers and data are then compared byte for byte. A failed ASSERT leaves only this function, and
// the calling test goes on.
void ExpectSameStore(const StoreImage& want, const StoreImage& got) {
  ASSERT_EQ(got.size(), want.size());
  for (const auto& [no, page] : want) {
    ASSERT_TRUE(got.count(no)) << std::hex << no;
    EXPECT_EQ(std::memcmp(&got.at(no).head, &page.head, sizeof page.head), 0) << std::hex << no;
    EXPECT_EQ(got.at(no).data, page.data) << std::hex << no;
  }
}

// The hook below captures nothing, so it passes the path of the temporary file to the test through
// this variable.
std::string g_packFile;

// The file opens but is refused, and by then the store no longer holds the design. The design
// survives only on disk: packed in the temporary file, and as it was before in the backup.
TEST_F(Pack, FailedReadBackKeepsTheTemporaryFileAndTheBackup) {
  DAMPageNo a = FigLines(3, Mixed(5, 1), 1000);
  const StoreImage before = SnapshotStore(store);
  // Runs once the packed file is written and before it is read back, the only moment at which a
  // good file can be spoiled.
  PACK_TestAfterWrite([](const std::string& path) {
    g_packFile = path;
    std::string bytes = ReadFileBytes(path);
    bytes[8] = 'X';  // the signature: the reader refuses the file before making a page
    WriteFileBytes(path, bytes);
  });
  MsgBoxScript::Expect("ファイルの形式が違います.");
  MsgBoxScript::Expect("圧縮したデータを読み込めませんでした");
  EXPECT_EQ(PackIt(), 0);
  ASSERT_TRUE(fs::exists(g_packFile));
  // The last message has to name both files, because the user can get the design back only from
  // them.
  const std::string& text = MsgBoxScript::Shown().back().text;
  EXPECT_NE(text.find(g_packFile), std::string::npos) << text;
  EXPECT_NE(text.find(plat::ProgramFolder() + "backup.wps"), std::string::npos) << text;
  EXPECT_EQ(Page(a), nullptr) << "an empty design, not a part of one";
  EXPECT_NE(DDM_Open_PCBInfData(ctx), nullptr) << "initialised";

  // The packed design from the kept file, once its signature is mended.
  std::string bytes = ReadFileBytes(g_packFile);
  bytes[8] = 'Q';
  WriteFileBytes(g_packFile, bytes);
  DdmPathRecord path;
  TPW_MakePathRecord(plat::ProgramFolderWindows().c_str(), fs::path(g_packFile).filename().c_str(), &path);
  ASSERT_EQ(DDM_LoadTPW(nullptr, ctx, &path, 0, nullptr, "load", nullptr, 0, 0), 1);
  ASSERT_NE(Page(a), nullptr);
  // Five records, not the ten that were put in: the kept file holds the design after the deleted
  // ones were dropped.
  EXPECT_EQ(Count(a), 5);

  // The design as it was before the pack from the backup of the work file.
  DDM_Close(ctx);
  WPS_Close(store);
  store = WPS_Open(nullptr, "backup.wps");
  ASSERT_NE(store, nullptr);
  ctx = DDM_Open(store);
  ExpectSameStore(before, SnapshotStore(store));
}

// Here the file is gone before it can be opened, and the store keeps the packed design. The store
// is thus emptied only after the file has been opened, unlike the case of the bad signature above.
TEST_F(Pack, TemporaryFileThatCannotBeOpenedLeavesThePackedDesign) {
  DAMPageNo a = FigLines(3, Mixed(5, 1), 1000);
  PACK_TestAfterWrite([](const std::string& path) { fs::remove(path); });
  MsgBoxScript::Expect("");  // the system error text
  EXPECT_EQ(PackIt(), 0);
  ASSERT_NE(Page(a), nullptr);
  EXPECT_EQ(Count(a), 5);
}

TEST_F(Pack, FailedBackupLeavesTheDesignUntouched) {
  FigLines(3, Mixed(5, 1), 1000);
  const std::string backup = plat::ProgramFolder() + "backup.wps";
  struct Cause {
    const char* name;
    // Switches the cause on or off. A directory under the backup's name blocks the rename, while
    // the other cause makes the flush fail before the new copy can take that name.
    void (*set)(const std::string& backup, bool on);
  } causes[] = {
      {"nothing can be renamed over it",
       [](const std::string& b, bool on) { on ? void(fs::create_directory(b)) : void(fs::remove(b)); }},
      {"the copy cannot be flushed to disk", [](const std::string&, bool on) { plat::os::SetSyncFailsForTests(on); }},
  };
  for (const Cause& c : causes) {
    SCOPED_TRACE(c.name);
    c.set(backup, true);
    // Taken afresh in each round, directly before the pack, so that any change made by a refused
    // pack shows up.
    const StoreImage before = SnapshotStore(store);
    MsgBoxScript::Expect("backup.wps に控えられないため、圧縮を中止しました");
    EXPECT_EQ(PackIt(), 0);
    // Must come before the checks: the directory that blocks the rename has the backup's own name,
    // and the last check would take it for a backup.
    c.set(backup, false);
    ExpectSameStore(before, SnapshotStore(store));
    EXPECT_EQ(FilesStartingWith(".backup.wps"), std::vector<std::string>{}) << "the new copy is removed";
    EXPECT_EQ(FilesStartingWith("pac"), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(backup));
  }

  // A store in memory has no work file to copy: it is not packed either.
  DDM_Close(ctx);
  WPS_Close(store);
  store = WPS_OpenInMemory(32 * 1048576);
  ctx = DDM_Open(store);
  DDM_Initialize(ctx, nullptr);
  // A level whose only record is deleted would lose its page in any pack that ran, so finding the
  // page afterwards shows that packing stopped before its first change.
  DAMPageNo dead = FigLines(1, {kDeleted}, 1);
  MsgBoxScript::Expect("backup.wps に控えられないため");
  EXPECT_EQ(PackIt(), 0);
  EXPECT_NE(Page(dead), nullptr);
}

TEST_F(Pack, EarlierBackupIsReplacedAndNoWorkFilesStay) {
  WriteFileBytes(plat::ProgramFolder() + "backup.wps", "an earlier backup");
  ASSERT_EQ(PackIt(), 1);
  // Only the sizes are compared, since the work file has been packed since the copy was made.
  // Equal sizes already show that the short text put there before was replaced.
  EXPECT_EQ(fs::file_size(plat::ProgramFolder() + "backup.wps"), fs::file_size(plat::ProgramFolder() + "qntolva.wps"));
  EXPECT_EQ(FilesStartingWith(".backup.wps"), std::vector<std::string>{});
  EXPECT_EQ(FilesStartingWith("pac"), std::vector<std::string>{});
  EXPECT_EQ(FilesStartingWith(".pac"), std::vector<std::string>{});
}

// The records are merged in the store before the file is written, and a failed write does not undo
// that: a holds 5 + 5 = 10 records and b is gone. The earlier state is in the backup.
TEST_F(Pack, FailedWriteKeepsThePackedDesignInTheStore) {
  DAMPageNo a = FigLines(3, Mixed(5, 1), 1000);
  DAMPageNo b = FigLines(3, Mixed(5, 0), 2000);
  TPW_TestFailWritesAfter(1000);
  MsgBoxScript::Expect("");  // the system error text
  MsgBoxScript::Expect("FileID Write Error.");
  MsgBoxScript::Expect("TPW 登録に失敗しました");
  EXPECT_EQ(PackIt(), 0);
  // Turns the forced failure off again. It is not reset in TearDown, so nothing that can leave the
  // test early may stand between the two calls.
  TPW_TestFailWritesAfter(-1);
  EXPECT_EQ(Count(a), 10);
  EXPECT_EQ(Page(b), nullptr);
  // An incomplete file is of no use and is removed, unlike the complete one that is kept when only
  // the reading back fails.
  EXPECT_EQ(FilesStartingWith("pac"), std::vector<std::string>{});
  EXPECT_EQ(FilesStartingWith(".pac"), std::vector<std::string>{});
  EXPECT_TRUE(fs::exists(plat::ProgramFolder() + "backup.wps"));
}

}  // namespace
