// The running program prints and names files as its user sees them: the
// print preview opens in front of the print dialog and closes back to it,
// each print writes the PDF of the design open at the time, the title and
// the file dialogs speak in the folders the user knows, and Qt's own texts
// follow a Japanese language.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/files/print_layout.h"
#include "editor/shell/startup.h"
#include "platform/paths.h"
#include "platform/printer_choice.h"
#include "platform/qt_translations.h"
#include "tests/program/board_fixture.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

// A click as the window system delivers it: input to a window that a modal
// window blocks is dropped on the way, as on the screen.
void ClickInWindow(QWidget* w) {
  QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()));
}

QWidget* ShownWindow(const char* name) {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == name && w->isVisible()) return w;
  return nullptr;
}

// Runs script on the print dialog once it is shown; false when it never is.
bool OnPrintDialog(Editor& editor, const std::function<void(QWidget*)>& script) {
  bool done = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* dialog = ShownWindow("201");
    if (!dialog || done) return;
    done = true;
    script(dialog);
  });
  poll.start(10);
  if (!editor.Menu("プリント")) return false;
  const bool shown = tolva::test::PumpEventsUntil([&] { return done && !ShownWindow("201"); });
  poll.stop();
  return shown;
}

// Prints go to the PDF file the command proposes, never to a printer of
// the machine that runs the tests.
struct PdfPrinter {
  PdfPrinter() {
    plat::PrinterHooks hooks;
    hooks.defaultPrinter = [](plat::PrinterChoice* c) {
      c->paperName = "A4";
      c->dpi = 72;
      return true;
    };
    plat::SetPrinterHooks(hooks);
  }
  ~PdfPrinter() { plat::SetPrinterHooks({}); }
};

// Editors that other test programs run at the same time on this machine are
// no other instance of this one.
struct Alone : ::testing::Test {
  Alone() {
    START_SetInstanceLister([] { return std::vector<EditorInstance>{}; });
  }
  ~Alone() override { START_SetInstanceLister(nullptr); }
};
using ProgramPrint = Alone;
using ProgramFiles = Alone;
using ProgramTexts = Alone;

std::string Folder(const std::string& name) {
  const std::string folder = tolva::test::TempDir() + name + "/";
  std::filesystem::create_directories(folder);
  return folder;
}

TEST_F(ProgramPrint, ThePreviewOpensInFrontOfThePrintDialogAndClosesBackToIt) {
  PdfPrinter printer;
  const std::string folder = Folder("pcb");
  ASSERT_TRUE(SaveDesign(BuildBoard, folder + "board.tpw"));
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.OpenDesign(folder + "board.tpw"));
  MsgBoxScript::Clear();
  std::string failure;
  const bool ran = OnPrintDialog(editor, [&](QWidget* dialog) {
    for (const char* how : {"its close button", "its window's close"}) {
      ClickInWindow(dialog->findChild<QPushButton*>("3"));
      QWidget* frame = ShownWindow("QN-PreView");
      if (!frame || frame->parentWidget() != dialog || QApplication::activeModalWidget() != frame) {
        failure += std::string("the preview is not in front of the dialog before ") + how + "; ";
        break;
      }
      if (std::string(how) == "its close button")
        ClickInWindow(frame->findChild<QPushButton*>("1"));
      else
        frame->close();
      QApplication::processEvents();
      if (ShownWindow("QN-PreView") || QApplication::activeModalWidget() != dialog || !dialog->isEnabled())
        failure += std::string("the dialog is not back after ") + how + "; ";
    }
    dialog->close();
  });
  EXPECT_TRUE(ran) << "the print dialog was shown and closed";
  EXPECT_EQ(failure, "");
  EXPECT_TRUE(MsgBoxScript::Shown().empty()) << MsgBoxScript::Shown().front().text;
  EXPECT_FALSE(std::filesystem::exists(folder + "board.pdf")) << "nothing was asked to print";
  EXPECT_TRUE(editor.MainWindow()->isEnabled());
  EXPECT_TRUE(editor.WaitIdle()) << "the editor takes the next command";
}

TEST_F(ProgramPrint, EachPrintWritesThePdfOfTheDesignOpenAtTheTime) {
  PdfPrinter printer;
  const std::string a = Folder("a"), b = Folder("b");
  ASSERT_TRUE(SaveDesign(BuildBoard, a + "first.tpw"));
  ASSERT_TRUE(SaveDesign(BuildBoard, b + "second.tpw"));
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  auto print = [&] {
    return OnPrintDialog(editor, [](QWidget* dialog) {
      dialog->findChild<QPushButton*>("1")->click();
      dialog->findChild<QPushButton*>("2")->click();
    });
  };
  // Each print says which file it wrote.
  ASSERT_TRUE(editor.OpenDesign(a + "first.tpw"));
  MsgBoxScript::Clear();
  MsgBoxScript::Expect("PDFファイルに出力しました。\n" + a + "first.pdf");
  ASSERT_TRUE(print());
  ASSERT_TRUE(std::filesystem::exists(a + "first.pdf"));
  ASSERT_EQ(MsgBoxScript::Shown().size(), 1u);
  EXPECT_EQ(MsgBoxScript::Shown()[0].text, "PDFファイルに出力しました。\n" + a + "first.pdf");
  std::filesystem::remove(a + "first.pdf");
  ASSERT_TRUE(editor.OpenDesign(b + "second.tpw"));
  MsgBoxScript::Expect("PDFファイルに出力しました。\n" + b + "second.pdf");
  ASSERT_TRUE(print());
  EXPECT_TRUE(std::filesystem::exists(b + "second.pdf"));
  EXPECT_FALSE(std::filesystem::exists(a + "first.pdf")) << "the first design's PDF was written again";
}

// The print settings keep their printer for the run and live on to the end of
// the process, after the application is gone: quitting after a print lets
// go of the printer with the editor, and the next start prints afresh.
TEST_F(ProgramPrint, QuittingAfterAPrintLetsGoOfThePrinter) {
  PdfPrinter printer;
  const std::string folder = Folder("pcb");
  ASSERT_TRUE(SaveDesign(BuildBoard, folder + "board.tpw"));
  auto printAndQuit = [&] {
    ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
    Editor editor;
    ASSERT_TRUE(editor.Started());
    ASSERT_TRUE(editor.OpenDesign(folder + "board.tpw"));
    MsgBoxScript::Expect("PDFファイルに出力しました。\n" + folder + "board.pdf");
    ASSERT_TRUE(OnPrintDialog(editor, [](QWidget* dialog) {
      dialog->findChild<QPushButton*>("1")->click();
      dialog->findChild<QPushButton*>("2")->click();
    }));
    ASSERT_TRUE(std::filesystem::exists(folder + "board.pdf"));
    std::filesystem::remove(folder + "board.pdf");
  };  // the editor ends as quitting ends it
  printAndQuit();
  EXPECT_EQ(PRINT_Settings().dc, nullptr) << "the printer outlives the editor";
  EXPECT_EQ(PRINT_Settings().setup.printerDc, nullptr);
  printAndQuit();
  EXPECT_EQ(PRINT_Settings().dc, nullptr);
}

// The title names the design by the path the user knows, and the next open
// starts in the folder of the design open now.
TEST_F(ProgramFiles, TheTitleAndTheNextOpenSpeakOfTheDesignsOwnFolder) {
  const std::string folder = Folder("pcb");
  ASSERT_TRUE(SaveDesign(BuildBoard, folder + "board.tpw"));
  ASSERT_TRUE(SaveDesign(BuildBoard, folder + "other.tpw"));
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  ASSERT_TRUE(editor.OpenDesign(folder + "board.tpw"));
  const std::string title = editor.MainWindow()->windowTitle().toStdString();
  EXPECT_NE(title.find("[" + folder + "board]"), std::string::npos) << title;
  EXPECT_EQ(title.find(":\\"), std::string::npos) << title;
  ASSERT_TRUE(editor.OpenDesign(folder + "other.tpw"));
  const auto& dialogs = tolva::test::FileDialogScript::Shown();
  ASSERT_FALSE(dialogs.empty());
  EXPECT_EQ(dialogs.back().folder, plat::WindowsPath(folder));
  EXPECT_EQ(dialogs.back().name, "board.tpw") << "the current name filled in";
}

// The language variables, put back after the test.
struct Language {
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> saved[3];
  explicit Language(const char* lang) {
    for (int i = 0; i < 3; ++i) {
      if (const char* v = std::getenv(kNames[i])) saved[i] = v;
      unsetenv(kNames[i]);
    }
    setenv("LANG", lang, 1);
  }
  ~Language() {
    for (int i = 0; i < 3; ++i)
      if (saved[i])
        setenv(kNames[i], saved[i]->c_str(), 1);
      else
        unsetenv(kNames[i]);
    plat::InstallQtTranslations();
  }
};

TEST_F(ProgramTexts, QtsOwnTextsAreJapaneseUnderAJapaneseLanguage) {
  Language japanese("ja_JP.UTF-8");
  ASSERT_TRUE(MakeWorkFile([](DDMContext*) { return true; }));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel").toStdString(), "キャンセル");
  EXPECT_EQ(editor.MainWindow()->windowTitle().left(8).toStdString(), "ZU-Vorev") << "the program's own texts stay";
}

}  // namespace
