// Drives the assign edit dialog's prefix list as a user does: a left click
// in the middle of a line's cell (columns 15, 15, 9 and 5 characters wide).
#pragma once
#include <QFontMetrics>
#include <QListWidget>
#include <QString>
#include <QTest>
#include <QWidget>

namespace assign_test {

inline QListWidget* PrefixList(QWidget* dialog) { return dialog->findChild<QListWidget*>(QStringLiteral("1540")); }

inline void ClickCell(QWidget* dialog, int line, int column) {
  QListWidget* list = PrefixList(dialog);
  const int w = QFontMetrics(list->font()).averageCharWidth();
  const int middles[] = {7, 22, 34, 41};
  const QRect r = list->visualItemRect(list->item(line));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(middles[column] * w, r.center().y()));
}

// The line whose prefix cell is the text (UTF-8), or -1.
inline int LineOf(QWidget* dialog, const QString& prefix) {
  QListWidget* list = PrefixList(dialog);
  for (int i = 0; list && i < list->count(); ++i)
    if (list->item(i)->text().startsWith(QLatin1Char(' ') + prefix + QLatin1Char(' '))) return i;
  return -1;
}

}  // namespace assign_test
