// The grid dialogs' column lists: header strips over an owner-drawn list.
#include "editor/shell/column_list_widget.h"

#include <QFontMetrics>
#include <QScrollBar>
#include <QPainter>
#include <QStyledItemDelegate>

#include "core/base/res/string_table.h"
#include "platform/window_class.h"

namespace {

constexpr int kHeaderClassName = 10;  // string id of the header window class
constexpr int kCellRole = Qt::UserRole + 1;

// Draws each row as separate cells. The widths stay in the ColumnList's own vector and are read
// through the pointer at every paint, so that vector has to outlive any painting.
class CellDelegate : public QStyledItemDelegate {
 public:
  CellDelegate(QObject* parent, const std::vector<int>* widths) : QStyledItemDelegate(parent), widths_(widths) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QStyleOptionViewItem face = option;
    face.text.clear();
    QStyledItemDelegate::paint(p, face, index);
    const QStringList cells = index.data(kCellRole).toStringList();
    p->save();
    p->setPen(option.palette.color(option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    // x walks the column edges while the text sits 2 pixels inside on both sides: a column of 70
    // starting at 0 draws in 2 to 57, and the next starts at 70. The loop stops at the shorter of
    // cells and widths, so surplus cells are not drawn and missing ones leave blanks.
    int x = option.rect.left();
    for (int c = 0; c < cells.size() && c < static_cast<int>(widths_->size()); ++c) {
      const QRect cell(x + 2, option.rect.top(), (*widths_)[c] - 4, option.rect.height());
      p->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                  option.fontMetrics.elidedText(cells[c], Qt::ElideRight, cell.width()));
      x += (*widths_)[c];
    }
    p->restore();
  }

 private:
  const std::vector<int>* widths_;
};

}  // namespace

ColumnList::ColumnList(QWidget* parent, const std::string& title, std::vector<ListColumn> columns, int rows)
    : QWidget(parent) {
  const QFontMetrics fm(font());
  const int cw = fm.averageCharWidth();
  const int lh = fm.height() + fm.leading();
  const std::string header_class = QNT_LoadString(kHeaderClassName);
  int total = 0;
  for (const ListColumn& c : columns) {
    widths_.push_back(c.chars * cw);
    total += c.chars * cw;
  }
  int y = 0;
  if (!title.empty()) {
    plat::CreateClassWindow(header_class, title, 0, y, total, lh, this, 0);
    y += lh;
  }
  // A strip spans its column and the captionless columns after it.
  for (size_t i = 0, x = 0; i < columns.size();) {
    // With widths 70, 35, 50 and captions "A", "", "B", the strips are 105 wide at 0 and 50 wide
    // at 105. The first column gets a strip even when its caption is empty, as there is none
    // before it to widen.
    int width = widths_[i];
    size_t next = i + 1;
    while (next < columns.size() && columns[next].caption.empty()) width += widths_[next++];
    plat::CreateClassWindow(header_class, columns[i].caption, static_cast<int>(x), y, width, lh, this, 0);
    x += width;
    i = next;
  }
  y += lh;
  list_ = new QListWidget(this);
  list_->setItemDelegate(new CellDelegate(list_, &widths_));
  list_->setUniformItemSizes(true);
  const int frame = 2 * list_->frameWidth();
  // The frame and the scroll bar are added to the column total, so a visible scroll bar does not
  // cover the last column.
  list_->setGeometry(0, y, total + frame + list_->verticalScrollBar()->sizeHint().width(), rows * lh + frame);
  // QRect's right() and bottom() are the last pixels inside, hence the 1 added for a size.
  setFixedSize(list_->geometry().right() + 1, list_->geometry().bottom() + 1);
}

// Constructing the item with list_ appends it and gives the list ownership. The delegate takes its
// cells from kCellRole, not from the joined text.
void ColumnList::AddRow(const QStringList& cells) {
  auto* item = new QListWidgetItem(cells.join("  "), list_);
  item->setData(kCellRole, cells);
}
