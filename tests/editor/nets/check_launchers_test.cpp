// The check menu's launchers: the proposed net-file name, the folder cut
// for the file dialog, the file dialog's set-up and cancel, the output with
// its option bit and writer calls, and the dialog window by object names.
#include "editor/nets/check_launchers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <string>
#include <vector>

#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/support/test_env.h"

namespace {

// What the stub ports record, in call order, so a test can compare both which ports ran and their
// sequence.
struct Written {
  std::vector<std::string> calls;
};
Written g_written;

// SetUp and TearDown both reset the option word and the ports, because these live outside the
// fixture and would carry over from one test to the next.
struct CheckLaunchers : ::testing::Test {
  void SetUp() override {
    g_written = {};
    DrcCheckOptions().store(0);
    // Each stub logs its call, then the comma operator makes it return 1. The lambdas capture
    // nothing, so the log has to be a global.
    CheckLaunchers_SetPorts({[](plat::Hwnd) { return g_written.calls.push_back("result"), 1; },
                             [] { return g_written.calls.push_back("pins"), 1; },
                             [](plat::Hwnd, const char* path) {
                               return g_written.calls.push_back(std::string("write ") + path), 1;
                             }});
  }
  void TearDown() override {
    tolva::test::RestoreScriptedHooks();  // later tests must never meet a real file dialog
    CheckLaunchers_SetPorts({});
    DrcCheckOptions().store(0);
  }
  // File dialogs answered with 'answer', their calls kept.
  void Answer(std::string answer) {
    // The hook captures this, so it must not outlive the fixture; TearDown puts the scripted hooks
    // back. An empty answer plays the part of a cancelled dialog.
    plat::SetFileDialogHook([this, answer](const plat::FileDialogCall& c) {
      dialogs.push_back(c);
      return answer;
    });
  }
  // Grows over the whole test: a second Answer replaces the hook but keeps the earlier calls.
  std::vector<plat::FileDialogCall> dialogs;
};

TEST_F(CheckLaunchers, ProposesDefaultNetInTheDesignFolder) {
  EXPECT_EQ(NetFileDlg_InitialPath("c:\\pcb\\"), "c:\\pcb\\default.net");
  EXPECT_EQ(NetFileDlg_InitialPath(""), "default.net");  // a design without a file
  EXPECT_EQ(NetFileDlg_InitialPath(nullptr), "default.net");
}

TEST_F(CheckLaunchers, FolderIsCutAfterTheLastRealBackslash) {
  // A plain byte search for a backslash would also hit inside this character. The third case shows
  // it: the last 0x5C there belongs to the character, so the cut falls back to just after "c:\".
  const std::string hyo = plat::ToSjis("表");  // its trail byte is 0x5C
  ASSERT_EQ(hyo[1], '\\');
  struct Case {
    std::string text, folder;
  } cases[] = {
      {"c:\\a\\b\\x.net", "c:\\a\\b\\"},
      {"c:\\" + hyo + "\\x.net", "c:\\" + hyo + "\\"},
      {"c:\\" + hyo + "x.net", "c:\\"},
      {"x.net", ""},
      {"c:\\a\\", "c:\\a\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(NetFileDlg_Folder(c.text), c.folder) << plat::FromSjis(c.text);
  // Only the first 259 bytes of the field count.
  const std::string longText = std::string(259, 'a') + "\\b\\c.net";
  // The first backslash sits at index 259, one past the last byte that counts (258), so no folder
  // is found.
  EXPECT_EQ(NetFileDlg_Folder(longText), "");
  // Here the first backslash is at index 257 and counts, while the second at 259 does not, so the
  // cut comes after the first.
  EXPECT_EQ(NetFileDlg_Folder(std::string(257, 'a') + "\\b\\c.net"), std::string(257, 'a') + "\\");
}

TEST_F(CheckLaunchers, BrowseAsksForASaveNameAndKeepsTheTextOnCancel) {
  Answer("");
  EXPECT_EQ(NetFileDlg_Browse(nullptr, "c:\\pcb\\old.net"), "c:\\pcb\\old.net");
  ASSERT_EQ(dialogs.size(), 1u);
  const plat::FileDialogCall& c = dialogs[0];
  EXPECT_EQ(c.kind, plat::FileDialogKind::Save);
  EXPECT_EQ(c.folder, "c:\\pcb\\");
  EXPECT_EQ(c.defaultExt, "net");
  ASSERT_EQ(c.filters.size(), 2u);
  EXPECT_EQ(c.filters[0].second, "*.net");
  EXPECT_EQ(c.filters[1].second, "*.*");

  Answer("c:\\out\\new.net");
  EXPECT_EQ(NetFileDlg_Browse(nullptr, "c:\\pcb\\old.net"), "c:\\out\\new.net");
  // Mode 1 opens; another mode shows nothing.
  EXPECT_EQ(NetFileDlg_Choose(1, nullptr, "c:\\"), "c:\\out\\new.net");
  EXPECT_EQ(dialogs.back().kind, plat::FileDialogKind::Open);
  // The hook logs each dialog, so an unchanged count proves that mode 3 never opened one.
  const size_t shown = dialogs.size();
  EXPECT_EQ(NetFileDlg_Choose(3, nullptr, "c:\\"), "");
  EXPECT_EQ(dialogs.size(), shown);
}

TEST_F(CheckLaunchers, OutputSetsTheOptionBitNumbersThePinsAndWrites) {
  // Bits set beforehand show that the output adds its own bit and leaves the others alone.
  DrcCheckOptions().store(0x5);
  NetFileDlg_Output(nullptr, "c:\\pcb\\default.net");
  EXPECT_EQ(DrcCheckOptions().load(), 0x5 | kCheckOptCorrectNetOut);
  // The vector comparison also fixes the order: pins are numbered before the file is written.
  EXPECT_EQ(g_written.calls, (std::vector<std::string>{"pins", "write c:\\pcb\\default.net"}));
  // A second run tells setting the bit from toggling it, which would clear it here.
  NetFileDlg_Output(nullptr, "c:\\x.net");
  EXPECT_EQ(DrcCheckOptions().load() & kCheckOptCorrectNetOut, kCheckOptCorrectNetOut);  // stays set
}

TEST_F(CheckLaunchers, ResultListRunsTheCheckResultDialog) {
  EXPECT_EQ(CMD_DrcResultDisp(nullptr), 1);
  EXPECT_EQ(g_written.calls, (std::vector<std::string>{"result"}));
  CheckLaunchers_SetPorts({});
  EXPECT_EQ(CMD_DrcResultDisp(nullptr), 1);  // nothing installed: nothing shown
}

TEST_F(CheckLaunchers, DialogKeepsTheFieldOnACancelledChoiceAndWritesItsText) {
  Answer("");
  std::string shown, afterCancel;
  // Queued before the command starts, because the modal dialog blocks the caller; the lambda runs
  // inside the dialog's own event loop.
  QTimer::singleShot(0, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    // Controls are found by number as object name: 1704 is the file field, 1427 the browse button,
    // 1 confirms and 2 cancels.
    auto* edit = d->findChild<QLineEdit*>("1704");
    ASSERT_NE(edit, nullptr);
    shown = edit->text().toStdString();
    edit->setText(QStringLiteral("c:\\pcb\\mine.net"));
    // click() runs the handler before returning, so the cancelled choice is already over when the
    // field is read again.
    d->findChild<QPushButton*>("1427")->click();
    afterCancel = edit->text().toStdString();
    d->findChild<QPushButton*>("1")->click();
  });
  EXPECT_EQ(CMD_CorrectNetOut(nullptr), 1);
  EXPECT_EQ(shown, "default.net");  // no design open: no folder
  EXPECT_EQ(afterCancel, plat::NativePath("c:\\pcb\\mine.net")) << "what was typed, shown native";
  // The field shows the native form, yet the writer receives the path with backslashes again.
  EXPECT_EQ(g_written.calls, (std::vector<std::string>{"pins", "write c:\\pcb\\mine.net"}));
}

TEST_F(CheckLaunchers, DialogCancelWritesNothing) {
  QTimer::singleShot(0, [&] {
    QWidget* d = QApplication::activeModalWidget();
    ASSERT_NE(d, nullptr);
    d->findChild<QPushButton*>("2")->click();
  });
  EXPECT_EQ(CMD_CorrectNetOut(nullptr), 1);
  EXPECT_TRUE(g_written.calls.empty());
  // SetUp stored 0, so this shows the option bit is set only by a confirmed output, not by opening
  // the dialog.
  EXPECT_EQ(DrcCheckOptions().load(), 0);
}

}  // namespace
