// The output-level panel's list rows as shown (see the header).
//
// NOTES ON THE DESIGN
// (1) The rows keep their "%3ld %-32s" text, which the selection and the
//     tests read by its number column; only the painting changes, through
//     the list's item delegate.
// (2) The lines are broken by hand at the viewport's width, at a blank
//     where one is, else inside the word: the style's own word wrap leaves
//     a long word running out of the list.
#include "editor/exchange/dsn_level_list_view.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QStringList>
#include <QStyle>
#include <QStyledItemDelegate>

namespace {

// Greedy lines of at most width pixels: whole words where they fit, a word
// wider than a line cut where it must be.
QString Wrapped(const QString& text, const QFontMetrics& fm, int width) {
  QStringList lines;
  QString line;
  for (QString word : text.split(u' ', Qt::SkipEmptyParts)) {
    const QString joined = line.isEmpty() ? word : line + u' ' + word;
    if (fm.horizontalAdvance(joined) <= width) {
      line = joined;
      continue;
    }
    if (!line.isEmpty()) lines << line;
    line.clear();
    while (fm.horizontalAdvance(word) > width && word.size() > 1) {
      int n = 1;
      while (n < word.size() && fm.horizontalAdvance(word.left(n + 1)) <= width) ++n;
      lines << word.left(n);
      word = word.mid(n);
    }
    line = word;
  }
  if (!line.isEmpty()) lines << line;
  return lines.join(QChar::LineSeparator);
}

class LevelRowDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const auto* view = qobject_cast<const QAbstractItemView*>(option->widget);
    if (!view) return;
    // The style keeps a margin on either side of an item's text, and rounds
    // the text's width up.
    const QStyle* style = view->style();
    const int margin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1) + 2;
    option->text = Wrapped(option->text.simplified(), option->fontMetrics, view->viewport()->width() - margin);
  }
};

}  // namespace

void DsnLevelListView_Fit(plat::Hwnd panel, int listId) {
  auto* list = panel ? static_cast<QWidget*>(panel)->findChild<QListWidget*>(QString::number(listId)) : nullptr;
  if (!list) return;
  list->setItemDelegate(new LevelRowDelegate(list));
  list->setTextElideMode(Qt::ElideNone);
  list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  // Row heights follow the viewport's width (the vertical bar comes and goes).
  list->setResizeMode(QListView::Adjust);
  list->setUniformItemSizes(false);
}
