// The merge's transfer of nets, shapes and parts from a file the design-file
// writer made into an open design that already has some of them.
#include <gtest/gtest.h>

#include "core/db/parts/shape_index.h"
#include "core/tables/via_table.h"
#include "tests/core/exchange/merge_frame_fixture.h"

namespace {

using merge_frame_test::FrameDesign;

struct MergeTransfer : FrameDesign {};

TEST_F(MergeTransfer, PartsShapesAndNetsArrivePlacedWithClashesRenamed) {
  DataPH* s = TwoPadShape("SHP");
  Place(s, "R1", 10000, 0);
  Place(TwoPadShape("ONLY_B"), "U1", 0, 50000, MakePlaceFlags(0, 90000));
  Net(1, "N1");
  Net(2, "N2");
  Net(3, "GND");
  Save("other.tpw");

  Fresh();
  Place(TwoPadShape("SHP"), "R1", 0, 0);
  Net(1, "N1");
  Net(2, "N2");
  Net(1000, "X");  // 1000 is in use: the new numbers count on past it
  TZMC_TestTakeReports();

  options.angleMirror = MakePlaceFlags(0, 90000);
  ASSERT_EQ(Merge("other.tpw", kMergeAsIs, 200000, 100000), 1);

  // Nets: the two clashing names become the numbers they were given.
  ASSERT_NE(NetNamed("1001"), nullptr);
  ASSERT_NE(NetNamed("1002"), nullptr);
  EXPECT_EQ(NetNamed("1001")->netNo, 1001);
  EXPECT_EQ(NetNamed("1002")->netNo, 1002);
  ASSERT_NE(NetNamed("GND"), nullptr);
  EXPECT_EQ(NetNamed("GND")->netNo, 1003);
  EXPECT_EQ(info.scale, 1004);

  // Parts: R1 clashes, U1 does not; both placed about the pick point, turned.
  SymPlace* r = Part("R1_1");
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->originX, 200000);
  EXPECT_EQ(r->originY, 110000);
  EXPECT_EQ(r->placement, MakePlaceFlags(0, 90000));
  SymPlace* u = Part("U1");
  ASSERT_NE(u, nullptr);
  EXPECT_EQ(u->originX, 150000);
  EXPECT_EQ(u->originY, 100000);
  EXPECT_EQ(u->placement, MakePlaceFlags(0, 180000));
  ASSERT_NE(Part("R1"), nullptr);

  // Shapes: the open design's SHP serves; ONLY_B came with its pages.
  EXPECT_EQ(DDM_TPWMarge_ShapeNameCount("SHP"), 1);
  EXPECT_EQ(DDM_TPWMarge_ShapeNameCount("ONLY_B"), 1);
  FmtSymShape* onlyB = DDM_GetSymShape_name(ctx, "ONLY_B");
  ASSERT_NE(onlyB, nullptr);
  EXPECT_EQ(onlyB->zero84, 2u);  // its two pads

  // Each new part took an element number and was reported.
  std::vector<int32_t> parts;
  for (const TzmcReport& rep : TZMC_TestTakeReports()) {
    if (rep.operation == kTzmcRegister && rep.dataCode == kPageCodeSymbol) parts.push_back(rep.elementNo);
  }
  ASSERT_EQ(parts.size(), 2u);
  EXPECT_NE(parts[0], parts[1]);
  EXPECT_EQ(r->elementNo == parts[0] || r->elementNo == parts[1], true);
}

TEST_F(MergeTransfer, MergedPinsFollowTheirNetsAndCarryTheMergeMark) {
  Place(TwoPadShape("SHP"), "R1", 10000, 0);
  Net(7, "SIG");
  Save("other.tpw");
  Fresh();
  ASSERT_EQ(Merge("other.tpw", kMergeAsIs, 0, 0), 1);
  SymPlace* r = Part("R1");
  ASSERT_NE(r, nullptr);
  auto* pins = static_cast<DataPH*>(nullptr);
  for (int32_t i = 0; i < r->count; ++i) {
    DataPH* page = dAM_GetPage(dam(), reinterpret_cast<DAMPageNo*>(r + 1)[i]);
    if (page && page->dataCode == kPageCodeSymPinRec) pins = page;
  }
  ASSERT_NE(pins, nullptr);
  ASSERT_EQ(pins->cnt, 2);
  const QNFigRec* rec = PdpRecords<QNFigRec>(pins);
  EXPECT_EQ(rec[0].status & 0x2u, 0x2u);
  EXPECT_EQ(rec[0].p.pos.x, 5000);  // -5000 in the part, the part at 10000
  EXPECT_EQ(rec[1].p.pos.x, 15000);
  EXPECT_EQ(rec[0].phNet, -1);
}

TEST_F(MergeTransfer, GeneratedViaRowsAreKeptUpToTheLastRowInUse) {
  int32_t last = 0;
  for (int32_t d = 1; d <= 2; ++d) {
    QNViaTblRec row{};
    row.defViaNo = d;
    last = TVT_AddViaTblRec(ctx, &row);
    ASSERT_GE(last, kViaFirstGenerated);
  }
  const int32_t inUse = TVT_Get_ViaTbl_UseNum(DDM_Open_ViaTable(ctx));
  ASSERT_GE(inUse, last);
  Save("other.tpw");
  Fresh();
  ASSERT_EQ(Merge("other.tpw"), 1);
  const void* rows = info.buffers[kMergeGenVias];
  EXPECT_EQ(MergeListCount(rows), inUse - kViaFirstGenerated + 1) << "from row 1024, the last in use included";
  EXPECT_NE(DDM_TPWMarge_GetGenViaRow(rows, inUse), nullptr);
  QNViaTblRec row;
  ASSERT_NE(DDM_TPWMarge_GetGenViaRow(rows, last), nullptr);
  std::memcpy(&row, DDM_TPWMarge_GetGenViaRow(rows, last), sizeof row);
  EXPECT_EQ(row.defViaNo, 2);
}

// Reference names: the source part's name against the open design's parts.
struct NameCase {
  const char* label;
  std::vector<const char*> open;
  const char* source;
  int32_t addAssign;
  const char* prefix;
  const char* expected;  // null: the merge stops
  const char* message;   // part of the box text when it stops
  bool renamed;          // an assign-change entry {source, expected}
};

struct MergeNames : FrameDesign, ::testing::WithParamInterface<NameCase> {};

TEST_P(MergeNames, TheMergedPartTakesAFreeName) {
  const NameCase& c = GetParam();
  Place(TwoPadShape("SHP"), c.source, 10000, 0);
  Save("other.tpw");
  Fresh();
  DataPH* s = TwoPadShape("SHP");
  for (const char* name : c.open) Place(dAM_GetPage(dam(), s->pageNo), name);
  info.unitCount = 7;
  options.addAssign = c.addAssign;
  uint32_t word = 0;
  std::memcpy(&word, c.prefix, std::min<size_t>(std::strlen(c.prefix), 3));
  options.assignText = word;
  if (!c.expected) tolva::test::MsgBoxScript::Expect(c.message);
  ASSERT_EQ(Merge("other.tpw"), c.expected ? 1 : 0) << c.label;
  if (!c.expected) return;
  EXPECT_NE(Part(c.expected), nullptr) << c.label;
  const auto renames = Renames();
  if (c.renamed) {
    ASSERT_EQ(renames.size(), 1u) << c.label;
    EXPECT_EQ(renames[0].second, c.expected) << c.label;
    EXPECT_EQ(info.unitCount, std::atoi(c.expected) + 1) << c.label;
  } else {
    EXPECT_TRUE(renames.empty()) << c.label;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MergeNames,
    ::testing::Values(
        NameCase{"free name kept", {"R2"}, "R1", 0, "", "R1", "", false},
        NameCase{"clash takes _1", {"R1"}, "R1", 0, "", "R1_1", "", false},
        NameCase{"_1 taken too", {"R1", "R1_1"}, "R1", 0, "", "R1_2", "", false},
        NameCase{"15 characters switch to numbers", {"ABCDEFGHIJKLMNO"}, "ABCDEFGHIJKLMNO", 0, "", "7", "", true},
        NameCase{"numbers in use are passed", {"ABCDEFGHIJKLMNO", "7", "8"}, "ABCDEFGHIJKLMNO", 0, "", "9", "", true},
        NameCase{"prefix and a name without blanks", {}, "U 1", 1, "A-", "A-U1", "", false},
        NameCase{"prefixed name too long", {}, "ABCDEFGHIJKLMNO", 1, "A-", nullptr, "アサイン文字数オーバー", false},
        NameCase{"prefixed name taken", {"A-R1"}, "R1", 1, "A-", nullptr, "アサインが重複しています", false}));

}  // namespace
