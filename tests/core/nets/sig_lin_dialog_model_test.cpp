// The settings table's entry point and model over a design, with the window
// and the value lists played by ports that act as a user would.
#include "core/nets/sig_lin_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <vector>

#include "core/db/store/page_store.h"
#include "core/nets/sig_lin_csv.h"
#include "core/nets/sig_lin_table.h"
#include "keyin/quillet.h"
#include "keyin/quillet_test_hook.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/core/select/select_fixture.h"
#include "tests/support/test_env.h"

namespace {

using sln::SigLinDialogModel;

// These are globals because PlayedWindow and PlayedChoice are plain functions and can capture
// nothing. TearDown clears both function objects, since they may hold the this pointer of a
// finished test.
std::function<int(SigLinDialogModel&)> g_user;
std::function<int(const sln::Choice&)> g_choose;
std::vector<sln::Choice> g_choices;
int g_windows = 0;

// Opens the model before g_user acts on it, then hands g_user's result back as that of the dialog.
// Without a g_user the result is 0.
int PlayedWindow(SigLinDialogModel& model, plat::Hwnd) {
  ++g_windows;
  model.Open();
  return g_user ? g_user(model) : 0;
}

int PlayedChoice(const sln::Choice& c, plat::Hwnd) {
  // The list is recorded before it is answered, so a test can check what was offered, or that none
  // came up. The -1 below means nothing was chosen.
  g_choices.push_back(c);
  return g_choose ? g_choose(c) : -1;
}

// Nets 1 "N1" .. and level 3 a rats layer named "RATS3".
struct SigLinDialog : select_test::SelectDesign {
  std::unique_ptr<QuilletParam> param = std::make_unique<QuilletParam>();
  std::vector<plat::MessageBoxCall> boxes;
  // What every message box returns. Tests change it between calls to refuse or accept a question.
  int answer = plat::IDOK;
  SlnDialogPort beforeWindow = nullptr;
  sln::ChoicePort beforeChoice = nullptr;
  sln::SigLinDlgState saved;

  // The base design has to exist first, as the level and the store handle below belong to it. Each
  // port setter gives back the port in use before, which TearDown puts back.
  void SetUp() override {
    SelectDesign::SetUp();
    SetLevel(3, 3, 14);
    SetLevelName(3, "RATS3");
    QuilletInitialize(nullptr, param.get(), nullptr);
    beforeWindow = SLN_SetDialogPort(PlayedWindow);
    beforeChoice = sln::SLN_SetChoicePort(PlayedChoice);
    plat::SetMessageBoxHook([this](const plat::MessageBoxCall& c) {
      boxes.push_back(c);
      return answer;
    });
    plat::SetBeepHook([](unsigned) {});
    // This state outlives a test, so a copy is kept and written back at the end; otherwise one
    // test's settings would carry over into the next.
    saved = sln::SLN_State();
    DAM_SetStoreHandle(store, 0, 0, nullptr);
    TZMC_TestTakeDialogNotices();
    g_windows = 0;
    g_choices.clear();
  }
  // Undoes SetUp before the base takes the design down. The message box hook captures this, so it
  // must be gone before the fixture is.
  void TearDown() override {
    sln::SLN_State() = saved;
    DAM_SetStoreHandle(nullptr, 0, 0, nullptr);
    SLN_SetDialogPort(beforeWindow);
    sln::SLN_SetChoicePort(beforeChoice);
    tolva::test::RestoreScriptedHooks();
    TZMC_TestSetDlgLimitLevel(0);
    quillet::ClearScript();
    QuilletInitialize(nullptr, nullptr, nullptr);
    g_user = nullptr;
    g_choose = nullptr;
    SelectDesign::TearDown();
  }
  int Run() { return SLN_ModifayDlg(store, nullptr); }
  // Runs the dialog with 'user' playing it.
  int Play(std::function<int(SigLinDialogModel&)> user) {
    // The function stays in place until TearDown, so a second Run in the same test would play it
    // again.
    g_user = std::move(user);
    return Run();
  }
  static std::vector<std::string> Names(const SigLinDialogModel& m) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < m.ShownCount(); ++i) out.push_back(m.Shown(i)->netName);
    return out;
  }
};

// With no net there is nothing to list, so the call gives 0 without reaching the window port.
TEST_F(SigLinDialog, ADesignWithoutNetsShowsNothing) {
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(g_windows, 0);
}

TEST_F(SigLinDialog, OkWritesTheRowsWithLockBitAndColour) {
  Net(5);
  // Net 6 starts locked and net 5 does not, so one run covers both setting the bit and clearing
  // it.
  Net(6)->status |= kNetGrpLocked;
  const int r = Play([](SigLinDialogModel& m) {
    m.Shown(0)->lock = 1;
    m.Shown(0)->colour = 17;
    m.Shown(1)->lock = 0;
    m.Ok();
    return 1;
  });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(Net(5)->status & kNetGrpLocked, kNetGrpLocked);
  EXPECT_EQ(Net(5)->colour, 17);
  EXPECT_EQ(Net(6)->status & kNetGrpLocked, 0u);
}

TEST_F(SigLinDialog, FilterKeysKeepOneKeyOnAndOrderTheRows) {
  // The order 3, 1, 2 is neither that of the numbers nor that of the names, so the input-order key
  // can be told from sorting.
  for (int n : {3, 1, 2}) Net(n);
  std::strcpy(Net(2)->netName, "b2");
  std::strcpy(Net(1)->netName, "9V");
  Play([](SigLinDialogModel& m) {
    // Digits come before letters and case is ignored, which puts b2 ahead of N3.
    EXPECT_EQ(Names(m), (std::vector<std::string>{"9V", "b2", "N3"}));
    EXPECT_FALSE(m.ToggleKey(sln::kKeyAll));  // the only key on stays on
    EXPECT_TRUE(m.KeyOn(sln::kKeyAll));
    const int b = int(std::strchr(sln::kKeyLetters, 'B') - sln::kKeyLetters);
    EXPECT_TRUE(m.ToggleKey(b));
    EXPECT_FALSE(m.KeyOn(sln::kKeyAll));
    EXPECT_EQ(Names(m), (std::vector<std::string>{"b2"}));
    // Digit and letter keys add to each other, unlike the input-order key, which clears the rest.
    EXPECT_TRUE(m.ToggleKey(sln::kKeyDigits));
    EXPECT_EQ(Names(m), (std::vector<std::string>{"9V", "b2"}));
    EXPECT_TRUE(m.ToggleKey(sln::kKeyInputOrder));  // every other key off
    EXPECT_FALSE(m.KeyOn(b));
    EXPECT_EQ(Names(m), (std::vector<std::string>{"N3", "9V", "b2"}));
    EXPECT_TRUE(m.ToggleKey(sln::kKeyAll));
    return 0;
  });
}

TEST_F(SigLinDialog, ClicksColumnsAndHeaders) {
  for (int n : {1, 2, 3}) Net(n);
  Play([](SigLinDialogModel& m) {
    const int w = 8;
    // Column edges are counted in characters and scaled by the width. At 8 pixels, x = 48 is still
    // in the number column, 56 is in the name column, and 800 lies past the last column and gives
    // -1.
    EXPECT_EQ(SigLinDialogModel::ColumnAt(6 * w, w), sln::kColNumber);
    EXPECT_EQ(SigLinDialogModel::ColumnAt(7 * w, w), sln::kColName);
    EXPECT_EQ(SigLinDialogModel::ColumnAt(99 * w, w), sln::kColColour);
    EXPECT_EQ(SigLinDialogModel::ColumnAt(100 * w, w), -1);

    // The model opens with row 0 selected in the name column, and the swallowed click must not
    // disturb either.
    EXPECT_TRUE(m.Selected(0));
    EXPECT_FALSE(m.BeginClick(sln::kColNumber));  // swallowed: nothing changes
    EXPECT_EQ(m.CurrentColumn(), sln::kColName);
    EXPECT_TRUE(m.Selected(0));
    EXPECT_TRUE(m.BeginClick(sln::kColRule));     // another column deselects
    EXPECT_FALSE(m.Selected(0));

    m.HeaderClick(sln::kColLock);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(m.Selected(i)) << i;
    EXPECT_EQ(m.CellText(1, sln::kColNumber), "*  2 ");
    // With all rows selected, a second click on the same header clears them again.
    m.HeaderClick(sln::kColLock);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(m.Selected(i)) << i;
    return 0;
  });
}

TEST_F(SigLinDialog, CellTexts) {
  NetGrpData* g = Net(4);
  g->ratsLevel = 3;
  g->ratsLineNo = 12;
  g->status |= kNetGrpLocked;
  g->colour = 7;
  std::strcpy(Net(5)->netName, "   ");
  // A name of blanks sorts ahead of N4, so net 5 is row 0 and net 4 is row 1 in these checks.
  Play([](SigLinDialogModel& m) {
    EXPECT_EQ(m.CellText(1, sln::kColName), " N4" + std::string(27, ' ') + " ");
    EXPECT_EQ(m.CellText(0, sln::kColName), std::string(30, ' '));
    EXPECT_EQ(m.CellText(1, sln::kColRatsLevel), " RATS3" + std::string(10, ' ') + " ");
    EXPECT_EQ(m.CellText(0, sln::kColRatsLevel), std::string(15, ' '));
    EXPECT_EQ(m.CellText(1, sln::kColRatsLine), "   12 ");
    // A line number of 0 shows as blanks, whereas a colour of 0 shows as dashes.
    EXPECT_EQ(m.CellText(1, sln::kColRouteLine), "     ");
    EXPECT_EQ(m.CellText(1, sln::kColLock), "ON ");
    EXPECT_EQ(m.CellText(0, sln::kColLock), "OFF ");
    EXPECT_EQ(m.CellText(1, sln::kColColour), "7 ");
    EXPECT_EQ(m.CellText(0, sln::kColColour), "---");
    EXPECT_TRUE(m.CellRed(1, sln::kColName));
    EXPECT_FALSE(m.CellRed(1, sln::kColRule));
    EXPECT_TRUE(m.CellRed(0, sln::kColColour));
    m.Shown(1)->lock = 2;  // shown off, though it locks the net
    EXPECT_EQ(m.CellText(1, sln::kColLock), "OFF ");
    return 0;
  });
}

TEST_F(SigLinDialog, RenamingRefusesBadAndDuplicateNames) {
  Net(1);
  Net(2);
  // One double click uses up all three answers, as the name is asked for again after each refusal.
  // The first fails for the blank inside it, the second as a duplicate of N1, and the third is
  // taken with its trailing blank.
  quillet::ScriptAnswer({{"bad name"}});
  quillet::ScriptAnswer({{"n1  "}});  // the first row's name up to case and trailing blanks
  quillet::ScriptAnswer({{"GND "}});
  Play([this](SigLinDialogModel& m) {
    m.SetCaret(1);
    m.DoubleClick();
    EXPECT_STREQ(Net(2)->netName, "N2");  // not written back before OK
    m.Ok();
    return 1;
  });
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "入力されたネット名が正しくありません。");
  EXPECT_EQ(boxes[0].caption, "警告");
  EXPECT_EQ(boxes[1].text, "ネット名が重複します");
  EXPECT_STREQ(Net(2)->netName, "GND ");
}

TEST_F(SigLinDialog, TheRenameStoresTheTextAsTypedAndShowsItsRow) {
  Net(1);
  Net(2);
  // This name sorts ahead of N1, so the renamed row moves from 1 to 0, and the selection has to
  // move with it.
  quillet::ScriptAnswer({{"A0 "}});
  Play([](SigLinDialogModel& m) {
    m.SetCaret(1);
    m.DoubleClick();
    EXPECT_STREQ(m.Shown(0)->netName, "A0 ");
    EXPECT_EQ(m.TopRow(), 0);
    EXPECT_TRUE(m.Selected(0));
    m.Ok();
    return 1;
  });
  EXPECT_STREQ(Net(2)->netName, "A0 ");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(SigLinDialog, CancelAfterAnEditAsksFirst) {
  Net(1);
  // Item 1 of the lock list is "ＯＦＦ", which the row already has. Choosing it still counts as a
  // change, so Cancel asks.
  g_choose = [](const sln::Choice&) { return 1; };
  Play([this](SigLinDialogModel& m) {
    EXPECT_TRUE(m.Cancel());  // nothing changed: no question
    EXPECT_TRUE(boxes.empty());
    m.BeginClick(sln::kColLock);
    m.DoubleClick();
    // A refused question makes Cancel give false and keeps the edit, so the next Cancel asks
    // again.
    answer = plat::IDCANCEL;
    EXPECT_FALSE(m.Cancel());
    answer = plat::IDOK;
    EXPECT_TRUE(m.Cancel());
    return 0;
  });
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "変更した内容は保存されません。\n終了してもよろしいですか？");
  EXPECT_EQ(boxes[0].caption, "信号線設定表");
  EXPECT_EQ(boxes[0].type, unsigned(plat::MB_OKCANCEL | plat::MB_ICONQUESTION));
  EXPECT_EQ(Net(1)->status & kNetGrpLocked, 0u);  // Cancel writes nothing
}

TEST_F(SigLinDialog, ValueListsAnnounceOnlyTheOnesAtTheCursor) {
  Net(1);
  // The design has no rule table: the rule list offers "no setting" only.
  g_choose = [](const sln::Choice& c) { return c.dialogId == sln::kDlgColour ? 2 : c.dialogId == sln::kDlgRule ? 0 : 1; };
  Play([](SigLinDialogModel& m) {
    for (int col = sln::kColRatsLevel; col <= sln::kColColour; ++col) {
      m.BeginClick(col);
      m.DoubleClick();
    }
    const SigLinDlgRow& r = *m.Shown(0);
    EXPECT_EQ(r.ratsLevel, 3);
    EXPECT_EQ(r.ratsLineNo, 1);
    EXPECT_EQ(r.routeLineNo, 1);
    EXPECT_EQ(r.ruleNo, 0);
    EXPECT_EQ(r.lock, 0);   // item 1 is "ＯＦＦ"
    EXPECT_EQ(r.colour, 5); // item k is colour k + 3
    return 0;
  });
  const auto notices = TZMC_TestTakeDialogNotices();
  std::vector<std::pair<int, int>> got;
  for (const auto& n : notices) got.emplace_back(n.entering, n.dialogId);
  // A list that announces itself gives one notice on entering and one on leaving, before the next
  // list starts. Only three of the six lists do so.
  EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{1, 195}, {0, 195}, {1, 115}, {0, 115}, {1, 116}, {0, 116}}));
  ASSERT_EQ(g_choices.size(), 6u);
  EXPECT_EQ(g_choices[0].items.size(), 2u);  // no setting, and level 3
  EXPECT_EQ(g_choices[0].items[1], "    3  RATS3            ");
  // Colours 3 to 99 make 97 items, so item 96 is 99 and the item 2 chosen above is 5.
  EXPECT_EQ(g_choices[5].items.size(), 97u);
  EXPECT_EQ(g_choices[5].items[96], " 99");
  EXPECT_EQ(g_choices[5].preselect, 0);
}

TEST_F(SigLinDialog, NoChoiceChangesNoRow) {
  Net(1)->ruleNo = 4;
  // An answer of -1 leaves the value alone and does not mark the table as changed either.
  g_choose = [](const sln::Choice&) { return -1; };
  Play([](SigLinDialogModel& m) {
    m.BeginClick(sln::kColRule);
    m.DoubleClick();
    EXPECT_EQ(m.Shown(0)->ruleNo, 4);
    EXPECT_FALSE(m.Cancel() == false);  // unmodified: ends without a question
    return 0;
  });
}

TEST_F(SigLinDialog, MultipleSettingTakesTheSelectedRows) {
  for (int n : {1, 2, 3}) Net(n);
  g_choose = [](const sln::Choice&) { return 0; };  // "ＯＮ"
  Play([](SigLinDialogModel& m) {
    // The column has to be picked first, since changing it clears the selection. Row 1 stays
    // unselected, so it must miss the one choice that sets rows 0 and 2.
    m.BeginClick(sln::kColLock);
    m.SetSelected(0, true);
    m.SetSelected(2, true);
    m.MultiSet();
    m.Ok();
    return 1;
  });
  EXPECT_EQ(Net(1)->status & kNetGrpLocked, kNetGrpLocked);
  EXPECT_EQ(Net(2)->status & kNetGrpLocked, 0u);
  EXPECT_EQ(Net(3)->status & kNetGrpLocked, kNetGrpLocked);
}

TEST_F(SigLinDialog, LimitedDialogsEditNothing) {
  Net(1);
  TZMC_TestSetDlgLimitLevel(1);
  // This would answer any list that came up, so it is the empty g_choices at the end that shows
  // none was opened.
  g_choose = [](const sln::Choice&) { return 1; };
  Play([](SigLinDialogModel& m) {
    EXPECT_EQ(m.Caption(), "信号線設定表 : 操作制限中");
    EXPECT_TRUE(m.Limited());
    m.BeginClick(sln::kColRule);
    m.DoubleClick();
    EXPECT_EQ(m.Shown(0)->ruleNo, 0);
    EXPECT_FALSE(m.RatsMove());
    return 0;
  });
  EXPECT_TRUE(g_choices.empty());
}

TEST_F(SigLinDialog, MovingTheRatsWritesTheRowsAndMovesLiveRats) {
  // All three rats start on level 1: a live and a deleted one for net 1, and a live one for net 2.
  // The deleted one must stay there when its net moves to level 3.
  AddRats(1, 1, 1, {0, 0}, {10, 0});
  AddRats(1, 1, 1, {0, 0}, {20, 0}, kSigStsDeleted);
  AddRats(2, 1, 1, {0, 0}, {30, 0});
  Play([](SigLinDialogModel& m) {
    m.Shown(0)->ratsLevel = 3;
    m.Shown(0)->ratsLineNo = 7;
    m.Shown(0)->colour = 9;
    m.Shown(1)->ratsLevel = 4;
    // RatsMove stores the rows itself, colour included, so the nets change although Ok is not
    // called and the window gives 0.
    EXPECT_TRUE(m.RatsMove());
    return 0;
  });
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "ラッツのレベルを移動しました");
  EXPECT_EQ(boxes[0].caption, "信号線設定表");
  EXPECT_EQ(Net(1)->ratsLevel, 3);
  EXPECT_EQ(Net(1)->colour, 9);
  const auto* live = static_cast<Rats*>(Record(Sel(1, kPageCodeRats, 0)));
  const auto* gone = static_cast<Rats*>(Record(Sel(1, kPageCodeRats, 1)));
  const auto* other = static_cast<Rats*>(Record(Sel(2, kPageCodeRats, 0)));
  EXPECT_EQ(live->level, 3);
  EXPECT_EQ(live->lineNo, 7);
  EXPECT_EQ(gone->level, 1);
  EXPECT_EQ(other->level, 4);
}

// The CSV buttons through the file dialogs and real files.
struct SigLinCsvFiles : SigLinDialog {
  std::filesystem::path dir;
  // Hides the base's answer: here it is the path that the file dialog gives, empty when cancelled.
  // Message boxes still return the base's value, IDOK.
  std::string answer;
  void SetUp() override {
    SigLinDialog::SetUp();
    // The process number keeps test runs going on side by side out of each other's files.
    dir = std::filesystem::temp_directory_path() / ("sig_lin_csv_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    plat::SetFileDialogHook([this](const plat::FileDialogCall& c) {
      EXPECT_EQ(c.name, "signal-tbl.csv");
      EXPECT_EQ(c.defaultExt, "csv");
      return answer;
    });
  }
  void TearDown() override {
    tolva::test::RestoreScriptedHooks();
    std::filesystem::remove_all(dir);
    SigLinDialog::TearDown();
  }
  std::string Stored(const char* name) { return plat::WindowsPath((dir / name).string()); }
};

TEST_F(SigLinCsvFiles, WrittenFilesReadBackAndRefusalsGoToTheLog) {
  Net(1)->ruleNo = 0;
  Net(2);
  Play([this](SigLinDialogModel& m) {
    m.Shown(0)->lock = 1;
    m.Shown(0)->colour = 8;
    answer = Stored("signal-tbl.csv");
    EXPECT_EQ(m.CsvOut(), 1);
    // Set back to 0, so the values found after CsvIn can only have come from the file.
    m.Shown(0)->lock = 0;
    m.Shown(0)->colour = 0;
    {
      // The inner block closes the stream, and so flushes the added line, before CsvIn opens the
      // file. N9 is no net of this design, which accounts for the one line in the log.
      std::ofstream extra(dir / "signal-tbl.csv", std::ios::app | std::ios::binary);
      extra << "N9,0,0,0,0,0,0,$\r\n";
    }
    EXPECT_EQ(m.CsvIn(), 1);
    EXPECT_EQ(m.Shown(0)->lock, 1);
    EXPECT_EQ(m.Shown(0)->colour, 8);
    answer.clear();  // cancelled dialogs do nothing
    EXPECT_EQ(m.CsvOut(), 0);
    EXPECT_EQ(m.CsvIn(), 0);
    return 0;
  });
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].text, "CSVファイルを出力しました");
  EXPECT_EQ(boxes[0].caption, "信号線設定表");
  EXPECT_EQ(boxes[1].text, "CSVファイルを読み込みました");
  EXPECT_NE(boxes[2].text.find("signal-tbl.log"), std::string::npos);
  std::ifstream log(dir / "signal-tbl.log", std::ios::binary);
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_EQ(text.str(), plat::ToSjis("ネット名 N9 は論理ネット名にありません \r\n"));
}

TEST_F(SigLinCsvFiles, AFailingWriteShowsTheSystemsTextAndGivesZero) {
  Net(1);
  Play([this](SigLinDialogModel& m) {
    // On Linux this device opens but refuses each write for lack of space, so the failure comes
    // after opening. The missing folder below makes the opening itself fail.
    answer = plat::WindowsPath("/dev/full");
    EXPECT_EQ(m.CsvOut(), 0);
    answer = Stored("missing/signal-tbl.csv");
    EXPECT_EQ(m.CsvOut(), 0);
    return 0;
  });
  ASSERT_EQ(boxes.size(), 2u);
  for (const auto& b : boxes) {
    EXPECT_EQ(b.caption, "保存");
    EXPECT_NE(b.text, "CSVファイルを出力しました");
  }
}

}  // namespace
