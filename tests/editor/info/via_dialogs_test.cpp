// The via dialogs of the normal via mode: the via look-ups, the signal via
// number check and editor, the VIA detail rows, the VIA change by line, the
// defined-via number text, and the dialogs' layouts.
#include <gtest/gtest.h>

#include <QListWidget>

#include <string>
#include <vector>

#include "core/base/grid/grid.h"
#include "core/db/store/design_session.h"
#include "core/tables/system_table.h"
#include "editor/info/defvia_change_model.h"
#include "editor/info/defvia_detail_model.h"
#include "editor/info/elem_frame_dialog.h"
#include "editor/info/sigvia_dlg_model.h"
#include "editor/info/via_detail_dialog.h"
#include "editor/common/via_detail_rec.h"
#include "editor/info/via_dialog.h"
#include "editor/info/via_dlg_model.h"
#include "editor/info/via_pad_model.h"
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

// Checks the via look-ups and the models behind the via dialogs on a small board in memory.
// ViaDialogs adds scripted keyboard answers and recorded message boxes to the board; ViaChange
// builds on it with a via record and a log of paint calls, DefViaDetail with a pin on a defined
// via. A typical test fills via rows, points a model at a record, edits it and then reads both the
// record and the shown lines. Answers have to be queued before the click that uses them. Lengths
// are in units of 1/100000 mm.
constexpr int32_t kMm = 100000;

// Levels 1-4 on layers 1-4 (via layers as the level table links them), holes
// 1 (through), 2 (layers 1-2), 3 (1-4), 4 (2-3); message boxes recorded and
// keyboard boxes answered by script.
struct ViaDialogs : via_board::ViaBoard {
  std::vector<plat::MessageBoxCall> boxes;
  void SetUp() override {
    ViaBoard::SetUp();
    // Unequal sides make a swap of X and Y visible: hole 2 is 0.300 by 0.200 mm.
    SetHole(2, 30000, 20000, 1, 2);
    Up();
    ENGENV_SetWorkStore(store);
    static QuilletParam keys{};
    QuilletInitialize(nullptr, &keys, nullptr);
    plat::SetMessageBoxHook([this](const plat::MessageBoxCall& c) {
      boxes.push_back(c);
      return plat::IDOK;
    });
  }
  void TearDown() override {
    quillet::ClearScript();
    tolva::test::RestoreScriptedHooks();
    GRD_SetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0, 0, 0);
    // The painter set by ViaChange captures its fixture, so it is cleared before that fixture goes
    // away.
    ViaDlg_SetPainter({});
    ENGENV_SetWorkStore(nullptr);
    ViaBoard::TearDown();
  }
  // Via row n with an aperture on the via layers of the given levels and a drill.
  void ViaRow(int32_t n, std::vector<int16_t> onLevels, int32_t drill) {
    QNViaTblRec* r = Via(n);
    ASSERT_NE(r, nullptr);
    // The apertures are indexed by via layer, not by level, hence ViaLayerOf. Layers that are not
    // named keep what the row already had.
    for (int16_t l : onLevels) r->apt[ViaLayerOf(l)] = 1;
    TVT_Set_DrlNo(ctx, r, drill);
  }
  // Queues the answer to one keyboard box; an empty list cancels the box.
  static void Answer(std::vector<std::string> lines) { quillet::ScriptAnswer({std::move(lines)}); }
};

TEST_F(ViaDialogs, LookUpsGiveHoleSizesLayersAndDefinedVia) {
  ViaRow(5, {1}, 2);
  ViaRow(6, {1}, 0);
  // Works on a copy, so row 5 keeps drill 2 while the added row gets drill 3 and the defined via
  // number 3.
  QNViaTblRec row = *Via(5);
  row.defViaNo = 3;
  TVT_Set_DrlNo(ctx, &row, 3);
  const int32_t defined = TVT_AddViaTblRec(ctx, &row);
  // Rows made from a defined via get numbers of 1024 or more, apart from ordinary rows such as 5
  // and 6.
  ASSERT_GE(defined, 1024);
  const struct {
    int32_t via;
    ViaHoleSize size;
    int16_t first, last;
    int32_t defVia;
  } cases[] = {
      {5, {30000, 20000}, 1, 2, 0},
      {6, {0, 0}, 0, 0, 0},          // no drill
      {defined, {30000, 30000}, 1, 4, 3},
      {99999, {0, 0}, 0, 0, 0},      // no such row
  };
  for (const auto& c : cases) {
    const ViaHoleSize s = SigVia_GetHoleSize(c.via);
    EXPECT_EQ(s.x, c.size.x) << c.via;
    EXPECT_EQ(s.y, c.size.y) << c.via;
    // Starting from -1 shows that the call really writes its zeros: for a via without a drill, or
    // without a row, untouched variables would fail.
    int16_t first = -1, last = -1;
    SigVia_GetHoleLayers(c.via, &first, &last);
    EXPECT_EQ(first, c.first) << c.via;
    EXPECT_EQ(last, c.last) << c.via;
    EXPECT_EQ(SigVia_GetDefViaNo(c.via), c.defVia) << c.via;
  }
}

TEST_F(ViaDialogs, OnlyLinesOfTheViasNetEndingOnItsCentreCanRefuseANumber) {
  ViaRow(5, {1}, 0);     // flash on level 1 only, no hole
  ViaRow(6, {1, 2}, 4);  // hole on layers 2-3
  ViaRow(7, {1, 2}, 1);  // through hole: first layer 0
  Line(1, 1, 10 * kMm, 10 * kMm, 20 * kMm, 10 * kMm);
  Line(2, 2, 10 * kMm, 10 * kMm, 10 * kMm, 20 * kMm);  // another net on level 2
  Line(1, 2, 11 * kMm, 10 * kMm, 11 * kMm, 20 * kMm);  // the net, off the centre
  EdtChnWorkRec rec{};
  rec.fig.lgNet = 1;
  // The via's centre is the first end, (10 mm, 10 mm). Of the three lines just the first is of net
  // 1 and ends there, so at this point level 1 alone can refuse a number.
  rec.fig.u.ends.x1 = 10 * kMm, rec.fig.u.ends.y1 = 10 * kMm;
  // Row 5 has no hole and still fits, since its flash on level 1 is all that the line needs.
  EXPECT_EQ(SigVia_CheckViaNo(ctx, rec, 5), kSigViaFits);
  EXPECT_EQ(SigVia_CheckViaNo(ctx, rec, 6), kSigViaNoHoleLayer);  // level 1 is layer 1, below the hole
  EXPECT_EQ(SigVia_CheckViaNo(ctx, rec, 7), kSigViaFits);         // checked for flashes only
  Line(1, 2, 10 * kMm, 10 * kMm, 10 * kMm, 5 * kMm);              // the net on level 2, ending on the centre
  // Row 5 fitted a moment ago. The new line brings in level 2, where the row has no flash, so the
  // same number is now refused.
  EXPECT_EQ(SigVia_CheckViaNo(ctx, rec, 5), kSigViaNoFlash);
  EXPECT_EQ(SigVia_CheckViaNo(ctx, rec, 8), kSigViaNoFlash);  // a row without any aperture
}

TEST_F(ViaDialogs, ARefusedNumberIsExplainedAndAskedAgain) {
  ViaRow(5, {1}, 0);
  ViaRow(6, {1}, 4);
  ViaRow(8, {1}, 2);
  Line(1, 1, 10 * kMm, 10 * kMm, 20 * kMm, 10 * kMm);
  EdtChnWorkRec rec{};
  rec.fig.tableNo = 8;
  rec.fig.lgNet = 1;
  rec.fig.phNet = -1;
  rec.fig.u.ends.x1 = 10 * kMm, rec.fig.u.ends.y1 = 10 * kMm;
  // The model works on rec itself, so an accepted number is found in rec.fig.tableNo without any
  // further step.
  SigViaDlgModel m(&rec, nullptr);
  EXPECT_EQ(m.Caption(), "信号ＶＩＡ変更");
  ElemDlgList list;
  ElemFrame_Fill(m, &list);
  ASSERT_EQ(list.lines.size(), 10u);
  // Via 8 uses drill 2, the hole of 0.300 by 0.200 mm.
  EXPECT_EQ(list.lines[2], "穴径　　　　　：　  0.300　  0.200");
  EXPECT_EQ(list.lines[9], "ピン名       ：　");
  const std::vector<std::string> before = list.lines;
  // Cancelled: every line rebuilt as it was.
  Answer({});
  EXPECT_FALSE(ElemFrame_DoubleClick(m, &list, 0, nullptr));
  EXPECT_EQ(list.lines, before);
  // 9 has no flash on level 1, 6's hole misses layer 1; 5 is taken.
  Answer({"9"});
  Answer({"6"});
  Answer({"5"});
  // One double click uses up all three answers: after each refusal the number box opens again,
  // until 5 fits.
  ASSERT_TRUE(ElemFrame_DoubleClick(m, &list, 0, nullptr));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "フラッシュの設定がないので 信号線が切断されます");
  EXPECT_EQ(boxes[1].text, "ホールレイヤの設定がないので 信号線が切断されます");
  EXPECT_EQ(boxes[0].caption, "確 認");
  EXPECT_EQ(rec.fig.tableNo, 5);
  EXPECT_EQ(list.lines[0], "ＶＩＡ番号　　：　  5");
  // Via 5 has no drill, so the hole size and the layer line must drop to zero and not keep the
  // values of via 8.
  EXPECT_EQ(list.lines[2], "穴径　　　　　：　  0.000　  0.000");
  EXPECT_EQ(list.lines[5], "Ｆレイヤ　　　：　  0");
  EXPECT_EQ(list.selected, 0);
}

TEST_F(ViaDialogs, ASignalViaWithoutNetKeepsItsCaptionAndIsNeverLocked) {
  EdtChnWorkRec rec{};
  rec.fig.tableNo = 5;
  // A net of -1 means no net. The caption is then ＰＩＮ, not 信号ＶＩＡ変更, and Guard lets the edit
  // through without showing a box.
  rec.fig.lgNet = -1;
  SigViaDlgModel m(&rec, nullptr);
  EXPECT_EQ(m.Caption(), "ＰＩＮ");
  EXPECT_TRUE(m.Guard(nullptr));
  EXPECT_TRUE(boxes.empty());
}

TEST(ViaPadCells, SizesUseAndDcodes) {
  // The first two rows both have a Y size of 0. With 1 in the fifth field the X size is repeated,
  // so 0.500 shows twice; with 2 there Y stays 0.000. In the last field 0 reads 空白 and -4 reads
  // 自動, while other values show as numbers.
  const struct {
    ViaPadRow row;
    std::vector<std::string> cells;
  } cases[] = {
      {{1, 7, 50000, 0, 1, 1, 12}, {"     1    ", "   L  7    ", "   0.500 ", "  0.500 ", "ﾗﾝﾄﾞ", "    12  "}},
      {{2, 8, 50000, 0, 2, 2, 0}, {"     2    ", "   L  8    ", "   0.500 ", "  0.000 ", "ｻｰﾏﾙ", " 空白   "}},
      {{3, 9, 40000, 30000, 1, 3, -4}, {"     3    ", "   L  9    ", "   0.400 ", "  0.300 ", "ｸﾘｱ", " 自動   "}},
      {{4, 10, 0, 0, 0, 9, 1}, {"     4    ", "   L 10    ", "   0.000 ", "  0.000 ", "---", "     1  "}},
  };
  for (const auto& c : cases) EXPECT_EQ(ViaPad_Cells(c.row), c.cells) << c.row.layer;
}

TEST_F(ViaDialogs, TheDetailListsOneRowPerViaLayerWithAnAperture) {
  SetAperture(7, 50000, 0, 1, 1);
  ViaRow(5, {}, 0);
  // Levels 1, 2 and 4 get an aperture and level 3 gets none, so the third row has to be layer 4.
  Via(5)->apt[ViaLayerOf(1)] = 7;
  Via(5)->apt[ViaLayerOf(2)] = 7;
  Via(5)->apt[ViaLayerOf(4)] = 7;
  const std::vector<ViaPadRow> rows = ViaPadList_Build(5);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2].layer, 4);
  // Aperture 7 has a Y size of 0, and the Y column shows its X size.
  EXPECT_EQ(ViaPad_Cells(rows[0])[3], "  0.500 ");
  EXPECT_TRUE(ViaPadList_Build(6).empty());
  // The window: shown rows, and the caller's position untouched.
  MainWndState state{};
  // The state is a local whose address is handed over, so null is put back before the test ends.
  MAIN_SetState(&state);
  // Plays the position of the window that opens the detail. Showing the detail and running its
  // command must not overwrite it.
  ElemFrame_StorePosition(30, 40);
  std::unique_ptr<DataListDialog> d = ViaDetailDlg_Create(nullptr, 5);
  EXPECT_EQ(d->List()->count(), 3);
  tolva::test::ExpectCleanLayout(d.get());
  d->Command(1);
  int x = -1, y = -1;
  ElemFrame_Position(&x, &y);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 40);
  MAIN_SetState(nullptr);
  EXPECT_EQ(ViaDetailDlg_Create(nullptr, 6)->List()->count(), 0);
}

// Puts the grid origin at 100 mm and the via at 120 mm in X, and logs the paint calls of each
// edit.
struct ViaChange : ViaDialogs {
  QNFigRec rec{};
  std::vector<std::pair<int, int32_t>> painted;  // mode, x
  void SetUp() override {
    ViaDialogs::SetUp();
    GRD_SetGenten(SYS_GetGridBlock(DDM_SessionContext()), 0, 100 * kMm, 0);
    rec.kind = 1328;
    rec.tableNo = 5;
    rec.p.pos.x = 120 * kMm;
    rec.phNet = rec.lgNet = -1;
    rec.pinNo = 3;
    // X is copied during the call. The record changes between the two calls of an edit, so a kept
    // pointer would show the last value for both.
    ViaDlg_SetPainter([this](const DataPH*, const QNFigRec* r, int16_t, int mode) {
      painted.emplace_back(mode, r->p.pos.x);
    });
  }
};

TEST_F(ViaChange, CentreXIsTypedAgainstTheOriginInsideTheWorkArea) {
  ViaDlgModel m(nullptr, &rec);
  ElemDlgList list;
  ElemFrame_Fill(m, &list);
  EXPECT_EQ(list.lines[2], "中心Ｘ　　　　：　20.0000");
  EXPECT_EQ(list.lines[7], "ピン番号   　 ：　3");
  EXPECT_EQ(list.lines[8], "VIAロック  　 ：　ＯＦＦ");
  // The typed value is added to the origin: -1601 gives 100 - 1601 = -1501 mm and is refused,
  // while -1600 gives -1500 mm and is still inside.
  Answer({"-1601"});  // outside: the box stays open and is escaped
  EXPECT_FALSE(ElemFrame_DoubleClick(m, &list, 2, nullptr));
  EXPECT_EQ(rec.p.pos.x, 120 * kMm);
  Answer({"-1600"});
  ASSERT_TRUE(ElemFrame_DoubleClick(m, &list, 2, nullptr));
  EXPECT_EQ(rec.p.pos.x, -1500 * kMm);
  Answer({"0"});
  ASSERT_TRUE(ElemFrame_DoubleClick(m, &list, 2, nullptr));
  EXPECT_EQ(rec.p.pos.x, 100 * kMm);
  EXPECT_EQ(list.lines[2], "中心Ｘ　　　　：　 0.0000");
  // Each change wipes the old drawing, then draws the new one.
  ASSERT_EQ(painted.size(), 4u);
  // Two calls for each accepted change and none for the refused one make 4. The wipe, mode 0,
  // still sees the old X of -1500 mm; the drawing, mode 1, sees the new 100 mm.
  EXPECT_EQ(painted[2], std::make_pair(0, -1500 * kMm));
  EXPECT_EQ(painted[3], std::make_pair(1, 100 * kMm));
}

TEST_F(ViaChange, ALockedViaChangesOnlyItsLockAndTheLockLineTakesItsShortForm) {
  rec.status = kViaLockBit;
  ViaDlgModel m(nullptr, &rec);
  ElemDlgList list;
  ElemFrame_Fill(m, &list);
  EXPECT_EQ(list.lines[8], "VIAロック  　 ：　ＯＮ");
  // The refused click does not use this answer, as a locked via opens no box. It stays queued and
  // serves the click on the same line after the unlock, which is why 7 arrives there without a
  // second Answer.
  Answer({"7"});
  EXPECT_FALSE(ElemFrame_DoubleClick(m, &list, 0, nullptr));
  EXPECT_EQ(rec.tableNo, 5);
  ASSERT_TRUE(ElemFrame_DoubleClick(m, &list, 8, nullptr));  // unlocked
  // The edit writes this line with other spaces and another colon than the first filling does, so
  // both forms are compared literally.
  EXPECT_EQ(list.lines[8], "VIAロック     :  ＯＦＦ");
  ASSERT_TRUE(ElemFrame_DoubleClick(m, &list, 0, nullptr));  // now the number changes
  EXPECT_EQ(rec.tableNo, 7);
  EXPECT_EQ(list.lines[0], "ＶＩＡ番号　　：　  7");
  ASSERT_TRUE(ElemFrame_DoubleClick(m, &list, 8, nullptr));  // locked again
  EXPECT_EQ(rec.status, kViaLockBit);
  EXPECT_EQ(list.lines[8], "VIAロック     :  ＯＮ");
  EXPECT_TRUE(painted.size() == 2u);  // the lock itself repaints nothing
}

TEST_F(ViaDialogs, ASignalViaChangesOnlyTheDefinedViaLineOfADefinedVia) {
  ViaRow(5, {1, 2}, 1);
  // The copy takes over the apertures and the through hole of row 5. Its defined via number 3 is
  // what the dialog shows as A3.
  QNViaTblRec row = *Via(5);
  row.defViaNo = 3;
  const int32_t defined = TVT_AddViaTblRec(ctx, &row);
  ASSERT_GE(defined, 1024);
  ViaRow(6, {1}, 0);
  Line(1, 1, 10 * kMm, 10 * kMm, 20 * kMm, 10 * kMm);
  EdtChnWorkRec rec{};
  rec.fig.lgNet = 1;
  rec.fig.phNet = -1;
  rec.fig.u.ends.x1 = 10 * kMm, rec.fig.u.ends.y1 = 10 * kMm;
  // An ordinary via: no line changes.
  rec.fig.tableNo = 6;
  SigViaDefViaDlgModel plain(&rec, nullptr);
  EXPECT_EQ(plain.Lines()[1], "定義ＶＩＡ番号：　------");
  EXPECT_EQ(plain.Lines()[2], "穴径　　　　　：ホール無し");
  EXPECT_FALSE(plain.HasEditor(1));
  // Both models point to the same rec, so this reaches plain as well; plain must not be used for
  // the ordinary via from here on.
  rec.fig.tableNo = defined;
  SigViaDefViaDlgModel m(&rec, nullptr);
  EXPECT_EQ(m.Lines()[1], "定義ＶＩＡ番号：　A3");
  EXPECT_EQ(m.Lines()[2], "穴径　　　　　：  0.300　  0.300");
  EXPECT_FALSE(m.HasEditor(0));
  // The same number changes nothing.
  Answer({"A3"});
  // Called on the model directly, without the frame. The result is false because A3 is the number
  // the via already has.
  EXPECT_FALSE(m.Edit(1, nullptr));
  EXPECT_EQ(rec.fig.tableNo, defined);
}

TEST(DefViaNoParse, TextsAndTheirNumbers) {
  // One capital A may stand before one to three digits, and the value has to lie in 0 to 128: A007
  // is 7, while 129 and 1234 fail. As 0 is a valid number, failure is told by -1.
  const struct {
    const char* text;
    int value;
  } cases[] = {{"A7", 7},  {"A007", 7},   {"7", 7},     {"007", 7}, {"a7", -1}, {"A", -1},  {"A1234", -1},
               {"1234", -1}, {"-1", -1}, {"129", -1}, {"128", 128}, {"0", 0},   {"A0", 0},  {"", -1}, {"A 7", -1}};
  for (const auto& c : cases) EXPECT_EQ(DefViaNo_Parse(c.text), c.value) << c.text;
}

TEST_F(ViaDialogs, TheViaDialogsLayOutCleanly) {
  QNFigRec fig{};
  fig.tableNo = 5;
  ViaDlgModel via(nullptr, &fig);
  // Each model is declared before the dialog it is given to, so the dialog is destroyed first.
  ElemFrameDialog d190(ViaDlg_Template(), kViaDlgList, via, nullptr, true);
  tolva::test::ExpectCleanLayout(&d190);
  EdtChnWorkRec work{};
  work.fig.tableNo = 5;
  SigViaDlgModel sig(&work, nullptr);
  ElemFrameDialog d192(SigViaDlg_Template(), kSigViaDlgList, sig, nullptr, true);
  tolva::test::ExpectCleanLayout(&d192);
  // The window takes its title from the model's caption.
  EXPECT_EQ(d192.windowTitle().toStdString(), "ＰＩＮ");
}

}  // namespace

namespace {

// A pin's via made from defined via 3 with pads on the via layers of levels
// 1, 2 and 4 (level 2 negative).
struct DefViaDetail : ViaDialogs {
  QNFigRec pin{};
  int32_t defined = 0;
  void SetUp() override {
    ViaDialogs::SetUp();
    SetAperture(via_board::Apt(ViaLayerOf(2), 3), 40000, 40000, 1, 2);  // the thermal pad of level 2's layer
    // Sets level 2 apart from levels 1 and 4, because the thermal state is offered on a negative
    // layer and not on a positive one.
    SetNegative(2);
    QNViaTblRec row{};
    row.defViaNo = 3;
    // The three pads start out alike, so a difference between the entries later on comes from the
    // layer or from an edit.
    for (int16_t l : {1, 2, 4}) row.apt[ViaLayerOf(l)] = TVT_MakeAptNo(0, 2, 1);
    defined = TVT_AddViaTblRec(ctx, &row);
    ASSERT_GE(defined, 1024);
    pin.tableNo = defined;
    pin.lgNet = -1;
    pin.pinNo = 0;
  }
};

TEST_F(DefViaDetail, ListsEveryLayerWithAPadAndChangesOnlyOnOk) {
  DefViaDetailModel m(nullptr, &pin, false);
  ASSERT_EQ(m.Entries().size(), 3u);
  EXPECT_EQ(m.Entries()[0].state, 1);  // 結線
  // The state text has to start as far from the end of the row as the expected tail is long. Both
  // lengths count bytes, not characters.
  EXPECT_EQ(m.Rows()[0].find("  結線"), m.Rows()[0].size() - std::string("  結線 空白  自動").size());
  // A positive layer cannot take "ｻｰﾏﾙ"; the negative one can.
  EXPECT_FALSE(m.Radios(0).thermalClear);
  EXPECT_TRUE(m.Radios(0).connectOpen);
  ASSERT_TRUE(m.Radios(1).thermalClear);
  // Entry 1 is the layer of level 2, as entries follow the listed layers. State 3 picks the
  // thermal aperture that SetUp gave a size, and marks it as assigned; until Apply this stays in
  // the model.
  ASSERT_TRUE(m.SetState(nullptr, 1, 3));
  EXPECT_EQ(m.Entries()[1].aptNo, via_board::Apt(ViaLayerOf(2), 3));
  EXPECT_EQ(m.Entries()[1].assign, 1);
  EXPECT_EQ(pin.tableNo, defined);  // nothing stored before OK
  // Apply stores the edited pads under another row number and moves the pin to it. It returns that
  // number, so 0 is left to mean that nothing changed, as the next test expects.
  const int32_t made = m.Apply(nullptr);
  ASSERT_GT(made, 0);
  EXPECT_NE(made, defined);
  EXPECT_EQ(pin.tableNo, made);
  const QNViaTblRec* row = Via(made);
  ASSERT_NE(row, nullptr);
  // The row holds the pad as packed by TVT_MakeAptNo, so it is compared with a packed value and
  // not with the bare aperture number.
  EXPECT_EQ(row->apt[ViaLayerOf(2)], TVT_MakeAptNo(1, 4, uint32_t(via_board::Apt(ViaLayerOf(2), 3))));
}

TEST_F(DefViaDetail, AnOrdinaryViaShowsButChangesNothing) {
  // Row 5 has no defined via number. Its two layers are listed, yet the radios are off, SetState
  // refuses, Apply returns 0 and the pin keeps its row.
  ViaRow(5, {1, 2}, 1);
  pin.tableNo = 5;
  DefViaDetailModel m(nullptr, &pin, false);
  ASSERT_EQ(m.Entries().size(), 2u);
  EXPECT_FALSE(m.Radios(0).connectOpen);
  EXPECT_FALSE(m.Radios(0).assignEnabled);
  EXPECT_FALSE(m.SetState(nullptr, 0, 0));
  EXPECT_EQ(m.Apply(nullptr), 0);
  EXPECT_EQ(pin.tableNo, 5);
}

}  // namespace
