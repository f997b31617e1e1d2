// The shortcut registration: the model's clicks on working copies (assign,
// clear, pages, renames, what goes back), the preview arithmetic, and the
// window driven offscreen through DLG_CTMenu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>
#include <vector>

#include "dialogs/tools/ct_menu_dialog.h"
#include "dialogs/tools/ct_menu_model.h"
#include "dialogs/tools/tools_dialogs.h"
#include "keyin/quillet.h"
#include "keyin/quillet_param.h"
#include "keyin/quillet_test_hook.h"
#include "tests/dialogs/layout_check.h"

namespace {

using zev::CtMenuModel;
using zev::CtMenuRec;
using zev::kCtNameColumn;

// The record starts zeroed and each copy stops one byte short of its field, so both texts stay
// terminated; longer ones are cut.
CtMenuRec Rec(int32_t category, int32_t command, const char* button, const char* name) {
  CtMenuRec r{};
  r.category = category;
  r.command = command;
  std::strncpy(r.button, button, sizeof r.button - 1);
  std::strncpy(r.name, name, sizeof r.name - 1);
  r.position = -7;  // the dialog writes the positions
  return r;
}

// Records 0-2 in "ファイル", 3-4 in "信号線"; buttons 1 and 4 of page 0 hold
// record 4, button 2 record 0; page 4 and slot 16 carry marks of their own.
struct CtMenu : testing::Test {
  // The model receives no count, so the record with category -1 has to stay last: it ends the
  // list.
  std::vector<CtMenuRec> recs{Rec(0, 100, "NEW", "new design"), Rec(0, 101, "OPN", "open"),
                              Rec(0, 102, "SAV", "save"),       Rec(2, 200, "RT", "route"),
                              Rec(2, 201, "DEL", "delete"),     Rec(-1, 0, "", "")};
  // One flat array, page * kCtSlots + slot, holding record indexes. Buttons count from 1 and slots
  // from 0, so button 3 of page 0 is table[2].
  int32_t table[zev::kCtPages * zev::kCtSlots];
  int page = 0, shape = 0, size = 1;

  void SetUp() override {
    // -1 marks an empty button; 0 would name the first record.
    for (int i = 0; i < zev::kCtPages * zev::kCtSlots; ++i) table[i] = -1;
    table[0] = 4, table[1] = 0, table[3] = 4;
    // These marks name no record. They only have to come back unchanged, which shows that the
    // model keeps slots it does not display.
    for (int p = 0; p < zev::kCtPages; ++p) table[p * zev::kCtSlots + 16] = 900 + p;
    // Fills the whole fifth page, including its slot 16, which changes from 904 to 816. The page
    // button cycles through the first four pages only, so this one is never shown.
    for (int s = 0; s < zev::kCtSlots; ++s) table[4 * zev::kCtSlots + s] = 800 + s;
  }
  // Init must run before the model is used. Tests that need other records or slots change the
  // fixture first and call this afterwards.
  CtMenuModel Model() {
    CtMenuModel m(table, page, shape, recs.data(), size);
    m.Init();
    return m;
  }
};

TEST_F(CtMenu, OpeningShowsTheFirstCategoryAndThePageLabels) {
  CtMenuModel m = Model();
  EXPECT_EQ(m.Category(), 0);
  ASSERT_EQ(m.Rows().size(), 3u);
  EXPECT_EQ(m.Rows()[2].name, "save");
  EXPECT_EQ(m.SelectedRow(), -1);
  EXPECT_EQ(m.Label(1), "DEL");
  EXPECT_EQ(m.Label(2), "NEW");
  EXPECT_EQ(m.Label(3), "");
  EXPECT_EQ(m.PageCaption(), "1/4");
  // Init numbers the records by their place in the list, replacing the -7 that Rec stored.
  for (size_t i = 0; i < m.Records().size(); ++i) EXPECT_EQ(m.Records()[i].position, int32_t(i));
}

TEST_F(CtMenu, AssignNeedsAPushedButtonAndASelectedRow) {
  CtMenuModel m = Model();
  // The empty callback is enough here, because a click at kCtNameColumn or beyond selects the row
  // without asking for a name.
  m.ClickRow(1, kCtNameColumn, {});
  m.Assign();  // no button
  EXPECT_EQ(m.Slot(0, 2), -1);
  m.ToggleButton(3, true);
  m.SelectCategory(2);  // a category change drops the row
  m.Assign();
  EXPECT_EQ(m.Slot(0, 2), -1);
  EXPECT_EQ(m.Pushed(), 3);
  m.ClickRow(0, kCtNameColumn, {});
  m.Assign();
  // The slot takes the record's index in the whole list, not its row: row 0 of category 2 is
  // record 3.
  EXPECT_EQ(m.Slot(0, 2), 3);
  EXPECT_EQ(m.Label(3), "RT");
  // A successful assignment releases the button, so a second Assign needs a new push; the refused
  // ones above left it pushed.
  EXPECT_EQ(m.Pushed(), 0);
  EXPECT_EQ(m.SelectedButton(), 0);
}

TEST_F(CtMenu, PushingAButtonJumpsToItsFunctionAndAnEmptyOneLeavesTheLists) {
  CtMenuModel m = Model();
  m.ClickRow(2, kCtNameColumn, {});
  m.ToggleButton(3, true);  // empty
  EXPECT_EQ(m.Category(), 0);
  EXPECT_EQ(m.SelectedRow(), 2);
  m.ToggleButton(1, true);  // record 4: second row of "信号線"
  EXPECT_EQ(m.Category(), 2);
  EXPECT_EQ(m.SelectedRow(), 1);
  // The list is also scrolled, so that the function found is the top row in view.
  EXPECT_EQ(m.TopRow(), 1);
  EXPECT_EQ(m.Pushed(), 1);
  m.ToggleButton(1, false);
  EXPECT_EQ(m.Pushed(), 0);
  EXPECT_EQ(m.SelectedButton(), 0);
}

TEST_F(CtMenu, ClearEmptiesThePushedButtonAndKeepsItPushed) {
  CtMenuModel m = Model();
  // With no button pushed Clear changes nothing: button 2 still holds record 0 on the next line.
  m.Clear();
  EXPECT_EQ(m.Slot(0, 1), 0);
  m.ToggleButton(2, true);
  m.Clear();
  EXPECT_EQ(m.Slot(0, 1), -1);
  EXPECT_EQ(m.Label(2), "");
  EXPECT_EQ(m.Pushed(), 2);
}

TEST_F(CtMenu, FourPagesComeBackAndPageFourAndSlotSixteenPassThrough) {
  CtMenuModel m = Model();
  // Pushed so that the loop can show that turning the page releases it.
  m.ToggleButton(2, true);
  const char* captions[] = {"2/4", "3/4", "4/4", "1/4"};
  for (const char* c : captions) {
    m.NextPage();
    EXPECT_EQ(m.PageCaption(), c);
    EXPECT_EQ(m.Pushed(), 0);
  }
  EXPECT_EQ(m.Label(2), "NEW");
  std::vector<int32_t> before(table, table + zev::kCtPages * zev::kCtSlots);
  // WriteBack hands over the terminator too, so the buffer needs room for it as well as for the
  // real records.
  std::vector<CtMenuRec> out(recs.size());
  int p = -1, sh = -1, sz = -1;
  int32_t back[zev::kCtPages * zev::kCtSlots];
  m.WriteBack(back, &p, &sh, out.data(), &sz);
  // Compares all pages and slots, so the 800 and 900 marks must have survived the page turns as
  // well.
  EXPECT_EQ(std::vector<int32_t>(back, back + zev::kCtPages * zev::kCtSlots), before);
  EXPECT_EQ(p, 0);
  EXPECT_EQ(out.back().category, -1);
  EXPECT_EQ(out[3].position, 3);
}

TEST_F(CtMenu, ARenameRelabelsTheFirstButtonNowAndTheOthersWithTheirPage) {
  CtMenuModel m = Model();
  m.SelectCategory(2);
  bool asked = false;
  // Stands in for the name box: it replaces the text and returns true for accepted. The flag tells
  // whether the model asked at all.
  auto ask = [&](std::string* name) {
    asked = true;
    *name = "XYZW";
    return true;
  };
  m.ClickRow(1, kCtNameColumn, ask);  // beyond the name column: no box
  EXPECT_FALSE(asked);
  m.ClickRow(1, kCtNameColumn - 1, ask);
  EXPECT_TRUE(asked);
  EXPECT_EQ(m.Rows()[1].button, "XYZW");
  EXPECT_STREQ(m.Records()[4].button, "XYZW");
  // Record 4 sits on buttons 1 and 4. The rename updates the record and the first of them at once;
  // the other label is rebuilt only when its page is shown, here after four page turns.
  EXPECT_EQ(m.Label(1), "XYZW");
  EXPECT_EQ(m.Label(4), "DEL");  // until the page is shown again
  for (int i = 0; i < 4; ++i) m.NextPage();
  EXPECT_EQ(m.Label(4), "XYZW");
  // With a button pushed a click on the name only selects.
  asked = false;
  m.ToggleButton(3, true);
  m.ClickRow(0, 0, ask);
  EXPECT_FALSE(asked);
  EXPECT_EQ(m.SelectedRow(), 0);
}

TEST_F(CtMenu, SlotsNamingNoRecordShowEmptyButtonsAndACategoryListsAtMostAHundredRows) {
  // Inserted before the terminator, so the new records take indexes 5 to 154 and the terminator
  // moves to 155. Adding them after it would put them beyond the end of the list.
  recs.insert(recs.end() - 1, 150, Rec(7, 700, "T", "text"));
  table[5] = int32_t(recs.size()) - 1;  // the terminator's position
  table[6] = 70000;
  CtMenuModel m = Model();
  EXPECT_EQ(m.Label(6), "");
  EXPECT_EQ(m.Label(7), "");
  m.SelectCategory(7);
  // 150 records match the category, and the list stops at 100.
  EXPECT_EQ(m.Rows().size(), 100u);
}

TEST(CtMenuPreview, CellsOfTheReferenceButtonInTwoColumnsOrTwoRows) {
  const zev::PixelRect g{18, 153, 360, 464};  // 342 x 311
  // Entry 0 is the page button and button n is entry n + 1. With false there are two rows of nine:
  // entry 8 starts at 30 + 8 * 36 = 318, and entry 9 begins the second row at 230 + 27 = 257.
  const std::vector<zev::PixelRect> h = zev::CtArrangePreview(false, g, 36, 27);
  ASSERT_EQ(h.size(), 18u);
  EXPECT_EQ(h[0], (zev::PixelRect{30, 230, 66, 257}));       // page button
  EXPECT_EQ(h[8], (zev::PixelRect{318, 230, 354, 257}));     // button 7
  EXPECT_EQ(h[9], (zev::PixelRect{30, 257, 66, 284}));       // button 8
  // With true there are two columns of nine, filled across and then down: entry 17 is in the
  // second column, 207 + 36 = 243, and the ninth row, 191 + 8 * 27 = 407.
  const std::vector<zev::PixelRect> v = zev::CtArrangePreview(true, g, 36, 27);
  EXPECT_EQ(v[0], (zev::PixelRect{207, 191, 243, 218}));
  EXPECT_EQ(v[1], (zev::PixelRect{243, 191, 279, 218}));
  EXPECT_EQ(v[2], (zev::PixelRect{207, 218, 243, 245}));     // button 1
  EXPECT_EQ(v[3], (zev::PixelRect{243, 218, 279, 245}));     // button 2
  EXPECT_EQ(v[17], (zev::PixelRect{243, 407, 279, 434}));    // button 16
}

// DLG_CTMenu with the window, driven by 'act' once it shows.
int RunWindow(CtMenu& f, const std::function<void(zev::CtMenuDialog*)>& act) {
  bool shown = false;
  QTimer::singleShot(0, [&] {
    auto* dlg = dynamic_cast<zev::CtMenuDialog*>(QApplication::activeModalWidget());
    shown = dlg != nullptr;
    if (dlg) act(dlg);
  });
  const int r = DLG_CTMenu(f.table, &f.page, &f.shape, f.recs.data(), &f.size);
  EXPECT_TRUE(shown);
  return r;
}

TEST_F(CtMenu, TheWindowAssignsWithTheMouseAndRegisters) {
  const int r = RunWindow(*this, [](zev::CtMenuDialog* d) {
    EXPECT_EQ(d->windowTitle(), "ショートカット登録");
    EXPECT_EQ(d->Categories()->count(), 15);
    EXPECT_EQ(d->Categories()->item(12)->text(), "ＤＳＮ");
    EXPECT_TRUE(static_cast<QRadioButton*>(d->Control(1674))->isChecked());
    tolva::test::ExpectCleanLayout(d);
    QTest::mouseClick(d->Button(5), Qt::LeftButton);
    EXPECT_TRUE(d->Button(5)->isChecked());
    d->Categories()->setCurrentRow(2);
    QListWidget* f = d->Functions();
    ASSERT_EQ(f->count(), 2);
    // The offset of 40 pixels takes the click past the name column; on the name it would open the
    // rename box.
    QTest::mouseClick(f->viewport(), Qt::LeftButton, {}, f->visualItemRect(f->item(0)).center() + QPoint(40, 0));
    QTest::mouseClick(static_cast<QPushButton*>(d->Control(zev::kCtAssignId)), Qt::LeftButton);
    EXPECT_EQ(d->Button(5)->text(), "RT");
    EXPECT_FALSE(d->Button(5)->isChecked());
    QTest::mouseClick(static_cast<QPushButton*>(d->Control(1675)), Qt::LeftButton);
    QTest::mouseClick(static_cast<QPushButton*>(d->Control(zev::kCtShapeId)), Qt::LeftButton);
    QTest::mouseClick(static_cast<QPushButton*>(d->Control(1)), Qt::LeftButton);
  });
  EXPECT_EQ(r, 1);
  // Button 5 of page 0 is slot 4, and "RT" is record 3.
  EXPECT_EQ(table[4], 3);
  EXPECT_EQ(size, 2);
  EXPECT_EQ(shape, 1);
  EXPECT_EQ(recs[2].position, 2);
}

TEST_F(CtMenu, TheWindowsNameBoxRenamesAndCancelHandsNothingBack) {
  // Static, so the parameters outlive the calls that use the pointer; it is taken back below with
  // nulls.
  static QuilletParam keys{};
  QuilletInitialize(nullptr, &keys, nullptr);
  const int r = RunWindow(*this, [](zev::CtMenuDialog* d) {
    // The answer is queued before the click, because the name box opens and closes within that
    // click.
    quillet::ScriptAnswer({{"AB"}, 1102});
    QListWidget* f = d->Functions();
    QTest::mouseClick(f->viewport(), Qt::LeftButton, {}, QPoint(10, f->visualItemRect(f->item(1)).center().y()));
    EXPECT_EQ(f->item(1)->text(), "AB");
    QTest::mouseClick(d->Button(1), Qt::LeftButton);
    QTest::mouseClick(static_cast<QPushButton*>(d->Control(zev::kCtClearId)), Qt::LeftButton);
    EXPECT_EQ(d->Button(1)->text(), "");
    QTest::mouseClick(static_cast<QPushButton*>(d->Control(2)), Qt::LeftButton);
  });
  quillet::ClearScript();
  QuilletInitialize(nullptr, nullptr, nullptr);
  EXPECT_EQ(r, 0);
  // The clear and the rename were visible in the window, yet the caller's table, text and even the
  // -7 position are as before.
  EXPECT_EQ(table[0], 4);
  EXPECT_STREQ(recs[1].button, "OPN");
  EXPECT_EQ(recs[1].position, -7);
}

TEST_F(CtMenu, TheVerticalPreviewLaysOutInsideItsGroup) {
  shape = 1;
  size = 5;  // outside 0-2: no radio checked
  RunWindow(*this, [](zev::CtMenuDialog* d) {
    for (int id : zev::kCtSizeIds) EXPECT_FALSE(static_cast<QRadioButton*>(d->Control(id))->isChecked());
    const QRect g = d->Control(zev::kCtPanelGroupId)->geometry();
    for (int k = 1; k <= 16; ++k) EXPECT_TRUE(g.contains(d->Button(k)->geometry())) << k;
    // Ends the modal loop; without it RunWindow would wait for ever.
    d->reject();
  });
}

}  // namespace
