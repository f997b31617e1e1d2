// Placing parts without an assign name through the command thread: copies
// at every click, going back over them, No at the question, refused picks,
// the panel's word and band, finish and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/pages/env_paths.h"
#include "core/db/pages/environ_table.h"
#include "core/db/parts/part_class.h"
#include "core/db/parts/part_records.h"
#include "core/db/store/page_lists.h"
#include "core/tables/defvia_table.h"
#include "editor/parts/part_panels.h"
#include "editor/parts/plb_table.h"
#include "editor/shell/din_request.h"
#include "platform/paths.h"
#include "platform/replace_file.h"
#include "tests/editor/edit/command_thread_fixture.h"
#include "tests/editor/edit/sel_engine_fixture.h"
#include "tests/editor/parts/resistor_library.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::MsgBoxScript;
using tolva::test::PortCall;

// Places copies of a library part that carry no assign name, driving the command by menu number,
// table picks and clicks. Start leads to the first position request; At clicks one point and waits
// until the next position is asked. The command runs on its own thread, so each input is followed
// by a Wait before the design is read. Back offers the newest copy for removal, and Space leaves
// the positions for the pick and, from there, ends the command. Live and LiveX show which copies
// the design still has.
constexpr int kPick = 47, kPosition = 15, kBackQ = 24;
constexpr int32_t kMm = 100000;

struct PartPlaceNoAssign : tolva::test::CommandThread<tolva::test::SelEngineFixture> {
  void SetUp() override {
    CommandThread::SetUp();
    ASSERT_EQ(ENV_Initialize(ctx), 1);
    ASSERT_TRUE(resistor_library::WritePart());
    resistor_library::Use();
    resistor_library::ResetPlacingPanel();
  }
  // The answer is written straight into the command's table row. RES is also the name of the part
  // file, RES.chi, which the refusal test removes.
  void Pick() {
    ui->Pick([](void* rec) {
      auto* row = static_cast<PlbRow*>(rec);
      std::strcpy(row->partName, "RESISTOR");
      std::strcpy(row->symbolName, "RES");
    });
  }
  void Start() {
    ui->MenuRaw(40374);
    Wait(DIN_REQ_PART_TABLE, kPick);
    Pick();
    Wait(DIN_REQ_POINT, kPosition);
  }
  void At(int32_t x, int32_t y) {
    ui->Points({{x, y}});
    Wait(DIN_REQ_POINT, kPosition);
  }
  // A removed part stays in its page with the deleted bit set, so the walk has to skip it. The
  // order is that of the pages and says nothing about which copy is newest.
  static std::vector<DataPH*> Live() {
    std::vector<DataPH*> out;
    for (DataPH* p = dam_NextPage(nullptr, kKindSymbol, 0, 0); p; p = dam_NextPage(p, kKindSymbol, 0, 0))
      if (!(PdpSymRecord(p)->head & kPdpDeleted)) out.push_back(p);
    return out;
  }
  // Sorted, so that the tests can compare positions without depending on the page order.
  static std::vector<int32_t> LiveX() {
    std::vector<int32_t> xs;
    for (DataPH* p : Live()) xs.push_back(PdpSymRecord(p)->x);
    std::sort(xs.begin(), xs.end());
    return xs;
  }
};

TEST_F(PartPlaceNoAssign, EveryClickPlacesACopyWithoutAssignAndBackYesTakesThemAwayNewestFirst) {
  Start();
  At(0, 0);
  At(10 * kMm, 0);
  At(20 * kMm, 0);
  ASSERT_EQ(LiveX(), (std::vector<int32_t>{0, 10 * kMm, 20 * kMm}));
  for (DataPH* p : Live()) {
    // Each copy must be a complete part of its own: an empty assign, the part's name, an element
    // number and its own data for two pins.
    const SymbolRec& s = *PdpSymRecord(p);
    EXPECT_STREQ(s.assignName, "");
    EXPECT_STREQ(s.partName, "RESISTOR");
    EXPECT_EQ(s.side, 1536);
    EXPECT_GT(s.elementNo, 0);
    ASSERT_NE(PDP_GetCripSymUsePinData(p), nullptr);
    EXPECT_EQ(dam_Get_cnt_of_DataPH(PDP_GetCripSymUsePinData(p)), 2);
  }
  EXPECT_NE(PdpSymRecord(Live()[0])->elementNo, PdpSymRecord(Live()[1])->elementNo);
  // Drops the reports of the three placements, so that the count further down covers the removals
  // alone.
  TZMC_TestTakeReports();
  // Back doesn't remove at once but asks first. Yes takes the newest copy, so 20 mm goes and then
  // 10 mm, leaving the one at 0.
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackQ);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPosition);  // the positions go on
  EXPECT_EQ(LiveX(), (std::vector<int32_t>{0, 10 * kMm}));
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackQ);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPosition);
  EXPECT_EQ(LiveX(), (std::vector<int32_t>{0}));
  int deletes = 0;
  // Each removal has to reach the other members as exactly one delete report.
  for (const TzmcReport& r : TZMC_TestTakeReports()) deletes += r.operation == kTzmcDelete;
  EXPECT_EQ(deletes, 2);
  At(30 * kMm, 0);  // placing goes on after the removals
  EXPECT_EQ(LiveX(), (std::vector<int32_t>{0, 30 * kMm}));
}

// No leads back to the part table, not to the positions, and unlike a finish it keeps the list of
// placed copies for a later back.
TEST_F(PartPlaceNoAssign, NoAtTheQuestionReturnsToThePickAndKeepsEveryCopy) {
  Start();
  At(0, 0);
  At(10 * kMm, 0);
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackQ);
  ui->Click(false);
  Wait(DIN_REQ_PART_TABLE, kPick);
  EXPECT_EQ(Live().size(), 2u);
  // No leaves the list as it was: after a new pick, back still offers the
  // newest copy.
  Pick();
  Wait(DIN_REQ_POINT, kPosition);
  ui->Back();
  Wait(DIN_REQ_CLICK, kBackQ);
  ui->Click(true);
  Wait(DIN_REQ_POINT, kPosition);
  EXPECT_EQ(LiveX(), (std::vector<int32_t>{0}));
}

// Space at the positions empties the list that back works on, while the copies stay in the design.
// A back right after the new pick thus goes to the table without a question.
TEST_F(PartPlaceNoAssign, FinishKeepsTheCopiesAndForgetsThemForBack) {
  Start();
  At(0, 0);
  ui->Space();
  Wait(DIN_REQ_PART_TABLE, kPick);
  Pick();
  Wait(DIN_REQ_POINT, kPosition);
  ui->Back();  // nothing placed since this pick: no question
  Wait(DIN_REQ_PART_TABLE, kPick);
  EXPECT_EQ(Live().size(), 1u);
  ui->Space();
  Wait(DIN_REQ_NONE, 1);
}

// A refused pick shows one message, beeps, places nothing and asks for the part again, so the user
// can choose another.
TEST_F(PartPlaceNoAssign, APartThatCannotBeReadRefusesThePick) {
  struct Case {
    const char* what;
    bool defVias;
    uint16_t version;
    bool remove;
    const char* message;  // UTF-8, or null for the loader's own
  } cases[] = {
      {"defined vias, a refused version", true, 300, false, "定義ＶＩＡに対応していない部品です。"},
      {"no part file", false, 200, true, nullptr},
  };
  ASSERT_EQ(TDV_ModuleInit(ctx, 0), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(DDM_Open_DefViaTable(ctx), nullptr);
    // Set in every case, so that the second runs with the switch off and is refused for its
    // missing file alone.
    static_cast<DefViaTableHead*>(DDM_Open_DefViaTable(ctx))->useSwitch = c.defVias ? 1 : 0;
    // Also written for the case without a file: it replaces the one left by the case before, and
    // is then removed.
    ASSERT_TRUE(resistor_library::WritePart(c.version));
    if (c.remove) std::remove((tolva::test::TempDir() + "RES.chi").c_str());
    MsgBoxScript::AllowAll();
    ui->MenuRaw(40374);
    Wait(DIN_REQ_PART_TABLE, kPick);
    Pick();
    Wait(DIN_REQ_PART_TABLE, kPick);
    ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
    if (c.message) {
      EXPECT_EQ(MsgBoxScript::Shown()[0].text, c.message);
      EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "部品配置(ｱｻｲﾝなし)");
    }
    EXPECT_FALSE(ui->Calls(PortCall::kBeep).empty());
    EXPECT_TRUE(Live().empty());
    ui->Back();
    Wait(DIN_REQ_NONE, 1);
    MsgBoxScript::Clear();
  }
}

TEST_F(PartPlaceNoAssign, ThePanelSetsTheWordOfTheNextCopiesAndSwitchesTheBand) {
  Start();
  EXPECT_EQ(PART_Settings().placeHeightKnown.load(), 0) << "the shape is not in the design yet";
  DinRequest* top = DIN_TopRequest();
  ASSERT_NE(top->rubber, nullptr);
  EXPECT_EQ(top->rubber->stepCount, 5) << "the outline box";
  // Changing the settings alone does nothing to the running command; the panel answer below makes
  // it take them over.
  PART_Settings().placeAngle = 90.0;
  PART_Settings().placeMirror = 1;
  ui->Answer(DIN_ANS_PANEL, 0, nullptr);
  Wait(DIN_REQ_POINT, kPosition);
  At(0, 0);
  At(10 * kMm, 0);
  // The word holds the angle in thousandths of a degree above the low eight bits and the mirror in
  // bit 0: 90 degrees mirrored is 90000 * 256 + 1 = 23040001.
  for (DataPH* p : Live()) EXPECT_EQ(PdpSymRecord(p)->placement, (PlaceFlags(90000) << 8) | 1);
  // Panel answer 1 switches the band from the outline box to the part's real figures, which the
  // step count shows by going from 5 to 2.
  ui->Answer(DIN_ANS_PANEL, 1, nullptr);
  Wait(DIN_REQ_POINT, kPosition);
  EXPECT_EQ(PART_Settings().realShape.load(), 1);
  EXPECT_EQ(DIN_TopRequest()->rubber->stepCount, 2) << "the part's figures: its one line";
  // A new pick shows the kept word and the shape's height.
  ui->Space();
  Wait(DIN_REQ_PART_TABLE, kPick);
  // The panel's value is changed without telling the command. The new pick must write the
  // command's own 90 degrees back, so that panel and next copy agree.
  PART_Settings().placeAngle = 0.0;
  Pick();
  Wait(DIN_REQ_POINT, kPosition);
  EXPECT_DOUBLE_EQ(PART_Settings().placeAngle.load(), 90.0);
  // The height was unknown at the first pick; now that copies have brought the shape into the
  // design, it can be read from there.
  EXPECT_EQ(PART_Settings().placeHeightKnown.load(), 1);
  EXPECT_EQ(PART_Settings().partHeight.load(), 150000);
}

}  // namespace
