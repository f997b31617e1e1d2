// The part placement command through the command thread: the part built at
// the click, the placement word from the panel, names refused and accepted,
// going back over placed parts, the band switch, finish and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base/heap/heap_internal.h"
#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/db/store/page_store_internal.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/shape_index.h"
#include "editor/parts/part_panels.h"
#include "editor/parts/part_place_cmd.h"
#include "editor/parts/plb_table.h"
#include "editor/shell/din_request.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "platform/sjis.h"
#include "tests/core/db/parts/chi_builder.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/editor/parts/resistor_library.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using tolva::test::PortCall;

// Plays the user against the part placement command, which runs on its own thread. A test waits
// until the command asks for a certain kind of request with a certain number, one of the constants
// here, and then answers through ui with a table row, a name, a point, a click or a panel message.
// One placement goes from the part table to the name, to the position and on to the next name.
// Results are read from the symbol pages and PART_Settings() once the command waits again, so each
// answer needs its Wait before the checks.
constexpr int kPick = 47, kName = 46, kPosition = 15, kBackQ = 24;
constexpr int32_t kMm = 100000;

struct PartPlace : tolva::test::CommandThread<tolva::test::SelEngineFixture> {
  void SetUp() override {
    CommandThread::SetUp();
    ASSERT_EQ(ENV_Initialize(ctx), 1);
    ASSERT_TRUE(resistor_library::WritePart());
    resistor_library::Use();
    resistor_library::ResetPlacingPanel();
  }
  // Returns without waiting for the next request, because that depends on the row: a usable name
  // leads to the assign name, a blank one back to the table.
  void Start(const char* partName = "RESISTOR") {
    ui->MenuRaw(40096);
    Wait(DIN_REQ_PART_TABLE, kPick);
    const std::string name = partName;
    // The name is captured by value, so the callback does not depend on the caller's pointer when
    // it fills the row.
    ui->Pick([name](void* rec) {
      auto* row = static_cast<PlbRow*>(rec);
      std::strcpy(row->partName, name.c_str());
      std::strcpy(row->symbolName, "RES");
    });
  }
  // The last wait is what makes the result readable: the command asks for the next name after it
  // has finished the part, so the pages are not read while it builds.
  void Place(const char* assign, int32_t x, int32_t y) {
    Wait(DIN_REQ_STRING, kName);
    ui->String(assign);
    Wait(DIN_REQ_POINT, kPosition);
    ui->Points({{x, y}});
    Wait(DIN_REQ_STRING, kName);
  }
  // Deleted parts are included, since deletion sets a flag and leaves the page in the chain.
  static std::vector<DataPH*> Parts() {
    std::vector<DataPH*> out;
    for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
      out.push_back(p);
    return out;
  }
  // Compares exactly, case included, and finds deleted parts too; it gives null when no part has
  // the name.
  static DataPH* ByAssign(const char* name) {
    for (DataPH* p : Parts())
      if (std::strcmp(PdpSymRecord(p)->assignName, name) == 0) return p;
    return nullptr;
  }
  // Gives -1 when no request is open or the open one has no rubber band, which differs from a band
  // of 0 steps.
  int32_t TopSteps() {
    DinRequest* top = DIN_TopRequest();
    return top && top->rubber ? top->rubber->stepCount : -1;
  }
};

TEST_F(PartPlace, AClickPlacesThePartWithItsPinsAndANewNumber) {
  Start();
  const size_t before = Parts().size();
  Place("R1", 10 * kMm, 5 * kMm);
  ASSERT_EQ(Parts().size(), before + 1);
  DataPH* part = ByAssign("R1");
  ASSERT_NE(part, nullptr);
  const SymbolRec& s = *PdpSymRecord(part);
  EXPECT_EQ(s.side, 1536);
  EXPECT_EQ(s.x, 10 * kMm);
  EXPECT_EQ(s.y, 5 * kMm);
  EXPECT_STREQ(s.partName, "RESISTOR");
  EXPECT_GT(s.elementNo, 100);
  EXPECT_EQ(s.head & kPdpDeleted, 0u);
  // The body's first corner lies 1 mm left of the origin, so a click at 10 mm puts it at 9 mm; the
  // first pin, half a millimetre left, lands at 9.5 mm.
  EXPECT_EQ(s.body[0], 9 * kMm) << "corners placed about the origin";
  DataPH* pins = PDP_GetCripSymUsePinData(part);
  ASSERT_NE(pins, nullptr);
  ASSERT_EQ(dam_Get_cnt_of_DataPH(pins), 2);
  EXPECT_EQ(static_cast<QNFigRec*>(DAM_GetPageData(pins))[0].p.pos.x, 10 * kMm - kMm / 2);
  EXPECT_NE(DDM_GetSymSymPlace_groupQN(ctx, part->key[3].value), nullptr) << "in the placed-parts structures";
  // The height is looked at when the next position is asked, after a second name; 150000 units are
  // 1.5 mm.
  ui->String("R2");
  Wait(DIN_REQ_POINT, kPosition);
  EXPECT_EQ(PART_Settings().partHeight.load(), 150000) << "the shape is in the design now";
  EXPECT_EQ(PART_Settings().placeHeightKnown.load(), 1);
  for (const TzmcReport& r : TZMC_TestTakeReports())
    EXPECT_FALSE(r.operation == kTzmcRegister && r.dataCode == kPageCodeSymbol) << "a new part is not announced";
}

TEST_F(PartPlace, ThePanelsRotationAndMirrorGoIntoThePlacementWordAndStayForTheNextPart) {
  Start();
  struct Case {
    double angle;
    int mirror;
    // The word holds the angle in thousandths of a degree above the low 8 bits and the mirror in
    // bit 0: 90 degrees mirrored is 90000 * 256 + 1 = 23040001.
    PlaceFlags word;
  } cases[] = {{90.0, 1, (PlaceFlags(90000) << 8) | 1}, {359.999, 0, PlaceFlags(359999) << 8}};
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "U" + std::to_string(++n);
    Wait(DIN_REQ_STRING, kName);
    ui->String(name);
    Wait(DIN_REQ_POINT, kPosition);
    // The settings must be written before the panel answer is sent, as that answer makes the
    // command take them up and ask for the position again.
    PART_Settings().placeAngle = c.angle;
    PART_Settings().placeMirror = c.mirror;
    ui->Answer(DIN_ANS_PANEL, 0, nullptr);
    Wait(DIN_REQ_POINT, kPosition);
    ui->Points({{n * 10 * kMm, 0}});
    Wait(DIN_REQ_STRING, kName);
    ASSERT_NE(ByAssign(name.c_str()), nullptr);
    EXPECT_EQ(PdpSymRecord(ByAssign(name.c_str()))->placement, c.word) << c.angle;
  }
  // No panel answer is given for this part, so its angle and its cleared mirror bit can come just
  // from the part before.
  ui->String("U3");
  Wait(DIN_REQ_POINT, kPosition);
  EXPECT_DOUBLE_EQ(PART_Settings().placeAngle.load(), 359.999) << "the next part starts with the last placement";
  ui->Points({{40 * kMm, 0}});
  Wait(DIN_REQ_STRING, kName);
  EXPECT_EQ(PdpSymRecord(ByAssign("U3"))->placement, PlaceFlags(359999) << 8);
}

TEST_F(PartPlace, ABlankPartNameReopensTheTable) {
  MsgBoxScript::Expect("部品表に部品名が設定されていません。");
  Start("   ");
  Wait(DIN_REQ_PART_TABLE, kPick);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "部品配置");
}

TEST_F(PartPlace, ANameOfALivePartIsRefusedInAnyCaseOneOfADeletedPartIsNot) {
  Start();
  Place("R1", 0, 0);
  // Differs from R1 in case and by a trailing blank, and both are ignored in the comparison.
  ui->String("r1 ");
  Wait(DIN_REQ_STRING, kName);
  EXPECT_EQ(plat::FromSjis(ui->LastStatus()), "アサイン名が重複しています.");
  EXPECT_FALSE(ui->Calls(PortCall::kBeep).empty());
  PdpSymRecord(ByAssign("R1"))->head |= kPdpDeleted;
  ui->String("r1 ");
  Wait(DIN_REQ_POINT, kPosition);
  ui->Points({{20 * kMm, 0}});
  Wait(DIN_REQ_STRING, kName);
  // ByAssign respects case, so this finds the new part and not the deleted R1.
  EXPECT_NE(ByAssign("r1"), nullptr) << "stored without its trailing blank";
  // A writable array is needed, because the check cuts the trailing blanks in place.
  char name[] = "R2  ";
  EXPECT_EQ(PdpSymAssignNameFree(name), 1);
  EXPECT_STREQ(name, "R2");
}

TEST_F(PartPlace, BackAtTheNameTakesThePlacedPartsAwayNewestFirst) {
  Start();
  Place("A", 0, 0);
  Place("B", 10 * kMm, 0);
  Place("C", 20 * kMm, 0);
  // Drops the reports of the three placements, so that the count below covers the two parts taken
  // back.
  TZMC_TestTakeReports();
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackQ);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPosition);  // C's position asked again under its name
  EXPECT_NE(PdpSymRecord(ByAssign("C"))->head & kPdpDeleted, 0u);
  EXPECT_EQ(PdpSymRecord(ByAssign("B"))->head & kPdpDeleted, 0u);
  // The command now stands at a position with C's name, and going back from there takes away the
  // part before it, B.
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackQ);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPosition);
  EXPECT_NE(PdpSymRecord(ByAssign("B"))->head & kPdpDeleted, 0u);
  EXPECT_EQ(PdpSymRecord(ByAssign("A"))->head & kPdpDeleted, 0u);
  int deletes = 0;
  for (const TzmcReport& r : TZMC_TestTakeReports()) deletes += r.operation == kTzmcDelete;
  EXPECT_EQ(deletes, 2);
  // No at the question asks again what was asked below it.
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackQ);
  ui->Click(false);
  Wait(DIN_REQ_POINT, kPosition);
  EXPECT_EQ(PdpSymRecord(ByAssign("A"))->head & kPdpDeleted, 0u);
}

// The heap refusing the placed list's growth, or the page store the part's
// page, at each step of a placement in turn: the click is asked again and
// no entry stands for a part that was not made, so back takes away the
// parts that were, newest first.
TEST_F(PartPlace, APlacementTheMemoryRefusesLeavesNoEntryForBackToTakeAway) {
  MsgBoxScript::AllowAll();  // the store says it is full
  // Parts taken away stay in the chain with their flag, so they are left out here; sorting makes
  // the result independent of the chain's order.
  auto live = [] {
    std::vector<std::string> names;
    for (DataPH* p : Parts())
      if (!(PdpSymRecord(p)->head & kPdpDeleted)) names.push_back(PdpSymRecord(p)->assignName);
    std::sort(names.begin(), names.end());
    return names;
  };
  struct Case {
    const char* name;
    void (*refuse)(int32_t allowed);  // -1: refuse nothing
  };
  const Case cases[] = {
      {"heap", [](int32_t allowed) { MemTestFailAfter(allowed); }},
      {"page store", [](int32_t allowed) { DAM_TestFailAfter(kDamFailCreate, allowed); }},
  };
  // Both rounds share one board; the second can use A and B again because the first ends with both
  // parts deleted.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Start();
    Place("A", 0, 0);
    ui->String("B");
    Wait(DIN_REQ_POINT, kPosition);
    int refused = 0;
    // Each turn lets one more request through before the refusal, so the failure moves step by
    // step through the placement until nothing is refused; the limit of 40 ends a loop that makes
    // no progress.
    for (int32_t allowed = 0;; ++allowed) {
      ASSERT_LT(allowed, 40) << "the part was never placed";
      c.refuse(allowed);
      ui->Points({{10 * kMm, 0}});
      // Either request may follow: the position again means the placement was refused, the name
      // means the part was made.
      tolva::test::PumpEventsUntil(
          [&] { return ui->IsWaitingFor(DIN_REQ_POINT, kPosition) || ui->IsWaitingFor(DIN_REQ_STRING, kName); });
      c.refuse(-1);
      if (ui->IsWaitingFor(DIN_REQ_STRING, kName)) break;
      ++refused;
      EXPECT_EQ(live(), std::vector<std::string>{"A"}) << allowed;
    }
    // Without at least one refusal the loop would have tested nothing.
    EXPECT_GT(refused, 0);
    EXPECT_EQ(live(), (std::vector<std::string>{"A", "B"}));
    ui->Back();
    Wait(DIN_REQ_CLICK, kBackQ);
    ui->Click(true);
    Wait(DIN_REQ_POINT, kPosition);
    EXPECT_EQ(live(), std::vector<std::string>{"A"});
    ui->Back();
    Wait(DIN_REQ_CLICK, kBackQ);
    ui->Click(true);
    Wait(DIN_REQ_POINT, kPosition);
    EXPECT_EQ(live(), std::vector<std::string>{});
    // With no part left, the command is walked to its end, so that the next round can start it
    // anew.
    ui->Space();
    Wait(DIN_REQ_STRING, kName);
    ui->Space();
    Wait(DIN_REQ_PART_TABLE, kPick);
    ui->Back();
    Wait(DIN_REQ_NONE, 1);
  }
}

TEST_F(PartPlace, TheBandSwitchesAtOnceAndFinishAndBackWalkTheSteps) {
  Start();
  Wait(DIN_REQ_STRING, kName);
  ui->String("R9");
  Wait(DIN_REQ_POINT, kPosition);
  // The five steps are a move to one corner and four lines round the box.
  EXPECT_EQ(TopSteps(), 5) << "the outline box";
  ui->Answer(DIN_ANS_PANEL, 1, nullptr);
  Wait(DIN_REQ_POINT, kPosition);
  EXPECT_EQ(PART_Settings().realShape.load(), 1);
  EXPECT_EQ(TopSteps(), 2) << "the part's figures: its one line";
  ui->Space();  // finish: the next name
  Wait(DIN_REQ_STRING, kName);
  ui->Space();  // finish: the part table
  Wait(DIN_REQ_PART_TABLE, kPick);
  ui->Back();  // the end
  Wait(DIN_REQ_NONE, 1);
}

TEST_F(PartPlace, APartFileThatNoLongerLoadsBuildsNoPartAndTheClickIsAskedAgain) {
  Start();
  Wait(DIN_REQ_STRING, kName);
  ui->String("R1");
  Wait(DIN_REQ_POINT, kPosition);
  // The file goes after the row and the name were accepted, so the load that fails is the one made
  // for the click.
  std::remove((tolva::test::TempDir() + "RES.chi").c_str());
  MsgBoxScript::AllowAll();
  // The count takes in deleted parts, so a part built and then deleted again would show as well.
  const size_t before = Parts().size();
  ui->Points({{0, 0}});
  Wait(DIN_REQ_POINT, kPosition);
  EXPECT_EQ(Parts().size(), before);
  EXPECT_EQ(MsgBoxScript::Shown().size(), 1u) << "the loader's message";
}

TEST_F(PartPlace, WithoutItsPartFileThePanelShowsNoHeight) {
  Start();
  std::remove((tolva::test::TempDir() + "RES.chi").c_str());
  MsgBoxScript::AllowAll();
  // A value left over from before, so that the 0 below proves the height was written and not
  // merely untouched.
  PART_Settings().partHeight = 7;
  Wait(DIN_REQ_STRING, kName);
  ui->String("R1");
  Wait(DIN_REQ_POINT, kPosition);
  EXPECT_EQ(PART_Settings().placeHeightKnown.load(), 0);
  EXPECT_EQ(PART_Settings().partHeight.load(), 0);
}

}  // namespace
