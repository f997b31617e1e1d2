/*
 * Tests the PCB information dialog, first through its record and then through its widgets.
 * PcbInfo_Load fills a PcbInfoRecord from the design, PcbInfo_Click applies a control's rules to
 * that record, and PcbInfo_Save writes the record back and, for a changed capacity check, restarts
 * the backup timer. The later tests create the Qt dialog on the same kind of design and operate
 * its buttons by control id. Each test gets a fresh in-memory design from the fixture, so settings
 * made through ctx come before the load or the dialog's creation that should see them.
 */
#include "editor/shell/pcb_info_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "core/db/store/work_file_internal.h"
#include "core/tables/display_mode.h"
#include "core/tables/system_table.h"
#include "editor/shell/concurrent_hooks.h"
#include "editor/shell/engine_env.h"
#include "tests/editor/shell/route_recorder.h"

namespace {

// Gives each test an empty design in a 4 MB memory store. The context is opened on the store, and
// the system, window and environment tables are initialised in it before a test reads or writes
// settings.
struct PcbInfo : ::testing::Test {
  WPSHandle store = nullptr;
  DDMContext* ctx = nullptr;
  void SetUp() override {
    store = WPS_OpenInMemory(4u << 20);
    ctx = DDM_Open(store);
    ASSERT_EQ(SYS_ModuleInit(ctx, 0), 1);
    ASSERT_EQ(WIN_ModuleInit(ctx, 0), 1);
    ASSERT_EQ(ENV_Initialize(ctx), 1);
  }
  // The reverse of SetUp: the context works on the store, so it is closed first.
  void TearDown() override {
    DDM_Close(ctx);
    WPS_Close(store);
  }
};

TEST_F(PcbInfo, APopUpTimeOutsideTheRangeShowsAndStores1_75) {
  // The values lie below, below and above the range, while 5.0 further down is still accepted.
  // Load already replaces a bad value in the record, and Save then puts 1.75 into the design too.
  for (double bad : {0.0, -1.0, 5.5}) {
    ENV_SetPopUpTime(ctx, bad);
    PcbInfoRecord r;
    PcbInfo_Load(ctx, &r);
    EXPECT_EQ(r.popUpTime, 1.75) << bad;
    PcbInfo_Save(ctx, r, nullptr);
    EXPECT_EQ(ENV_GetPopUpTime(ctx), 1.75);
  }
  ENV_SetPopUpTime(ctx, 5.0);
  PcbInfoRecord r;
  PcbInfo_Load(ctx, &r);
  EXPECT_EQ(r.popUpTime, 5.0);
}

// The coupling works in one direction for each state: short lines need the plane check, so
// switching them on pulls it on and switching the plane check off drops them. The last step shows
// that the plane check can stand alone.
TEST_F(PcbInfo, TheShortLineAndPlaneChecksPullEachOther) {
  PcbInfoRecord r{};
  PcbInfo_Click(&r, PCBINFO_PLANE_SHORT, 1, false);
  EXPECT_EQ(r.planeCheck, 1) << "short lines on turns the plane check on";
  PcbInfo_Click(&r, PCBINFO_PLANE_CHECK, 0, false);
  EXPECT_EQ(r.planeShortCheck, 0) << "the plane check off turns short lines off";
  PcbInfo_Click(&r, PCBINFO_PLANE_CHECK, 1, false);
  EXPECT_EQ(r.planeShortCheck, 0) << "but turning it on does not turn short lines on";
}

TEST_F(PcbInfo, TheCapacityCheckKeepsItsModeWhenLimitedAndTogglesFlip) {
  PcbInfoRecord r{};
  // The last argument is the limited mode. In it the click leaves hdManual at 0 but still sets
  // hdChanged, the flag that Save looks at for the backup timer.
  PcbInfo_Click(&r, PCBINFO_HD_MANUAL, 1, true);
  EXPECT_EQ(r.hdManual, 0);
  EXPECT_EQ(r.hdChanged, 1);
  PcbInfo_Click(&r, PCBINFO_HD_MANUAL, 1, false);
  EXPECT_EQ(r.hdManual, 1);
  // The state passed is 0, yet cursorJump goes from 0 to 1: this control flips the record's value
  // and ignores the button state handed in.
  PcbInfo_Click(&r, PCBINFO_CURSOR_JUMP, 0, false);
  PcbInfo_Click(&r, PCBINFO_NET_COLOUR_VIAS, 1, false);
  EXPECT_EQ(r.cursorJump, 1);
  EXPECT_EQ(r.netColourFlags, 0x10u);
}

TEST_F(PcbInfo, RadioButtonsStoreTheirGroupsValues) {
  struct Case {
    int id;
    int32_t PcbInfoRecord::*field;
    int32_t want;
  } cases[] = {{1579, &PcbInfoRecord::planeDisp, 3}, {1580, &PcbInfoRecord::planeDisp, 2},
               {1573, &PcbInfoRecord::lineDisp, 0},  {1575, &PcbInfoRecord::viaDisp, 2},
               {1586, &PcbInfoRecord::holeDisp, 0},  {1588, &PcbInfoRecord::pinNameDisp, 1},
               {1583, &PcbInfoRecord::thermalDisp, 0}, {1765, &PcbInfoRecord::viewMode, 2}};
  for (const Case& c : cases) {
    PcbInfoRecord r{};
    // Several cases expect 0, which a zeroed record would show even if the click did nothing; 77
    // is a value that none of the cases expects.
    r.*c.field = 77;
    PcbInfo_Click(&r, c.id, 1, false);
    EXPECT_EQ(r.*c.field, c.want) << c.id;
  }
}

TEST_F(PcbInfo, ThePlaneEndPointSwitchTogglesAndReachesTheDesign) {
  PcbInfoRecord r;
  PcbInfo_Load(ctx, &r);
  EXPECT_EQ(r.planeEndNoCatch, 0);
  // This is a toggle as well: the passed state is 0 and the record still goes from 0 to 1.
  PcbInfo_Click(&r, PCBINFO_PLANE_END, 0, false);
  EXPECT_EQ(r.planeEndNoCatch, 1);
  PcbInfo_Save(ctx, r, nullptr);
  EXPECT_EQ(ENV_Of(DDM_SessionContext())->planeEndNoCatch, 1);
}

TEST_F(PcbInfo, AChangedCapacityCheckRestartsTheBackupTimerInConcurrentDesignOnly) {
  struct Case {
    int concurrent, changed;
    std::vector<std::string> calls;
  };
  const Case cases[] = {{1, 1, {"killTimer", "setTimer"}}, {1, 0, {}}, {0, 1, {}}};
  for (const Case& c : cases) {
    // The recorder installs itself as the main window's port for this pass of the loop, so the
    // timer calls made by Save end up in route.calls.
    tolva::test::RouteRecorder route;
    ENGENV_SetConcurrentMode(c.concurrent);
    PcbInfoRecord r;
    PcbInfo_Load(ctx, &r);
    // Set after the load, which fills the record and would otherwise decide the flag itself.
    r.hdChanged = c.changed;
    PcbInfo_Save(ctx, r, nullptr);
    // The mode outlives the record and the recorder, so it is set back before the next case or
    // test runs.
    ENGENV_SetConcurrentMode(0);
    std::vector<std::string> calls;
    for (const tolva::test::RouteCall& call : route.calls) {
      calls.push_back(call.what);
      EXPECT_EQ(call.a, kBackupTimerId);
      if (call.what == "setTimer") {
        EXPECT_EQ(call.b, static_cast<int>(kBackupPeriodMs));
      }
    }
    EXPECT_EQ(calls, c.calls) << c.concurrent << c.changed;
  }
}

TEST_F(PcbInfo, LimitedModeMarksTheCaption) {
  EXPECT_EQ(PcbInfo_Caption("ＰＣＢ情報", true), "ＰＣＢ情報 : 操作制限中");
  EXPECT_EQ(PcbInfo_Caption("ＰＣＢ情報", false), "ＰＣＢ情報");
}

TEST_F(PcbInfo, OkWritesBackInTheDialogsOrderAndTheValuesArrive) {
  PcbInfoRecord r;
  PcbInfo_Load(ctx, &r);
  std::snprintf(r.boardName, sizeof r.boardName, "BOARD-1");
  r.minLineLen = 0.0125;
  r.drcConfirm = 1;
  std::vector<std::string> order;
  // Save calls the function with each field's name as it goes, which makes the order of the writes
  // visible. A new field in the record's save needs its place in the list below.
  PcbInfo_Save(ctx, r, nullptr, [&](const char* name) { order.push_back(name); });
  const std::vector<std::string> want = {
      "boardName",   "drawingNo",   "createDate",      "designer",        "comment",          "layerCount",
      "pinPinLines", "templateName", "minLineLen",     "planeOffset",     "planeCheck",       "planeShortCheck",
      "planeDisp",   "lineDisp",    "viaDisp",         "holeDisp",        "pinNameDisp",      "assignNameHeight",
      "pinNameHeight", "hdManual",  "hdSize",          "hdTime",          "thermalDisp",      "thermalAlways",
      "popUpTime",   "viewMode",    "cursorJump",      "viaSymLevel",     "viaSymFixed",      "partExtents",     "haichiIchiran",
      "lockCopy",    "sigToFig",    "drcConfirm",      "planeEndNoCatch", "levelColourKeep",  "netNames",
      "netColourFlags"};
  EXPECT_EQ(order, want);
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  EXPECT_STREQ(ENV_GetPCBname(env), "BOARD-1");
  // The record's 0.0125 is kept in the design as a whole number, 100000 times as large: 0.0125 *
  // 100000 = 1250.
  EXPECT_EQ(ENV_GetLineLenMin(env), 1250);
  EXPECT_EQ(ENV_GetDrcParamDisp(ctx), 0) << "the confirmation is kept inverted";
}

}  // namespace

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "editor/shell/pcb_info_dialog.h"
#include "tests/support/test_env.h"

namespace {

TEST_F(PcbInfo, TheDialogShowsTheRecordAndDisablesWhatAJoinedDesignerMayNotChange) {
  // Set before the dialog is created, since its controls are filled from the design at that point.
  // Mode 0 belongs to radio button 1573, the same pair as in the radio button test above.
  WIN_SetLineDispMode(ctx, 0);
  auto* d = static_cast<QDialog*>(PcbInfoDlg_Create(nullptr, ctx, true));
  for (int id : PcbInfo_LimitedControls()) {
    auto* w = d->findChild<QWidget*>(QString::number(id));
    ASSERT_NE(w, nullptr) << id;
    EXPECT_FALSE(w->isEnabled()) << id;
  }
  EXPECT_TRUE(d->findChild<QRadioButton*>("1573")->isChecked()) << "line display なし";
  EXPECT_FALSE(d->findChild<QRadioButton*>("1571")->isChecked());
  EXPECT_FALSE(d->findChild<QWidget*>("1697")->isVisible()) << "the capacity check is not offered";
  // The 4 Mbyte in the text is the size of the store that SetUp opened, 4u << 20 bytes, so
  // changing the fixture's size changes this text.
  EXPECT_TRUE(d->findChild<QLabel*>("1778")->text().startsWith("ﾜｰｸﾌｧｲﾙ(WPS)ｻｲｽﾞ: 4Mbyte中 "))
      << d->findChild<QLabel*>("1778")->text().toStdString();
  EXPECT_EQ(d->findChild<QLineEdit*>("1106")->text(), QString::number(SYS_GetTblMax(ctx, 0x2030)));
  delete d;
}

// Radio button 1780 stands for the fixed area and 1779 for the other choice. Going there and back
// must change only whether the combo box is enabled, not the entry selected in it.
TEST_F(PcbInfo, TheAreaLevelIsChosenOnlyForAFixedAreaAndKeepsItsSelection) {
  ENV_SetViaSymAreaFix(ctx, 0);
  auto* d = static_cast<QDialog*>(PcbInfoDlg_Create(nullptr, ctx, false));
  auto* combo = d->findChild<QComboBox*>("1781");
  const int before = combo->currentIndex();
  EXPECT_FALSE(combo->isEnabled());
  d->findChild<QRadioButton*>("1780")->click();
  EXPECT_TRUE(combo->isEnabled());
  d->findChild<QRadioButton*>("1779")->click();
  EXPECT_FALSE(combo->isEnabled());
  EXPECT_EQ(combo->currentIndex(), before);
  delete d;
}

TEST_F(PcbInfo, TheHintButtonsOpenTheirHelp) {
  auto* d = static_cast<QDialog*>(PcbInfoDlg_Create(nullptr, ctx, false));
  for (const char* id : {"1790", "1791"}) {
    QString shown;
    // Closes the help box once it is up (it may take more than one turn of
    // the event loop to show).
    std::function<void()> close = [&] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && (w->objectName() == "334" || w->objectName() == "335")) {
          shown = w->windowTitle();
          w->findChild<QPushButton*>("1")->click();
          return;
        }
      QTimer::singleShot(1, close);
    };
    // The closer has to be queued before the click, because the title is checked right after the
    // click returns. It runs from the event loop while the help box is up and queues itself again
    // every millisecond until it finds the box.
    QTimer::singleShot(0, close);
    d->findChild<QPushButton*>(id)->click();
    EXPECT_EQ(shown, QString(id == std::string("1790") ? "　層数" : "　ワークファイルサイズ"));
  }
  delete d;
}

TEST_F(PcbInfo, TheDialogShowsThePopUpTimeLimitsItsCaptionAndOkWrites) {
  ENV_SetPopUpTime(ctx, 0);
  auto* d = static_cast<QDialog*>(PcbInfoDlg_Create(nullptr, ctx, true));
  EXPECT_EQ(d->windowTitle(), QString("ＰＣＢ情報 : 操作制限中"));
  // The stored 0 is out of range and shows as 1.75, padded with blanks on the left to eight
  // characters.
  EXPECT_EQ(d->findChild<QLineEdit*>("1762")->text(), QString("    1.75"));
  EXPECT_FALSE(d->findChild<QLineEdit*>("1099")->isEnabled());
  d->findChild<QCheckBox*>("1748")->click();
  EXPECT_TRUE(d->findChild<QCheckBox*>("1749")->isChecked()) << "short lines pull the plane check on";
  // Button 1 is OK. The design is checked afterwards through the getters, so both the corrected
  // time and the plane check pulled on by the click above must have been saved.
  d->findChild<QPushButton*>("1")->click();
  EXPECT_EQ(ENV_GetPopUpTime(ctx), 1.75);
  EXPECT_EQ(SYS_GetPlaneDrc_OnOff(ctx), 1);
  delete d;
}

}  // namespace
