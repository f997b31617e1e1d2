// The table editors' list: a list widget whose items are painted by the
// column drawing of lb_columns through a context over the list's painter.
#include "dialogs/tables/column_list_widget.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include "platform/dc_painter.h"

namespace zev {
namespace {

plat::ColorRef ColourOf(const QColor& c) { return plat::Rgb(c.red(), c.green(), c.blue()); }

class ColumnDelegate : public QStyledItemDelegate {
 public:
  explicit ColumnDelegate(ZevColumnList* list) : QStyledItemDelegate(list), list_(list) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    {
      plat::PainterDc dc(painter);
      const QRect r = option.rect;
      list_->DrawItem(&dc, index.row(), {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()},
                      option.state & QStyle::State_Selected);
    }
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    int width = 0;
    for (const LBColumn* c = list_->Columns(); c && c->width != 0; ++c) width += c->width * kLbCharWidth + c->gap;
    return QSize(width, kLbItemHeight);
  }

 private:
  ZevColumnList* list_;
};

}  // namespace

ZevColumnList::ZevColumnList(QWidget* parent, const LBColumn* columns, RowSource rows)
    : QListWidget(parent), columns_(columns), rows_(std::move(rows)) {
  setItemDelegate(new ColumnDelegate(this));
  setUniformItemSizes(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

ZevColumnList* ZevColumnList::ReplaceControl(QWidget* dialog, int listId, const LBColumn* columns, RowSource rows) {
  QWidget* old = dialog->findChild<QWidget*>(QString::number(listId), Qt::FindDirectChildrenOnly);
  auto* list = new ZevColumnList(dialog, columns, std::move(rows));
  list->setObjectName(QString::number(listId));
  if (old) {
    list->setGeometry(old->geometry());
    list->setVisible(!old->isHidden());
    list->stackUnder(old);
    delete old;
  }
  return list;
}

void ZevColumnList::SetCount(int count) {
  clear();
  for (int i = 0; i < count; ++i) addItem(new QListWidgetItem());
}

void ZevColumnList::RefreshRows() { viewport()->update(); }

void ZevColumnList::LayoutHeaders() {
  QWidget* dialog = parentWidget();
  if (!dialog) return;
  const QRect g = geometry();
  const plat::Rect rect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
  for (const LbHeaderPlace& p : LBLayoutHeaders(columns_, rect, dialog->width())) {
    QWidget* header = dialog->findChild<QWidget*>(QString::number(p.header), Qt::FindDirectChildrenOnly);
    if (!header) continue;
    header->setGeometry(p.rect.left, p.rect.top, p.rect.right - p.rect.left, p.rect.bottom - p.rect.top);
    header->setVisible(p.visible);
    // The strip reaches 2 pixels into the list by design; the layout check
    // lets a header overlap the list it names.
    header->setProperty("zevOverlaps", objectName());
    header->raise();
    header->update();
  }
}

LbSysColours ZevColumnList::SysColours() const {
  const QPalette& p = palette();
  return {ColourOf(p.color(QPalette::Base)), ColourOf(p.color(QPalette::Text)),
          ColourOf(p.color(QPalette::Highlight)), ColourOf(p.color(QPalette::HighlightedText))};
}

void ZevColumnList::DrawItem(plat::Dc* dc, int index, const plat::Rect& rect, bool selected) const {
  const LbRow row = rows_ ? rows_(index) : LbRow{};
  LBDrawColumns(dc, columns_, row.texts.c_str(), {rect, selected}, row.colour, SysColours());
}

}  // namespace zev
