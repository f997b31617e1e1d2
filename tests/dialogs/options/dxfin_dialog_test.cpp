// The DXF input dialog: the model's rows over a design's level copy (levels,
// line numbers, files, the current row, the start check), the export's
// refusal and hook, and the window on the offscreen platform.
#include "tests/dialogs/tables/level_fixture.h"

#include "dialogs/options/dxfin_dialog.h"
#include "dialogs/options/dxfin_model.h"
#include "dialogs/options/idf_model.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <string>

#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "platform/sjis.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/dialogs/layout_check.h"
#include "tests/dialogs/options/home_paths.h"
#include "tests/support/test_env.h"

namespace {

using tolva::test::FileDialogScript;
using tolva::test::MsgBoxScript;
using zev::DxfInModel;

// Every test starts from the same entries: the first row names a file and carries the design
// context, and no row has a level. A start is therefore refused until a test or the window puts
// one in.
struct DxfInTest : tolva::test::LevelDesignTest {
  DxfInParam p{};
  void SetUp() override {
    LevelDesignTest::SetUp();
    std::strcpy(p.files[0].fileName, "c:\\dxf\\a.dxf");
    p.files[0].context = ctx_;
    // Zero is no valid line number, TypedLine refuses it, so each row gets 1 before a model or
    // window reads the entries.
    for (DxfFileEntry& e : p.files) e.lineNo = 1;
  }
  void TearDown() override {
    // The hook outlives a test. Left set, AnswerWithLevel would still answer DLG_DXFIN later in
    // the same process, where the window tests need the real dialog.
    DLG_DXFINSetTestHook(nullptr);
    LevelDesignTest::TearDown();
  }
  // The table is a head with the LevelRec records right behind it, so Levels() + 1 is the address
  // of the first record.
  const LevelCopyHead* Levels() { return static_cast<const LevelCopyHead*>(DDM_OpenLevelTable(ctx_)); }
};

TEST_F(DxfInTest, OnlyARowWithAFileAndALevelStarts) {
  struct Row {
    int row;
    const char* file;
    int16_t level;
  };
  struct Case {
    const char* name;
    std::vector<Row> rows;
    bool starts;
  };
  // Rows are zero-based, and a row not listed stays empty. In the last case row 0 lacks a level
  // and row 1 a file, yet row 14 has both: one complete row is enough and incomplete ones don't
  // block it.
  const Case cases[] = {
      {"level without file", {{0, "", 0}, {1, "", 3}}, false},
      {"file without level", {{0, "c:\\a.dxf", 0}}, false},
      {"both on one row", {{0, "c:\\a.dxf", 0}, {1, "", 3}, {14, "c:\\o.dxf", 2}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DxfInParam q{};
    for (const Row& r : c.rows) {
      std::strcpy(q.files[r.row].fileName, r.file);
      q.files[r.row].levels[0] = r.level;
    }
    DxfInModel m(&q, Levels(), 5);
    std::string notice;
    EXPECT_EQ(m.CheckStart(&notice), c.starts);
    if (!c.starts) {
      EXPECT_EQ(notice, "レベルの指定がありません");
    }
  }
}

TEST_F(DxfInTest, LevelsLineNumbersAndTheCurrentRow) {
  p.files[2].levels[0] = 2;
  p.files[3].lineNo = 99;                          // beyond the line table
  p.files[4].levels[0] = int16_t(PageLevelCount() + 5);  // beyond the design
  // The model edits p in place, which is why the checks below read p.files. The 5 bounds the line
  // numbers: 4 is taken further down and 6 is refused.
  DxfInModel m(&p, Levels(), 5);
  EXPECT_EQ(m.Current(), 0);
  EXPECT_EQ(m.LevelText(0), "");
  EXPECT_EQ(m.LevelText(2), zev::LevelLineText(m.Level(2)));
  EXPECT_EQ(m.LineText(3), "99") << "shown unchanged";
  char beyond[16];
  // A level without a record has no line to show, so the bare number appears, right-aligned in
  // four columns. With 8 levels the row would read "  13".
  std::snprintf(beyond, sizeof beyond, "%4d", PageLevelCount() + 5);
  EXPECT_EQ(m.LevelText(4), beyond);
  // List items count from 0, so PageLevelCount() is the first index past the end. Row 0 is current
  // here and must keep its level of 0.
  m.TakeListItem(PageLevelCount());  // no such item
  EXPECT_EQ(p.files[0].levels[0], 0);

  // The return value tells whether the level changed. The row becomes current in either case.
  EXPECT_FALSE(m.TypedLevel(2, 2)) << "the level it has: nothing";
  EXPECT_EQ(m.Current(), 2) << "but the row is current";
  EXPECT_TRUE(m.TypedLevel(2, 0));
  EXPECT_EQ(p.files[2].levels[0], 0);
  // A level taken away leaves ten blanks, unlike row 0 above, which was never touched and gives an
  // empty string.
  EXPECT_EQ(m.LevelText(2), std::string(10, ' '));
  m.TypedLine(3, 0);
  m.TypedLine(3, 6);
  EXPECT_EQ(p.files[3].lineNo, 99) << "0 and numbers beyond the table are refused";
  m.TypedLine(3, 4);
  EXPECT_EQ(p.files[3].lineNo, 4);

  m.SelectRow(3);  // row D
  m.ChosenFile(0, "c:\\dxf\\new.dxf");
  EXPECT_STREQ(p.files[0].fileName, "c:\\dxf\\new.dxf");
  EXPECT_EQ(m.Current(), 3) << "row A's \"...\" leaves the current row";
  // Item 0 is level 1, and it goes to row D because choosing row A's file did not move the current
  // row.
  m.TakeListItem(0);
  EXPECT_EQ(p.files[3].levels[0], 1);
  EXPECT_EQ(m.LevelText(3), zev::LevelLineText(m.Level(1)));
  // On row 5 a chosen file does move the current row, so the ClearLevel that follows acts there
  // and not on row D.
  m.ChosenFile(5, "c:\\dxf\\f.dxf");
  EXPECT_EQ(m.Current(), 5);
  m.ClearLevel();
  EXPECT_EQ(m.LevelText(5), std::string(10, ' '));
  // A file is typed as shown, a native path, and kept in the stored form.
  m.TypedFile(6, plat::ToSjis(options_test::HomePath("dxf/g.dxf")));
  EXPECT_STREQ(p.files[6].fileName, "c:\\dxf\\g.dxf");
  EXPECT_EQ(m.FileText(6), options_test::HomePath("dxf/g.dxf"));
  EXPECT_EQ(m.Current(), 6);
  m.TypedFile(6, "");
  EXPECT_STREQ(p.files[6].fileName, "");
}

int g_answer = 0;
// Writes into the entries it is given, so the caller can see that the hook received its own record
// and not a copy.
int AnswerWithLevel(DxfInParam* q) {
  q->files[0].levels[0] = 4;
  return g_answer;
}

TEST_F(DxfInTest, TheExportRefusesWithoutAFileAndAnswersThroughTheHook) {
  // The expected notice is queued first because the box comes up inside the call. A null record
  // and one without a file name get the same refusal.
  MsgBoxScript::Expect("DXFファイル名");
  EXPECT_EQ(DLG_DXFIN(nullptr), 0);
  DxfInParam empty{};
  MsgBoxScript::Expect("DXFファイル名");
  EXPECT_EQ(DLG_DXFIN(&empty), 0);
  DLG_DXFINSetTestHook(AnswerWithLevel);
  g_answer = 1;
  EXPECT_EQ(DLG_DXFIN(&p), 1);
  g_answer = 0;
  EXPECT_EQ(DLG_DXFIN(&p), 0);
  EXPECT_EQ(p.files[0].levels[0], 4);
}

TEST_F(DxfInTest, TheWindowEditsTheEntriesAndCloseReturnsZero) {
  bool played = false;
  // DLG_DXFIN blocks in its modal loop, so the steps are queued beforehand and run once that loop
  // turns. The played flag tells a window that was closed from one that never opened, as both
  // could return 0.
  QTimer::singleShot(0, [&] {
    auto* d = dynamic_cast<zev::DxfInDialog*>(QApplication::activeModalWidget());
    if (!d) {
      ADD_FAILURE() << "no dialog";
      return;
    }
    played = true;
    EXPECT_EQ(d->windowTitle(), "DXF→Tolva");
    tolva::test::ExpectCleanLayout(d);
    auto edit = [d](int id) { return static_cast<QLineEdit*>(d->Control(id)); };
    EXPECT_EQ(edit(1760)->text().toStdString(), options_test::HomePath("dxf/a.dxf"));
    EXPECT_EQ(edit(1763)->text(), "1");
    EXPECT_TRUE(static_cast<QRadioButton*>(d->Control(1856))->isChecked());
    EXPECT_EQ(d->focusWidget(), d->Control(1)) << "the focus starts on \"処理開始\"";

    // Row A has its file but no level yet, so the start is refused and the window stays up for the
    // steps below.
    MsgBoxScript::Expect("レベルの指定がありません");
    tolva::test::Click(d, 1);
    EXPECT_TRUE(d->isVisible());

    static_cast<QRadioButton*>(d->Control(1859))->click();  // row D
    FileDialogScript::Answer("c:\\dxf\\first.dxf");
    tolva::test::Click(d, 1761);  // row A's "..."
    EXPECT_EQ(edit(1760)->text().toStdString(), options_test::HomePath("dxf/first.dxf"));
    EXPECT_TRUE(static_cast<QRadioButton*>(d->Control(1859))->isChecked());
    auto* list = static_cast<QListWidget*>(d->Control(zev::kDxfInListId));
    // The double-click is emitted as a signal, without mouse events. It puts item 0, level 1, into
    // row D. The list's current row stays at 0, which the take button relies on later.
    list->setCurrentRow(0);
    Q_EMIT list->itemDoubleClicked(list->item(0));
    EXPECT_EQ(edit(1771)->text().toStdString(), zev::LevelLineText(*reinterpret_cast<const LevelRec*>(Levels() + 1)));
    tolva::test::Click(d, 1776);  // "クリア" on row D
    EXPECT_EQ(edit(1771)->text(), QString(10, ' '));
    // With row A current again, the take button copies the selected item 0 into it, giving the
    // level 1 checked after the call.
    static_cast<QRadioButton*>(d->Control(1856))->click();
    tolva::test::Click(d, zev::kDxfInTakeId);
    tolva::test::Click(d, 2);
    // If the button did not close the window, the modal loop would never return and the test would
    // hang.
    if (d->isVisible()) d->reject();
  });
  EXPECT_EQ(DLG_DXFIN(&p), 0);
  EXPECT_TRUE(played);
  EXPECT_STREQ(p.files[0].fileName, "c:\\dxf\\first.dxf");
  EXPECT_EQ(p.files[0].levels[0], 1) << "the edits stay in the entries";
  EXPECT_EQ(p.files[3].levels[0], 0);
}

TEST_F(DxfInTest, TheWindowTakesATypedNativeFile) {
  // This record is on the test's stack, so it must outlive the dialog. The closing
  // QuilletInitialize passes null in its place.
  QuilletParam param{};
  QuilletInitialize(nullptr, &param, nullptr);
  bool played = false;
  QTimer::singleShot(0, [&] {
    auto* d = dynamic_cast<zev::DxfInDialog*>(QApplication::activeModalWidget());
    if (!d) {
      ADD_FAILURE() << "no dialog";
      return;
    }
    played = true;
    auto* file = static_cast<QLineEdit*>(d->Control(1762));  // row B
    // The answer has to be queued before the box gets the focus, since taking the focus is what
    // starts the typing.
    quillet::ScriptAnswer({{options_test::HomePath("dxf/b.dxf")}});
    // Qt delivers focus events to a widget in the active window, so the window is activated and
    // waited for first.
    QApplication::setActiveWindow(d);
    EXPECT_TRUE(QTest::qWaitForWindowActive(d));
    file->setFocus(Qt::MouseFocusReason);
    // The typed text arrives through the event loop, not inside setFocus, so events are pumped
    // until the entry holds the stored form.
    EXPECT_TRUE(tolva::test::PumpEventsUntil([&] { return std::string(p.files[1].fileName) == "c:\\dxf\\b.dxf"; }));
    EXPECT_EQ(file->text().toStdString(), options_test::HomePath("dxf/b.dxf"));
    d->reject();
  });
  EXPECT_EQ(DLG_DXFIN(&p), 0);
  EXPECT_TRUE(played);
  quillet::ClearScript();
  QuilletInitialize(nullptr, nullptr, nullptr);
}

}  // namespace
