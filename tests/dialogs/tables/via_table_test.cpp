// The via table editor and its row editor on a design in memory: the via
// layers and display lists read from the via display slots, the via list and
// active list, what OK writes (slots, via layers, vias and the levels' links),
// the limit level, the row editor's kinds, clearing, holes and pads, the
// nested hole and base-size editors with their save question, and the
// offscreen layout of both dialogs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTimer>

#include <functional>

#include "core/concurrent/member_client_internal.h"
#include "core/tables/hole_table.h"
#include "core/tables/via_layer_table.h"
#include "core/tables/via_table_internal.h"
#include "dialogs/tables/hole_row_dialog.h"
#include "dialogs/tables/size_row_dialog.h"
#include "dialogs/tables/via_row_dialog.h"
#include "dialogs/tables/via_table_dialog.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "platform/sjis.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/dialogs/layout_check.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::Click;
using tolva::test::MsgBoxScript;
using tolva::test::OpenDialogOf;

// Only kLineSize is set up without use flags, so a via that refers to it shows no pad. The other
// two are usable as lands.
constexpr int kLand = 3, kSmallLand = 5, kLineSize = 2;  // base sizes

// Levels 1 and 2: copper on layers 1 and 2; level 3: silk on layer 1 (no via
// layer); level 4: resist on layer 1. Via layers (in level order): copper 1,
// copper 2, resist 1. Slots of a new via table: levels 1, 2, 3.
struct ViaDialogs : tables2_test::DesignTables {
  // Handed to QuilletInitialize by address, so it has to live as long as the keyboard input is set
  // up; TearDown passes null before the fixture goes.
  QuilletParam keys{};
  void SetUp() override {
    DesignTables::SetUp();
    MakeApertures(12);
    // Lengths are stored in units of 1/100000 of what the dialogs show: 100000 by 120000 reads as
    // 1.000 by 1.200, and the hole of 30000 below as 0.300.
    SetAperture(kLand, 100000, 120000, 0, kTszUseFlash | (1u << 2));
    SetAperture(kSmallLand, 60000, 60000, 1, kTszUseBoth);
    SetAperture(kLineSize, 20000, 0, 0, 0);
    MakeLevels(6);
    // The arguments are level, layer, data type and colour. Type 2 is copper, 3 resist and 5 silk.
    SetLevel(1, 1, 2, 5);
    SetLevel(2, 2, 2, 6);
    SetLevel(3, 1, 5, 7);
    SetLevel(4, 1, 3, 8);
    SetNegative(2);
    MakeHoles(6);
    SetHole(3, 30000, 30000, 0, 0);
    TablesUp();
    // Drops notices queued so far, so a test that checks them sees only those of its own dialog.
    TZMC_TestTakeDialogNotices();
    QuilletInitialize(nullptr, &keys, nullptr);
  }
  void TearDown() override {
    TZMC_TestSetDlgLimitLevel(0);
    // Answers a test left unused are removed, or the next prompt of a later test would take them.
    quillet::ClearScript();
    QuilletInitialize(nullptr, nullptr, nullptr);
    DesignTables::TearDown();
  }
  ViaTableHead* ViaHead() { return VT_Head(Vias()); }
  // The via-layer copy row of layer and data type, or -1.
  static int LayerRow(const zev::ViaTableModel& m, int16_t layer, uint32_t type) {
    // The low four bits of levelCode hold the data type, so layer and type together pick out one
    // row.
    for (int k = 0; k < m.Layers().Count(); ++k)
      if (m.Layers().rows[k].layer == layer && (m.Layers().rows[k].levelCode & 0xF) == type) return k;
    return -1;
  }
  // The display-list item of a copy row.
  static int ItemOf(const zev::ViaTableModel& m, int row) {
    // Item 0 of a display list means no layer, so the row at position 0 is item 1. A row that is
    // not offered gives -1.
    const auto& rows = m.DisplayRows();
    const auto it = std::find(rows.begin(), rows.end(), row);
    return it == rows.end() ? -1 : int(it - rows.begin()) + 1;
  }

  // Runs the editor through its real entry point and returns its result. DLG_QNVia blocks until
  // the dialog closes, so the script is queued first and runs from the dialog's own event loop.
  int RunVia(const std::function<void(zev::ViaTableDialog*)>& script) {
    bool ran = false;
    QTimer::singleShot(0, [&] {
      auto* dlg = OpenDialogOf<zev::ViaTableDialog>();
      ran = dlg != nullptr;
      if (dlg) script(dlg);
      // The dialog is looked up again because the script may have closed it. One still open is
      // cancelled, as DLG_QNVia would otherwise not return.
      if ((dlg = OpenDialogOf<zev::ViaTableDialog>())) dlg->EndCancelled();
    });
    const int result = DLG_QNVia(store);
    EXPECT_TRUE(ran) << "the dialog was not shown";
    return result;
  }
  // Plays script on the next dialog of type T that opens, then closes it with button id.
  template <typename T>
  static void WhenOpen(const std::function<void(T*)>& script, int closeId = 1) {
    // Script and id are captured by value: this function has returned by the time the timer fires.
    QTimer::singleShot(0, [script, closeId] {
      auto* dlg = OpenDialogOf<T>();
      ASSERT_NE(dlg, nullptr) << "no nested editor";
      script(dlg);
      if ((dlg = OpenDialogOf<T>())) Click(dlg, closeId);
    });
  }
};

TEST_F(ViaDialogs, OpeningReadsTheSlotsIntoTheDisplayListsAndListsTheShownVias) {
  ViaHead()->dispNum = 10;
  ViaHead()->active = 15;
  ViaHead()->slots[3] = {200, 4};  // a level the table does not hold: ignored
  ViaHead()->slots[4] = {-3, 4};
  Via(15)->reserved540[2] = 1;
  Via(4)->drlNo = 3;
  // The words of apt are indexed by via layer number, so this puts the land on via layer 1, which
  // is copper 1.
  Via(4)->apt[1] = kLand;
  Via(5)->drlNo = 9;  // no such hole: names none
  Via(5)->apt[1] = kLineSize;
  // The model reads the tables when it is built, so the records and slots above have to be set
  // first.
  zev::ViaTableModel model(ctx, 0);
  zev::ViaTableDialog dlg(model);

  EXPECT_EQ(dlg.ViaList()->count(), 10);
  // The list shows ten rows, but the active list also offers via 15, so an active via beyond the
  // shown rows can still be selected.
  EXPECT_EQ(model.ActiveList(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15}));
  EXPECT_EQ(static_cast<QComboBox*>(dlg.Control(1087))->currentText().toStdString(), "15");
  const int copper1 = LayerRow(model, 1, 2), copper2 = LayerRow(model, 2, 2), resist = LayerRow(model, 1, 3);
  ASSERT_GE(copper1, 0);
  ASSERT_GE(resist, 0);
  EXPECT_EQ(dlg.DisplayList(0)->currentIndex(), ItemOf(model, copper1));
  EXPECT_EQ(dlg.DisplayList(1)->currentIndex(), ItemOf(model, copper2));
  // List 2 stays unset because its slot names level 3, silk, which has no via layer. Lists 3 and 4
  // had levels 200 and -3 in their slots.
  for (int k = 2; k < 6; ++k) EXPECT_EQ(dlg.DisplayList(k)->currentText().toStdString(), "設定なし") << k;
  EXPECT_EQ(static_cast<QLabel*>(dlg.Control(1271))->text().toStdString(), "設定なし");
  // No slot names level 4, so the resist layer exists as a row but is not displayed.
  EXPECT_EQ(model.Layers().rows[resist].dispFlag, 0);
  EXPECT_EQ(model.LayerCell(copper1, zev::kVlColVia), "ON");
  EXPECT_EQ(model.LayerCell(copper1, zev::kVlColUsage), "配線層");
  EXPECT_EQ(model.LayerCell(copper2, zev::kVlColPolarity), "ネガ");
  EXPECT_EQ(model.LayerCell(resist, zev::kVlColVia), "---");
  // Skipping the unusable slots while opening does not count as a change, so Cancel would not ask.
  EXPECT_FALSE(model.State().Modified());

  // Via 4 (row 3): hole 3 and the land on display layer 1; via 5: no hole,
  // and a line size is no pad.
  const std::pair<int, const char*> via4[] = {{0, "4"}, {1, "0.300"}, {3, "円"}, {5, "1.000"}, {6, "1.200"},
                                              {7, "円"}, {8, "ﾗﾝﾄﾞ"}, {9, ""}, {17, "   "}, {18, "---"}};
  for (auto [column, text] : via4) EXPECT_EQ(model.ViaCell(3, column), text) << column;
  for (int column : {1, 5, 8}) EXPECT_EQ(model.ViaCell(4, column), "") << column;
}

TEST_F(ViaDialogs, GappedNumbersAreLookedUpByNumber) {
  Via(3)->setMode = kViaSetFree;  // not in the copy: rows from via 4 on sit one place earlier
  Via(4)->drlNo = 3;
  ViaHead()->layers[1].number = 0;  // via layer 1 gone: the copy starts with via layer 2
  Via(4)->apt[2] = kLand;
  zev::ViaTableModel model(ctx, 0);
  ASSERT_EQ(model.Layers().rows[0].number, 2);
  EXPECT_EQ(model.DisplayChoice(0), 0) << "slot 1 names level 1, whose via layer is gone";
  EXPECT_EQ(model.DisplayRow(1), 0) << "slot 2: level 2 on via layer 2";
  // Row 0 of the copy is now via layer 2. Putting it on the first display list makes column 5 of
  // the via list show that layer's pad.
  model.ChooseDisplay(0, ItemOf(model, 0));
  // A row of the list stands for via number row + 1 even where the copy has a gap: row 2 keeps the
  // number 3 but has nothing else to show.
  EXPECT_EQ(model.ViaCell(2, 0), "3");
  EXPECT_EQ(model.ViaCell(2, 1), "") << "via 3 has no row";
  EXPECT_EQ(model.ViaCell(3, 1), "0.300") << "row 3 is via 4";
  EXPECT_EQ(model.ViaCell(3, 5), "1.000") << "via layer 2 is served by word 2";
  // Row 2 has no record behind it, so nothing is cleared and no change is reported.
  EXPECT_FALSE(model.ClearVias({2}));
  zev::ViaRowModel row(ctx, 4, 0, {});
  EXPECT_EQ(row.Rec()->viaNo, 4);
  // Takes a row, not a layer number: row 0 is via layer 2, so it is word 2 of apt that becomes 0.
  EXPECT_TRUE(row.ClearLayers({0}));
  EXPECT_EQ(row.Rec()->apt[2], 0u);
}

TEST_F(ViaDialogs, DisplayListsSetOneFlagPerViaLayerAndOkFillsTheSlotsAndRelinksTheLevels) {
  SetLevel(5, 2, 2);  // a second copper level on layer 2: the same via layer as level 2
  tables2_test::Put<int32_t>(Level(1), 12, 77);  // stale links are made again
  tables2_test::Put<int32_t>(Level(6), 12, 5);
  // Kept outside the block because the model, and its rows with it, is gone when the links are
  // checked.
  int32_t numbers[3] = {};
  {
    zev::ViaTableModel model(ctx, 0);
    const int copper1 = LayerRow(model, 1, 2), copper2 = LayerRow(model, 2, 2), resist = LayerRow(model, 1, 3);
    numbers[0] = model.Layers().rows[copper1].number;
    numbers[1] = model.Layers().rows[copper2].number;
    numbers[2] = model.Layers().rows[resist].number;
    // Item 0 takes the layer off display by clearing its flag.
    EXPECT_TRUE(model.ChooseDisplay(0, 0));               // copper 1 off
    EXPECT_TRUE(model.ChooseDisplay(0, ItemOf(model, resist)));
    // List 0 already shows the resist layer. There is one flag per via layer, so choosing it a
    // second time changes nothing and returns false.
    EXPECT_FALSE(model.ChooseDisplay(2, ItemOf(model, resist)));  // the same layer again: no new flag
    EXPECT_TRUE(model.ChooseDisplay(1, 0));
    model.SetLayerColour(resist, 33);
    int flags = 0;
    for (int k = 0; k < model.Layers().Count(); ++k) flags += model.Layers().rows[k].dispFlag;
    // Copper 1 and copper 2 were switched off and resist was counted once, which leaves a single
    // flag.
    EXPECT_EQ(flags, 1);
    EXPECT_EQ(model.Layers().rows[copper2].dispFlag, 0);
    model.Write();
  }
  // A slot stores a level, not a via layer: the resist layer is written as level 4, with the
  // colour set on its row. The remaining slots are emptied.
  EXPECT_EQ(ViaHead()->slots[0].level, 4);
  EXPECT_EQ(ViaHead()->slots[0].colour, 33);
  for (int s = 1; s < 6; ++s) EXPECT_EQ(ViaHead()->slots[s].level, 0) << s;
  // Silk (level 3) has no via layer, level 6 no layer.
  const int32_t links[] = {numbers[0], numbers[1], 0, numbers[2], numbers[1], 0};
  // Levels 2 and 5 share one via layer and so get the same number. The stale 77 on level 1 is
  // replaced, and the 5 on level 6 becomes 0.
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(ViaLayerOf(k), links[k - 1]) << "level " << k;
}

TEST_F(ViaDialogs, AViaLayerWhoseLevelWasRemovedFillsNoSlot) {
  SetLevel(2, 7, 2, 6);  // level 2 leaves layer 2: via layer (2, copper) has no level now
  zev::ViaTableModel model(ctx, 0);
  const int copper2 = LayerRow(model, 2, 2);
  ASSERT_GE(copper2, 0);
  EXPECT_EQ(model.Layers().rows[copper2].dispFlag, 0) << "slot 2 names level 2, on no via layer now";
  // This replaces copper 1 on the first list, so the only flagged layer is one that no level
  // belongs to. With no level to store, every slot ends up 0.
  model.ChooseDisplay(0, ItemOf(model, copper2));
  model.Write();
  for (int s = 0; s < 6; ++s) EXPECT_EQ(ViaHead()->slots[s].level, 0) << s;
  // Level 2 is now copper on layer 7, for which there is no via layer, so its link is 0. Level 1
  // keeps a link.
  EXPECT_EQ(ViaLayerOf(2), 0);
  EXPECT_NE(ViaLayerOf(1), 0);
}

TEST_F(ViaDialogs, UnderTheLimitHoleFlagsAndDisplayListsChangeAndOkWritesButNamesAndColoursDoNot) {
  TZMC_TestSetDlgLimitLevel(1);
  const int result = RunVia([](zev::ViaTableDialog* dlg) {
    EXPECT_EQ(dlg->windowTitle().toStdString(), "ZU-VOREV VIA表 : 操作制限中");
    for (int id : {1089, 1266, 1211, 1011}) EXPECT_FALSE(dlg->Control(id)->isEnabled()) << id;
    EXPECT_TRUE(dlg->Control(1)->isEnabled());
    // Bait for the name click below: if the limit let the keyboard box open, it would take this
    // answer and the prompt would be recorded.
    quillet::ScriptAnswer({{"X"}});
    dlg->ClickLayer(0, zev::kVlColName);
    dlg->ClickLayer(0, zev::kVlColColour);
    // The hole flag is display data and may change under the limit; this click turns it from 0 to
    // 1.
    dlg->ClickLayer(0, zev::kVlColHole);
    dlg->ChooseDisplay(0, 0);
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_TRUE(quillet::ScriptedPrompts().empty()) << "no keyboard box for the name";
  EXPECT_EQ(ViaHead()->layers[1].holeDispFlag, 1);
  EXPECT_EQ(ViaHead()->layers[1].colour, 5) << "the slot's colour stays";
  EXPECT_STRNE(ViaHead()->layers[1].name, "X");
  // Slots are filled without gaps from the layers still displayed, so after level 1 is taken off,
  // level 2 lands in the first one.
  EXPECT_EQ(ViaHead()->slots[0].level, 2) << "display layer 1 cleared: level 2 moves up";
}

TEST_F(ViaDialogs, ANameWithBracketsIsAskedAgainAndOkWritesNameColourAndViaEdits) {
  const int result = RunVia([](zev::ViaTableDialog* dlg) {
    // The first answer holds brackets and is refused, so the box comes up again and takes the
    // second. That is why two prompts are counted for one click.
    quillet::ScriptAnswer({{"S[1]"}});
    quillet::ScriptAnswer({{"SIG"}});
    dlg->ClickLayer(0, zev::kVlColName);
    auto* colours = static_cast<QComboBox*>(dlg->Control(1089));
    // The click on the colour cell applies the colour currently chosen in this list, so the list
    // is set to 40 first.
    colours->setCurrentIndex(zev::LBColorToItem(40, 0));
    dlg->ClickLayer(0, zev::kVlColColour);
    EXPECT_EQ(dlg->DisplayList(0)->currentText().toStdString(), "1 SIG");
    // The clear button is tied to this mode; a row is then selected and cleared through it. Row 1
    // is via 2.
    dlg->SetClearMode(true);
    EXPECT_TRUE(dlg->Control(1011)->isEnabled());
    dlg->ViaList()->item(1)->setSelected(true);
    dlg->ClearClicked();
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(quillet::ScriptedPrompts().size(), 2u);
  EXPECT_STREQ(ViaHead()->layers[1].name, "SIG");
  EXPECT_EQ(ViaHead()->layers[1].colour, 40);
  // The slot takes its colour from the via layer, so a colour edit reaches both places on OK.
  EXPECT_EQ(ViaHead()->slots[0].colour, 40);
  std::vector<std::pair<int, int>> notices;
  for (const TzmcDialogNotice& n : TZMC_TestTakeDialogNotices()) notices.push_back({n.entering, n.dialogId});
  EXPECT_EQ(notices, (std::vector<std::pair<int, int>>{{1, 147}, {0, 147}}));
}

TEST_F(ViaDialogs, CancelAsksOnlyAfterAChangeAndWritesNothing) {
  // A byte copy of the table from its head on, so that even a write to a field no other check
  // names would show at the end.
  const std::vector<char> before(reinterpret_cast<char*>(ViaHead()), reinterpret_cast<char*>(ViaHead()) + 8000);
  EXPECT_EQ(RunVia([](zev::ViaTableDialog* dlg) { Click(dlg, 2); }), 0);
  const int result = RunVia([](zev::ViaTableDialog* dlg) {
    // Changing the number of shown vias to 5 is enough to count as a change, so the next Cancel
    // asks.
    quillet::ScriptAnswer({{"5"}});
    dlg->AskShown();
    EXPECT_EQ(dlg->ViaList()->count(), 5);
    MsgBoxScript::Expect("変更した内容は保存されません。", plat::IDNO);
    Click(dlg, 2);
    // After No the dialog is still open, and the same button can be pressed again.
    EXPECT_NE(OpenDialogOf<zev::ViaTableDialog>(), nullptr) << "No stays";
    MsgBoxScript::Expect("変更した内容は保存されません。", plat::IDYES);
    Click(dlg, 2);
  });
  EXPECT_EQ(result, 0);
  EXPECT_EQ(std::vector<char>(reinterpret_cast<char*>(ViaHead()), reinterpret_cast<char*>(ViaHead()) + 8000), before);
}

TEST_F(ViaDialogs, TheRowEditorSetsKindsAndNumbersAndAnEmptyViaClearsToNothing) {
  std::vector<std::pair<int, int>> told;
  // The callback is how the row editor tells the list about a via; the calls are collected here to
  // check when it does so.
  zev::ViaRowDialog dlg(ctx, 7, 0, nullptr, [&](int via, int flag) { told.push_back({via, flag}); });
  zev::ViaRowModel& m = dlg.Model();
  dlg.ChooseKind(3);
  // The kind sits in the bits from 8 up and the number in the low ones. Choosing kind 3 starts at
  // number 1, giving 0x301; item 4 of the number list is number 5, giving 0x305.
  EXPECT_EQ(m.Rec()->setMode, 0x301);
  auto* numbers = static_cast<QComboBox*>(dlg.Control(1094));
  EXPECT_EQ(numbers->count(), 15);
  EXPECT_EQ(numbers->itemText(4).toStdString(), "テスト5");
  dlg.ChooseKindNumber(4);
  EXPECT_EQ(m.Rec()->setMode, 0x305);
  dlg.ChooseKind(4);
  // A new kind starts again at number 1; the 5 chosen for kind 3 is not carried over.
  EXPECT_EQ(m.Rec()->setMode, 0x401);
  EXPECT_EQ(numbers->itemText(0).toStdString(), "ダミー1");
  dlg.ChooseKind(0);
  // The user kind has no number, so the number list is disabled.
  EXPECT_EQ(m.Rec()->setMode, kViaSetUser);
  EXPECT_FALSE(numbers->isEnabled());
  EXPECT_TRUE(told.empty()) << "kinds tell the list nothing";

  EXPECT_FALSE(m.ClearAll()) << "an empty via";
  EXPECT_TRUE(told.empty());
  m.Rec()->apt[2] = kLand;
  m.Rec()->drlNo = 3;
  // With a pad and a hole set there is something to clear. Both go to 0, and the list is told via
  // 7 with flag 0.
  EXPECT_TRUE(m.ClearAll());
  EXPECT_EQ(m.Rec()->apt[2], 0u);
  EXPECT_EQ(m.Rec()->drlNo, 0);
  EXPECT_EQ(told, (std::vector<std::pair<int, int>>{{7, 0}}));
  dlg.Step(1);
  // Stepping moves the editor from via 7 to via 8 and tells the list the new via with flag 1.
  EXPECT_EQ(told.back(), (std::pair<int, int>{8, 1}));
  EXPECT_EQ(static_cast<QComboBox*>(dlg.Control(1092))->currentText().toStdString(), "8");
}

TEST_F(ViaDialogs, HolesAndPadsNeedTheirSelectionsAndCopyTakesDrillAndPads) {
  zev::ViaRowModel m(ctx, 2, 0, {});
  // Each call lacks a hole, a base size, a via layer or both of the last two, and the message
  // names just what is missing.
  const std::pair<std::function<bool()>, const char*> missing[] = {
      {[&] { return m.AssignHole(0); }, "ホールの指定"},
      {[&] { return m.AssignPad(0, {}); }, "基準サイズとVIAﾚｲﾔｰの指定"},
      {[&] { return m.AssignPad(0, {0}); }, "基準サイズの指定"},
      {[&] { return m.AssignPad(kLand, {}); }, "VIAﾚｲﾔｰの指定"},
  };
  for (const auto& [call, text] : missing) {
    MsgBoxScript::Expect(text);
    EXPECT_FALSE(call()) << text;
  }
  // A refused assignment leaves the via unmodified.
  EXPECT_FALSE(m.Modified());
  EXPECT_TRUE(m.AssignHole(3));
  // Assigning hole 3 copies its size, 30000, into the via next to the number. That copy has to be
  // kept in step when the hole changes.
  EXPECT_EQ(m.Rec()->drlSize, 30000);
  EXPECT_TRUE(m.AssignPad(kLand, {0, 2}));
  // Pads are assigned to rows but stored by via layer number, so the row's number is the index.
  // Row 1 was not selected and stays empty.
  EXPECT_EQ(m.Rec()->apt[m.Layers().rows[2].number], uint32_t(kLand));
  EXPECT_EQ(m.PadCell(0, 3), "3");
  EXPECT_EQ(m.PadCell(0, 4), "1.000");
  EXPECT_EQ(m.PadCell(1, 3), "");
  EXPECT_TRUE(m.ClearLayers({2}));
  EXPECT_EQ(m.Rec()->apt[m.Layers().rows[2].number], 0u);

  // MoveTo takes a row, counted from 0, while CopyFrom takes a via number, counted from 1.
  ASSERT_TRUE(m.MoveTo(5));  // via 6
  EXPECT_TRUE(m.CopyFrom(2));
  EXPECT_EQ(m.Rec()->drlNo, 3);
  EXPECT_EQ(m.Rec()->drlSize, 30000);
  EXPECT_EQ(m.Rec()->apt[m.Layers().rows[0].number], uint32_t(kLand));
  EXPECT_FALSE(m.CopyFrom(6)) << "not from itself";
}

TEST_F(ViaDialogs, AGeneratedViaShowsItsDefinedViaAndIsReadOnly) {
  uint32_t apt[kViaLayerRows] = {};
  QNViaTblRec row{};
  TVT_MakeViaTblData(&row, ctx, 3, 0, apt);
  // Generated vias are numbered from kViaFirstGenerated on, which is how they are told from the
  // ones defined in the table.
  const int32_t n = TVT_AddViaTblRec(ctx, &row);
  ASSERT_GE(n, kViaFirstGenerated);
  Via(n)->reserved540[2] = 1;
  Via(n)->apt[1] = TVT_MakeAptNo(1, 2, kLand);  // fixed, connected land: the number is bits 0-27
  zev::ViaRowDialog dlg(ctx, n, 0, nullptr, {});
  // The pad word also carries the fixed and connected bits. Size 3 shows only if these are masked
  // off before the lookup.
  EXPECT_EQ(dlg.Model().PadCell(0, 3), "3");
  EXPECT_EQ(dlg.Model().PadCell(0, 4), "1.000");
  EXPECT_EQ(static_cast<QLabel*>(dlg.Control(1359))->text().toStdString(), "A3");
  for (int id : {1274, 1562, 1273, 1564, 1565, 1566, 1094, 1098, 1093, 1272, 1845, 1089})
    EXPECT_FALSE(dlg.Control(id)->isEnabled()) << id;
  EXPECT_FALSE(static_cast<QCheckBox*>(dlg.Control(1845))->isChecked());
  // The model refuses the change by itself, so the rule does not depend on the disabled buttons
  // alone.
  EXPECT_FALSE(dlg.Model().AssignHole(3));
  EXPECT_FALSE(dlg.Model().SetKind(3));

  TZMC_TestSetDlgLimitLevel(1);
  zev::ViaRowDialog limited(ctx, 2, 1, nullptr, {});
  EXPECT_EQ(limited.windowTitle().toStdString(), "ZU-VOREV VIA表設定 : 操作制限中");
  for (int id : {1093, 1272, 1273, 1274, 1564, 1565, 1566, 1094, 1676, 1562, 1098, 1677})
    EXPECT_FALSE(limited.Control(id)->isEnabled()) << id;
  EXPECT_FALSE(limited.Model().ClearAll());
}

TEST_F(ViaDialogs, TheNestedHoleEditorKeepsItsChangeOnYesAndPutsTheKeptCopyBackOnNo) {
  Via(2)->drlNo = 3;
  Via(2)->drlSize = 30000;
  Via(4)->drlNo = 9;  // no such hole: its size stays
  Via(4)->drlSize = 12345;
  // The row editor opened next works on this same copy, so a change made there can be read back
  // through it.
  void* copy = DDM_OpenViaTable(ctx);  // the list's copy, shared with the row editor
  zev::ViaRowDialog dlg(ctx, 2, 0, nullptr, {});
  // Sets a size of 0.5, which is stored as 50000; the hole starts at 30000.
  const auto widen = [](zev::HoleRowDialog* row) { row->Model().SetSize(true, 0.5); };

  // Script and answer are both set up before OpenHole, which blocks until the nested editor has
  // closed and the save question is answered.
  WhenOpen<zev::HoleRowDialog>(widen);
  MsgBoxScript::Expect("変更した内容を保存してもよろしいですか？", plat::IDNO);
  // Opens row 2, which is hole 3. The nested editor ends with OK, so it is the No to the save
  // question that undoes the change, in the design and in the edit copy.
  dlg.OpenHole(2);
  EXPECT_EQ(THL_Get_HoleTblRec(ctx, 3)->sizeX, 30000);
  EXPECT_EQ(dlg.Model().Holes().Of(3)->sizeX, 30000) << "the edit copy restored";
  EXPECT_EQ(dlg.Model().HoleCell(2, 1), "0.300");

  WhenOpen<zev::HoleRowDialog>(widen);
  MsgBoxScript::Expect("変更した内容を保存してもよろしいですか？", plat::IDYES);
  dlg.OpenHole(2);
  EXPECT_EQ(THL_Get_HoleTblRec(ctx, 3)->sizeX, 50000);
  // On Yes the new size reaches every place that stores it: the hole, the shared via copy and the
  // design's via.
  EXPECT_EQ(zev::ViaRowsOf(copy).Of(2)->drlSize, 50000);
  EXPECT_EQ(Via(2)->drlSize, 50000) << "the design's via follows the hole written";
  // Via 4 names hole 9, which does not exist, so there is no size to follow and its own 12345
  // stays in both places.
  EXPECT_EQ(Via(4)->drlSize, 12345);
  EXPECT_EQ(zev::ViaRowsOf(copy).Of(4)->drlSize, 12345);
}

TEST_F(ViaDialogs, TheNestedBaseSizeEditorPutsTheKeptCopyBackOnNo) {
  zev::ViaRowDialog dlg(ctx, 2, 0, nullptr, {});
  // Answers the keyboard box of field 1120 with 1.5, which becomes an outer size of 150000.
  const auto widen = [](zev::SizeRowDialog* row) {
    quillet::ScriptAnswer({{"1.5"}});
    row->AskField(1120);
  };
  WhenOpen<zev::SizeRowDialog>(widen);
  MsgBoxScript::Expect("変更した内容を保存してもよろしいですか？", plat::IDNO);
  dlg.OpenSize(0);  // size 3
  // After No both sides show the old size: the table still holds 100000, and the row editor's list
  // reads 1.000.
  EXPECT_EQ(TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), kLand)->outX, 100000);
  EXPECT_EQ(dlg.Model().SizeCell(0, 1), "1.000");
  WhenOpen<zev::SizeRowDialog>(widen);
  MsgBoxScript::Expect("変更した内容を保存してもよろしいですか？", plat::IDYES);
  dlg.OpenSize(0);
  EXPECT_EQ(TSZ_Get_TszTblRec(DDM_Open_APSizeTable(ctx), kLand)->outX, 150000);
}

TEST_F(ViaDialogs, BothDialogsLayOutWithoutClippingOrOverlap) {
  {
    zev::ViaTableModel model(ctx, 0);
    zev::ViaTableDialog dlg(model);
    // Shown before the check, so that the controls have the geometry that is checked for clipping
    // and overlap.
    dlg.show();
    tolva::test::ExpectCleanLayout(&dlg);
  }
  zev::ViaRowDialog row(ctx, 2, 0, nullptr, {});
  row.show();
  tolva::test::ExpectCleanLayout(&row);
}

}  // namespace
