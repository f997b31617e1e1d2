// The hole table editor and its row editor on a design in memory: repairs at
// opening, the span rule, clearing, the kind menu, what OK writes (the holes
// and the vias' drill sizes) and the offscreen layout of both dialogs.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <functional>

#include "core/concurrent/member_client_internal.h"
#include "dialogs/tables/hole_row_dialog.h"
#include "dialogs/tables/hole_table_dialog.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "tests/core/tables/via_tables_fixture.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/dialogs/layout_check.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::Click;
using tolva::test::MsgBoxScript;
using tolva::test::OpenDialogOf;

// Runs the hole table editor and its row editor against a 24-hole page held in memory. Some tests
// build a model or dialog directly on ctx, while RunHole goes through DLG_Hole, which blocks until
// its dialog ends. Anything a dialog will need is therefore queued first: key-in answers before
// AskField, expected message boxes before the click that raises them, and a timer for each nested
// dialog. The key-in state, limit level and dialog notices are shared between tests, so SetUp and
// TearDown reset them.
struct HoleDialogs : tables2_test::DesignTables {
  QuilletParam keys{};
  void SetUp() override {
    DesignTables::SetUp();
    MakeHoles(24);
    // The int32 at byte 8 is the display count, which the row editor takes as its highest hole
    // number.
    tables2_test::Put<int32_t>(holes, 8, 24);
    for (int k = 1; k <= 24; ++k) Hole(k)->type = kHoleTypeThrough;
    TablesUp();
    // Drops notices left from before, because tests compare the whole list.
    TZMC_TestTakeDialogNotices();
    QuilletInitialize(nullptr, &keys, nullptr);
  }
  void TearDown() override {
    TZMC_TestSetDlgLimitLevel(0);
    quillet::ClearScript();
    // Detaches keys, a member that dies with the fixture, before the base class is torn down.
    QuilletInitialize(nullptr, nullptr, nullptr);
    DesignTables::TearDown();
  }
  // Records are 48 bytes apart after a 12-byte head, and holes count from 1: hole 1 is at byte 60
  // and slot 0 at byte 12 is skipped. k is not range-checked.
  HoleTblRec* Hole(int k) { return reinterpret_cast<HoleTblRec*>(holes + 12 + size_t(k) * 48); }

  // Runs DLG_Hole with script playing its dialog (from the event loop).
  int RunHole(const std::function<void(zev::HoleTableDialog*)>& script) {
    bool ran = false;
    // Queued before DLG_Hole blocks, so it fires inside that call's event loop, while the captured
    // locals are still alive.
    QTimer::singleShot(0, [&] {
      auto* dlg = OpenDialogOf<zev::HoleTableDialog>();
      ran = dlg != nullptr;
      if (dlg) script(dlg);
      // Looked up again because script may already have closed the dialog. One still open is
      // cancelled, or DLG_Hole would not return.
      if ((dlg = OpenDialogOf<zev::HoleTableDialog>())) dlg->EndCancelled();
    });
    const int result = DLG_Hole(store);
    EXPECT_TRUE(ran) << "the dialog was not shown";
    return result;
  }
  // Plays script on the next row editor that opens, then closes it.
  static void WhenRowEditorOpens(const std::function<void(zev::HoleRowDialog*)>& script) {
    // script is captured by value: this function returns before the timer fires.
    QTimer::singleShot(0, [script] {
      auto* dlg = OpenDialogOf<zev::HoleRowDialog>();
      ASSERT_NE(dlg, nullptr) << "no row editor";
      script(dlg);
      // An editor left open is closed with button 1, so what the script entered is accepted.
      if ((dlg = OpenDialogOf<zev::HoleRowDialog>())) Click(dlg, 1);
    });
  }
  std::string ShownText(size_t i) {
    return i < MsgBoxScript::Shown().size() ? MsgBoxScript::Shown()[i].text : std::string("(none)");
  }
};

TEST_F(HoleDialogs, OpeningRepairsBadValuesShowsThemPlainAndCancelDropsTheRepairs) {
  // The kind sits in the low bits and the shape from bit 8, giving 0x307.
  Hole(2)->type = 7 | (3u << 8);  // kind 7, shape 3
  Hole(2)->colour = 2;
  Hole(3)->colour = 12;
  Hole(3)->sizeX = 150000;
  EXPECT_EQ(RunHole([](zev::HoleTableDialog* dlg) { Click(dlg, 2); }), 0);
  EXPECT_TRUE(MsgBoxScript::Shown().empty());
  EXPECT_EQ(Hole(2)->colour, 2);

  // A second model reads the same unrepaired page and repairs its own copy: colour 2 becomes 0 and
  // the unknown kind shows blank. Sizes count 100000 to the unit, so 150000 reads 1.500.
  zev::HoleTableModel model(ctx, 0);
  EXPECT_EQ(model.Cell(2, zev::kHoleColShape), "円");
  EXPECT_EQ(model.Cell(2, zev::kHoleColKind), " ");
  EXPECT_EQ(model.Cell(2, zev::kHoleColColour), "--- ");
  EXPECT_EQ(model.Colour(2), 0);
  EXPECT_EQ(model.Cell(3, zev::kHoleColColour), "12 ");
  EXPECT_EQ(model.Cell(3, zev::kHoleColSizeX), "1.500 ");
  EXPECT_EQ(model.Cell(3, zev::kHoleColSizeY), " ");
  EXPECT_EQ(model.Cell(1, zev::kHoleColKind), " ｽﾙｰ");
  EXPECT_FALSE(model.State().Modified());
}

TEST_F(HoleDialogs, ANonThroughHoleLosesItsSpanOnShowingWithoutAChange) {
  Hole(4)->type = kHoleTypeDummy;
  Hole(4)->fromLayer = 5;
  Hole(4)->toLayer = 8;
  std::vector<std::pair<int, int>> notices;
  zev::HoleRowModel row(ctx, 4, [&](int n, int f) { notices.push_back({n, f}); });
  EXPECT_EQ(Hole(4)->fromLayer, 5);  // the copy, not the page, is repaired
  EXPECT_EQ(row.Rec()->fromLayer, 0);
  EXPECT_EQ(row.Rec()->toLayer, 0);
  // A zero span reads as ticked, but the box is disabled because the kind is not through.
  EXPECT_TRUE(row.ThroughTicked());
  EXPECT_FALSE(row.Enables().through);
  EXPECT_FALSE(row.Modified());
  EXPECT_TRUE(notices.empty());
}

TEST_F(HoleDialogs, TheSpanCheckKeepsTheRowEditorOnAnIncompleteOrReversedSpan) {
  struct Case {
    uint16_t from, to;
    const char* text;
  };
  // From missing, To missing, reversed, and equal: From must be strictly below To. The last text
  // is just a fragment of the one before it.
  const Case cases[] = {
      {0, 0, "Ｆｒｏｍレイヤが指定されていません。"},
      {2, 0, "Ｔｏレイヤが指定されていません。"},
      {6, 3, "データの指定が誤っています。\n( Fromﾚｲﾔ＜Toﾚｲﾔ になるように入力してください。 )"},
      {3, 3, "Fromﾚｲﾔ＜Toﾚｲﾔ"},
  };
  for (const Case& c : cases) {
    MsgBoxScript::Clear();
    zev::HoleRowDialog dlg(ctx, 1, nullptr, {});
    dlg.show();
    // "貫通" cleared (the previous case may have left it so).
    if (dlg.Model().ThroughTicked()) static_cast<QCheckBox*>(dlg.Control(1074))->click();
    ASSERT_FALSE(dlg.Model().ThroughTicked());
    // Written straight into the record, so that the bad pair reaches the check without passing
    // through key-in.
    dlg.Model().Rec()->fromLayer = c.from;
    dlg.Model().Rec()->toLayer = c.to;
    MsgBoxScript::Expect(c.text);
    Click(&dlg, 1);
    EXPECT_TRUE(dlg.isVisible()) << c.from << "/" << c.to;
    // Expected a second time, since OK and Step each run the check and raise their own box.
    MsgBoxScript::Expect(c.text);
    dlg.Step(1);  // the up-down control stays too
    EXPECT_EQ(dlg.Model().Number(), 1);
  }
  // A valid span leaves.
  zev::HoleRowDialog dlg(ctx, 1, nullptr, {});
  dlg.show();
  if (dlg.Model().ThroughTicked()) static_cast<QCheckBox*>(dlg.Control(1074))->click();
  // A single AskField(1103) consumes both answers, From and then To.
  quillet::ScriptAnswer({{"2"}});
  quillet::ScriptAnswer({{"5"}});
  dlg.AskField(1103);
  EXPECT_EQ(static_cast<QLineEdit*>(dlg.Control(1131))->text().toStdString(), "5");
  Click(&dlg, 1);
  EXPECT_FALSE(dlg.isVisible());
  EXPECT_EQ(dlg.result(), 1);
}

TEST_F(HoleDialogs, SizesAreTruncatedAndEscapeClearsTheHoleInsteadOfClosing) {
  Hole(5)->colour = 30;
  std::strcpy(Hole(5)->name, "H5");
  std::vector<std::pair<int, int>> notices;
  zev::HoleRowDialog dlg(ctx, 5, nullptr, [&](int n, int f) { notices.push_back({n, f}); });
  dlg.show();
  quillet::ScriptAnswer({{"0.29"}});
  dlg.AskField(1120);
  // 0.29 has no exact binary form; scaled by 100000 it falls just under 29000 and is cut to 28999.
  // Shown to three decimals it is 0.290 again.
  EXPECT_EQ(dlg.Model().Rec()->sizeX, 28999);
  EXPECT_EQ(static_cast<QLineEdit*>(dlg.Control(1120))->text().toStdString(), "0.290");
  QTest::keyClick(&dlg, Qt::Key_Escape);
  EXPECT_TRUE(dlg.isVisible());
  const HoleTblRec* r = dlg.Model().Rec();
  EXPECT_EQ(r->sizeX, 0);
  EXPECT_EQ(r->colour, 0);
  EXPECT_EQ(r->name[0], '\0');
  EXPECT_EQ(r->type, 0u);
  EXPECT_EQ(static_cast<QComboBox*>(dlg.Control(1089))->currentIndex(), 0);
  // One notice for the size entry and one for the clear.
  EXPECT_EQ(notices, (std::vector<std::pair<int, int>>{{5, 0}, {5, 0}}));
  // The same value again is no change.
  quillet::ScriptAnswer({{"0"}});
  dlg.AskField(1098);
  EXPECT_EQ(notices.size(), 2u);
}

TEST_F(HoleDialogs, TheListsClearKeepsTheColourTheRowEditorsClearDoesNot) {
  // Both holes get the same values, so differing results come from the two clears alone.
  for (int k : {1, 2}) {
    Hole(k)->colour = 20;
    Hole(k)->type = kHoleTypeThrough | (1u << 8);
    Hole(k)->sizeX = 100000;
    Hole(k)->toolNo = 7;
  }
  zev::HoleTableModel model(ctx, 0);
  EXPECT_TRUE(model.Clear({1}));
  const HoleTblRec* r = model.Rows().Of(1);
  EXPECT_EQ(r->colour, 20);
  EXPECT_EQ(r->type, 0u);
  EXPECT_EQ(r->sizeX, 0);
  EXPECT_EQ(r->toolNo, 0);
  EXPECT_TRUE(model.State().Modified());

  zev::HoleRowModel row(ctx, 2, {});
  row.Clear();
  EXPECT_EQ(row.Rec()->colour, 0);
  EXPECT_EQ(zev::HoleShape(*row.Rec()), 0u);
}

TEST_F(HoleDialogs, TheKindMenuOpensOnlyInTheKindColumnWithASelectionAndNotUnderTheLimit) {
  // Columns are measured in characters of 6 pixels. Those before this one take 32, so it starts at
  // 192, and its 8 characters end at 240; 212 lies well inside.
  const int kindX = (6 + 10 + 10 + 6) * 6 + 20;  // inside "種別"
  const int nameX = (6 + 10 + 10 + 6 + 8 + 7 + 7 + 6 + 6 + 6) * 6 + 20;
  {
    zev::HoleTableModel model(ctx, 0);
    zev::HoleTableDialog dlg(model);
    EXPECT_FALSE(dlg.KindMenuAt(kindX));  // nothing selected
    // List items count from 0, so items 2 and 3 are holes 3 and 4.
    dlg.List()->item(2)->setSelected(true);
    dlg.List()->item(3)->setSelected(true);
    EXPECT_TRUE(dlg.KindMenuAt(kindX));
    EXPECT_FALSE(dlg.KindMenuAt(nameX));
    EXPECT_FALSE(dlg.KindMenuAt((6 + 10 + 10 + 6) * 6));  // on the edge
    // Command 10003 gives kind 3 to both selected holes; hole 5 keeps kind 1.
    dlg.KindCommand(10003);
    EXPECT_EQ(zev::HoleKind(*model.Rows().Of(3)), 3u);
    EXPECT_EQ(zev::HoleKind(*model.Rows().Of(4)), 3u);
    EXPECT_EQ(zev::HoleKind(*model.Rows().Of(5)), 1u);
    EXPECT_TRUE(model.State().Modified());
  }
  // The second argument 1 turns the limit on: even with a selection the menu stays shut.
  zev::HoleTableModel limited(ctx, 1);
  zev::HoleTableDialog dlg(limited);
  dlg.List()->item(0)->setSelected(true);
  EXPECT_FALSE(dlg.KindMenuAt(kindX));
  EXPECT_FALSE(dlg.Control(1011)->isEnabled());
}

TEST_F(HoleDialogs, OkWritesTheHolesAndBringsTheViaDrillSizesUpToDate) {
  Via(5)->setMode = kViaSetUser;
  Via(5)->drlNo = 3;
  Via(6)->setMode = kViaSetUser;
  Via(6)->drlNo = 40;  // names no hole: left alone
  Via(6)->drlSize = 1234;
  const int result = RunHole([](zev::HoleTableDialog* dlg) {
    // Armed before OpenRow, which opens the editor this script has to find.
    WhenRowEditorOpens([](zev::HoleRowDialog* row) {
      quillet::ScriptAnswer({{"0.8"}});
      row->AskField(1120);
    });
    dlg->OpenRow(2);
    EXPECT_TRUE(dlg->List()->item(2)->isSelected());
    Click(dlg, 1);
  });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(Hole(3)->sizeX, 80000);
  // Via 5 names hole 3, so OK copies that hole's new size, 0.8 or 80000, into it.
  EXPECT_EQ(Via(5)->drlSize, 80000);
  EXPECT_EQ(Via(6)->drlSize, 1234);
  std::vector<std::pair<int, int>> notices;
  for (const TzmcDialogNotice& n : TZMC_TestTakeDialogNotices()) notices.push_back({n.entering, n.dialogId});
  // Only the table dialog announces itself, entering and then leaving; the row editor adds no
  // notice.
  EXPECT_EQ(notices, (std::vector<std::pair<int, int>>{{1, 135}, {0, 135}}));
}

TEST_F(HoleDialogs, TheDisplayCountBoundsTheRowEditorsNumbers) {
  // The page still holds 24 holes, so refusing 21 shows that the display count is the bound.
  tables2_test::Put<int32_t>(holes, 8, 20);
  zev::HoleRowDialog dlg(ctx, 1, nullptr, {});
  dlg.Step(-1);  // up on hole 1
  EXPECT_EQ(dlg.Model().Number(), 1);
  MsgBoxScript::AllowAll();  // the box's own range notice
  quillet::ScriptAnswer({{"21"}});  // refused by the box
  dlg.AskField(1116);
  EXPECT_EQ(dlg.Model().Number(), 1);
  quillet::ScriptAnswer({{"20"}});
  dlg.AskField(1116);
  EXPECT_EQ(dlg.Model().Number(), 20);
  dlg.Step(1);
  EXPECT_EQ(dlg.Model().Number(), 20);
}

// Leaves out MakeHoles, so DLG_Hole finds no hole table to copy.
struct NoHoleTable : tables2_test::DesignTables {
  void SetUp() override {
    DesignTables::SetUp();
    TablesUp();
    TZMC_TestTakeDialogNotices();
  }
};

TEST_F(NoHoleTable, TheExportReportsTheMissingCopyAndAnnouncesNothing) {
  MsgBoxScript::Expect("DDM_OpenHoleTable");
  // The same 0 that a cancel returns; the message box tells them apart.
  EXPECT_EQ(DLG_Hole(store), 0);
  EXPECT_TRUE(TZMC_TestTakeDialogNotices().empty());
}

TEST_F(HoleDialogs, BothDialogsLayOutWithoutClippingOrOverlap) {
  zev::HoleTableModel model(ctx, 0);
  zev::HoleTableDialog dlg(model);
  dlg.show();
  tolva::test::ExpectCleanLayout(&dlg);
  // Checked again at another size, since resizing may move the controls.
  dlg.resize(652, 500);
  tolva::test::ExpectCleanLayout(&dlg);
  zev::HoleRowDialog row(ctx, 1, &dlg, {});
  row.show();
  tolva::test::ExpectCleanLayout(&row);
}

}  // namespace
