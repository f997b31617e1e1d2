// The signal-line merge: nets matched by name, the refusal before anything is
// stored, tapers before the strings that point to them, the placement, the
// mode that only checks, and the generated via rows.
#include <gtest/gtest.h>

#include "core/nets/sig_taper.h"
#include "core/tables/via_table.h"
#include "tests/core/exchange/merge_data_fixture.h"

namespace {

using merge_frame_test::DataDesign;
using tolva::test::MsgBoxScript;
using tolva::test::SameStore;
using tolva::test::SnapshotStore;

// Both designs are built in turn in the same context. Other saves its design to a file, then Open
// starts a fresh one, so Other must come first; nets a test adds before Other go into the saved
// file as well.
struct SignalLineMerge : DataDesign {
  // The other design: GND numbered 3 with a string and a via.
  void Other() {
    Net(3, "GND");
    String(3, 1, {{0, 0}, {1000, 0}, {1000, 2000}});
    Via(3, 1, 1000, 0);
    Save("other.tpw");
  }
  // The open design: GND numbered 7, and another net numbered 3.
  void Open() {
    FreshWithLevels();
    Net(3, "VCC");
    Net(7, "GND");
  }
};

// Number 3 belongs to VCC in the open design, so a merge by number would put the string and the
// via on the wrong net. By name they must land on 7.
TEST_F(SignalLineMerge, ANetMergesIntoTheOpenNetOfItsName) {
  Other();
  Open();
  ASSERT_EQ(RunLineMerge("other.tpw", 0, 0), 1);
  ASSERT_EQ(StringsOf(7).size(), 1u);
  ASSERT_EQ(ViasOf(7).size(), 1u);
  EXPECT_EQ(ViasOf(7)[0].physNet, -1);
  EXPECT_TRUE(StringsOf(3).empty());
  EXPECT_TRUE(ViasOf(3).empty());
  EXPECT_EQ(NetNamed("1000"), nullptr) << "no net is made";
}

TEST_F(SignalLineMerge, ANetTheOpenDesignLacksIsRefusedBeforeAnythingIsStored) {
  // GND has a match but SIG has none. The good net in the same file shows that the names are
  // checked before its string and via are stored.
  Net(4, "SIG");
  String(4, 1, {{0, 0}, {1000, 0}});
  Other();
  Open();
  const auto before = SnapshotStore(store);
  MsgBoxScript::Expect("ネット番号が一致しません。合成できません");
  EXPECT_EQ(RunLineMerge("other.tpw", 0, 0), 0);
  EXPECT_EQ(MsgBoxScript::Shown().at(0).caption, "信号線合成");
  EXPECT_TRUE(SameStore(before, SnapshotStore(store)));
}

TEST_F(SignalLineMerge, AStringPointsToItsTapersNewPageAndAnUnlinkedPointLosesItsMarks) {
  Net(3, "GND");
  String(3, 1, {{0, 0}, {1000, 0}, {2000, 0}});
  // A taper on the first point, and stray taper marks on the last.
  const NetGrpData* g = DDM_GetNetGrpData(ctx, 3);
  void* page = NetGrpDataPage(ctx, g, 0, kPageCodeSigString);
  ASSERT_NE(page, nullptr);
  void* s = DDM_GetSigStringData(ctx, page, 0);
  // These marks claim tapers on a point that has no taper page, so the merge has to clear them.
  SigStringPoint(s, 2)->furtherMarks |= kSigPtTaperOnEndingSeg | kSigPtTaperOnStartingSeg;
  SigTaper t{};
  DDM_MakeFmtSigTaper(ctx, 1, 1, 0, 0, 0, 1000, 0, 0, 0, 0, 0, 0, 100, 0, 0, 500, 0, &t);
  const DAMPageNo stringPage = DAM_GetPageNo(dam(), page);
  ASSERT_NE(DDM_RegistorSigTaper(ctx, &t, 3, &SigStringPoint(DDM_GetSigStringData(ctx, DAM_GetPage(dam(), stringPage), 0), 0)->taperPage),
            nullptr);
  Save("other.tpw");
  Open();
  ASSERT_EQ(RunLineMerge("other.tpw", 0, 0), 1);
  const auto strings = StringsOf(7);
  ASSERT_EQ(strings.size(), 1u);
  // Page numbers of the other design mean nothing in the open one, so the link must name the page
  // the taper was given here.
  const DAMPageNo taper = strings[0][0].taperPage;
  ASSERT_FALSE(IsPagenoEmpty(taper));
  ASSERT_NE(DAM_GetPage(dam(), taper), nullptr);
  EXPECT_EQ(DAM_GetPageCode(DAM_GetPage(dam(), taper)), kPageCodeSigTaper);
  EXPECT_EQ(strings[0][2].furtherMarks & (kSigPtTaperOnEndingSeg | kSigPtTaperOnStartingSeg), 0);
}

TEST_F(SignalLineMerge, ViasArePlacedByThePlacementWordAboutTheOtherDesignsOrigin) {
  Net(3, "GND");
  Via(3, 1, 21000, 5000);
  Save("other.tpw");
  struct Case {
    PlaceFlags word;
    FmtXY expected;
  };
  // The via lies at (1000, 0) from the other origin. The quarter turn makes that (0, 1000), no
  // placement leaves it, and the mirror makes it (-1000, 0); the pick (500000, 300000) is then
  // added.
  for (const Case& c : {Case{MakePlaceFlags(0, 90000), {500000, 301000}}, Case{0, {501000, 300000}},
                        Case{kPlaceMirrorX, {499000, 300000}}}) {
    // A fresh design for each case keeps the count of vias on net 7 at one.
    Open();
    ResetInfo();
    info.origin = {20000, 5000};
    options.angleMirror = int32_t(c.word);
    ASSERT_EQ(RunLineMerge("other.tpw", 500000, 300000), 1);
    ASSERT_EQ(ViasOf(7).size(), 1u);
    EXPECT_EQ((FmtXY{ViasOf(7)[0].x, ViasOf(7)[0].y}), c.expected) << c.word;
  }
}

TEST_F(SignalLineMerge, TheCheckingModeStoresNothingAndKeepsTheGeneratedRows) {
  QNViaTblRec row{};
  row.defViaNo = 1;
  ASSERT_EQ(TVT_AddViaTblRec(ctx, &row), kViaFirstGenerated);
  auto* head = static_cast<ViaTableHead*>(DAM_GetPageData(static_cast<DataPH*>(DDM_Open_ViaTable(ctx))));
  ASSERT_GE(head->useNum, 1100);
  // The value is the last row in use, not a count, so the generated rows number 1100 - 1024 + 1 =
  // 77.
  head->useNum = 1100;  // rows 0 to 1100 in use
  Other();
  Open();
  const auto before = SnapshotStore(store);
  // The last argument asks for the check alone: the store stays as it was, while the list of
  // generated rows is still filled in info.
  ASSERT_EQ(RunLineMerge("other.tpw", 0, 0, 1), 1);
  EXPECT_TRUE(SameStore(before, SnapshotStore(store)));
  EXPECT_EQ(MergeListCount(info.buffers[kMergeGenVias]), 77) << "rows 1024 to 1100, the last included";
}

TEST_F(SignalLineMerge, ASignalPageWithoutRecordsFailsTheMerge) {
  Net(3, "GND");
  // The page is attached to the net but no via is put on it. The net's name does match, so the
  // refusal comes from the empty page.
  void* vias = DDM_SigViaPageCreate(ctx, 4);
  DDM_NetGrpAddDataPage(ctx, vias, 3, "GND", "");
  Save("other.tpw");
  Open();
  EXPECT_EQ(RunLineMerge("other.tpw", 0, 0), 0);
}

TEST_F(SignalLineMerge, AnArcCentreIsPlacedAndTurnsItsSenseUnderAMirror) {
  Net(3, "GND");
  // The centre at 1000 mirrors to -1000 and the pick at 50000 brings it to 49000; the end at 2000
  // goes to 48000 likewise. The mirror also reverses the turn, so the centre kind changes from 1
  // to 2.
  String(3, 1, {{0, 0}, {1000, 0}, {2000, 0}}, {kSigPointFirst, kSigPointArcCentre1, kSigPointLine}, 1000);
  Save("other.tpw");
  Open();
  options.angleMirror = int32_t(kPlaceMirrorX);
  ASSERT_EQ(RunLineMerge("other.tpw", 50000, 0), 1);
  const auto strings = StringsOf(7);
  ASSERT_EQ(strings.size(), 1u);
  EXPECT_EQ((FmtXY{strings[0][1].x, strings[0][1].y}), (FmtXY{49000, 0}));
  EXPECT_EQ(strings[0][1].kind, kSigPointArcCentre2);
  EXPECT_EQ((FmtXY{strings[0][2].x, strings[0][2].y}), (FmtXY{48000, 0}));
}

}  // namespace
