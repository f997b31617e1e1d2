// The routing-tool export's error display over Qt: the summary's lines in
// list 1474, the caption, a list as wide as its longest line (within the
// screen-friendly bounds), and "閉じる" closing it.
#include "editor/exchange/dsn_error_dialog.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <string>

namespace {

// Returns the first visible top-level dialog, or null when none is up; the owner widget is passed
// over because it is no QDialog.
QDialog* ShownDialog() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QDialog*>(w); d && d->isVisible()) return d;
  return nullptr;
}

TEST(SpectraErrorDialog, ListsTheLinesAndClosesWithItsButton) {
  QWidget owner;
  const struct {
    size_t longest;
    bool widened;
  } cases[] = {{10, false}, {120, true}};
  for (const auto& c : cases) {
    SpectraErrorList list;
    list.lines = {"エラー：", std::string(c.longest, 'x'), "    無"};
    list.longest = c.longest;
    QString title;
    int rows = 0, width = 0, wanted = 0;
    bool closed = false;
    // The call is queued before the dialog runs, so the dialog's own event loop delivers it while
    // the dialog is open. A failed ASSERT leaves only this lambda, and closed then stays false for
    // the check after the run.
    QTimer::singleShot(0, [&] {
      QDialog* d = ShownDialog();
      ASSERT_NE(d, nullptr);
      title = d->windowTitle();
      auto* lines = d->findChild<QListWidget*>("1474");
      ASSERT_NE(lines, nullptr);
      rows = lines->count();
      width = lines->minimumWidth();
      // With 120 characters of 7 pixels this is 880, which is expected as it stands; at 8 pixels
      // it is 1000 and the expected width stops at 900.
      wanted = int(c.longest) * QFontMetrics(d->font()).averageCharWidth() + 40;
      auto* close = d->findChild<QPushButton*>("2");
      ASSERT_NE(close, nullptr);
      EXPECT_EQ(close->text(), "閉じる");
      close->click();
      closed = true;
    });
    SpectraErrorDlg_Run(&owner, list);
    EXPECT_TRUE(closed);
    EXPECT_EQ(title, "DSN OUT");
    EXPECT_EQ(rows, 3);
    if (c.widened)
      EXPECT_EQ(width, std::min(wanted, 900)) << c.longest;
    else
      EXPECT_EQ(width, 480);
  }
}

}  // namespace
