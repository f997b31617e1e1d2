/*
 * Moves picked string segments to another level and checks what happens at the two ends of the
 * stretch: vias placed, renumbered or removed, pins derived again, tapers carried along. A test
 * builds net 1 with String, gathers segments into the shared selection with Pick, then calls
 * Change with the two end points. Live and LiveVias read the result from the stored pages. Calling
 * Reports() before Change drops the reports of the building, so the next call returns only those
 * of the change.
 */
#include "core/editops/sig_level_change.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/editops/sig_section.h"
#include "core/nets/sig_format.h"

#include "core/nets/net_page_walk_internal.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_taper.h"
#include "core/select/select_obj.h"
#include "core/tables/defvia_table.h"
#include "core/tables/via_table.h"
#include "tests/core/editops/route_board.h"
#include "tests/support/recording_sink.h"

namespace {

// The changes tell the member client at once, as a caller without an edit does.
MemberSink members;

using route_board::Head;
using route_board::NetStrings;
using route_board::ReportHead;
using via_board::Apt;

using Points = std::vector<std::pair<int32_t, int32_t>>;
constexpr char kNoFlash[] = "フラッシュの設定が無いので層交換できません";
constexpr char kCaption[] = "ＶＩＡ番号更新";

// Net 1 on the trace-editing board, defined via 1 active; every pad of the
// defined vias is a round 1000.
struct LevelChange : route_board::RouteBoard {
  // Each Pick may replace this pointer as the selection grows, and TearDown frees it once.
  SelectObj* sel = nullptr;
  void SetUp() override {
    RouteBoard::SetUp();
    Up();
    for (int g = 1; g <= 4; ++g)
      for (int k = 0; k < 4; ++k) SetAperture(Apt(g, k), 1000, 1000, 0, 0);
    TDV_SetActiveDefViaNo(DDM_Open_DefViaTable(ctx), 1);
    // Records made by a change are numbered above 500, clear of the small numbers that String and
    // the tests give out by hand.
    TZMC_TestSetElementCounter(500);
  }
  void TearDown() override {
    // The selection is freed through ctx, so this has to come before the base class takes the
    // board down.
    if (sel) DDM_SelectObjFree(ctx, sel);
    RouteBoard::TearDown();
  }
  // Builds the string in a buffer, registers it on net 1 and returns the stored copy. Tests
  // compare and change that copy, not the buffer.
  SigStringData* String(std::initializer_list<FmtXY> pts, int16_t level = 1) {
    Net(1);
    tolva::test::StringBuf s(int32_t(pts.size()));
    // An empty buffer has used 0, so only the first point is added as kSigPointFirst and the rest
    // become line points.
    for (const FmtXY& p : pts) s.Add(s.head()->used ? kSigPointLine : kSigPointFirst, p.x, p.y);
    s.head()->level = level;
    s.head()->lineNo = 1;
    // The number is unique within the test, which is how Find tells the new string from the others
    // of the net.
    s.head()->elementNo = ++strings_;
    EXPECT_GT(DDM_RegistorSigLine(ctx, s.data(), 1, "N", ""), 0);
    return Find(strings_);
  }
  // Looks at deleted strings too and returns null when net 1 has no string with that number.
  SigStringData* Find(int32_t elementNo) {
    for (SigStringData* s : NetStrings(ctx, NetGrpFind(ctx, 1)))
      if (s->elementNo == elementNo) return s;
    return nullptr;
  }
  // Picks segment 'point' of the string.
  void Pick(const SigStringData* s, int32_t point) {
    // A selection names a record by page number and index, not by pointer, so the net's string
    // pages are searched for s to learn both. If s is not in net 1, sel stays as it was.
    NetGrpData* grp = NetGrpFind(ctx, 1);
    for (int32_t i = 0; i < grp->count; ++i)
      if (void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigString))
        for (int32_t k = 0; auto* r = SigVarRecord(page, k); ++k)
          if (r == s)
            sel = DDM_SelectObj_AddData(ctx, sel, 0, int32_t(No(page)), k, point, 0, 0, int32_t(No(grp)), 0, 0, 0,
                                        0);
  }
  // Moves whatever has been picked so far. The end points are not derived from the selection, so a
  // test must pass the ends of the stretch it picked.
  int Change(FmtXY a, FmtXY z, int16_t level = 2, EditSink& to = members) {
    return DDM_SigDataLevelChange(ctx, to, view, sel, level, &a, &z, 0);
  }
  // Lists the strings in stored order, not by position, so the expected lists below depend on
  // where a change puts its new strings.
  std::vector<std::pair<Points, int16_t>> Live() {
    std::vector<std::pair<Points, int16_t>> out;
    for (SigStringData* s : NetStrings(ctx, NetGrpFind(ctx, 1))) {
      if (s->status & kSigStsDeleted) continue;
      Points p;
      for (int32_t i = 0; i < s->used; ++i) p.push_back({SigStringPoint(s, i)->x, SigStringPoint(s, i)->y});
      out.push_back({p, s->level});
    }
    return out;
  }
  // Returns pointers into the pages, in stored order; passing live as false lets deleted vias in
  // as well.
  std::vector<SigVia*> LiveVias(int32_t net, bool live = true) {
    std::vector<SigVia*> out;
    ForEachNetPage(ctx, kPageCodeSigVia, [&](NetGrpData* g, int32_t, void* page) {
      for (int32_t r = 0; g->netNo == net && r < SigPageCount(ctx, page); ++r) {
        auto* v = static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, r));
        if (!live || !(v->status & kSigStsDeleted)) out.push_back(v);
      }
      return false;
    });
    return out;
  }
  using RouteBoard::Via;
  int32_t strings_ = 0;
};

TEST_F(LevelChange, AWholeStringLosesTheViasThatServedOnlyIt) {
  SigVia* a = Via(1, Plain(), 0, 0);
  SigVia* b = Via(1, Plain(), 5000, 0);
  // Hand-set numbers let the delete reports below be matched to these two vias.
  a->elementNo = 71;
  b->elementNo = 72;
  Pick(String({{0, 0}, {5000, 0}}), 0);
  Reports();
  EXPECT_EQ(Change({0, 0}, {5000, 0}), kLevelChangeDone);
  EXPECT_TRUE(LiveVias(1).empty());
  // The picked segment is the entire string, so nothing is split off and one string remains, now
  // on level 2.
  EXPECT_EQ(Live(), (std::vector<std::pair<Points, int16_t>>{{{{0, 0}, {5000, 0}}, 2}}));
  int removed = 0;
  for (const TzmcReport& r : Reports())
    if (r.operation == kTzmcDelete && r.dataCode == kPageCodeSigVia) {
      ++removed;
      EXPECT_TRUE(r.elementNo == 71 || r.elementNo == 72);
      EXPECT_EQ(r.payload.size(), 36u);
    }
  EXPECT_EQ(removed, 2);
}

TEST_F(LevelChange, AMiddleSectionGetsAViaAtEachEnd) {
  // Segment 1 runs from point 1 to point 2, here 5000 to 10000. The string is cut into three, and
  // both cuts join level 1 to level 2, so each needs a via.
  Pick(String({{0, 0}, {5000, 0}, {10000, 0}, {15000, 0}}), 1);
  Reports();
  EXPECT_EQ(Change({5000, 0}, {10000, 0}), kLevelChangeDone);
  EXPECT_EQ(Live(), (std::vector<std::pair<Points, int16_t>>{{{{0, 0}, {5000, 0}}, 1},
                                                             {{{5000, 0}, {10000, 0}}, 2},
                                                             {{{10000, 0}, {15000, 0}}, 1}}));
  const auto vias = LiveVias(1);
  ASSERT_EQ(vias.size(), 2u);
  EXPECT_EQ(vias[0]->x, 5000);
  EXPECT_EQ(vias[1]->x, 10000);
  EXPECT_GE(vias[0]->viaNo, 1024);
  const auto r = Reports();
  ASSERT_GE(r.size(), 4u);
  const FmtXY p{5000, 0};
  // The row for the new via is reported before the via that uses it, with the end point as
  // payload.
  EXPECT_EQ(Head(r[0]), (ReportHead{kTzmcRegister, kPageCodeDefViaTable, 2, 1, 1, 2, 2, 1}));
  EXPECT_EQ(r[0].payload, route_board::Bytes(p));
  EXPECT_EQ(Head(r[1]), (ReportHead{kTzmcRegister, kPageCodeSigVia, 0, 1, 0, 0, 0, 0}));
}

// The ends' vias and the strings' changes go to the edit's sink in the same
// order, nothing to the member client.
TEST_F(LevelChange, TheEndsAndTheStringsAreToldToTheSinkAlone) {
  Pick(String({{0, 0}, {5000, 0}, {10000, 0}, {15000, 0}}), 1);
  Reports();
  tolva::test::RecordingSink sink;
  EXPECT_EQ(Change({5000, 0}, {10000, 0}, 2, sink), kLevelChangeDone);
  EXPECT_TRUE(Reports().empty());
  ASSERT_GE(sink.told.size(), 4u);
  char defVia[40], via[40];
  // The numbers after the code match the report heads of the previous test: 2, 1, 1 for the row
  // and 0, 1, 0 for the via.
  std::snprintf(defVia, sizeof defVia, "a:%x:2/1:1", kPageCodeDefViaTable);
  std::snprintf(via, sizeof via, "a:%x:0/1:0", kPageCodeSigVia);
  EXPECT_EQ(sink.told[0], defVia);
  EXPECT_EQ(sink.told[1], via);
}

TEST_F(LevelChange, AFreeEndNeedsNoVia) {
  Pick(String({{0, 0}, {5000, 0}, {10000, 0}}), 1);
  EXPECT_EQ(DDM_SamePointLevelCheck(ctx, 5000, 0, 1, 1, 2), 1);  // two segments meet there
  // Only the moved segment ends at 10000, so nothing stays behind on level 1 that a via would have
  // to join.
  EXPECT_EQ(DDM_SamePointLevelCheck(ctx, 10000, 0, 1, 1, 2), 0);
  EXPECT_EQ(Change({5000, 0}, {10000, 0}), kLevelChangeDone);
  const auto vias = LiveVias(1);
  ASSERT_EQ(vias.size(), 1u);
  EXPECT_EQ(vias[0]->x, 5000);
}

TEST_F(LevelChange, AnEndOnAPinPlacesNoViaAndDerivesThePinAgain) {
  QNFigRec* pin = PartPin1({Plain(), 0, 0, 1, 9});
  // The row number is kept because the change gives the pin another row, and the first report
  // names the old one.
  const int32_t old = pin->tableNo;
  Pick(String({{0, 0}, {5000, 0}}), 0);
  Reports();
  EXPECT_EQ(Change({0, 0}, {5000, 0}), kLevelChangeDone);
  EXPECT_TRUE(LiveVias(1).empty());
  EXPECT_NE(pin->tableNo, old);
  EXPECT_EQ(Word(pin->tableNo, 2), Connected(2));
  // The pin figure and the part's own pin record both hold the row number and must agree after the
  // change.
  EXPECT_EQ(PartPin(pin, 0)->viaNo, pin->tableNo);
  const auto r = Reports();
  ASSERT_GE(r.size(), 2u);
  // The new row is registered first, and only then does an update report carry the pin's new
  // number.
  EXPECT_EQ(Head(r[0]), (ReportHead{kTzmcRegister, kPageCodeDefViaTable, 0, 1, 1, 2, old, 1}));
  EXPECT_EQ(Head(r[1]), (ReportHead{kTzmcUpdate, kPageCodeDefViaTable, 0, 1, pin->tableNo, 2, 0, 0}));
}

TEST_F(LevelChange, APinWithoutAPadOnTheNewLevelRefusesTheMove) {
  ViaPad(3, 1, 1);  // a user row with a pad on level 1 only
  PartPin1({3, 0, 0, 1, 9});
  SigStringData* s = String({{0, 0}, {5000, 0}});
  Pick(s, 0);
  EXPECT_EQ(Change({0, 0}, {5000, 0}), kLevelChangePinNoPad);
  // A refused move must leave the string on its level and undeleted.
  EXPECT_EQ(s->level, 1);
  EXPECT_FALSE(s->status & kSigStsDeleted);
}

TEST_F(LevelChange, WithoutDefinedViasTheActiveViaNeedsPadsOnBothLevels) {
  // This write takes the defined vias out of use, so the ends fall back on the active via, row 3.
  tables2_test::Put<int32_t>(defVias, 4, 0);
  SetAperture(5, 1000, 1000, 0, 0);
  // Row 3 starts with a pad on level 1 only, which is not enough to join level 1 to level 2.
  ViaPad(3, 1, 5);
  Via(3)->drlNo = 1;
  TVT_Set_ActiveQNViaNo(Vias(), 3);
  Pick(String({{0, 0}, {5000, 0}, {10000, 0}, {15000, 0}}), 1);
  EXPECT_EQ(Change({5000, 0}, {10000, 0}), kLevelChangeActiveViaNoPad);
  ViaPad(3, 2, 5);
  // The same selection is used again, so the refusal above must have left the string and its
  // picked segment as they were.
  EXPECT_EQ(Change({5000, 0}, {10000, 0}), kLevelChangeDone);
  const auto vias = LiveVias(1);
  ASSERT_EQ(vias.size(), 2u);
  EXPECT_EQ(vias[0]->viaNo, 3);
}

TEST_F(LevelChange, ADefinedViaWithoutAPadOnTheNewLevelShowsTheBox) {
  // Clears all four apertures of defined via 1 on level 2, the level the segment is to move to.
  for (int k = 0; k < 4; ++k) SetDefViaApt(1, 2, k, 0);
  Pick(String({{0, 0}, {5000, 0}, {10000, 0}, {15000, 0}}), 1);
  EXPECT_EQ(Change({5000, 0}, {10000, 0}), kLevelChangeNoFlash);
  ExpectOneBox(kNoFlash, kCaption, plat::MB_ICONSTOP);
  // Still one string: the move stopped before the string was cut into three.
  EXPECT_EQ(Live().size(), 1u);
}

TEST_F(LevelChange, ANewViaCollidingWithAnotherNetsViaRefusesTheMove) {
  // The new via at 5000,0 would have its centre 300 from this one, and with pads 1000 wide the two
  // overlap.
  Via(2, Plain(), 5000, 300);
  Pick(String({{0, 0}, {5000, 0}, {10000, 0}, {15000, 0}}), 1);
  EXPECT_EQ(Change({5000, 0}, {10000, 0}), kLevelChangeViaCollides);
  EXPECT_TRUE(LiveVias(1).empty());
}

TEST_F(LevelChange, AFailingSecondEndUndoesTheFirstEndsVia) {
  SigVia* first = Via(1, Plain(), 0, 0);
  first->elementNo = 71;
  const int32_t row = first->viaNo;
  ViaPad(3, 1, 1);  // a user row without a pad on level 2
  // The second end already has a via of net 1, and its row 3 lacks a pad on level 2. The failure
  // therefore comes after the first end has been dealt with.
  Via(1, 3, 5000, 0);
  Pick(String({{0, 0}, {5000, 0}}), 0);
  Reports();
  EXPECT_EQ(Change({0, 0}, {5000, 0}), kLevelChangeViaNoPad);
  const auto vias = LiveVias(1);
  ASSERT_EQ(vias.size(), 2u);
  EXPECT_EQ(vias[0]->elementNo, 71);
  EXPECT_EQ(vias[0]->viaNo, row);  // renumbered for the new level, then put back
  const auto r = Reports();
  ASSERT_FALSE(r.empty());
  // The last report sends the first via again with its old content, so that whoever was told of
  // the new number gets the old one back.
  EXPECT_EQ(Head(r.back()), (ReportHead{kTzmcUpdate, kPageCodeSigVia, 0, 0, 71, 0, 0, 0}));
  EXPECT_EQ(r.back().payload, route_board::Bytes(*vias[0]));
  EXPECT_EQ(Live(), (std::vector<std::pair<Points, int16_t>>{{{{0, 0}, {5000, 0}}, 1}}));
}

TEST_F(LevelChange, MovedTapersLeaveTheOldPointAndComeBackOnTheNewLevel) {
  SigStringData* s = String({{0, 0}, {5000, 0}, {10000, 0}, {15000, 0}});
  // The taper sits at 5000,0, the string's point 1, which is also where the picked segment starts.
  // Its extra 0x1000 is gone from the status after the move.
  SigTaper t;
  DDM_MakeFmtSigTaper(ctx, 1, 1, 0, 500, 0, 5500, 0, 5000, 0, 0, 0, 0, 100, 5000, 0, 400, kTaperTowardNext | 0x1000,
                      &t);
  t.elementNo = 88;
  ASSERT_NE(DDM_RegistorSigTaper(ctx, &t, 1, &SigStringPoint(s, 1)->taperPage), nullptr);
  Pick(s, 1);
  Reports();
  EXPECT_EQ(Change({5000, 0}, {10000, 0}), kLevelChangeDone);
  // A zero page means that the point of the old string no longer refers to any taper.
  EXPECT_EQ(SigStringPoint(s, 1)->taperPage, 0u);
  const auto r = Reports();
  const TzmcReport* gone = nullptr;
  const TzmcReport* back = nullptr;
  for (const TzmcReport& x : r)
    if (x.dataCode == kPageCodeSigTaper) (x.operation == kTzmcDelete ? gone : back) = &x;
  ASSERT_NE(gone, nullptr);
  ASSERT_NE(back, nullptr);
  // The delete report finds the taper through its string and point: its number 88, then the
  // string's number, then point 1.
  EXPECT_EQ(Head(*gone), (ReportHead{kTzmcDelete, kPageCodeSigTaper, 0, 1, 88, s->elementNo, 1,
                                     int64_t(kTaperTowardNext)}));
  SigTaper moved{};
  ASSERT_EQ(back->payload.size(), sizeof moved);
  std::memcpy(&moved, back->payload.data(), sizeof moved);
  EXPECT_EQ(moved.status, kTaperTowardNext);
  EXPECT_EQ(moved.level, 2);
  // Here the taper is stored anew and numbered again. A string moved in place, as in the next
  // test, keeps its taper record.
  EXPECT_NE(moved.elementNo, 88);
  EXPECT_EQ(Head(*back), (ReportHead{kTzmcRegister, kPageCodeSigTaper, 0, 1, 0, 0, 0, 0}));
}

TEST_F(LevelChange, AStringInTheMiddleOfAChainMovesInPlaceWithItsTapers) {
  SigStringData* a = String({{0, 0}, {5000, 0}});
  SigStringData* b = String({{5000, 0}, {10000, 0}});
  SigStringData* c = String({{10000, 0}, {15000, 0}});
  // The join mark is set so that its removal by the move can be checked.
  SigStringPoint(b, 0)->marks = kSigPtMarkJoin;
  SigTaper t;
  DDM_MakeFmtSigTaper(ctx, 1, 1, 0, 500, 0, 5500, 0, 5000, 0, 0, 0, 0, 100, 5000, 0, 400, kTaperTowardNext | 0x1000,
                      &t);
  t.elementNo = 88;
  auto* stored = static_cast<SigTaper*>(DDM_RegistorSigTaper(ctx, &t, 1, &SigStringPoint(b, 0)->taperPage));
  ASSERT_NE(stored, nullptr);
  Pick(a, 0);
  Pick(b, 0);
  Pick(c, 0);
  Reports();
  // The ends given are those of the whole chain. String b touches neither, so it keeps its record,
  // while a and c are deleted and stored again on level 2.
  EXPECT_EQ(Change({0, 0}, {15000, 0}), kLevelChangeDone);
  EXPECT_EQ(b->level, 2);
  EXPECT_FALSE(b->status & kSigStsDeleted);
  EXPECT_EQ(SigStringPoint(b, 0)->marks, 0);
  // The pointer from before the change is read again, which shows that the taper was changed where
  // it lay.
  EXPECT_EQ(stored->status, kTaperTowardNext);
  EXPECT_EQ(stored->level, 2);
  EXPECT_TRUE(a->status & kSigStsDeleted);
  EXPECT_TRUE(c->status & kSigStsDeleted);
  // Because b kept its place it comes first, followed by the new strings for a and c.
  std::vector<std::pair<Points, int16_t>> want{{{{5000, 0}, {10000, 0}}, 2},
                                               {{{0, 0}, {5000, 0}}, 2},
                                               {{{10000, 0}, {15000, 0}}, 2}};
  EXPECT_EQ(Live(), want);
  const TzmcReport* taper = nullptr;
  const TzmcReport* string = nullptr;
  for (const TzmcReport& r : Reports()) {
    if (r.operation == kTzmcUpdate && r.dataCode == kPageCodeSigTaper) taper = &r;
    if (r.operation == kTzmcUpdate && r.dataCode == kPageCodeSigString && r.elementNo == b->elementNo && !string)
      string = &r;
  }
  ASSERT_NE(taper, nullptr);
  ASSERT_NE(string, nullptr);
  EXPECT_LT(taper, string);  // the tapers first
  EXPECT_EQ(Head(*taper), (ReportHead{kTzmcUpdate, kPageCodeSigTaper, 0, 0, 88, 0, 0, 0}));
}

TEST_F(LevelChange, AnEmptySelectionOrAMissingPage) {
  // Without a selection the end points are not needed, so null is passed for both.
  EXPECT_EQ(DDM_SigDataLevelChange(ctx, members, view, nullptr, 2, nullptr, nullptr, 0), kLevelChangeEmpty);
  SigStringData* s = String({{0, 0}, {1000, 0}, {2000, 0}});
  Pick(s, 0);
  Pick(s, 1);
  // The second picked segment now names a page that does not exist, so its string cannot be found
  // and the move fails.
  sel->grp[0]->data[1].pageNo = MakeDAMPageNo(7, 99999);
  EXPECT_EQ(Change({0, 0}, {2000, 0}), kLevelChangeMoveFailed);
}

TEST_F(LevelChange, TheSameLevelTouchesNoEnd) {
  SigVia* v = Via(1, Plain(), 0, 0);
  const int32_t old = v->viaNo;
  Pick(String({{0, 0}, {5000, 0}}), 0);
  // From level 1 to level 1 there is nothing to join, so the call reports success and the via at
  // the first end keeps its row.
  EXPECT_EQ(Change({0, 0}, {5000, 0}, 1), kLevelChangeDone);
  EXPECT_EQ(v->viaNo, old);
  EXPECT_FALSE(v->status & kSigStsDeleted);
}

}  // namespace
