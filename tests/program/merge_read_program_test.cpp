// The reading of the other design from the menus of the running program:
// "ＴＰＷ合成" (40363) with a broken design file ends at its start with the
// reading's own text and leaves the open design as it was; "信号線合成"
// (40460) with a design of figure lines only says that it holds no signal
// data. The notice before each merge is answered Yes and the file dialog
// answers the other design's path.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <iterator>
#include <string>

#include "core/db/figures/figure_line.h"
#include "core/db/figures/record_pages.h"
#include "core/db/store/design_context.h"
#include "platform/paths.h"
#include "tests/program/figure_lines.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace {

using namespace tolva::program;
using tolva::test::MsgBoxScript;

// Clicks the button of the dialog called name as soon as it is shown.
void AnswerNotice(const char* name) {
  auto* timer = new QTimer;
  QObject::connect(timer, &QTimer::timeout, [timer, name] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* d = qobject_cast<QDialog*>(w);
      if (!d || !d->isVisible() || d->objectName() != name) continue;
      timer->stop();
      timer->deleteLater();
      if (auto* yes = d->findChild<QAbstractButton*>("1")) yes->click();
      return;
    }
  });
  timer->start(10);
}

bool OneLine(DDMContext*) {
  QNFigRec r{};
  PDL_MakeNewQNLine(kFigKindLine, &r, 1, -1, -1, -1, 0, 0, 100000, 100000);
  DataPH* page = nullptr;
  return PDL_InsertNewData(2, &r, &page) != nullptr;
}

struct MergeFromMenu : ::testing::Test {
  std::string other = tolva::test::TempDir() + "other.tpw";

  // Runs the menu command on the other design; the boxes it showed.
  std::vector<plat::MessageBoxCall> RunFromMenu(Editor& editor, int id, const char* notice, const char* expected) {
    MsgBoxScript::Clear();
    MsgBoxScript::Expect(expected);
    AnswerNotice(notice);
    tolva::test::FileDialogScript::Answer(plat::WindowsPath(other));
    EXPECT_TRUE(editor.MenuId(id));
    QTest::qWait(50);
    EXPECT_TRUE(tolva::test::PumpEventsUntil([] { return !MsgBoxScript::Shown().empty(); }));
    EXPECT_TRUE(editor.WaitIdle());
    return MsgBoxScript::Shown();
  }
};

TEST_F(MergeFromMenu, ABrokenDesignEndsTheMergeWithTheReadingsText) {
  ASSERT_TRUE(SaveDesign(OneLine, other));
  {
    std::ifstream in(other, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    bytes.push_back('\0');  // one byte beyond the recorded size
    std::ofstream(other, std::ios::binary | std::ios::trunc) << bytes;
  }
  ASSERT_TRUE(MakeWorkFile(OneLine));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  const size_t before = LiveLines().size();
  const auto shown = RunFromMenu(editor, 40363, "360", "ファイルが壊れています.");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "ＴＰＷ合成");
  EXPECT_EQ(LiveLines().size(), before) << "the open design is as it was";
}

TEST_F(MergeFromMenu, ASignalLineMergeOfFigureLinesOnlyFindsNoSignalData) {
  ASSERT_TRUE(SaveDesign(OneLine, other));
  ASSERT_TRUE(MakeWorkFile(OneLine));
  Editor editor;
  ASSERT_TRUE(editor.Started());
  editor.Settle();
  const auto shown = RunFromMenu(editor, 40460, "444", "信号データがありません");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].caption, "ＴＰＷ信号線合成");
}

}  // namespace
