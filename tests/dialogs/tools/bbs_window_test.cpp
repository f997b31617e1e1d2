// The bulletin board's window on the offscreen platform: opening and the
// second open, the limited board, the grid's clicks, cell edits through the
// keyboard box, the row buttons, the board file's buttons with dialog 366,
// closing, and the layouts of 367 and 366.
#include "core/db/pages/environ_lookup.h"
#include "tests/dialogs/tables/level_fixture.h"
// The core's headers first: their records have fields named as Qt's keywords.
#include "core/db/pages/env_paths.h"
#include "dialogs/tools/bbs_model.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/grid_widget.h"
#include "dialogs/tools/bbs_file_dialog.h"
#include "dialogs/tools/bbs_window.h"
#include "dialogs/tools/map_init.h"
#include "dialogs/tools/tool_owner_port.h"
#include "dialogs/tools/tools_dialogs.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/dialogs/dialog_controls.h"
#include "tests/dialogs/layout_check.h"

namespace {

using namespace zev;
using tolva::test::FileDialogScript;
using tolva::test::MsgBoxScript;

// Takes the place of the owner window. It only records the areas to show and the windows to close,
// so a close request leaves the board open until the test itself ends it.
struct RecordingPort : ToolOwnerPort {
  std::vector<ViewArea> shown;
  std::vector<plat::Hwnd> closes;
  void ShowArea(const ViewArea& a, bool) override { shown.push_back(a); }
  ViewArea GetArea() override { return {}; }
  void PostCloseWindow(plat::Hwnd w) override { closes.push_back(w); }
};

// What the finish callback was given. save stays -1 until a call comes; then 1 means registered
// and 0 means the changes are dropped.
struct Finish {
  int calls = 0;
  int save = -1;
  int32_t placement[4] = {};
  void* block = nullptr;
};
// The callback is a plain function with no argument for the fixture, so it finds its record
// through this pointer. It has to be set as long as a board can still finish.
Finish* g_finish = nullptr;

int OnFinish(plat::Hwnd, void* block, int32_t* placement, char*, int save) {
  ++g_finish->calls;
  g_finish->save = save;
  g_finish->block = block;
  // Copies the four values during the call, because the tests look at them after the window has
  // gone.
  std::memcpy(g_finish->placement, placement, sizeof g_finish->placement);
  return 0;
}

std::string S(const char* utf8) { return plat::ToSjis(utf8); }

// Opens boards over a design, with a row block, view and owner port that the fixture owns. Tests
// change the rows directly or through the window and read them back from the same block.
class BbsWindowTest : public tolva::test::LevelDesignTest {
 protected:
  void SetUp() override {
    LevelDesignTest::SetUp();
    MAP_DlgInitialize(nullptr, store_);
    before_ = TOOLS_SetOwnerPort(&port_);
    g_finish = &finish_;
  }
  void TearDown() override {
    // A test may end with its board open. Closing it here runs the finish callback while the
    // record, the rows and the port still exist; a question asked on the way is answered with yes.
    if (BBS_GetWindow()) {
      MsgBoxScript::AllowAll(plat::IDYES);
      BBS_DialogClose(nullptr);
    }
    // Windows marked for later deletion are destroyed now. Destroying a board can call OnFinish,
    // which writes through g_finish, so this has to come before that pointer is cleared.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    TOOLS_SetOwnerPort(before_);
    MAP_DlgInitialize(nullptr, nullptr);
    g_finish = nullptr;
    LevelDesignTest::TearDown();
  }
  // A width and height of 0 let the window keep its own size; other values are taken as its size.
  BbsWindow* Open(int32_t x = 40, int32_t y = 30, int32_t w = 0, int32_t h = 0) {
    int32_t placement[4] = {x, y, w, h};
    char date[64] = "2026/1/2";
    auto* board = static_cast<BbsWindow*>(static_cast<QWidget*>(
        BBS_ButtonClick(nullptr, nullptr, rows_.get(), placement, OnFinish, &view_, date)));
    EXPECT_NE(board, nullptr);
    return board;
  }
  BbsRow& Row(int r) { return rows_[size_t(r)]; }
  // Name and folder come from the design's environment, so the expected file names follow the
  // design the fixture has open.
  static std::string DesignBase() { return ENV_GetPCBpathfile(ENV_Of(DDM_SessionContext()))->file; }
  static std::string DesignFolder() { return ENV_GetPCBpathfile(ENV_Of(DDM_SessionContext()))->folder; }
  // A press and release (a click) on the cell, or a double-click.
  static QPoint CellPoint(ZevGrid* g, int r, int c) {
    // The cell's rectangle is in viewport coordinates. Without scrolling first, a cell such as row
    // 998 would lie outside the viewport and the click would miss it.
    g->scrollToItem(g->item(r, c));
    return g->visualItemRect(g->item(r, c)).center();
  }
  static void ClickCell(ZevGrid* g, int r, int c, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseClick(g->viewport(), b, {}, CellPoint(g, r, c));
  }
  static void DoubleClickCell(ZevGrid* g, int r, int c, Qt::MouseButton b = Qt::LeftButton) {
    // One point serves all the events, so the click and the double-click fall on the same cell.
    // The leading click has its own effect too: with the left button it makes the cell current and
    // applies the row's display if there is one.
    const QPoint p = CellPoint(g, r, c);
    QTest::mouseClick(g->viewport(), b, {}, p);
    // The double-click event and the release that ends it, as the window
    // system gives them.
    QTest::mouseDClick(g->viewport(), b, {}, p);
    QTest::mouseRelease(g->viewport(), b, {}, p);
  }

  // The window works on this block itself, so a test sees a change in Row() right after a click,
  // and the block has to outlive the board.
  std::unique_ptr<BbsRow[]> rows_{new BbsRow[kBbsBoardRows + 1]()};
  ViewWndState view_{};
  RecordingPort port_;
  ToolOwnerPort* before_ = nullptr;
  Finish finish_;
};

TEST_F(BbsWindowTest, OpensAtThePlacementAndASecondOpenAsksTheOwnerToCloseIt) {
  BbsWindow* board = Open(40, 30, 0, 0);
  ASSERT_NE(board, nullptr);
  EXPECT_TRUE(board->isVisible());
  EXPECT_EQ(board->pos(), QPoint(40, 30));
  const QSize own = board->size();
  EXPECT_EQ(board->windowTitle().toStdString(), "掲示板");
  EXPECT_EQ(static_cast<QLineEdit*>(board->Control(kBbsDateId))->text().toStdString(), "2026/1/2");
  EXPECT_EQ(TZMC_TestTakeDialogNotices().size(), 2u) << "entered and left at once";

  int32_t placement[4] = {0, 0, 0, 0};
  char date[64] = "";
  // While a board is open, the call returns null and passes the open board to the owner port. The
  // placement given here is not used.
  EXPECT_EQ(BBS_ButtonClick(nullptr, nullptr, rows_.get(), placement, OnFinish, &view_, date), nullptr);
  ASSERT_EQ(port_.closes.size(), 1u);
  EXPECT_EQ(port_.closes[0], static_cast<QWidget*>(board));
  EXPECT_EQ(BBS_GetWindow(), static_cast<QWidget*>(board)) << "the owner closes it, not the call";

  // The owner destroys it: the block still goes back, not registered.
  delete board;
  EXPECT_EQ(finish_.calls, 1);
  EXPECT_EQ(finish_.save, 0);
  EXPECT_EQ(finish_.block, rows_.get());
  // The placement handed back carries the width the window really had, not the 0 it was opened
  // with.
  EXPECT_EQ(finish_.placement[2], own.width());
  EXPECT_EQ(BBS_GetWindow(), nullptr);

  // A kept placement gives the size too.
  BbsWindow* again = Open(10, 20, 640, 300);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->size(), QSize(640, 300));
}

TEST_F(BbsWindowTest, UnderTheLimitTheChangingButtonsAreOff) {
  // Set before Open, so that the caption and buttons checked are those the window starts with.
  TZMC_TestSetDlgLimitLevel(1);
  BbsWindow* board = Open();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(board->windowTitle().toStdString(), "掲示板 : 操作制限中");
  for (int id : {kBbsAddId, kBbsDeleteRowId, kBbsCsvOutId, kBbsRegisterDisplayId, kBbsDeleteDisplayId, 1})
    EXPECT_FALSE(board->Control(id)->isEnabled()) << id;
  // Reading a file in stays possible under the limit while writing one out does not; 2 is the
  // cancel button.
  for (int id : {kBbsCsvInId, 2}) EXPECT_TRUE(board->Control(id)->isEnabled()) << id;
}

TEST_F(BbsWindowTest, ClicksApplyDisplaysAndDoubleClicksEditButNeverWithTheRightButton) {
  Row(3).centreX = 100;
  Row(3).centreY = 200;
  Row(3).width = 40;
  Row(3).height = 20;
  Row(3).LevelCount() = 1;
  Row(3).LevelFlag(1) = 1;
  BbsWindow* board = Open();
  ASSERT_NE(board, nullptr);
  ZevGrid* g = board->Grid();
  EXPECT_EQ(g->CellText(3, 5).toStdString(), "有");

  // The right button is tried before any left click: the port's list is still empty, so a display
  // applied by mistake could not go unnoticed.
  ClickCell(g, 3, 2, Qt::RightButton);
  DoubleClickCell(g, 3, 6, Qt::RightButton);
  EXPECT_TRUE(port_.shown.empty()) << "a right click applies nothing";
  EXPECT_EQ(Row(3).approved, 0) << "nor edits";

  ClickCell(g, 3, 2);
  ASSERT_EQ(port_.shown.size(), 1u);
  // Left edge 100 - 40 / 2 = 80, upper edge 200 + 20 / 2 = 210; y grows upward here.
  EXPECT_EQ(port_.shown[0].x1, 80);
  EXPECT_EQ(port_.shown[0].y1, 210);
  EXPECT_EQ(g->Row(), 3);
  EXPECT_EQ(g->Col(), 2);
  ClickCell(g, 4, 2);
  EXPECT_EQ(port_.shown.size(), 1u) << "row 4 has no display";

  // Approval: twice back to empty; a stored 2 shows nothing and becomes 0.
  DoubleClickCell(g, 5, 6);
  EXPECT_EQ(Row(5).approved, 1);
  EXPECT_EQ(g->CellText(5, 6).toStdString(), "済");
  DoubleClickCell(g, 5, 6);
  EXPECT_EQ(Row(5).approved, 0);
  EXPECT_EQ(g->CellText(5, 6).trimmed().toStdString(), "");
  EXPECT_TRUE(board->Modified());
  // Changed in the block without telling the grid. Had the toggle gone by the empty cell it would
  // give 1; the 0 shows that it goes by the stored value.
  Row(6).approved = 2;
  DoubleClickCell(g, 6, 6);
  EXPECT_EQ(Row(6).approved, 0);
}

TEST_F(BbsWindowTest, CellEditsKeepTheirLengths) {
  BbsWindow* board = Open();
  ASSERT_NE(board, nullptr);
  ZevGrid* g = board->Grid();
  struct Case {
    int col;
    std::string typed, kept;
  } cases[] = {
      {1, "2026/12/16", "2026/12/16"},  // 10 characters
      {1, "2026/12/179", "2026/12/17"},  // the box takes no 11th character
      {3, std::string(61, 'e'), std::string(61, 'e')},
      {3, std::string(62, 'f'), std::string(61, 'f')},  // the box takes no 62nd character
      {2, "", ""},
  };
  for (const Case& c : cases) {
    // The box opens and is answered inside the double-click, so its answer has to be queued first.
    quillet::ScriptAnswer({{c.typed}});
    DoubleClickCell(g, 8, c.col);
    // Grid column 1 is text 0, because the fixed column 0 holds the row number. Both the block and
    // the grid must show the shortened text.
    EXPECT_EQ(BbsText(Row(8), c.col - 1), c.kept) << c.typed;
    EXPECT_EQ(g->CellText(8, c.col).toStdString(), c.kept) << c.typed;
  }
  // The writer: a kana note through the box.
  quillet::ScriptAnswer({{"ヤマダ"}});
  DoubleClickCell(g, 9, 2);
  // The box gives the text as typed; the row holds it in Shift-JIS.
  EXPECT_EQ(BbsText(Row(9), 1), S("ヤマダ"));
  DoubleClickCell(g, 9, 0);
  // Five cases and the writer make six prompts. The count would be seven had column 0 opened one.
  EXPECT_EQ(quillet::ScriptedPrompts().size(), 6u) << "the fixed column opens no box";
}

TEST_F(BbsWindowTest, RowButtonsWorkOnTheCurrentRow) {
  BbsSetText(&Row(1), 1, "one");
  BbsSetText(&Row(2), 1, "two");
  BbsSetText(&Row(kBbsBoardRows), 1, "last");
  BbsWindow* board = Open();
  ASSERT_NE(board, nullptr);
  ZevGrid* g = board->Grid();
  // The window was given a pointer to this view, and the view is changed after opening;
  // registering must read it as it is now. It is 800 - 0 wide and 500 - 100 = 400 high.
  view_.x1 = 0, view_.y1 = 500, view_.x2 = 800, view_.y2 = 100;

  tolva::test::Click(board, kBbsRegisterDisplayId);  // current row 0: nothing
  tolva::test::Click(board, kBbsDeleteRowId);
  tolva::test::Click(board, kBbsAddId);
  EXPECT_EQ(BbsText(Row(1), 1), "one");
  // With no row chosen the three buttons change nothing, so there is nothing to ask about on
  // closing either.
  EXPECT_FALSE(board->Modified());

  // Makes row 1 current; the register and delete buttons below act on it.
  ClickCell(g, 1, 1);
  tolva::test::Click(board, kBbsRegisterDisplayId);
  EXPECT_EQ(Row(1).width, 800);
  EXPECT_EQ(Row(1).height, 400);
  EXPECT_EQ(g->CellText(1, 5).toStdString(), "有");
  tolva::test::Click(board, kBbsDeleteDisplayId);
  EXPECT_EQ(Row(1).width, 0);
  EXPECT_EQ(g->CellText(1, 5).toStdString(), "");

  tolva::test::Click(board, kBbsDeleteRowId);
  // Row 2 moves to row 1 and row 1000 to row 999. The grid is checked at both ends, since all the
  // rows below the deleted one have to be drawn anew.
  EXPECT_EQ(BbsText(Row(1), 1), "two");
  EXPECT_EQ(g->CellText(1, 2).toStdString(), "two");
  EXPECT_EQ(g->CellText(999, 2).toStdString(), "last");
  EXPECT_FALSE(BbsRowInUse(Row(kBbsBoardRows)));

  BbsSetText(&Row(999), 1, "second last");
  BbsSetText(&Row(kBbsBoardRows), 1, "last");
  // The new row would go to 999 and push "last" out of row 1000, so the question comes first.
  ClickCell(g, 998, 1);
  MsgBoxScript::Expect("最終行のデータが削除されますがよろしいですか？", plat::IDNO);
  tolva::test::Click(board, kBbsAddId);
  EXPECT_EQ(BbsText(Row(kBbsBoardRows), 1), "last") << "No keeps everything";
  // Below row 999 the new row takes place 1000 itself, so 999 keeps its text and just the last
  // note goes.
  ClickCell(g, 999, 1);
  MsgBoxScript::Expect("最終行のデータが削除されますがよろしいですか？", plat::IDYES);
  tolva::test::Click(board, kBbsAddId);
  EXPECT_EQ(BbsText(Row(999), 1), "second last");
  EXPECT_EQ(BbsText(Row(kBbsBoardRows), 1), "") << "the note of row 1000 is lost";
  EXPECT_EQ(g->CellText(kBbsBoardRows, 2).toStdString(), "");
}

TEST_F(BbsWindowTest, ExportWritesTheBoardFileAndImportAddsBelowTheLastRow) {
  // The fields run from seconds up: 1:02:03 on 16 December 2026 (month 11 from 0, year 126 from
  // 1900). The file's second line holds the time, so without a fixed clock the export and the
  // comparison below could differ.
  plat::FixClock(std::tm{3, 2, 1, 16, 11, 126, 0, 0, 0, 0, nullptr});
  BbsSetText(&Row(1), 1, "writer");
  BbsWindow* board = Open();
  ASSERT_NE(board, nullptr);
  const std::string file = tolva::test::TempDir() + "out.csv";
  // The scripted file dialog answers with a Windows path, as a user's choice would come, while the
  // test opens the same file by its native path.
  FileDialogScript::Answer(plat::WindowsPath(file));
  MsgBoxScript::Expect("CSVファイルを出力しました");
  tolva::test::Click(board, kBbsCsvOutId);
  // Binary, so that the CR LF line ends reach the comparison unchanged.
  std::ifstream in(file, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  std::tm now = plat::ClockLocalTime();
  EXPECT_EQ(bytes.str(), BbsWriteFile(rows_.get(), DesignBase(), now));
  ASSERT_FALSE(FileDialogScript::Shown().empty());
  EXPECT_EQ(FileDialogScript::Shown().back().defaultExt, "csv");
  EXPECT_EQ(FileDialogScript::Shown().back().name, DesignBase() + "_bbs.csv");

  // Add it below row 997: three rows fit.
  for (int r = 1; r <= 997; ++r) Row(r).approved = 1;
  ASSERT_TRUE(BbsRowInUse(Row(997)));
  FileDialogScript::Answer(plat::WindowsPath(file));
  // The import opens dialog 366 and waits for it, so nothing after the click runs until it is
  // closed. The timer fires inside the dialog's own event loop and answers it from there.
  QTimer::singleShot(0, [] {
    auto* d = tolva::test::OpenDialogOf<BbsFileDialog>();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(static_cast<QRadioButton*>(d->Control(kBbsOverwriteRadioId))->isChecked());
    static_cast<QRadioButton*>(d->Control(kBbsAppendRadioId))->click();
    tolva::test::Click(d, 1);
  });
  // The file has 1000 rows; its rows 1 to 3 go to 998 to 1000 and the rest have no place. The
  // number shown is 1000 - 997 = 3, and the message about the finished import still follows.
  MsgBoxScript::Expect("行数が最大数を超えたので3行以上を追加読み込みできませんでした。");
  MsgBoxScript::Expect("CSVファイルを読み込みました");
  tolva::test::Click(board, kBbsCsvInId);
  EXPECT_EQ(BbsText(Row(998), 1), "writer");
  EXPECT_EQ(board->Grid()->CellText(998, 2).toStdString(), "writer");
  // One box from the export and two from the import.
  EXPECT_EQ(MsgBoxScript::Shown().size(), 3u);
  EXPECT_EQ(FileDialogScript::Shown().back().folder, DesignFolder()) << "the import starts in the design's folder";
}

TEST_F(BbsWindowTest, FilesThatCannotBeWrittenOrReadAreReportedWithTheirCaptions) {
  BbsWindow* board = Open();
  ASSERT_NE(board, nullptr);
  const std::string missing = tolva::test::TempDir() + "no/such/folder/";
  FileDialogScript::Answer(plat::WindowsPath(missing + "out.csv"));
  // Accepts any message box, so the checks below go by the list of boxes shown.
  MsgBoxScript::AllowAll();
  tolva::test::Click(board, kBbsCsvOutId);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].caption, "保存");
  EXPECT_FALSE(std::ifstream(missing + "out.csv").good());

  FileDialogScript::Answer(plat::WindowsPath(missing + "in.csv"));
  // Accepts dialog 366 as it opens, with overwrite chosen.
  QTimer::singleShot(0, [] { tolva::test::Click(tolva::test::OpenDialogOf<BbsFileDialog>(), 1); });
  tolva::test::Click(board, kBbsCsvInId);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 2u);
  EXPECT_EQ(MsgBoxScript::Shown()[1].caption, "読み込み");

  // Adding to a board whose row 1000 is in use reads nothing.
  Row(kBbsBoardRows).approved = 1;
  // The same file that cannot be read as before. That the one new box speaks of the full board,
  // and none of the file, shows that the full board ends the import.
  FileDialogScript::Answer(plat::WindowsPath(missing + "in.csv"));
  QTimer::singleShot(0, [] {
    auto* d = tolva::test::OpenDialogOf<BbsFileDialog>();
    static_cast<QRadioButton*>(d->Control(kBbsAppendRadioId))->click();
    tolva::test::Click(d, 1);
  });
  tolva::test::Click(board, kBbsCsvInId);
  ASSERT_EQ(MsgBoxScript::Shown().size(), 3u);
  EXPECT_EQ(MsgBoxScript::Shown()[2].text, "行数が最大数に達しているので追加できません");
  EXPECT_EQ(MsgBoxScript::Shown()[2].caption, "掲示板");
}

TEST_F(BbsWindowTest, AFailedImportKeepsTheRowsReadAndShowsThem) {
  const std::string file = tolva::test::TempDir() + "bad.csv";
  // Row 1 is good; the date of row 2 has 64 characters, one more than a text may have.
  std::ofstream(file, std::ios::binary) << "\r\n\r\n\r\n\r\n\r\n1,first,,,,0,0,0,0,0,@,,%,$\r\n2,"
                                        << std::string(64, 'x') << ",\r\n";
  BbsWindow* board = Open();
  ASSERT_NE(board, nullptr);
  FileDialogScript::Answer(plat::WindowsPath(file));
  QTimer::singleShot(0, [] { tolva::test::Click(tolva::test::OpenDialogOf<BbsFileDialog>(), 1); });
  MsgBoxScript::Expect("読み込みファイルにエラーがあります。処理を中断しました。行番号＝2");
  tolva::test::Click(board, kBbsCsvInId);
  EXPECT_EQ(BbsText(Row(1), 0), "first");
  EXPECT_EQ(board->Grid()->CellText(1, 1).toStdString(), "first") << "the grid shows what was read";
  EXPECT_EQ(BbsText(Row(2), 0), "") << "the long text was not taken";
  // The import failed, but row 1 is already in the block, so the board counts as changed and
  // closing has to ask.
  EXPECT_TRUE(board->Modified());

  // Cancel after changes asks; No keeps the board.
  MsgBoxScript::Expect("変更は反映されません。よろしいですか？", plat::IDNO);
  tolva::test::Click(board, 2);
  EXPECT_EQ(finish_.calls, 0);
  MsgBoxScript::Expect("変更は反映されません。よろしいですか？", plat::IDYES);
  tolva::test::Click(board, 2);
  EXPECT_EQ(finish_.calls, 1);
  EXPECT_EQ(finish_.save, 0);
}

// Closing through the call registers at once with save 1, while the cancel button and a plain
// delete finish with 0.
TEST_F(BbsWindowTest, DialogCloseFinishesRegisteredWithThePlacement) {
  BbsWindow* board = Open(15, 25, 700, 320);
  ASSERT_NE(board, nullptr);
  BBS_DialogClose(nullptr);
  EXPECT_EQ(finish_.calls, 1);
  EXPECT_EQ(finish_.save, 1);
  EXPECT_EQ(finish_.block, rows_.get());
  EXPECT_EQ(finish_.placement[0], 15);
  EXPECT_EQ(finish_.placement[1], 25);
  EXPECT_EQ(finish_.placement[2], 700);
  EXPECT_EQ(finish_.placement[3], 320);
  EXPECT_EQ(BBS_GetWindow(), nullptr);
  // Carries out the delayed deletion now, since deleting a board that has not finished runs the
  // callback as well.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(finish_.calls, 1) << "the callback runs once";

  // Enter registers, whichever row is current; no row is deleted.
  BbsSetText(&Row(1), 1, "kept");
  BbsWindow* again = Open();
  ASSERT_NE(again, nullptr);
  // Row 1 is made current on purpose: if Enter pressed the row delete button instead, "kept" would
  // be gone.
  ClickCell(again->Grid(), 1, 2);
  QTest::keyClick(again, Qt::Key_Return);
  EXPECT_EQ(finish_.calls, 2);
  EXPECT_EQ(finish_.save, 1);
  EXPECT_EQ(BbsText(Row(1), 1), "kept");
}

TEST_F(BbsWindowTest, ResizingKeepsTheLimitsTheBottomLineAndScrollsSideways) {
  BbsWindow* board = Open();
  ASSERT_NE(board, nullptr);
  // findChild prefers the match nearest to the parent, so a bar held by the board itself is found
  // ahead of one inside the grid.
  auto* bar = board->findChild<QScrollBar*>();
  ASSERT_NE(bar, nullptr);
  // The window stays between 300 x 254 and 1000 x 700; a size in between is taken as asked. The
  // last case also leaves the window narrow enough for the sideways scrolling below.
  struct Case {
    QSize asked, got;
  } cases[] = {{{200, 100}, {300, 254}}, {{2000, 2000}, {1000, 700}}, {{640, 400}, {640, 400}}};
  for (const Case& c : cases) {
    board->resize(c.asked);
    EXPECT_EQ(board->size(), c.got) << c.asked.width();
    // The scroll bar takes its height off the bottom of the window, so the gaps of 7 and 33 pixels
    // are measured from its upper edge. QRect::bottom() is the last row inside the rectangle,
    // hence the + 1.
    const int clientBottom = board->height() - bar->height();
    for (int id : {1, 2, kBbsDateId}) EXPECT_EQ(board->Control(id)->geometry().bottom() + 1, clientBottom - 7) << id;
    EXPECT_EQ(board->Grid()->geometry().bottom() + 1, clientBottom - 33);
  }
  // Narrower than the grid: the bar moves every control sideways, and back.
  const int gridX = board->Grid()->x(), buttonX = board->Control(1)->x();
  bar->setValue(100);
  EXPECT_LT(board->Grid()->x(), gridX);
  // Button and grid must move by the same distance, or the layout would come apart while
  // scrolling.
  EXPECT_EQ(board->Control(1)->x() - buttonX, board->Grid()->x() - gridX);
  bar->setValue(0);
  EXPECT_EQ(board->Grid()->x(), gridX);
}

TEST_F(BbsWindowTest, Layouts) {
  int32_t placement[4] = {0, 0, 0, 0};
  char date[64] = "2026/12/16";  // the longest date the editor writes
  // Opened without the fixture's Open, which fixes a shorter date: the check needs the longest
  // text in the date box.
  auto* board = static_cast<BbsWindow*>(
      static_cast<QWidget*>(BBS_ButtonClick(nullptr, nullptr, rows_.get(), placement, OnFinish, &view_, date)));
  ASSERT_NE(board, nullptr);
  tolva::test::ExpectCleanLayout(board);
  int mode = 0;
  // The dialog is only built and measured, never run, so no timer has to answer it.
  BbsFileDialog select(&mode, nullptr);
  tolva::test::ExpectCleanLayout(&select);
}

}  // namespace
