/*
 * Creates each notice dialog by its id and checks its buttons, its texts and the ways it can be
 * ended. NoticeDlg_Create returns a dialog that is already showing and that the caller deletes, so
 * the tests act on it directly and read result() once it is closed. Child widgets are found by
 * object names that are numbers, with "1" as the confirming button and "2" as the second one.
 */
#include "editor/shell/notice_dialog.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "editor/shell/notice_model.h"

namespace {

// Escape ends the two-button notices and the void help with 0; the help
// boxes of the design information end only by their button.
TEST(NoticeDialogs, ButtonsAndEscape) {
  // The two flags are separate because they do not always agree: the void help ends on Escape
  // although it has a single button.
  struct Case {
    int id;
    bool escapeEnds;
    bool twoButtons;
  } cases[] = {{NOTICE_TEMPLATE, true, true},       {NOTICE_TEMPLATE_OUT, true, true},
               {NOTICE_LAYERS_HELP, false, false},  {NOTICE_WORK_FILE_HELP, false, false},
               {NOTICE_TPW_MERGE, true, true},      {NOTICE_AUTO_VOID_HELP, true, false},
               {NOTICE_PATTERN_MERGE, true, true}};
  for (const Case& c : cases) {
    auto* d = static_cast<QDialog*>(NoticeDlg_Create(nullptr, c.id));
    ASSERT_NE(d, nullptr) << c.id;
    EXPECT_EQ(d->findChild<QPushButton*>("2") != nullptr, c.twoButtons) << c.id;
    QTest::keyClick(d, Qt::Key_Escape);
    // Escape either closes the dialog with result 0 or leaves it visible. In the second case the
    // block below ends it through button 1, which gives 1.
    EXPECT_EQ(d->isVisible(), !c.escapeEnds) << c.id;
    if (c.escapeEnds) {
      EXPECT_EQ(d->result(), 0) << c.id;
    }
    if (d->isVisible()) {
      d->findChild<QPushButton*>("1")->click();
      EXPECT_FALSE(d->isVisible()) << c.id;
      EXPECT_EQ(d->result(), 1) << c.id;
    }
    delete d;
  }
  // An unknown id gives null instead of an empty dialog.
  EXPECT_EQ(NoticeDlg_Create(nullptr, 333), nullptr);
}

TEST(NoticeDialogs, TheTemplateOutputAddsItsNoteAndThePatternMergeAsks) {
  auto* in = static_cast<QDialog*>(NoticeDlg_Create(nullptr, NOTICE_TEMPLATE));
  auto* out = static_cast<QDialog*>(NoticeDlg_Create(nullptr, NOTICE_TEMPLATE_OUT));
  const QString tpw_in = in->findChild<QPlainTextEdit*>("1011")->toPlainText();
  const QString tpw_out = out->findChild<QPlainTextEdit*>("1011")->toPlainText();
  // The output notice repeats the whole input text and appends to it, so a change to the shared
  // text must reach both.
  EXPECT_TRUE(tpw_out.startsWith(tpw_in));
  EXPECT_TRUE(tpw_out.contains("以前の版")) << "templates written here do not serve older versions";
  for (QDialog* d : {in, out}) {
    auto* icon = d->findChild<QLabel*>("333");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->pixmap().size(), QSize(32, 32)) << "the template notes show icon 333";
  }
  EXPECT_EQ(in->findChild<QPushButton*>("1")->text(), QString("開く"));
  EXPECT_EQ(out->findChild<QPushButton*>("1")->text(), QString("テンプレート出力"));
  delete in;
  delete out;
  auto* merge = static_cast<QDialog*>(NoticeDlg_Create(nullptr, NOTICE_PATTERN_MERGE));
  EXPECT_EQ(merge->windowTitle(), QString("パターン合成"));
  EXPECT_TRUE(merge->findChild<QPlainTextEdit*>("1010")->toPlainText().contains(
      "  合成元の信号線パターン（信号ライン、信号ＶＩＡ）のみ合成を行います"));
  delete merge;
}

}  // namespace
