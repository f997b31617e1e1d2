// The text split and the assign text check in the running program on the
// sample board: the split dialog opens on the clicked text, a click in it
// and OK cut "TOLVA SAMPLE" after "TOLVA" with the second piece where the
// first one ends, and the view shows the design as it is; the text check's
// panel runs on the silk level (its side asked in its dialog) and counts
// the level's texts.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

#include "core/db/figures/text_record.h"
#include "editor/nets/text_check_panel.h"
#include "editor/nets/text_split_model.h"
#include "editor/parts/text_kind_marks.h"
#include "editor/shell/din_request.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "editor/shell/option_panels.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/program/program_harness.h"
#include "tests/program/sample_board_editor.h"
#include "tests/support/test_env.h"
#include "tools/sample_board/sample_board.h"

namespace {

using namespace tolva::program;

struct Text {
  std::string s;
  int32_t x, y, elementNo;
  int16_t level;
};
std::vector<Text> LiveTexts() {
  std::vector<Text> out;
  by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t level, TextRec& t) {
    if (t.status & kTextDeleted) return true;
    std::string s;
    for (int i = 0; i < t.count; ++i) s += char(t.codes[i]);
    out.push_back({s, t.x, t.y, t.elementNo, level});
    return true;
  });
  return out;
}

using ProgramTextTools = SampleBoardEditor;

TEST_F(ProgramTextTools, TheSplitCutsTheClickedTextWhereTheDialogIsClicked) {
  const sample_board::Text& text = sample_board::kTexts[0];  // "TOLVA SAMPLE"
  const std::vector<Text> before = LiveTexts();
  bool played = false;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (played || !d || d->objectName() != QString::number(kSplitTemplate)) return;
    played = true;
    auto* whole = d->findChild<QLineEdit*>(QString::number(kSplitWhole));
    auto* first = d->findChild<QLineEdit*>(QString::number(kSplitFirst));
    for (int x = 0; x < whole->width() && first->text() != QStringLiteral("TOLVA"); ++x)
      QTest::mouseClick(whole, Qt::LeftButton, {}, QPoint(x, whole->height() / 2));
    d->findChild<QAbstractButton*>(QString::number(kSplitOk))->click();
  });
  poll.start(10);
  ASSERT_TRUE(editor->MenuId(40334));
  ASSERT_TRUE(editor->WaitPrompt("分割する文字を指定して下さい"));
  editor->Click(editor->Pixel(text.x, text.y + text.height / 2));
  ASSERT_TRUE(editor->WaitPrompt("移動する文字を指定して下さい"));
  poll.stop();
  ASSERT_TRUE(played);
  const std::vector<Text> after = LiveTexts();
  ASSERT_EQ(after.size(), before.size() + 1);
  const Text* first = nullptr;
  const Text* second = nullptr;
  for (const Text& t : after) {
    if (t.s == "TOLVA") first = &t;
    if (t.s == " SAMPLE") second = &t;
  }
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->x, text.x);
  EXPECT_EQ(first->y, text.y);
  EXPECT_GT(second->x, first->x + 4 * text.height / 2) << "after the five characters of the first piece";
  EXPECT_EQ(second->y, text.y);
  EXPECT_EQ(second->level, sample_board::kSilkLevel);
  EXPECT_NE(second->elementNo, first->elementNo);
  // A finish asks for the next text to split, a second one ends.
  editor->Click(editor->Pixel(0, 0), true, true);
  ASSERT_TRUE(editor->WaitPrompt("分割する文字を指定して下さい"));
  editor->Click(editor->Pixel(0, 0), true, true);
  ASSERT_TRUE(editor->WaitIdle());
  editor->MouseMove(QPoint(-5, -5));
  editor->Settle();
  EXPECT_EQ(DifferentPixels(editor->ViewImage(), editor->DrawnDesign()), 0);
}

TEST_F(ProgramTextTools, TheTextCheckPanelCountsTheTextsOfTheChosenLevel) {
  // The side (when the level has no type) and any mismatch list: OK.
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d) return;
    if (auto* ok = d->findChild<QAbstractButton*>(QStringLiteral("1"))) ok->click();
  });
  poll.start(10);
  ASSERT_TRUE(editor->MenuId(40390));
  ASSERT_TRUE(editor->WaitRequest(DIN_REQ_POINT));
  QWidget* panel = nullptr;
  ASSERT_TRUE(tolva::test::PumpEventsUntil([&] {
    panel = static_cast<QWidget*>(PANEL_ActiveWindow(MAIN_GetState()));
    return panel && panel->isVisible();
  }));
  auto* levels = panel->findChild<QComboBox*>(QString::number(kTxChkLevel));
  ASSERT_NE(levels, nullptr);
  ASSERT_GE(levels->count(), sample_board::kSilkLevel);
  levels->setCurrentIndex(sample_board::kSilkLevel - 1);
  Q_EMIT levels->activated(sample_board::kSilkLevel - 1);
  editor->Settle();
  const int shown = QString(panel->findChild<QLabel*>(QString::number(kTxChkUnmirrored))->text()).trimmed().toInt() +
                    QString(panel->findChild<QLabel*>(QString::number(kTxChkMirrored))->text()).trimmed().toInt();
  EXPECT_EQ(shown, int(std::size(sample_board::kTexts)));
  poll.stop();
  editor->Click(editor->Pixel(0, 0), true, true);  // finish
  ASSERT_TRUE(editor->WaitIdle());
  EXPECT_FALSE(panel->isVisible());
}

}  // namespace
