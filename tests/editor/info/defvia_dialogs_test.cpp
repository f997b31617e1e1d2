// The defined-via mode's pin dialog (251 over a pin), the defined-VIA detail
// window (247), and the "ＶＩＡ" buttons of the via and pin dialogs that open
// the detail dialogs; with the layouts of 251 in both variants and of 247.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QRadioButton>

#include <cstring>
#include <string>
#include <vector>

#include "core/concurrent/member_client_internal.h"
#include "core/select/select_obj.h"
#include "editor/info/data_list_dialog.h"
#include "editor/info/defvia_change_dialog.h"
#include "editor/info/defvia_change_model.h"
#include "editor/info/defvia_detail_dialog.h"
#include "editor/info/elem_frame_dialog.h"
#include "editor/info/sigvia_dlg_model.h"
#include "editor/common/element_dialogs.h"
#include "editor/info/via_dialog.h"
#include "editor/info/via_dlg_model.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "platform/msgbox.h"
#include "tests/core/tables/via_board_fixture.h"
#include "tests/dialogs/layout_check.h"
#include "tests/support/test_env.h"

namespace {

// The pin and the lines at the origin share this net. The register report must carry it too, in
// levelOrMode.
constexpr int32_t kNet = 1;

// A placed part whose one pin (net 1, pin number 1, named "P") stands at the
// origin where lines of net 1 run on levels 1 and 4; the pin catch's list
// names it. Defined via 1 has the through drill; 2 has one but no pads.
struct DefViaPin : via_board::ViaBoard {
  // Collects the reports that TZMC_TestTakeReports hands out. Taking them empties the collection,
  // so a test can drop earlier reports and then count only what its own step raised.
  TzmcReportRecorder recorder;
  MainWndState state{};
  MainWndState* before = nullptr;
  std::vector<plat::MessageBoxCall> boxes;
  QNFigRec* pin = nullptr;
  SelectObj* sel = nullptr;
  int32_t defined = 0;

  void SetUp() override {
    ViaBoard::SetUp();
    SetDrills(2, {1});
    // Clears all 16 by 4 pad entries of defined via 2. Its drill remains, so a change to it can
    // fail only for want of pads.
    for (int g = 1; g <= 16; ++g)
      for (int k = 0; k < 4; ++k) SetDefViaApt(2, g, k, 0);
    Up();
    ENGENV_SetWorkStore(store);
    // Static because QuilletInitialize is given its address and the object must outlive this
    // function. TearDown passes null in its place.
    static QuilletParam keys{};
    QuilletInitialize(nullptr, &keys, nullptr);
    before = MAIN_GetState();
    MAIN_SetState(&state);
    plat::SetMessageBoxHook([this](const plat::MessageBoxCall& c) {
      boxes.push_back(c);
      return plat::IDOK;
    });
    for (int16_t l : {1, 4}) Line(kNet, l, 0, 0, 9000, 0);
    // The via row is drawn from defined via 1 and has pads on the layers of levels 1 and 4, which
    // is why the detail lists of this pin's via show two rows.
    QNViaTblRec row{};
    row.defViaNo = 1;
    row.drlNo = 1;
    for (int16_t l : {1, 4}) row.apt[ViaLayerOf(l)] = TVT_MakeAptNo(0, 2, uint32_t(via_board::Apt(ViaLayerOf(l), 1)));
    defined = TVT_AddViaTblRec(ctx, &row);
    // The test demands a number of 1024 or more for a row made from a defined via. The pin itself
    // starts with the ordinary via 5, and tests switch it by writing this number to pin->tableNo.
    ASSERT_GE(defined, 1024);
    QNFigRec p = Pin(5, 0, 0, kNet);
    std::strcpy(p.u.via.name, "P");
    pin = Part({p});
    // The page header lies directly in front of the first record, so stepping back kDataPHBytes
    // from the pin gives its page. This holds only because the pin is the first record of that
    // page.
    auto* page = reinterpret_cast<DataPH*>(reinterpret_cast<char*>(pin) - kDataPHBytes);
    SelectObj* first = DDM_SelectObj_AddData(ctx, nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // The second entry is chained to the first and carries the page number by which the model
    // finds the pin. The models are built on this entry, not on the first.
    sel = DDM_SelectObj_AddData(ctx, first, 0, static_cast<int32_t>(page->pageNo), 0, 0, 0, 0, 0, 0, 0, 0, 0);
    ASSERT_NE(sel, nullptr);
    // A painter that does nothing lets the changes run their redraws without a drawing window.
    ViaDlg_SetPainter([](const DataPH*, const QNFigRec*, int16_t, int) {});
    TZMC_TestTakeReports();
  }
  void TearDown() override {
    // The catch list is freed while the context still exists. The scripts cleared below refer to
    // local variables of the tests, so none may stay behind for the next one.
    DDM_SelectObjFree(ctx, sel);
    ElemDlg_SetScript({});
    DefViaDetailDlg_SetScript({});
    DataListDlg_SetScript({});
    ViaDlg_SetPainter({});
    quillet::ClearScript();
    QuilletInitialize(nullptr, nullptr, nullptr);
    tolva::test::RestoreScriptedHooks();
    MAIN_SetState(before);
    ENGENV_SetWorkStore(nullptr);
    ViaBoard::TearDown();
  }
};

TEST_F(DefViaPin, AnOrdinaryViasPinChangesOnlyItsNumberAndName) {
  PinDefViaDlgModel m(sel);
  EXPECT_EQ(m.Caption(), "ＰＩＮ変更（定義ＶＩＡ）");
  const std::vector<std::string> lines = m.Lines();
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "ＶＩＡ番号　　：　  5");
  EXPECT_EQ(lines[1], "定義ＶＩＡ番号：　------");
  EXPECT_EQ(lines[2], "穴径　　　　　：ホール無し");
  EXPECT_EQ(lines[3], "Ｆレイヤ　　　：  0");
  EXPECT_EQ(lines[5], "中心Ｘ　　　　：　 0.0000");
  EXPECT_EQ(lines[8], ElemLine("論理ネット", ElemNetName(ctx, pin->lgNet)));
  EXPECT_EQ(lines[9], "ピン番号　　　：　1");
  EXPECT_EQ(lines[10], "ピン名　　　　：  P");
  for (int line = 0; line < 11; ++line) EXPECT_EQ(m.HasEditor(line), line == 0 || line == 10) << line;
  // The number: written back as one block-list update, line 2 in its first form.
  ElemDlgList list;
  ElemFrame_Fill(m, &list);
  // Answers are queued before the double click, because the input box takes them while the click
  // is being handled.
  quillet::ScriptAnswer({{"6"}});
  ASSERT_TRUE(ElemFrame_DoubleClick(m, &list, 0, nullptr));
  EXPECT_EQ(pin->tableNo, 6);
  EXPECT_EQ(list.lines[0], "ＶＩＡ番号　　：　  6");
  const auto reports = TZMC_TestTakeReports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].dataCode, kPinUpdateCode);
  EXPECT_EQ(reports[0].subMode, 2);
}

TEST_F(DefViaPin, ATypedDefinedViaIsRegisteredThenWrittenBack) {
  pin->tableNo = defined;
  PinDefViaDlgModel m(sel);
  ElemDlgList list;
  ElemFrame_Fill(m, &list);
  EXPECT_EQ(list.lines[1], "定義ＶＩＡ番号：　A1");
  EXPECT_EQ(list.lines[2], "穴径　　　　　：    0.300　  0.300");
  EXPECT_EQ(list.lines[3], "Ｆレイヤ　　　：  0");
  EXPECT_FALSE(m.HasEditor(0));
  ASSERT_TRUE(m.HasEditor(1));
  // Texts that do not parse ask again; "A1" is taken.
  quillet::ScriptAnswer({{"a1"}});
  quillet::ScriptAnswer({{"A1"}});
  ASSERT_TRUE(ElemFrame_DoubleClick(m, &list, 1, nullptr));
  EXPECT_TRUE(boxes.empty());
  const auto reports = TZMC_TestTakeReports();
  ASSERT_GE(reports.size(), 2u);
  // Order matters: the via row is registered first and the pin that refers to it is updated last.
  // Only the last two reports are looked at, as others may come before them.
  const TzmcReport& reg = reports[reports.size() - 2];
  EXPECT_EQ(reg.operation, kTzmcRegister);
  EXPECT_EQ(reg.dataCode, 0x2060u);
  EXPECT_EQ(reg.subMode, 0);
  EXPECT_EQ(reg.levelOrMode, kNet);
  EXPECT_EQ(reg.elementNo, 1);
  EXPECT_EQ(reg.values[0], 0);
  EXPECT_EQ(reg.values[1], defined);
  EXPECT_EQ(reg.values[2], 1);
  ASSERT_EQ(reg.payload.size(), 60u);
  // The payload must equal the first 60 bytes of the pin as it stands once the edit is done.
  EXPECT_EQ(std::memcmp(reg.payload.data(), pin, 60), 0);
  EXPECT_EQ(reports.back().dataCode, kPinUpdateCode);
  EXPECT_EQ(list.lines[0], ElemLine("ＶＩＡ番号", ElemFormat("%3d", pin->tableNo)));
  EXPECT_EQ(list.lines[1], "定義ＶＩＡ番号：　A1");
  // The blanks before the first diameter depend on how the line was built: four when the list is
  // filled, two after an edit, and a full-width blank with two plain ones after the detail window.
  // Each form is checked as it is.
  EXPECT_EQ(list.lines[2], "穴径　　　　　：  0.300　  0.300");
  EXPECT_EQ(list.selected, 1);
}

TEST_F(DefViaPin, ADefinedViaWithoutFlashesIsRefusedWithItsMessage) {
  pin->tableNo = defined;
  PinDefViaDlgModel m(sel);
  ElemDlgList list;
  ElemFrame_Fill(m, &list);
  const std::vector<std::string> before = list.lines;
  // The text parses and names an existing defined via with a drill, so the refusal comes from the
  // missing pads. The click then returns false, and pin, list and reports stay as they were.
  quillet::ScriptAnswer({{"2"}});
  EXPECT_FALSE(ElemFrame_DoubleClick(m, &list, 1, nullptr));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "フラッシュの設定が無いので変更できません");
  EXPECT_EQ(boxes[0].caption, "ＶＩＡ番号更新");
  EXPECT_EQ(pin->tableNo, defined);
  EXPECT_EQ(list.lines, before);
  EXPECT_TRUE(TZMC_TestTakeReports().empty());
}

TEST_F(DefViaPin, ARenameShowsTheNetOfTheNewNameAndKeepsTheCentre) {
  // Without a net the pin has to show 未結線 after the rename, while the two centre lines are
  // compared with their text from before.
  pin->lgNet = -1;
  PinDefViaDlgModel m(sel);
  ElemDlgList list;
  ElemFrame_Fill(m, &list);
  const std::vector<std::string> before = list.lines;
  quillet::ScriptAnswer({{"Q"}});
  ASSERT_TRUE(ElemFrame_DoubleClick(m, &list, 10, nullptr));
  EXPECT_STREQ(pin->u.via.name, "Q");
  EXPECT_EQ(list.lines[8], "論理ネット　　：　未結線");
  EXPECT_EQ(list.lines[10], "ピン名　　　　：  Q");
  EXPECT_EQ(list.lines[5], before[5]);
  EXPECT_EQ(list.lines[6], before[6]);
  EXPECT_EQ(list.selected, 10);
}

TEST_F(DefViaPin, TheViaButtonRunsTheDetailAndShowsTheViaLinesAgain) {
  pin->tableNo = defined;
  PinDefViaDlgModel m(sel);
  // The closing true makes this a change dialog. DefViaChangeDlg_SetUp must run before the checks
  // on layout and size, since they look at the finished window.
  ElemFrameDialog d(DefViaChangeDlg_Template(), kSigViaDlgList, m, nullptr, true);
  DefViaChangeDlg_SetUp(d, m);
  tolva::test::ExpectCleanLayout(&d);
  EXPECT_EQ(d.windowTitle().toStdString(), "ＰＩＮ変更（定義ＶＩＡ）");
  // Resizable: the list fills the window below the buttons.
  const QSize start = d.size();
  d.resize(start.width() + 60, start.height() + 40);
  EXPECT_EQ(d.Control(kSigViaDlgList)->width(), d.width());
  // The size at opening is also the smallest allowed, so the window can only grow from there.
  EXPECT_EQ(d.minimumSize(), start);
  int shown = 0;
  DefViaDetailDlg_SetScript([&](DefViaDetailDialog& detail) {
    ++shown;
    EXPECT_EQ(detail.List()->count(), 2);
    detail.Command(2);
  });
  // Invoked on the same thread, the click returns only after the detail window has closed, so
  // shown can be checked at once.
  ASSERT_TRUE(QMetaObject::invokeMethod(d.Control(kViaDetailButton), "click"));
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(d.Lines().lines[2], "穴径　　　　　：　  0.300　  0.300");
  EXPECT_EQ(d.Lines().selected, 1);
  // The signal via variant lays out as well.
  EdtChnWorkRec work{};
  // The signal via variant takes its via from the figure in the work record, so only the table
  // number is filled in.
  work.fig.tableNo = defined;
  SigViaDefViaDlgModel sig(&work, nullptr);
  ElemFrameDialog s(DefViaChangeDlg_Template(), kSigViaDlgList, sig, nullptr, true);
  DefViaChangeDlg_SetUp(s, sig);
  tolva::test::ExpectCleanLayout(&s);
}

TEST_F(DefViaPin, TheViaDialogsButtonShowsThePadsOfItsVia) {
  QNFigRec fig{};
  fig.tableNo = defined;
  ElemPair pair{nullptr, &fig};
  int shown = 0;
  // From the via dialog the pads appear in the common data list window, hence the other script.
  // The script below presses the button, which opens that window and runs this one.
  DataListDlg_SetScript([&](DataListDialog& detail) {
    ++shown;
    EXPECT_EQ(detail.List()->count(), 2);
  });
  ElemDlg_SetScript([](ElemFrameDialog& d) {
    QMetaObject::invokeMethod(d.Control(kViaDetailButton), "click");
  });
  ViaDlg_Open(nullptr, &pair);
  EXPECT_EQ(shown, 1);
}

// The detail window over a pin whose via comes from defined via 1 with pads
// on the via layers of levels 1, 2 (negative) and 4.
struct DefViaWindow : DefViaPin {
  void SetUp() override {
    DefViaPin::SetUp();
    // Level 2 gets an aperture and becomes negative. That makes its row the one on which the
    // thermal radio can be chosen, while the rows of levels 1 and 4 are positive.
    SetAperture(via_board::Apt(ViaLayerOf(2), 3), 40000, 40000, 1, 2);
    SetNegative(2);
    QNViaTblRec row{};
    row.defViaNo = 1;
    for (int16_t l : {1, 2, 4}) row.apt[ViaLayerOf(l)] = TVT_MakeAptNo(0, 2, 1);
    // Replaces the ordinary via of the pin, so the base SetUp, which creates the pin, has to run
    // first.
    pin->tableNo = TVT_AddViaTblRec(ctx, &row);
    pin->lgNet = -1;
  }
  // Gives null if the id isn't a radio button; the tests use the result without a check.
  static QRadioButton* Radio(DefViaDetailDialog& d, int id) { return qobject_cast<QRadioButton*>(d.Control(id)); }
};

TEST_F(DefViaWindow, RadiosFollowTheRowAndOnlyOkMakesAViaRow) {
  const int32_t was = pin->tableNo;
  {
    DefViaDetailDialog d(nullptr, pin, false, nullptr);
    tolva::test::ExpectCleanLayout(&d);
    ASSERT_EQ(d.List()->count(), 3);
    EXPECT_FALSE(Radio(d, kDefViaThermal)->isEnabled());  // a positive layer
    EXPECT_TRUE(Radio(d, kDefViaConnect)->isChecked());
    // Row 1 is the negative level 2. Row 0, selected at the start, is positive, so the same radio
    // was disabled there.
    d.Select(1);
    ASSERT_TRUE(Radio(d, kDefViaThermal)->isEnabled());
    // Choosing thermal also moves the second choice to forced and rewrites the row's text at once,
    // before anything is stored.
    d.Command(kDefViaThermal);
    EXPECT_TRUE(Radio(d, kDefViaThermal)->isChecked());
    EXPECT_TRUE(Radio(d, kDefViaForced)->isChecked());
    EXPECT_NE(d.List()->item(1)->text().toStdString().find("ｻｰﾏﾙ"), std::string::npos);
    // Cancel drops these choices: the pin keeps its number, checked after the window is gone.
    d.Command(2);
  }
  EXPECT_EQ(pin->tableNo, was);
  TZMC_TestTakeReports();
  // The same choices, this time ended by OK. They give the pin another row number and raise a
  // register report.
  DefViaDetailDlg_SetScript([](DefViaDetailDialog& d) {
    d.Select(1);
    d.Command(kDefViaThermal);
    d.Command(1);
  });
  DefViaDetailDlg_Run(nullptr, nullptr, pin, false);
  EXPECT_NE(pin->tableNo, was);
  bool rowReported = false;
  for (const TzmcReport& r : TZMC_TestTakeReports()) rowReported |= r.operation == kTzmcRegister;
  EXPECT_TRUE(rowReported);
}

TEST_F(DefViaWindow, AnOrdinaryViaDisablesEveryRadio) {
  // Number 5 is an ordinary via, so pads are set on it directly. All six radios stay disabled, and
  // OK leaves the number alone.
  pin->tableNo = 5;
  for (int16_t l : {1, 2}) Via(5)->apt[ViaLayerOf(l)] = 1;
  DefViaDetailDialog d(nullptr, pin, false, nullptr);
  for (int id : {kDefViaConnect, kDefViaOpen, kDefViaThermal, kDefViaClear, kDefViaAuto, kDefViaForced})
    EXPECT_FALSE(d.Control(id)->isEnabled()) << id;
  d.Command(1);
  EXPECT_EQ(pin->tableNo, 5);
}

}  // namespace
