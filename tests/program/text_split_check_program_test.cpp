// The text split and the assign text check in the running program on the
// sample board: the split dialog opens on the clicked text, a click in it
// and OK cut "TOLVA SAMPLE" after "TOLVA" with the second piece where the
// first one ends, and the view shows the design as it is; a piece moved
// then taken back stands as before its move; the text check's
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

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/concurrent/member_client_internal.h"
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

const sample_board::Text& kSplitText = sample_board::kTexts[0];  // "TOLVA SAMPLE"

struct ProgramTextTools : SampleBoardEditor {
  // The split started on "TOLVA SAMPLE" and cut after "TOLVA" through its
  // dialog; the command then asks for a text to move.
  void SplitSample() {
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
    editor->Click(editor->Pixel(kSplitText.x, kSplitText.y + kSplitText.height / 2));
    ASSERT_TRUE(editor->WaitPrompt("移動する文字を指定して下さい"));
    poll.stop();
    ASSERT_TRUE(played);
  }
  // Two finishes end the command; the view then shows the design.
  void FinishShowingTheDesign() {
    editor->Click(editor->Pixel(0, 0), true, true);
    ASSERT_TRUE(editor->WaitPrompt("分割する文字を指定して下さい"));
    editor->Click(editor->Pixel(0, 0), true, true);
    ASSERT_TRUE(editor->WaitIdle());
    editor->MouseMove(QPoint(-5, -5));
    editor->Settle();
    EXPECT_EQ(DifferentPixels(editor->ViewImage(), editor->DrawnDesign()), 0);
  }
};

TEST_F(ProgramTextTools, TheSplitCutsTheClickedTextWhereTheDialogIsClicked) {
  const sample_board::Text& text = kSplitText;
  const std::vector<Text> before = LiveTexts();
  ASSERT_NO_FATAL_FAILURE(SplitSample());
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
  FinishShowingTheDesign();
}

// A piece moved after the split and taken back with a back at the next pick
// stands exactly as before its move, and the members are told it once, with
// its record, then their redraw request.
TEST_F(ProgramTextTools, AMovedPieceTakenBackStandsAsBeforeAndIsToldOnce) {
  ASSERT_NO_FATAL_FAILURE(SplitSample());
  std::vector<TextRec> split;
  const TextRec* piece = nullptr;
  auto snapshot = [&] {
    split.clear();
    by_flag::ForEachRecord<TextMarkKind>([&](DataPH*, int16_t, TextRec& t) {
      split.push_back(t);
      return true;
    });
  };
  snapshot();
  for (const TextRec& t : split)
    if (!(t.status & kTextDeleted) && t.count == 7 && t.codes[1] == 'S') piece = &t;
  ASSERT_NE(piece, nullptr);
  const TextRec before = *piece;
  const int32_t h = kSplitText.height;
  editor->Click(editor->Pixel(before.x + 2 * h, before.y + h / 2));
  ASSERT_TRUE(editor->WaitPrompt("移動する位置を指定して下さい")) << editor->Prompt();
  editor->Click(editor->Pixel(before.x + 2 * h, before.y + h / 2 - 4 * h));
  ASSERT_TRUE(editor->WaitPrompt("移動する文字を指定して下さい"));
  bool moved = false;
  for (const Text& t : LiveTexts()) moved |= t.elementNo == before.elementNo && t.y != before.y;
  ASSERT_TRUE(moved);
  TzmcReportRecorder recorder;
  TZMC_TestTakeReports();
  editor->Click(editor->Pixel(0, 0), true);
  ASSERT_TRUE(editor->WaitPrompt("移動する文字を指定して下さい"));
  editor->Settle();
  std::vector<std::string> told;
  for (const TzmcReport& r : TZMC_TestTakeReports())
    told.push_back(std::to_string(r.operation) + ":" + std::to_string(r.elementNo) + (r.payload.empty() ? "" : "+"));
  EXPECT_EQ(told, (std::vector<std::string>{std::to_string(kTzmcUpdate) + ":" + std::to_string(before.elementNo) + "+",
                                            std::to_string(kTzmcUpdate) + ":0"}));
  const std::vector<TextRec> was = split;
  snapshot();
  ASSERT_EQ(split.size(), was.size());
  for (size_t i = 0; i < was.size(); ++i)
    EXPECT_EQ(std::memcmp(&split[i], &was[i], sizeof(TextRec)), 0) << "text " << i << " as before the move";
  FinishShowingTheDesign();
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
