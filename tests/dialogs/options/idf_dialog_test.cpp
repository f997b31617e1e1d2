// The IDF output dialog: the model over a design's level copy (opening
// values, the three boxes, the output name), the export's refusals and its
// test hook, and the window on the offscreen platform.
#include "tests/dialogs/tables/level_fixture.h"

#include "dialogs/options/idf_dialog.h"
#include "dialogs/options/idf_model.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <functional>
#include <string>

#include "platform/sjis.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/dialogs/layout_check.h"
#include "tests/dialogs/options/home_paths.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::FileDialogScript;
using tolva::test::MsgBoxScript;
using zev::IdfModel;

// Exercises the IDF output settings at three depths: the model alone, the export with a hook
// playing the user, and the real window inside its modal run. The tests share the record p, which
// SetUp fills with values unlike the opening ones (3.2 against 1.6, level 5 against -1), so a
// leftover can be told from a value the dialog set. The model and the window write into p
// directly, and the tests compare it with the texts shown. Levels in p count from 0 with -1 for
// unset, while typed levels count from 1.
struct IdfTest : tolva::test::LevelDesignTest {
  IdfOutParam p{};
  void SetUp() override {
    LevelDesignTest::SetUp();
    // The record keeps names in Shift-JIS, while the expected texts below are UTF-8, so a wrong
    // conversion shows up in the row texts. This level 2 is row 1 of the list.
    std::strcpy(PageLevel(2)->name, plat::ToSjis("内層２").c_str());
    std::strcpy(p.outName, "c:\\pcb\\board");
    p.context = ctx_;
    p.thickness = 3.2;
    p.boardLevel = p.partLevel1 = p.partLevel2 = 5;
    p.noDrilledHoles = 0;
  }
  void TearDown() override {
    // The hook outlives the test that set it; left in place, it would answer for the window tests,
    // which need the real dialog.
    DLG_IDFOUTSetTestHook(nullptr);
    LevelDesignTest::TearDown();
  }
  const LevelCopyHead* Levels() { return static_cast<const LevelCopyHead*>(DDM_OpenLevelTable(ctx_)); }
};

TEST_F(IdfTest, OpensWithItsOwnValues) {
  // Building the model is what puts the opening values into p; nothing else is called before they
  // are checked.
  IdfModel m(&p, Levels());
  EXPECT_EQ(m.ThicknessText(), "1.600");
  EXPECT_EQ(p.thickness, 1.6);
  EXPECT_EQ(p.boardLevel, -1);
  EXPECT_EQ(p.partLevel1, -1);
  EXPECT_EQ(p.partLevel2, -1);
  EXPECT_EQ(p.noDrilledHoles, 1);
  EXPECT_EQ(m.LevelCount(), PageLevelCount());
  for (int box = 0; box < zev::kIdfBoxes; ++box) {
    // An unset box shows sixteen blanks and not an empty text, which is why the window test trims
    // before it compares.
    EXPECT_EQ(m.BoxText(box), std::string(16, ' '));
    EXPECT_TRUE(m.TakeEnabled(box));
  }
  // The stored name is shown as a native path.
  EXPECT_EQ(m.FileText(), options_test::HomePath("pcb/board"));
  // Both numbers are right-aligned in four columns, then one blank and the name follow.
  EXPECT_EQ(zev::LevelLineText(m.Row(1)), "   2   2 内層２");
  EXPECT_EQ(zev::LevelListCells(m.Row(1)), (std::vector<std::string>{"2", "2", "内層２", "配線層", "ポジ"}));
}

TEST_F(IdfTest, BoxesTakeClearAndTypedLevels) {
  IdfModel m(&p, Levels());
  m.Take(0, -1);  // no selection: nothing
  EXPECT_EQ(p.boardLevel, -1);
  m.Take(0, 0);
  EXPECT_EQ(p.boardLevel, 0);
  EXPECT_EQ(m.BoxText(0), zev::LevelLineText(m.Row(0)));
  EXPECT_FALSE(m.TakeEnabled(0));
  m.Take(0, 1);  // its "==>" is disabled until "クリア"
  EXPECT_EQ(p.boardLevel, 0);

  // Typed levels count from 1 and stored ones from 0, so 3 is kept as 2.
  m.Typed(1, 3);
  EXPECT_EQ(p.partLevel1, 2);
  EXPECT_FALSE(m.TakeEnabled(1));
  m.Typed(1, 3);  // the same level: nothing
  EXPECT_EQ(p.partLevel1, 2);
  m.Typed(1, m.LevelCount() + 1);  // beyond the keyboard's range
  EXPECT_EQ(p.partLevel1, 2);
  std::string notice;
  // The check needs the board level and part outline 1; both are set here (0 and 2).
  EXPECT_TRUE(m.CheckOutput(&notice)) << "part outline 2 may stay unset";
  EXPECT_EQ(p.partLevel2, -1);

  // Box 2 gets a level first, so that clearing box 1 can be seen to leave its neighbour alone. The
  // check then fails although part outline 2 is set, because part outline 1 is back to -1.
  m.Typed(2, 1);
  m.Clear(1);
  EXPECT_EQ(p.partLevel1, -1);
  EXPECT_EQ(p.partLevel2, 0) << "the other box keeps its level";
  EXPECT_TRUE(m.TakeEnabled(1));
  EXPECT_EQ(m.BoxText(1), std::string(16, ' '));
  EXPECT_FALSE(m.CheckOutput(&notice));
  EXPECT_EQ(notice, "出力するレベルの指定がありません");

  m.Typed(2, 0);  // 0 clears, as "クリア" does
  EXPECT_EQ(p.partLevel2, -1);
  EXPECT_TRUE(m.TakeEnabled(2));
  EXPECT_EQ(m.BoxText(2), std::string(16, ' '));
}

// The search for the dot starts at the beginning of the whole path, so a dot in a folder name also
// ends the stored name: "C:\my.dir\board.emn" leaves "C:\my". A path without a dot is stored
// whole.
TEST_F(IdfTest, TheChosenFileIsCutAtItsFirstDot) {
  struct Case {
    const char *chosen, *stored;
  };
  const Case cases[] = {
      {"C:\\work\\board.emn", "C:\\work\\board"},
      {"C:\\my.dir\\board.emn", "C:\\my"},
      {"C:\\work\\board", "C:\\work\\board"},
  };
  IdfModel m(&p, Levels());
  for (const Case& c : cases) {
    m.ChooseFile(c.chosen);
    EXPECT_STREQ(p.outName, c.stored);
  }
  // These 303 characters hold no dot, so only the size of the field limits them; the expected
  // length leaves one byte for the terminator.
  const std::string longPath = "c:\\" + std::string(300, 'a');
  m.ChooseFile(longPath);
  EXPECT_EQ(std::strlen(p.outName), sizeof p.outName - 1) << "cut to the field";
}

// SetLevels returns this, so one hook can play both "出力" (1) and "閉じる" (0).
int g_answer = 0;
int SetLevels(IdfOutParam* q) {
  q->boardLevel = 0;
  q->partLevel1 = 1;
  return g_answer;
}
// Answers 1 with part outline 1 still unset, so a result of 0 can only come from the export's own
// check after the hook.
int SetBoardOnly(IdfOutParam* q) {
  q->boardLevel = 0;
  return 1;
}

TEST_F(IdfTest, TheExportRefusesWithoutANameAndGuardsItsResult) {
  MsgBoxScript::Expect("IDFファイル名");
  EXPECT_EQ(DLG_IDFOUT(nullptr), 0);
  // A zeroed record has an empty name and gets the same message as a null record.
  IdfOutParam empty{};
  MsgBoxScript::Expect("IDFファイル名");
  EXPECT_EQ(DLG_IDFOUT(&empty), 0);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 2u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "ZevDlg");

  // p still holds thickness 3.2 and level 5 from SetUp; finding 1.6 and -1 after the call shows
  // that the export applies the opening values on the hook's path too.
  DLG_IDFOUTSetTestHook(SetLevels);
  g_answer = 1;
  EXPECT_EQ(DLG_IDFOUT(&p), 1);
  EXPECT_EQ(p.partLevel2, -1);
  EXPECT_EQ(p.thickness, 1.6);
  g_answer = 0;  // "閉じる"
  EXPECT_EQ(DLG_IDFOUT(&p), 0);
  // The levels SetLevels chose in the earlier calls do not carry over: each call starts from unset
  // levels, so the missing part outline 1 is noticed.
  DLG_IDFOUTSetTestHook(SetBoardOnly);
  EXPECT_EQ(DLG_IDFOUT(&p), 0) << "part outline 1 missing";
  DLG_IDFOUTSetTestHook([](IdfOutParam*) -> int { throw std::runtime_error("inside"); });
  EXPECT_EQ(DLG_IDFOUT(&p), 0);
}

// Focus given by a click on a value box of the active dialog: the keyboard
// box opens after the focus event; true once done() holds.
bool FocusByMouse(QWidget* dialog, QWidget* w, const std::function<bool()>& done) {
  QApplication::setActiveWindow(dialog);
  // Qt delivers focus events only to the active window, so setting the focus before activation
  // would open no keyboard box.
  if (!QTest::qWaitForWindowActive(dialog)) return false;
  w->setFocus(Qt::MouseFocusReason);
  return tolva::test::PumpEventsUntil(done);
}

TEST_F(IdfTest, TheWindowChoosesLevelsAndOutputs) {
  bool played = false;
  // DLG_IDFOUT does not return until the dialog closes, so the user's part is queued first and
  // runs from the modal event loop.
  QTimer::singleShot(0, [&] {
    auto* d = dynamic_cast<zev::IdfDialog*>(QApplication::activeModalWidget());
    if (!d) {
      ADD_FAILURE() << "no dialog";
      return;
    }
    played = true;
    EXPECT_EQ(d->windowTitle(), "IDF出力");
    auto edit = [d](int id) { return static_cast<QLineEdit*>(d->Control(id)); };
    EXPECT_EQ(edit(1873)->text(), "1.600");
    EXPECT_EQ(edit(1870)->text().trimmed(), "");
    EXPECT_TRUE(static_cast<QCheckBox*>(d->Control(1875))->isChecked());
    tolva::test::ExpectCleanLayout(d);

    // The output name is shown in native form and kept in the stored form.
    auto label = [d] { return static_cast<QLabel*>(d->Control(1760))->text().toStdString(); };
    EXPECT_EQ(label(), options_test::HomePath("pcb/board"));
    // The chosen name ends in ".emn" but the label shows none: the cut at the first dot also
    // applies to a choice made through the window.
    FileDialogScript::Answer("C:\\work\\board.emn");
    tolva::test::Click(d, zev::kIdfBrowseId);
    EXPECT_EQ(label(), options_test::HomePath("work/board"));

    auto* list = static_cast<QListWidget*>(d->Control(zev::kIdfListId));
    EXPECT_EQ(list->count(), PageLevelCount());
    tolva::test::Click(d, 1759);  // no selection: nothing
    EXPECT_TRUE(d->Control(1759)->isEnabled());
    list->setCurrentRow(1);
    // The pressed "==>" is disabled with the focus on it: no keyboard box
    // opens for the edit that follows it.
    quillet::ScriptAnswer({{}});
    QApplication::setActiveWindow(d);
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    d->Control(1759)->setFocus(Qt::MouseFocusReason);
    tolva::test::Click(d, 1759);
    // The condition never holds, so this runs events for its full limit, giving an unwanted
    // keyboard box time to appear.
    tolva::test::PumpEventsUntil([] { return false; }, 50);
    EXPECT_TRUE(quillet::ScriptedPrompts().empty());
    // Drops the answer nobody took, so it cannot serve the keyboard boxes opened further down.
    quillet::ClearScript();
    EXPECT_EQ(d->focusWidget(), d->Control(1));
    EXPECT_EQ(edit(1870)->text(), "   2   2 内層２");
    EXPECT_FALSE(d->Control(1759)->isEnabled());

    // Only the board level is chosen so far; without part outline 1 the output is refused and the
    // dialog has to stay open.
    MsgBoxScript::Expect("出力するレベルの指定がありません");
    tolva::test::Click(d, 1);
    EXPECT_TRUE(d->isVisible());

    quillet::ScriptAnswer({{"3"}});
    EXPECT_TRUE(FocusByMouse(d, edit(1871), [&] { return p.partLevel1 == 2; }));
    EXPECT_FALSE(d->Control(1763)->isEnabled());
    EXPECT_EQ(d->focusWidget(), d->Control(1)) << "the focus goes to \"出力\"";
    quillet::ScriptAnswer({{"2.4"}});
    EXPECT_TRUE(FocusByMouse(d, edit(1873), [&] { return p.thickness == 2.4; }));
    EXPECT_EQ(edit(1873)->text(), "2.400");
    // The box starts checked, so one click turns noDrilledHoles from 1 to 0.
    static_cast<QCheckBox*>(d->Control(1875))->click();
    tolva::test::Click(d, 1);
    // If the output were refused again, the modal loop would never end; closing the dialog here
    // makes the test fail instead of hang.
    if (d->isVisible()) d->reject();
  });
  EXPECT_EQ(DLG_IDFOUT(&p), 1);
  EXPECT_TRUE(played);
  EXPECT_EQ(p.boardLevel, 1);
  EXPECT_EQ(p.partLevel1, 2);
  EXPECT_EQ(p.partLevel2, -1);
  EXPECT_EQ(p.thickness, 2.4);
  EXPECT_EQ(p.noDrilledHoles, 0);
  // The record keeps the stored form, although the label showed the path under the home folder.
  EXPECT_STREQ(p.outName, "C:\\work\\board");
}

TEST_F(IdfTest, TheCloseBoxGivesZero) {
  QTimer::singleShot(0, [] {
    if (QWidget* d = QApplication::activeModalWidget()) d->close();
  });
  EXPECT_EQ(DLG_IDFOUT(&p), 0);
}

}  // namespace
