// The single part move through the command thread: pick, move and the
// reports around them, the R key, a pin overlap asked about, the arc
// refusal, the assign input without a match, the operation back, and finish
// at the back question.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/chi_shape_load.h"
#include "core/db/parts/part_build.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_emulation.h"
#include "core/db/parts/part_records.h"
#include "core/editops/assign_support.h"
#include "core/db/parts/shape_index.h"
#include "core/nets/net_walk_internal.h"
#include "core/nets/net_group_query.h"
#include "core/nets/pin_ref.h"
#include "core/nets/sig_register_internal.h"
#include "core/nets/rats.h"
#include "core/nets/rats_walk_internal.h"
#include "core/nets/sig_format.h"
#include "core/nets/sig_pages.h"
#include "core/nets/sig_register.h"
#include "core/nets/sig_string.h"
#include "core/nets/sym_pages_internal.h"
#include "core/nets/sym_walk_internal.h"
#include "editor/parts/part_move_cmd.h"
#include "editor/parts/part_panels.h"
#include "editor/shell/din_request.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/sjis.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/core/nets/net_fixture.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using tolva::test::PortCall;

// Second argument of Wait, telling the command's states apart: kPick while it asks for a part,
// kDest while a picked part waits for its destination, kBackQ for the click that confirms a back.
constexpr int kPick = 37, kDest = 10, kBackQ = 24;
// Design units in a millimetre, so 0.5 mm is 50000 and the divisions by 2 and 4 below stay exact.
constexpr int32_t kMm = 100000;

// Drives the real command on its thread with parts built from one small two-pin shape. A test
// places its parts, sets the move settings before the pick, then sends one input at a time and
// waits for the next request before it looks at any record.
struct PartMoveCmd : tolva::test::CommandThread<tolva::test::SelEngineFixture> {
  DataPH* shape = nullptr;
  void SetUp() override {
    CommandThread::SetUp();
    ASSERT_EQ(ENV_Initialize(ctx), 1);
    chi_test::ChiImage img;
    img.body[0] = -kMm, img.body[1] = -kMm, img.body[2] = kMm, img.body[3] = kMm;
    chi_test::Pad a, b;
    // The pins sit half a millimetre left and right of the part's origin. A part at x therefore
    // has its first pin at x - 50000 and its second at x + 50000, and the positions expected in
    // the tests come from this.
    a.x = -kMm / 2, a.viaNo = 5, a.pinNo = 1, a.name = "1";
    b.x = kMm / 2, b.viaNo = 5, b.pinNo = 2, b.name = "2";
    img.pads = {a, b};
    // The file has to be on disk before the load, which finds it by folder and shape name.
    ASSERT_TRUE(plat::os::ReplaceFileContent(tolva::test::TempDir() + "RES.chi", img.Build()));
    shape = ChiShapeLoad(ctx, plat::WindowsPath(tolva::test::TempDir()).c_str(), "RES", 1, nullptr);
    ASSERT_NE(shape, nullptr);
    // These settings outlive a test, so each one starts from angle 0, no mirror, both modes 0 and
    // no rats optimisation.
    PartSettings& s = PART_Settings();
    s.moveAngle = 0.0, s.moveMirror = 0, s.moveAngleMode = 0, s.moveMirrorMode = 0, s.moveFigLines = 1;
    s.ratsOpti = 0, s.realShape = 0;
    // Takes away what the set-up reported, so a later Sequence starts with the test's own actions.
    TZMC_TestTakeReports();
  }
  // Builds a front-side part from the shared shape: symbol data, via data, element number, then
  // the emulation. A failed emulation is noted with EXPECT and the part is still returned, since
  // an ASSERT can't be used in a function with a result.
  DataPH* Place(const char* assign, int32_t x, int32_t y) {
    DataPH* part = PDP_AllocNewDataArea_Sym();
    PDP_MakeQnSymbolData(ctx, part, shape, "RESISTOR", assign, x, y, 0, kPdpSideFront);
    PDP_MakeQnSymbolViaData(ctx, part, shape, x, y, 0);
    TZMC_ReqElementNo(TZMC_GetClient(), &PdpSymRecord(part)->elementNo, 1);
    EXPECT_EQ(DDM_OneSymAndShpEmulationQN(ctx, part), 1);
    return part;
  }
  // Starts the command from the menu and picks at the point. It ends by waiting for the
  // destination, so it suits only picks that succeed; tests of a refused pick send the steps
  // themselves.
  void Pick(int32_t x, int32_t y) {
    ui->MenuRaw(40097);
    Wait(DIN_REQ_POINT, kPick);
    ui->Points({{x, y}});
    Wait(DIN_REQ_POINT, kDest);
  }
  static const SymbolRec& Rec(DataPH* p) { return *PdpSymRecord(p); }
  static constexpr int32_t kNet = 5;
  // Net 5 on the first pin: a string from (-3 mm, 0) ending on the pin and
  // a rats from the pin up.
  void Route(DataPH* part) {
    // The net group must exist first: its page number goes into the pin below, and the string and
    // the rats are registered under its net.
    DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, kNet, "N5", "", 4));
    NetGrpData* grp = NetGrpFind(ctx, kNet);
    ASSERT_NE(grp, nullptr);
    const DAMPageNo grpNo = DAM_GetPageNo(ctx->dam, grp);
    // The pin carries its net twice, as the number in the part's own pin data and as the group's
    // page number in the placed symbol's pin pages. Both are set so that the two agree.
    static_cast<QNFigRec*>(DAM_GetPageData(PDP_GetCripSymUsePinData(part)))[0].lgNet = kNet;
    ForEachPartPage(ctx, DDM_GetSymSymPlace_groupQN(ctx, part->key[3].value), kPageCodeSymPin,
                    [&](void* page) { SymPinAt(page, 0)->netPages[0] = grpNo; });
    tolva::test::StringBuf line(2);
    // Coordinates are fixed, not taken from the part, so the part must stand at (0, 0): only there
    // is its first pin at -50000, where the string ends.
    line.Add(kSigPointFirst, -3 * kMm, 0).Add(kSigPointLine, -kMm / 2, 0);
    line.head()->level = 1;
    line.head()->lineNo = 1;
    DAMPageNo page{};
    ASSERT_GE(DDM_RegistorSigLine2(ctx, line.data(), kNet, "N5", "", &page), 0);
    Rats r{};
    // The first end lies on the pin and the second 5 mm above it; RatsEnd reads the first.
    DDM_MakeFmtRats(ctx, 1, 1, -kMm / 2, 0, -kMm / 2, 5 * kMm, 0, 0, &r);
    ASSERT_GT(DDM_RegistorRats(ctx, &r, kNet, "N5", ""), 0);
    TZMC_TestTakeReports();
  }
  // The part's first pin on net 5 with its pin reference.
  void OnNet(DataPH* part) {
    // Made only by the first call, so a second part joins the same net.
    if (!NetGrpFind(ctx, kNet)) DDM_PCBInf_AddNetPage(ctx, DDM_NetGrpCreate(ctx, kNet, "N5", "", 4));
    const DAMPageNo grpNo = DAM_GetPageNo(ctx->dam, NetGrpFind(ctx, kNet));
    static_cast<QNFigRec*>(DAM_GetPageData(PDP_GetCripSymUsePinData(part)))[0].lgNet = kNet;
    SymPlace* place = DDM_GetSymSymPlace_groupQN(ctx, part->key[3].value);
    ForEachPartPage(ctx, place, kPageCodeSymPin, [&](void* page) { SymPinAt(page, 0)->netPages[0] = grpNo; });
    PinRef ref{};
    DDM_MakeFmtPinRef(&ref, ctx, DAM_GetPageNo(ctx->dam, place), 0, -1);
    DDM_RegistorPinRef(ctx, &ref, kNet, "N5", "");
  }
  // Gives the coordinates as plain numbers so whole lists can be compared and searched. A net that
  // doesn't exist gives an empty list.
  std::vector<std::vector<int32_t>> LiveRats() {
    std::vector<std::vector<int32_t>> out;
    if (const NetGrpData* grp = DDM_GetNetGrpData(ctx, kNet))
      ForEachLiveRats(ctx, grp, [&](const Rats& r) { out.push_back({r.x1, r.y1, r.x2, r.y2}); });
    return out;
  }
  // Returns the net's first page of the given kind, or null when the net or such a page is
  // missing.
  void* NetPage(uint32_t code) {
    NetGrpData* grp = NetGrpFind(ctx, kNet);
    for (int32_t i = 0; grp && i < grp->count; ++i)
      if (void* pg = NetGrpDataPage(ctx, grp, i, code)) return pg;
    return nullptr;
  }
  // Point 1 is the pin end of the two-point string that Route makes. A missing string gives x = 0,
  // which matches neither 950000 nor -50000 and so fails the routed test.
  SigPoint StringEnd() {
    void* pg = NetPage(kPageCodeSigString);
    return pg ? *SigStringPoint(SigVarRecord(pg, 0), 1) : SigPoint{};
  }
  // With several live rats the last one walked would win, so this is meant for the single rats of
  // Route.
  FmtXY RatsEnd() {
    FmtXY at{};
    if (const NetGrpData* grp = DDM_GetNetGrpData(ctx, kNet))
      ForEachLiveRats(ctx, grp, [&](const Rats& r) { at = {r.x1, r.y1}; });
    return at;
  }
  // Reads the first pin's position in the design, not its offset from the part.
  static int32_t PinX(DataPH* part) {
    return static_cast<QNFigRec*>(DAM_GetPageData(PDP_GetCripSymUsePinData(part)))[0].p.pos.x;
  }
  // The control notices (code, sub-mode) and part locks (4/5, mode) in order.
  static std::vector<std::string> Sequence() {
    // Taking the reports empties the list, so each call covers only what came since the last take.
    // Reports of other kinds are dropped.
    std::vector<std::string> out;
    for (const TzmcReport& r : TZMC_TestTakeReports()) {
      if (r.dataCode == 0xF00B0u) out.push_back("reset");
      else if (r.dataCode == 0xF00E0u) out.push_back("bracket " + std::to_string(r.subMode));
      else if (r.dataCode == kPageCodeSymbol && (r.operation == kTzmcLock || r.operation == kTzmcUnlock))
        out.push_back((r.operation == kTzmcLock ? "lock " : "unlock ") + std::to_string(r.levelOrMode));
    }
    return out;
  }
};

TEST_F(PartMoveCmd, APickedPartMovesWithItsReportsAndBackPutsItWhereItWas) {
  DataPH* part = Place("R1", 0, 0);
  Pick(0, 0);
  // The pick locks the part in mode 0 and then opens the bracket, which the back below closes with
  // "bracket 0".
  EXPECT_EQ(Sequence(), (std::vector<std::string>{"reset", "lock 0", "reset", "bracket 1"}));
  EXPECT_NE(Rec(part).head & kPdpHeld, 0u);
  ui->Points({{20 * kMm, 10 * kMm}});
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Rec(part).x, 20 * kMm);
  EXPECT_EQ(Rec(part).y, 10 * kMm);
  // 2000000 - 50000 = 1950000.
  EXPECT_EQ(PinX(part), 20 * kMm - kMm / 2) << "the pins move with it";
  EXPECT_EQ(Rec(part).head & (kPdpHeld | kPdpInUse), 0u);
  // Taken before the back, so that the sequence read afterwards holds the back's reports alone.
  const std::vector<std::string> moved = Sequence();
  ASSERT_FALSE(moved.empty());
  EXPECT_EQ(std::count(moved.begin(), moved.end(), "lock 1"), 1) << ::testing::PrintToString(moved);
  EXPECT_EQ(moved.back(), "lock 0") << "still held by this member until the next pick";
  ui->Back();
  // Back doesn't undo at once: it asks for a click first, and the true click carries it out.
  Wait(DIN_REQ_CLICK, kBackQ);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Rec(part).x, 0);
  EXPECT_EQ(PinX(part), -kMm / 2);
  const std::vector<std::string> back = Sequence();
  ASSERT_GE(back.size(), 2u);
  EXPECT_EQ(back[back.size() - 2], "unlock 0");
  EXPECT_EQ(back.back(), "bracket 0");
  ui->Back();  // nothing kept: the end
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(PartMoveCmd, ThePanelShowsThePickedPartsHeightAndDashesWithoutAPick) {
  Place("R1", 0, 0);
  PartSettings& s = PART_Settings();
  // Values the command must overwrite; were they left at 0, the checks below could pass without it
  // doing anything.
  s.moveHeightKnown = 1, s.partHeight = 7;
  ui->MenuRaw(40097);
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(s.moveHeightKnown.load(), 0) << "dashes at the start";
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kDest);
  EXPECT_EQ(s.moveHeightKnown.load(), 1);
  EXPECT_EQ(s.partHeight.load(), 0) << "a shape without a height shows 0";
  ui->Points({{5 * kMm, 0}});
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(s.moveHeightKnown.load(), 0) << "dashes after the move";
}

TEST_F(PartMoveCmd, RTurnsTheMoveAngleByNinetyDegrees) {
  DataPH* part = Place("R1", 0, 0);
  PART_Settings().moveAngleMode = 1;  // fixed: the pick keeps it
  PART_Settings().moveAngle = 300.0;
  Pick(0, 0);
  // 300 + 90 = 390 wraps to 30, and the second R gives 120. Each R returns to the destination
  // request, so the pick stays active.
  for (double want : {30.0, 120.0}) {
    ui->Answer(DIN_ANS_CHAR, 'R', nullptr);
    Wait(DIN_REQ_POINT, kDest);
    EXPECT_DOUBLE_EQ(PART_Settings().moveAngle.load(), want);
  }
  // The destination is the part's own position, so only the angle changes.
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kPick);
  // The record takes the angle in thousandths of a degree: 120.0 becomes 120000.
  EXPECT_EQ(Rec(part).placement, PlaceFlags(120000) << 8);
}

TEST_F(PartMoveCmd, OntoAnotherPartsPinTheUserIsAsked) {
  DataPH* a = Place("A", 0, 0);
  Place("B", 10 * kMm, 0);
  Pick(0, 0);
  MsgBoxScript::Expect("移動先のピンと重なります。よろしいですか？", plat::IDNO);
  // B's second pin is at 1000000 + 50000 = 1050000, and A's first would land at 1100000 - 50000,
  // the same spot.
  ui->Points({{11 * kMm, 0}});  // A's first pin lands on B's second
  Wait(DIN_REQ_POINT, kDest);
  EXPECT_EQ(Rec(a).x, 0) << "No keeps the band";
  MsgBoxScript::Expect("移動先のピンと重なります。よろしいですか？", plat::IDYES);
  // The same point again needs no new pick, as No left the part on the band.
  ui->Points({{11 * kMm, 0}});
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Rec(a).x, 11 * kMm);
  // Result 0 means no overlap and passes without a box; -4 shows a message without a choice and
  // refuses.
  EXPECT_EQ(PartMoveOverlapConfirm(nullptr, 0), 1);
  MsgBoxScript::Expect("移動先のラインの端点と重なります。処理を中止します。");
  EXPECT_EQ(PartMoveOverlapConfirm(nullptr, -4), 0);
}

TEST_F(PartMoveCmd, AnArcAtAPadOrAnAssignWithoutAPartStopsThePick) {
  Place("A", 0, 0);
  // A straight line from the first pad to -300000 that is then turned into an arc in place.
  const int32_t arc = Line(1, -kMm / 2, 0, -3 * kMm, 0);
  QNFigRec& r = LineRec(arc);
  r.kind = kFigKindArcCcw;
  // The centre -175000 is midway between the ends -50000 and -300000, and 125000 is its distance
  // to both, so the arc really meets the pad.
  r.p.centre.x = -7 * kMm / 4, r.p.centre.y = 0;
  r.length = 5 * kMm / 4;
  MsgBoxScript::Expect("円弧が移動対象になります。処理を中止します。");
  ui->MenuRaw(40097);
  Wait(DIN_REQ_POINT, kPick);
  ui->Points({{0, 0}});
  // The refused pick returns to the pick request, not to the destination.
  Wait(DIN_REQ_POINT, kPick);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "警　告");
  // In assign input a name of no unlocked part beeps.
  ENV_SetAssInZahyou(ENV_Of(DDM_SessionContext()), 1);
  // With no part set for the assign input the point finds nothing, although A stands right there.
  DDM_PanAssSetQnSymAdr(nullptr);
  // Clears the earlier calls so the beep counted below belongs to this point.
  ui->ClearCalls();
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kPick);
  // The status text is kept in Shift-JIS and has to be converted before comparing.
  EXPECT_EQ(plat::FromSjis(ui->LastStatus()), "移動する部品を指定してください");
  EXPECT_EQ(ui->Calls(PortCall::kBeep).size(), 1u);
}

TEST_F(PartMoveCmd, FinishAtTheBackQuestionEndsTheCommand) {
  DataPH* part = Place("R1", 0, 0);
  Pick(0, 0);
  ui->Points({{5 * kMm, 0}});
  Wait(DIN_REQ_POINT, kPick);
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackQ);
  // Drops the move's reports, leaving only those of the ending.
  TZMC_TestTakeReports();
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
  EXPECT_EQ(Rec(part).x, 5 * kMm) << "no undo on released state";
  EXPECT_EQ(Sequence().back(), "bracket 0");
}

TEST_F(PartMoveCmd, ARoutedPartTakesItsStringAndRatsAlongAndBackReturnsThem) {
  DataPH* part = Place("R1", 0, 0);
  Route(part);
  Pick(0, 0);
  ui->Points({{10 * kMm, 0}});
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Rec(part).x, 10 * kMm);
  // 1000000 - 50000 = 950000, the pin's new place.
  EXPECT_EQ(StringEnd().x, 10 * kMm - kMm / 2) << "the string's end follows the pin";
  EXPECT_EQ(RatsEnd().x, 10 * kMm - kMm / 2) << "and so does the rats'";
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackQ);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Rec(part).x, 0);
  EXPECT_EQ(StringEnd().x, -kMm / 2);
  EXPECT_EQ(RatsEnd().x, -kMm / 2);
}

// With the re-optimisation on level 2 the rats of the moved pin's net are
// made anew after the move; back removes them and brings the old one back.
TEST_F(PartMoveCmd, ReOptimisedRatsComeWithTheMoveAndGoWithTheBack) {
  SetLevel(2, 2, 14);
  PART_Settings().ratsOpti = 1;
  // The list is filled from the level table, so the level must be set before this.
  RatsLevelListFill(ctx);
  ASSERT_EQ(PART_Settings().ratsLevelCount.load(), 1);
  DataPH* a = Place("A", 0, 0);
  DataPH* b = Place("B", 10 * kMm, 0);
  OnNet(a);
  OnNet(b);
  Rats r{};
  // Joins the first pins of both parts, from -50000 to 950000, on level 2.
  DDM_MakeFmtRats(ctx, 2, 1, -kMm / 2, 0, 10 * kMm - kMm / 2, 0, 0, 0, &r);
  ASSERT_GT(DDM_RegistorRats(ctx, &r, kNet, "N5", ""), 0);
  const auto before = LiveRats();
  ASSERT_EQ(before.size(), 1u);
  Pick(0, 0);
  // Moving A upwards changes the y of its pin, so a rats made anew can't be mistaken for the old
  // one.
  ui->Points({{0, 10 * kMm}});
  Wait(DIN_REQ_POINT, kPick);
  // (The level-2 rats has no land of the pin under it, so it is no
  // connection the part drags.)
  const std::vector<int32_t> made{-kMm / 2, 10 * kMm, 10 * kMm - kMm / 2, 0};
  const auto after = LiveRats();
  EXPECT_NE(std::find(after.begin(), after.end(), made), after.end()) << ::testing::PrintToString(after);
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackQ);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Rec(a).y, 0);
  // Comparing the whole list proves both halves of the back: the new rats is gone and the old one
  // has returned.
  EXPECT_EQ(LiveRats(), before);
  (void)b;
}

TEST_F(PartMoveCmd, NoToTheMirrorQuestionLeavesARoutedPartUnmovedAndUnlocked) {
  DataPH* part = Place("R1", 0, 0);
  Route(part);
  // The part was placed on the front, so this setting would turn it over at the pick. That brings
  // up the question, and No returns to the pick request.
  PART_Settings().moveMirrorMode = 1;  // fixed to the other side
  PART_Settings().moveMirror = 1;
  MsgBoxScript::Expect("この部品の反射設定を変更すると", plat::IDNO);
  ui->MenuRaw(40097);
  Wait(DIN_REQ_POINT, kPick);
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kPick);
  EXPECT_EQ(Rec(part).head & (kPdpHeld | kPdpInUse), 0u);
  EXPECT_EQ(Rec(part).x, 0);
  // Route already took its own reports, so an empty sequence means the refused pick sent neither a
  // reset nor a lock.
  EXPECT_TRUE(Sequence().empty()) << "nothing locked";
}

}  // namespace
