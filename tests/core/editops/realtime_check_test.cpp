#include "core/editops/realtime_check.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>

#include "core/base/check/realtime_port.h"
#include "core/db/pages/environ_lookup.h"
#include "core/editops/realtime_check_index.h"
#include "core/editops/realtime_check_internal.h"
#include "core/nets/net_page_walk_internal.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_status.h"
#include "core/nets/sig_via.h"
#include "core/tables/system_table.h"
#include "tests/core/editops/rt_board_fixture.h"
#include "tests/support/test_env.h"

namespace {

using rt_board::Item;
using tolva::test::MsgBoxScript;

constexpr int32_t kMm = 100000;

struct RealTime : rt_board::BoardDesign {
  void SetUp() override {
    BoardDesign::SetUp();
    SYS_SetFigPlaneMethod_Offset(ctx, 0);
  }
  void TearDown() override {
    RtSetOffsetFn(nullptr);
    BoardDesign::TearDown();
  }
  int Check(const Item& it, int16_t level = 1, int32_t net = 1) {
    return RealTimeDRC(nullptr, board.Param(), it.List(), level, net, ctx);
  }
  // A segment of net 1 on level 1 along y = 0 from x = 0 to x = 2 mm.
  static Item Segment(int32_t net = 1) { return Item::Line(1, 0, 0, 2 * kMm, 0, net); }
  // Checks the item with the literal collection, then as usual: the same
  // result and published record. The usual check's result.
  int ExpectLiteralResult(const Item& it) {
    RtSetLiteralCollection(true);
    const int literal = Check(it);
    const DrcCheckResult a = *DDM_RT_GetErr();
    RtSetLiteralCollection(false);
    const int fast = Check(it);
    const DrcCheckResult b = *DDM_RT_GetErr();
    EXPECT_EQ(literal, fast);
    EXPECT_EQ(a.errorClass, b.errorClass);
    EXPECT_EQ(a.kindA, b.kindA);
    EXPECT_EQ(a.kindB, b.kindB);
    EXPECT_EQ(a.logicalNetB, b.logicalNetB);
    EXPECT_EQ(a.source_b, b.source_b);
    EXPECT_EQ(a.distance, b.distance);
    EXPECT_EQ(a.bx, b.bx);
    EXPECT_EQ(a.by, b.by);
    EXPECT_EQ(a.level, b.level);
    return fast;
  }
};

TEST_F(RealTime, ACleanSegmentPassesAndTheLibraryReachesTheCheckThroughThePort) {
  board.AddString(2, 1, {{0, kMm}, {2 * kMm, kMm}});  // 1 mm away
  Item it = Segment();
  EXPECT_EQ(Check(it), 0);
  EXPECT_EQ(drcRealTimeCheck(nullptr, board.Param(), it.List(), 1, 1, ctx), 0);
  EXPECT_EQ(ENV_Of(DDM_SessionContext())->rtCheckErrorPending, 0);
}

TEST_F(RealTime, ALevelCountBeyondTheLevelPageIsNotBelieved) {
  board.AddString(2, 1, {{kMm, -kMm}, {kMm, kMm}});
  board.LevelHead()->levelUseNum = 1 << 30;
  EXPECT_EQ(Check(Segment()), 1);
  EXPECT_EQ(DDM_RT_GetErr()->errorClass, kDrcMisconnect);
}

TEST_F(RealTime, ALevelWithoutLayerGivesTwoSilently) {
  MsgBoxScript::Clear();
  EXPECT_EQ(Check(Item::Line(3, 0, 0, kMm, 0, 1), 3), 2);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
}

TEST_F(RealTime, AnotherNetsLineTooCloseOrCrossingIsReportedByClass) {
  board.AddString(2, 1, {{kMm, -kMm}, {kMm, kMm}});  // crosses the segment at (1 mm, 0)
  struct Case {
    uint32_t flags;
    int16_t want;
  } cases[] = {{0, kDrcMisconnect}, {kDrcCross, kDrcCrossing}};
  for (const Case& c : cases) {
    board.Param()->flags = c.flags;
    ENV_Of(DDM_SessionContext())->rtCheckErrorPending = 0;
    EXPECT_EQ(Check(Segment()), 1);
    const DrcCheckResult* r = DDM_RT_GetErr();
    EXPECT_EQ(r->errorClass, c.want) << c.flags;
    EXPECT_EQ(r->kindA, 8);
    EXPECT_EQ(r->kindB, 8);
    EXPECT_EQ(r->logicalNetB, 2);
    EXPECT_NE(r->source_b, nullptr);
    EXPECT_EQ(r->clearance, rt_board::kClearance);
    EXPECT_EQ(ENV_Of(DDM_SessionContext())->rtCheckErrorPending, 1);
  }
  // Near but not touching: closer than the clearance is a contact.
  board.Param()->flags = 0;
  EXPECT_EQ(Check(Item::Line(1, 0, -kMm / 5 - 1000, kMm / 2, -kMm / 5 - 1000, 1)), 0);
}

// Another net's taper is copper of that net as its lines are: a segment
// passing it closer than the clearance is reported, also when the taper's
// string lies beyond the search area and only the taper reaches in.
TEST_F(RealTime, AnotherNetsTaperTooCloseIsReported) {
  struct Case {
    const char* name;
    int32_t y;  // the other net's string runs along y from its pad end at x = 1 mm
    int32_t halfPad;
  } cases[] = {
      {"beside the segment", 4 * kMm / 10, 3 * kMm / 10},
      {"string beyond the search area", 11 * kMm / 10, kMm},
  };
  int32_t x = 0;  // each case 10 mm further along
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Item it = Item::Line(1, x, 0, x + 2 * kMm, 0, 1);
    SigStringData* s = board.AddString(2, 1, {{x + kMm, c.y}, {x + 3 * kMm, c.y}});
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(Check(it), 0) << "the line alone keeps its distance";
    board.AddTaper(2, s, 0, kTaperStsAtFirst, c.halfPad);
    EXPECT_EQ(Check(it), 1);
    const DrcCheckResult* r = DDM_RT_GetErr();
    EXPECT_EQ(r->kindB, 8);
    EXPECT_EQ(r->logicalNetB, 2);
    EXPECT_EQ(r->source_b, s);
    x += 10 * kMm;
  }
}

TEST_F(RealTime, TheItemsOwnNetNeverErrs) {
  board.AddString(1, 1, {{kMm, -kMm}, {kMm, kMm}});
  board.AddVia(1, kMm, 0);
  board.AddFill(1, 1, -kMm, -kMm, 3 * kMm, kMm);
  EXPECT_EQ(Check(Segment()), 0);
  // Without a net of its own the same data is foreign.
  EXPECT_EQ(Check(Segment(-1), 1, -1), 1);
}

TEST_F(RealTime, ALineEndingInsideAnotherNetsFillIsAMisconnection) {
  DataPH* fill = board.AddFill(1, 2, kMm, -kMm, 3 * kMm, kMm);
  static_cast<PzbRec*>(DAM_GetPageData(fill))[0].head.phNet = 5;
  EXPECT_EQ(Check(Item::Line(1, 0, 0, 2 * kMm, 0, 1)), 1);
  const DrcCheckResult* r = DDM_RT_GetErr();
  EXPECT_EQ(r->errorClass, kDrcMisconnect);
  EXPECT_EQ(r->kindB, 3);
  EXPECT_EQ(r->logicalNetB, 2);
  // Wholly inside, touching no edge: still a misconnection.
  EXPECT_EQ(Check(Item::Line(1, 3 * kMm / 2, 0, 2 * kMm, 0, 1)), 1);
  EXPECT_EQ(DDM_RT_GetErr()->errorClass, kDrcMisconnect);
  // The check clears the physical net word of a fill it converted.
  EXPECT_EQ(static_cast<PzbRec*>(DAM_GetPageData(fill))[0].head.phNet, -1);
  // A deleted fill is not there.
  fill->status |= kPlanePageDeleted;
  EXPECT_EQ(Check(Item::Line(1, 0, 0, 2 * kMm, 0, 1)), 0);
}

TEST_F(RealTime, TheFigureConnectSwitchClearsATouchOfANetlessFigureLine) {
  board.AddFigureLine(1, 2 * kMm, 0, 2 * kMm, kMm);  // starts where the segment ends
  EXPECT_EQ(Check(Segment()), 1);
  EXPECT_EQ(DDM_RT_GetErr()->errorClass, kDrcMisconnect);
  EXPECT_EQ(DDM_RT_GetErr()->source_b, nullptr);
  ENV_Of(DDM_SessionContext())->sigToFigConnect = 1;
  EXPECT_EQ(Check(Segment()), 0);
}

TEST_F(RealTime, AFigureViaOnTheLineIsAMisconnectionUnlessFigureConnectionsAreAllowed) {
  board.AddFigureVia(2 * kMm, 0);
  EXPECT_EQ(Check(Segment()), 1);
  const DrcCheckResult* r = DDM_RT_GetErr();
  EXPECT_EQ(r->kindA, 9);
  EXPECT_EQ(r->source_a, nullptr);
  EXPECT_EQ(r->errorClass, kDrcMisconnect);
  ENV_Of(DDM_SessionContext())->sigToFigConnect = 1;
  EXPECT_EQ(Check(Segment()), 0);
}

TEST_F(RealTime, SameCentreSameApertureViasOverlapWithTheOverlapCheck) {
  board.AddVia(2, kMm, kMm);
  board.Param()->flags = kDrcOverlapCheck;
  EXPECT_EQ(Check(Item::Via(kMm, kMm, 1)), 1);
  const DrcCheckResult* r = DDM_RT_GetErr();
  EXPECT_EQ(r->errorClass, kDrcOverlap);
  EXPECT_EQ(r->kindA, 9);
  EXPECT_EQ(r->kindB, 9);
  board.Param()->flags = 0;
  EXPECT_EQ(Check(Item::Via(kMm, kMm, 1)), 1);
  EXPECT_EQ(DDM_RT_GetErr()->errorClass, kDrcMisconnect);
  // Far away: clean.
  EXPECT_EQ(Check(Item::Via(5 * kMm, 5 * kMm, 1)), 0);
}

TEST_F(RealTime, AViaWhoseDrillReachesNoCopperViaLayerIsNotChecked) {
  board.AddVia(2, kMm, kMm);
  HoleTblRec* h = THL_Get_HoleTblRec(ctx, 1);
  h->fromLayer = 5;
  h->toLayer = 6;
  EXPECT_EQ(Check(Item::Via(kMm, kMm, 1)), 0);
}

TEST_F(RealTime, TheLastResultIsTheFirstViolationInRowOrderAndSurvivesACleanCheck) {
  // A fill and a foreign line both cross the segment: fills come before lines.
  board.AddString(2, 1, {{kMm, -kMm}, {kMm, kMm}});
  board.AddFill(1, 3, kMm / 2, -kMm, kMm / 2 + 50000, kMm);
  EXPECT_EQ(Check(Segment()), 1);
  EXPECT_EQ(DDM_RT_GetErr()->kindB, 3);
  EXPECT_EQ(DDM_RT_GetErr()->logicalNetB, 3);
  EXPECT_EQ(Check(Item::Line(1, 0, 5 * kMm, kMm, 5 * kMm, 1)), 0);
  EXPECT_EQ(DDM_RT_GetErr()->kindB, 3);
}

TEST_F(RealTime, MissingClearancesShowTheNoticeOncePerCheckAndSkipTheirRows) {
  board.ClearRule(1);
  board.AddString(2, 1, {{kMm, -kMm}, {kMm, kMm}});
  board.AddVia(2, kMm / 2, 0);
  MsgBoxScript::Clear();
  MsgBoxScript::AllowAll();
  EXPECT_EQ(Check(Segment()), 0);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "リアルタイムＤＲＣ");
  EXPECT_EQ(MsgBoxScript::Shown()[0].text, "クリアランスが設定されていません！");
  EXPECT_EQ(Check(Segment()), 0);
  EXPECT_EQ(MsgBoxScript::Shown().size(), 2u);
  // The dialog library's notice replaces the box.
  static int notices = 0;
  DDM_drcCheck_SetNoticePort([](plat::Hwnd, const char*, const char*) { ++notices; });
  EXPECT_EQ(Check(Segment()), 0);
  DDM_drcCheck_SetNoticePort(nullptr);
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(MsgBoxScript::Shown().size(), 2u);
}

TEST_F(RealTime, ARoutingLevelWithoutViaLayerStopsWithTheMessageAndPublishesNothing) {
  board.AddString(2, 1, {{kMm, -kMm}, {kMm, kMm}});
  board.Levels()[1].viaLayerIdx = 0;
  const DrcCheckResult before = *DDM_RT_GetErr();
  MsgBoxScript::Expect("ViaLayer設定に異常がありました");
  EXPECT_EQ(Check(Segment()), 1);
  ASSERT_FALSE(MsgBoxScript::Shown().empty());
  EXPECT_EQ(MsgBoxScript::Shown().back().caption, "DRC FATAL ERROR");
  EXPECT_EQ(ENV_Of(DDM_SessionContext())->rtCheckErrorPending, 0);
  EXPECT_EQ(std::memcmp(&before, DDM_RT_GetErr(), sizeof before), 0);
}

TEST_F(RealTime, AFailingFillOffsetStopsTheCheckWithTheFillsEdges) {
  SYS_SetFigPlaneMethod_Offset(ctx, 1);
  board.AddFill(1, 2, 0, 0, kMm, kMm, 3);
  RtSetOffsetFn([](DDMContext*, plat::Hwnd, DataPH*, int) -> DataPH* { return nullptr; });
  // Plane-line width 0: nothing to offset, the fill is used as it is.
  EXPECT_EQ(Check(Item::Line(1, 0, 5 * kMm, kMm, 5 * kMm, 1)), 0);
  board.SetPlaneLineWidth(3, 30000);
  // A fill out of the trace's reach even with its plane line is not offset.
  EXPECT_EQ(Check(Item::Line(1, 0, 5 * kMm, kMm, 5 * kMm, 1)), 0);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  MsgBoxScript::Expect("塗り込みオフセットでエラーがありました 処理を中断します");
  EXPECT_EQ(Check(Item::Line(1, 0, 12 * kMm / 10, kMm, 12 * kMm / 10, 1)), 1);
  ASSERT_FALSE(MsgBoxScript::Shown().empty());
  const plat::MessageBoxCall& box = MsgBoxScript::Shown().back();
  EXPECT_EQ(box.caption, "DRC");
  EXPECT_NE(box.text.find("(0.0000, 0.0000, 1.0000, 0.0000)\n"), std::string::npos) << box.text;
  EXPECT_EQ(box.type & 0xF0u, plat::MB_ICONERROR);
}

TEST_F(RealTime, LargestClearancesFollowTheRulesInUse) {
  EXPECT_EQ(DDM_drcCheck_SetClearanceMax(ctx), 0);  // option off
  board.Param()->flags = kDrcNetRulesFirst;
  board.SetClearance(2, 32, 32, 25000);
  board.Levels()[2].rule = 2;
  EXPECT_EQ(DDM_drcCheck_SetClearanceMax(ctx), 1);
  EXPECT_EQ(DDM_drcCheck_GetSLIN_use(), 1);
  EXPECT_EQ(DDM_drcCheck_GetClearanceMax(7), 25000);   // line-line: rule 2
  EXPECT_EQ(DDM_drcCheck_GetClearanceMax(1), rt_board::kClearance);
  EXPECT_EQ(DDM_drcCheck_GetClearanceMax(4), -1);      // via-text: in no rule
  EXPECT_EQ(DDM_drcCheck_GetClearanceMax(5), -1);      // not a pair
  // Without a rule number anywhere the table stays as it was.
  for (int16_t k = 1; k < 256; ++k) board.Levels()[k].rule = 0;
  MsgBoxScript::Expect("ルール番号が未設定です");
  EXPECT_EQ(DDM_drcCheck_SetClearanceMax(ctx), -1);
  EXPECT_EQ(MsgBoxScript::Shown().back().caption, "ルール番号エラー");
  EXPECT_EQ(DDM_drcCheck_GetClearanceMax(7), 25000);
}

TEST_F(RealTime, WithNetRulesTheLargerClearanceOfTheNetsRuleCounts) {
  board.AddString(2, 1, {{0, 30000}, {2 * kMm, 30000}});  // 0.1 mm gap between the edges
  EXPECT_EQ(Check(Segment()), 0);
  board.Param()->flags = kDrcNetRulesFirst;
  board.SetClearance(3, 32, 32, 15000);
  NetGrpData* grp = NetGrpFind(ctx, 2);
  ASSERT_NE(grp, nullptr);
  grp->ruleNo = 3;
  EXPECT_EQ(Check(Segment()), 1);
  EXPECT_EQ(DDM_RT_GetErr()->errorClass, kDrcContact);
  EXPECT_EQ(DDM_RT_GetErr()->clearance, 15000);
}

TEST_F(RealTime, PinsAndPinFigureLinesOfANearPartAreChecked) {
  rt_board::AddPart(board, kMm, 45000, 2, 0);  // a pad of 0.6 mm 0.05 mm from the segment
  EXPECT_EQ(Check(Segment()), 1);
  const DrcCheckResult* r = DDM_RT_GetErr();
  EXPECT_EQ(r->kindA, 5);
  EXPECT_EQ(r->kindB, 8);
  EXPECT_EQ(r->logicalNetA, 2);
  EXPECT_EQ(r->errorClass, kDrcContact);
  // A via on the pin: the pad pair overlaps.
  EXPECT_EQ(Check(Item::Via(kMm, 45000, 1)), 1);
  EXPECT_EQ(DDM_RT_GetErr()->kindB, 5);
  EXPECT_EQ(DDM_RT_GetErr()->errorClass, kDrcMisconnect);
  // The pin's own net passes.
  EXPECT_EQ(Check(Segment(2), 1, 2), 0);
}

TEST_F(RealTime, APinFigureLineIsPlacedWithItsPart) {
  // The pin sits 1 mm above the segment; its line, turned 270 degrees, runs
  // down across the segment.
  rt_board::AddPart(board, kMm, kMm, 2, 2 * kMm, MakePlaceFlags(0, 270000));
  board.Param()->flags = kDrcCross;
  EXPECT_EQ(Check(Segment()), 1);
  const DrcCheckResult* r = DDM_RT_GetErr();
  EXPECT_EQ(r->kindB, 4);
  EXPECT_EQ(r->logicalNetB, 2);
  EXPECT_EQ(r->errorClass, kDrcCrossing);
  EXPECT_EQ(r->attrB, 0);  // no part visited before it
  // A part far away is passed over.
  EXPECT_EQ(Check(Item::Line(1, 0, 20 * kMm, 2 * kMm, 20 * kMm, 1)), 0);
}

// Passing over far strings changes nothing: on random boards every item
// gets the same result and the same published record as with the literal
// collection.
TEST_F(RealTime, PassingOverFarStringsGivesTheLiteralResults) {
  std::mt19937 rng(25);
  auto coord = [&] { return static_cast<int32_t>(rng() % (20 * kMm)); };
  for (int s = 0; s < 40; ++s) {
    const int32_t x = coord(), y = coord();
    board.AddString(2 + s % 5, static_cast<int16_t>(1 + s % 2),
                    {{x, y}, {x + static_cast<int32_t>(rng() % kMm), y + static_cast<int32_t>(rng() % kMm)},
                     {x + 2 * kMm, y}});
  }
  for (int v = 0; v < 10; ++v) board.AddVia(2 + v % 5, coord(), coord());
  for (int f = 0; f < 10; ++f) board.AddFigureLine(1, coord(), coord(), coord(), coord());
  // Fills drawn with a wide plane line: those out of reach are not offset.
  SYS_SetFigPlaneMethod_Offset(ctx, 1);
  board.SetPlaneLineWidth(3, 60000);
  for (int f = 0; f < 8; ++f) {
    const int32_t x = coord(), y = coord();
    board.AddFill(1, 2 + f % 5, x, y, x + kMm, y + kMm, 3);
  }
  board.Param()->flags = kDrcCross | kDrcTBranch | kDrcOverlapCheck | kDrcDrill;
  int violations = 0;
  for (int i = 0; i < 60; ++i) {
    const int32_t x = coord(), y = coord();
    Item it = i % 4 == 3 ? Item::Via(x, y, 1) : Item::Line(1, x, y, x + static_cast<int32_t>(rng() % (3 * kMm)), y, 1);
    SCOPED_TRACE(i);
    violations += ExpectLiteralResult(it);
  }
  RtSetLiteralCollection(false);
  EXPECT_GT(violations, 5);  // the boards are dense enough to be telling
}

// Between checks outside a routing step the design is changed in every way
// a string or via can change; each check after an edit finds what the
// literal collection finds. Edits within the pages already read are
// followed, not read whole again.
TEST_F(RealTime, AfterManyEditsEachCheckFindsWhatTheLiteralCollectionFinds) {
  std::mt19937 rng(7);
  const auto coord = [&] { return static_cast<int32_t>(rng() % (10 * kMm)); };
  std::vector<SigStringData*> strings;
  const auto addString = [&](int32_t net) {
    const int32_t x = coord(), y = coord();
    strings.push_back(board.AddString(net, static_cast<int16_t>(1 + rng() % 2),
                                      {{x, y}, {x + static_cast<int32_t>(rng() % kMm), y + kMm}, {x + 2 * kMm, y}}));
    ASSERT_NE(strings.back(), nullptr);
  };
  // The live and deleted vias of the nets made, as stored.
  const auto vias = [&] {
    std::vector<SigVia*> out;
    for (int32_t net = 2; net < 12; ++net) {
      const NetGrpData* grp = NetGrpFind(ctx, net);
      for (int32_t i = 0; grp && i < grp->count; ++i) {
        void* page = NetGrpDataPage(ctx, grp, i, kPageCodeSigVia);
        for (int32_t r = 0; page && r < DAM_GetPageHeader(page)->cnt; ++r)
          out.push_back(static_cast<SigVia*>(SigFixedSlot(page, kSigViaBytes, r)));
      }
    }
    return out;
  };
  for (int s = 0; s < 30; ++s) addString(2 + s % 5);
  for (int v = 0; v < 10; ++v) board.AddVia(2 + v % 5, coord(), coord());
  board.Param()->flags = kDrcCross | kDrcTBranch | kDrcOverlapCheck | kDrcDrill;
  const uint64_t before = RtIndexBuilds();
  Check(Segment());
  ASSERT_GT(RtIndexBuilds(), before) << "the check reads the design through its index";

  struct Edit {
    const char* name;
    bool inPlace;  // writes only records already stored
    std::function<void()> make;
  };
  const auto pick = [&](size_t n) { return size_t(rng() % n); };
  const std::vector<Edit> edits = {
      {"a string added", false, [&] { addString(2 + int32_t(rng() % 5)); }},
      {"a string of a new net added", false, [&] { addString(7 + int32_t(rng() % 5)); }},
      {"a string moved", true,
       [&] {
         SigStringData* s = strings[pick(strings.size())];
         const int32_t dx = coord() - 5 * kMm, dy = coord() - 5 * kMm;
         for (int32_t i = 0, n = StringUsedPoints(s); i < n; ++i)
           SigStringPoint(s, i)->x += dx, SigStringPoint(s, i)->y += dy;
         MinMaxRect r;
         DDM_GetStringMinMax(&r, ctx, s);
         s->minx = r.minx, s->miny = r.miny, s->maxx = r.maxx, s->maxy = r.maxy;
       }},
      {"a string deleted or its deletion taken back", true,
       [&] { strings[pick(strings.size())]->status ^= kSigStsDeleted; }},
      {"a string taken to the other level", true,
       [&] {
         SigStringData* s = strings[pick(strings.size())];
         s->level = static_cast<int16_t>(3 - s->level);
       }},
      {"a via added", false, [&] { board.AddVia(2 + int32_t(rng() % 5), coord(), coord()); }},
      {"a via moved", true,
       [&] {
         const std::vector<SigVia*> v = vias();
         SigVia* via = v[pick(v.size())];
         via->x = coord(), via->y = coord();
       }},
      {"a via deleted or its deletion taken back", true,
       [&] {
         const std::vector<SigVia*> v = vias();
         v[pick(v.size())]->status ^= kSigStsDeleted;
       }},
  };
  int violations = 0;
  for (int round = 0; round < 120; ++round) {
    const Edit& e = edits[pick(edits.size())];
    SCOPED_TRACE(testing::Message() << "round " << round << ": " << e.name);
    Check(Segment());  // brings the check's index up to date before the edit
    const uint64_t builds = RtIndexBuilds();
    e.make();
    for (int i = 0; i < 4; ++i) {
      const int32_t x = coord(), y = coord();
      violations += ExpectLiteralResult(i == 3 ? Item::Via(x, y, 1)
                                               : Item::Line(1, x, y, x + static_cast<int32_t>(rng() % (3 * kMm)), y, 1));
    }
    if (e.inPlace) {
      EXPECT_EQ(RtIndexBuilds(), builds) << "the edit was followed, not read whole again";
    }
  }
  EXPECT_GT(violations, 50);  // the board is dense enough to be telling
}

// A fill of n vertices on a circle of radius r about (cx, cy).
DataPH* RoundFill(int32_t net, int32_t n, int32_t cx, int32_t cy, int32_t r) {
  DataPH* h = PZB_AllocNewDataArea(1, net, n + 1, 0, nullptr);
  auto* recs = static_cast<PzbRec*>(DAM_GetPageData(h));
  recs[0].head = MakePzbHead(kPzbOutlineHead, 1, n + 1, 0);
  for (int32_t i = 0; i <= n; ++i) {
    const int32_t k = i == 0 ? 0 : i - 1;
    const double a = 2 * 3.141592653589793 * k / n;
    recs[i + 1].pt = PzbPoint{};
    recs[i + 1].pt.kind = i == 1 ? kPzbStartPoint : kPzbPoint;
    recs[i + 1].pt.lineNo = 1;
    recs[i + 1].pt.x = cx + static_cast<int32_t>(r * std::cos(a));
    recs[i + 1].pt.y = cy + static_cast<int32_t>(r * std::sin(a));
  }
  h->cnt = n + 2;
  return h;
}

TEST_F(RealTime, AFillOfManyEdgesIsCheckedWhole) {
  RoundFill(2, 5000, 10 * kMm, 0, 5 * kMm);
  EXPECT_EQ(Check(Item::Line(1, 10 * kMm, 0, 11 * kMm, 0, 1)), 1);
  EXPECT_EQ(DDM_RT_GetErr()->errorClass, kDrcMisconnect);
  EXPECT_EQ(Check(Item::Line(1, 16 * kMm, 0, 17 * kMm, 0, 1)), 0);
}

TEST_F(RealTime, TheOffsetFailureListsAtMostFiftyEdges) {
  SYS_SetFigPlaneMethod_Offset(ctx, 1);
  RoundFill(2, 60, 0, 0, 5 * kMm);
  RtSetOffsetFn([](DDMContext*, plat::Hwnd, DataPH*, int) -> DataPH* { return nullptr; });
  MsgBoxScript::Expect("塗り込みオフセットでエラーがありました");
  EXPECT_EQ(Check(Segment()), 1);
  const std::string& text = MsgBoxScript::Shown().back().text;
  size_t lines = 0;
  for (size_t at = text.find("\n("); at != std::string::npos; at = text.find("\n(", at + 1)) ++lines;
  EXPECT_EQ(lines, 50u);
  EXPECT_EQ(text.substr(text.size() - 3), "…");
}

}  // namespace
