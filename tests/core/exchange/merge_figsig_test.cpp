// The merge of figure and signal data: the bulletin board, signal strings and
// vias placed under their new nets, the level refusals, the figure-line
// merge, and pages without records.
#include <gtest/gtest.h>

#include "core/db/figures/record_pages.h"
#include "core/db/planes/plane_record.h"
#include "core/db/store/page_lists.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sig_pages.h"
#include "tests/core/exchange/merge_data_fixture.h"
#include "tests/support/merge_source_design.h"

namespace {

using merge_frame_test::DataDesign;
using tolva::test::MsgBoxScript;
using tolva::test::SameStore;
using tolva::test::SnapshotStore;

struct MergeData : DataDesign {};

// The text says that the bulletin-board data has too few rows. It must match the merge's message
// byte for byte, because BoxesWith looks for it inside the box text.
constexpr const char* kBulletinFull = "掲示板データが行数不足です。";

// Counts boxes, not occurrences: a box that holds the text twice still adds one. The count runs
// over what MsgBoxScript has recorded since it was last cleared, so a test that counts per merge
// clears it first.
size_t BoxesWith(const char* text) {
  size_t n = 0;
  for (const auto& b : MsgBoxScript::Shown())
    if (b.text.find(text) != std::string::npos) ++n;
  return n;
}

// With 990 as the open design's highest row, 5 becomes 995 and stays live. 20 and 30 become 1010
// and 1020 and arrive dead, and 5000 keeps its number and arrives dead too.
TEST_F(MergeData, BulletinRowsAreRaisedByTheOpenDesignsHighestAndOverflowIsToldOncePerMerge) {
  Texts(0, {5, 20, 30, 5000});
  Save("other.tpw");
  FreshWithLevels();
  // The open design is not renewed between the rounds, so the second merge adds to what the first
  // left. ResetInfo starts a new merge record, and the message is expected again in the second
  // round.
  for (int merge = 0; merge < 2; ++merge) {
    ResetInfo();
    info.bulletinRowMax = 990;  // the open design's highest row
    info.bulletinData = 30;     // the other design's highest
    MsgBoxScript::Clear();
    MsgBoxScript::AllowAll();
    ASSERT_EQ(Merge("other.tpw"), 1);
    EXPECT_EQ(BoxesWith(kBulletinFull), 1u) << "merge " << merge << ": two rows overflow, one message";
  }
  // A set top bit in status marks a text that is not live, so the flag is the inverse of that bit.
  std::vector<std::pair<int16_t, bool>> rows;  // number, live
  for (const TextRec& t : Records<TextRec>(kPageCodeTextPage, 0)) rows.emplace_back(t.bbsLine, !(t.status >> 31));
  const std::vector<std::pair<int16_t, bool>> once = {{995, true}, {1010, false}, {1020, false}, {5000, false}};
  ASSERT_EQ(rows.size(), 2 * once.size());
  // Both merges ran with the same 990, so the second adds the same four rows again. Row 4 is
  // compared with once[0], row 5 with once[1], and so on.
  for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(rows[i], once[i % once.size()]) << i;
}

TEST_F(MergeData, BulletinRowsStayOutOfAMergeAsOnePart) {
  Texts(0, {5});
  Texts(1, {0});
  Save("other.tpw");
  FreshWithLevels();
  std::strcpy(info.text, "NEW");
  std::strcpy(info.partName, "PART");
  info.bulletinData = 5;
  MsgBoxScript::AllowAll();
  EXPECT_EQ(Merge("other.tpw", kMergeAsPart), 0) << "the bulletin-board merge asked for";
  // Clears bulletinData back to 0, which is what makes the second merge skip the bulletin board.
  // It also wipes the shape and part names, so they are set again below.
  ResetInfo();
  std::strcpy(info.text, "NEW2");
  std::strcpy(info.partName, "PART");
  EXPECT_EQ(Merge("other.tpw", kMergeAsPart), 1) << "the bulletin board not asked for: skipped";
  ASSERT_NE(Part("1"), nullptr) << "a part without pins: the shape has no vias";
}

// The arcs of a string keep their sense only when an even number of axes is
// mirrored; every point with coordinates is placed.
struct StringCase {
  // The placement given to the merge, then the expected positions of the string's points 0, 1 and
  // 3 and the expected kind of point 1.
  PlaceFlags word;
  FmtXY first, centre, fillet;
  uint16_t centreKind;
};

// Each source point is mirrored or turned about (0, 0) and then moved by 50000 in x. At 90 degrees
// the fillet point (2000, 3000) turns to (-3000, 2000) and lands at (47000, 2000). Mirrored in X
// it becomes (-2000, 3000) and lands at (48000, 3000).
TEST_F(MergeData, SignalStringsAndViasLandPlacedInTheNewNet) {
  Net(3, "GND");
  String(3, 1, {{0, 0}, {1000, 0}, {2000, 0}, {2000, 3000}, {5000, 3000}},
         {kSigPointFirst, kSigPointArcCentre1, kSigPointLine, kSigPointFillet, kSigPointLine}, 500);
  Via(3, 1, 1000, 0);
  Save("other.tpw");
  const std::vector<StringCase> cases = {
      {0, {50000, 0}, {51000, 0}, {52000, 3000}, kSigPointArcCentre1},
      {MakePlaceFlags(0, 90000), {50000, 0}, {50000, 1000}, {47000, 2000}, kSigPointArcCentre1},
      {kPlaceMirrorX, {50000, 0}, {49000, 0}, {48000, 3000}, kSigPointArcCentre2},
      {kPlaceMirrorX | kPlaceMirrorY, {50000, 0}, {49000, 0}, {48000, -3000}, kSigPointArcCentre1},
  };
  for (const StringCase& c : cases) {
    FreshWithLevels();
    Net(3, "GND");  // taken: the merged net is renamed after its number
    ResetInfo();
    // ResetInfo leaves the options alone, so the placement word is set again in each round.
    options.angleMirror = int32_t(c.word);
    ASSERT_EQ(Merge("other.tpw", kMergeAsIs, 50000, 0), 1) << c.word;
    const NetGrpData* merged = NetNamed("1000");
    ASSERT_NE(merged, nullptr);
    const auto strings = StringsOf(merged->netNo);
    ASSERT_EQ(strings.size(), 1u);
    const auto& p = strings[0];
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ((FmtXY{p[0].x, p[0].y}), c.first) << c.word;
    EXPECT_EQ((FmtXY{p[1].x, p[1].y}), c.centre) << c.word;
    EXPECT_EQ(p[1].kind, c.centreKind) << c.word;
    EXPECT_EQ((FmtXY{p[3].x, p[3].y}), c.fillet) << c.word;
    // The source via sits at (1000, 0), the same point as the arc centre, so it must land where
    // the centre does under all four placements.
    const auto vias = ViasOf(merged->netNo);
    ASSERT_EQ(vias.size(), 1u);
    EXPECT_EQ((FmtXY{vias[0].x, vias[0].y}), c.centre) << "the via at the centre's source point";
    EXPECT_EQ(vias[0].status & 0x8000u, 0x8000u) << "the merge mark";
    EXPECT_TRUE(StringsOf(3).empty()) << "the open design's own GND takes nothing";
  }
}

// The other design is saved with the fixture's own levels and only the open design's level 2 is
// changed, so the refusal comes from the open design's settings. The 2 that opens both messages is
// the level's number, not its code: it stays 2 when the code is 5.
TEST_F(MergeData, AStringOnALevelThatCannotCarryItStopsTheMerge) {
  struct Case {
    uint32_t levelCode, polarity;
    const char* message;
  };
  for (const Case& c : {Case{2, 1, "2 の信号線のレベルの設定がネガ層になっています。"},
                        Case{5, 0, "2 のレベルの設定が配線レベルではありません。"}}) {
    SCOPED_TRACE(c.message);
    FreshWithLevels();
    Net(1, "A");
    String(1, 2, {{0, 0}, {1000, 0}});
    Save("other.tpw");
    FreshWithLevels();
    Levels()[2].levelCode = c.levelCode;
    Levels()[2].flags = c.polarity;
    ResetInfo();
    MsgBoxScript::Clear();
    MsgBoxScript::Expect(c.message);
    EXPECT_EQ(Merge("other.tpw"), 0);
    ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
    EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "合成");
  }
}

// The three string points give two segments and the rats gives one more line, hence three lines on
// level 1. The via moves from x 1000 to 101000. Pin references, strings and the net itself have no
// figure form here and must be gone.
TEST_F(MergeData, AFigureLineMergeTurnsSignalDataIntoFigures) {
  Net(1, "A");
  String(1, 1, {{0, 0}, {1000, 0}, {1000, 1000}});
  Via(1, 1, 1000, 0);
  void* refs = DDM_PinRefPageCreate(ctx, 2);
  // Only the count is set and no reference is filled in, since the test checks just that no such
  // page arrives.
  DAM_SetCount(dam(), refs, 1);
  DDM_NetGrpAddDataPage(ctx, refs, 1, "A", "");
  ::Rats r{};
  DDM_MakeFmtRats(ctx, 1, 1, 0, 0, 0, 5000, 0, 0, &r);
  ASSERT_GT(DDM_RegistorRats(ctx, &r, 1, "A", ""), 0);
  Save("other.tpw");
  FreshWithLevels();
  ASSERT_EQ(Merge("other.tpw", kMergeAsFigures, 100000, 0), 1);
  const auto vias = Records<QNFigRec>(kPageCodeFigViaPage);
  ASSERT_EQ(vias.size(), 1u);
  EXPECT_EQ(vias[0].kind, kFigKindVia);
  EXPECT_EQ(vias[0].p.pos.x, 101000);
  const auto lines = Records<QNFigRec>(kPageCodeFigLinePage, 1);
  ASSERT_EQ(lines.size(), 3u) << "two string segments and the rats";
  for (const QNFigRec& l : lines) EXPECT_EQ(l.kind, kFigKindLine);
  EXPECT_TRUE(PagesOf(kPageCodePinRef).empty());
  EXPECT_TRUE(PagesOf(kPageCodeSigString).empty());
  EXPECT_EQ(NetNamed("A"), nullptr);
}

// A page that exists but counts no records must make the merge return 0, not be passed over as
// empty.
TEST_F(MergeData, AFigureViaOrTextPageWithoutRecordsFailsTheMerge) {
  for (uint32_t code : {kPageCodeFigViaPage, kPageCodeTextPage}) {
    SCOPED_TRACE(code);
    FreshWithLevels();
    if (code == kPageCodeTextPage) {
      // Texts builds a page with one record, and setting the count to 0 afterwards leaves a page
      // that is linked in the store but empty.
      dAM_GetPage(dam(), Texts(1, {7}))->cnt = 0;
    } else {
      // 240 bytes are room for four figure records of 60 bytes, which is why max is 4. The record
      // count is not raised.
      void* vias = DAM_CreatePage(dam(), kDamFigVias, kPageCodeFigViaPage, 240);
      DAM_GetPageHeader(vias)->max = 4;
      DDM_AddPageToLevelPage(ctx, vias, 0);
    }
    // Shows that the empty page is really in the store before saving. Without this check the test
    // would not tell a refused page from one that was never linked.
    ASSERT_EQ(PagesOf(code).size(), 1u);
    Save("other.tpw");
    FreshWithLevels();
    ResetInfo();
    EXPECT_EQ(Merge("other.tpw"), 0);
  }
}

// Mirrored in X and moved by 10000, the line's end goes from 1000 to 9000 and its start from 0 to
// 10000, so dx is 9000 - 10000 = -1000. One mirrored axis reverses the arc's sense, while its
// centre at 0 simply moves to 10000.
TEST_F(MergeData, FigureLinesArriveTurnedAndArcsFollowTheMirror) {
  QNFigRec line{};
  line.kind = kFigKindLine;
  line.tableNo = 1;
  line.u.ends = {0, 0, 1000, 0};
  line.pinNo = -1;
  ASSERT_NE(PDL_InsertNewData(1, &line, nullptr), nullptr);
  QNFigRec arc = line;
  arc.kind = kFigKindArcCw;
  arc.p.centre = {0, 0};
  arc.length = 1000;
  arc.u.ends = {1000, 0, 0, 1000};
  ASSERT_NE(PDL_InsertNewData(1, &arc, nullptr), nullptr);
  Save("other.tpw");
  FreshWithLevels();
  options.angleMirror = int32_t(kPlaceMirrorX);
  ASSERT_EQ(Merge("other.tpw", kMergeAsIs, 10000, 0), 1);
  const auto lines = Records<QNFigRec>(kPageCodeFigLinePage, 1);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].u.ends.x2, 9000);
  EXPECT_EQ(lines[0].p.d.dx, -1000);
  EXPECT_EQ(lines[1].kind, kFigKindArcCcw);
  EXPECT_EQ(lines[1].p.centre.x, 10000);
  EXPECT_EQ(lines[0].phNet, -1);
}

// The benchmark's design, small: every figure line, text, rats, string and
// via arrives.
TEST_F(MergeData, TheGeneratedDesignMergesWhole) {
  merge_source::Params def;
  def.parts = 10;
  def.lines = 300;
  def.texts = 5;
  def.nets = 6;
  merge_source::Build(ctx, def);
  Save("other.tpw");
  Fresh();
  info.bulletinData = 0;
  ASSERT_EQ(Merge("other.tpw"), 1);
  EXPECT_EQ(Records<QNFigRec>(kPageCodeFigLinePage).size(), 300u);
  EXPECT_TRUE(Records<TextRec>(kPageCodeTextPage, 0).empty()) << "the bulletin board not asked for";
  size_t strings = 0, vias = 0, rats = 0;
  // Six nets come in and are looked up as 1000 to 1005. The totals below amount to two strings,
  // two vias and one rats page for each net.
  for (int32_t n = 1000; n < 1006; ++n) {
    strings += StringsOf(n).size();
    vias += ViasOf(n).size();
    const NetGrpData* g = DDM_GetNetGrpData(ctx, n);
    // A missing net adds nothing here, so it shows up as a wrong total and not as a crash. The
    // whole room of the list is walked because rats pages share it with pages of other kinds.
    for (int32_t i = 0; g && i < NetGrpListRoom(g); ++i)
      if (NetGrpDataPage(ctx, g, i, kPageCodeRats)) ++rats;
  }
  EXPECT_EQ(strings, 12u);
  EXPECT_EQ(vias, 12u);
  EXPECT_EQ(rats, 6u);
}

}  // namespace

namespace {

// A square plane on level 1 of net 'net': its outline head at 'origin', the
// corners counting from there.
void SquarePlane(DDMContext* ctx, int32_t net, FmtXY origin) {
  (void)ctx;
  int16_t serial = 0;
  // Room for five records of 40 bytes behind the page head: the outline head and four corners.
  DataPH* page = dam_AppendPage(kKindPlanes, int32_t(kDataPHBytes + 5 * 40), 1, 0, net, 0, &serial);
  // A failed ASSERT leaves only this helper, which must return void for it; the calling test runs
  // on.
  ASSERT_NE(page, nullptr);
  auto* recs = PdpRecords<PzbRec>(page);
  recs[0].head = MakePzbHead(kPzbOutlineHead, 1, 4, 0);
  // The head holds the plane's place on the board and the corner records hold offsets from it. A
  // merge therefore has to move the origin and also turn or mirror the offsets.
  recs[0].head.ox = origin.x;
  recs[0].head.oy = origin.y;
  recs[0].head.phNet = net;
  const FmtXY corners[4] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
  for (int k = 0; k < 4; ++k) {
    recs[k + 1].pt = PzbPoint{};
    recs[k + 1].pt.kind = k == 0 ? kPzbStartPoint : kPzbPoint;
    recs[k + 1].pt.x = corners[k].x;
    recs[k + 1].pt.y = corners[k].y;
  }
  // The records were written directly, so the counts are set by hand; 5 covers the head and its
  // four corners.
  page->max = page->cnt = 5;
  page->status = 0x1000;
}

// The area is lowest x, lowest y, highest x, highest y. At 90 degrees the origin (5000, 5000)
// turns to (-5000, 5000) and moves to (5000, 5000), and the corner offset (1000, 1000) becomes
// (-1000, 1000), giving x 4000 to 5000 and y 5000 to 6000. The X mirror gives the same area.
TEST_F(MergeData, APlaneTurnsAboutItsOriginAndBelongsToTheNewNetOfItsNet) {
  Net(4, "P");
  SquarePlane(ctx, 4, {5000, 5000});
  Save("other.tpw");
  struct Case {
    int mode;
    PlaceFlags word;
    int32_t area[4];
    bool net;
  };
  for (const Case& c : {Case{kMergeAsIs, 0, {15000, 5000, 16000, 6000}, true},
                        Case{kMergeAsIs, MakePlaceFlags(0, 90000), {4000, 5000, 5000, 6000}, true},
                        Case{kMergeAsFigures, kPlaceMirrorX, {4000, 5000, 5000, 6000}, false}}) {
    SCOPED_TRACE(c.word);
    FreshWithLevels();
    ResetInfo();
    options.angleMirror = int32_t(c.word);
    ASSERT_EQ(Merge("other.tpw", c.mode, 10000, 0), 1);
    const auto planes = PagesOf(kPageCodePlanePage);
    ASSERT_EQ(planes.size(), 1u);
    const DataPH* p = planes[0];
    EXPECT_EQ(std::vector<int32_t>(p->area, p->area + 4), std::vector<int32_t>(c.area, c.area + 4));
    const NetGrpData* merged = NetNamed("P");
    if (c.net) {
      ASSERT_NE(merged, nullptr);
      EXPECT_EQ(p->key[2].value, merged->netNo);
      EXPECT_EQ(p->status & 0x1000u, 0x1000u);
    } else {
      // Merged as figures, the plane loses its net: the net key becomes -1 and the 0x1000 bit set
      // by SquarePlane is cleared.
      EXPECT_EQ(p->key[2].value, -1);
      EXPECT_EQ(p->status & 0x1000u, 0u);
    }
  }
}

}  // namespace

namespace {

// A reference names its part by page number, which holds only within one design. The merge has to
// replace it with the page R1 gets in the open design and keep the pin index.
TEST_F(MergeData, PinReferencesFollowTheirPartIntoTheNewNet) {
  Place(TwoPadShape("SHP"), "R1");
  Net(1, "A");
  char* refs = static_cast<char*>(DDM_PinRefPageCreate(ctx, 2));
  ASSERT_NE(refs, nullptr);
  const DAMPageNo sourcePart = DAM_GetPageNo(dam(), Part("R1"));
  PinRef ref;
  DDM_MakeFmtPinRef(&ref, ctx, sourcePart, 1, -1);
  // The references start 16 bytes into the page data. Copying the record in does not change the
  // page's count, so it is set separately.
  std::memcpy(refs + 16, &ref, sizeof ref);
  DAM_SetCount(dam(), refs, 1);
  DDM_NetGrpAddDataPage(ctx, refs, 1, "A", "");
  Save("other.tpw");
  FreshWithLevels();
  Place(TwoPadShape("SHP"), "U9");  // the merged part's page is not the source's
  ASSERT_EQ(Merge("other.tpw", kMergeAsIs, 1000, 0), 1);
  const NetGrpData* net = NetNamed("A");
  ASSERT_NE(net, nullptr);
  void* page = nullptr;
  // Stops at the first pin-reference page in the net's list; slots that give no such page are
  // passed over.
  for (int32_t i = 0; !page && i < NetGrpListRoom(net); ++i) page = NetGrpDataPage(ctx, net, i, kPageCodePinRef);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(DAM_GetPageHeader(page)->cnt, 1);
  PinRef merged;
  std::memcpy(&merged, static_cast<char*>(page) + 16, sizeof merged);
  EXPECT_EQ(merged.partPage, DAM_GetPageNo(dam(), Part("R1")));
  EXPECT_EQ(merged.pinIndex, 1);
}

}  // namespace
