#include "dialogs/tables/colour_combo_widget.h"

#include <QComboBox>
#include <QPainter>
#include <QStyledItemDelegate>

#include "dialogs/drop_down_widget.h"
#include "dialogs/tables/lb_columns.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/dc_painter.h"

namespace zev {
namespace {

class ColourItems : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    {
      plat::PainterDc dc(painter);
      const QRect r = option.rect;
      LBDrawColorItem(&dc, {{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()},
                            bool(option.state & QStyle::State_Selected)},
                      index.row(), 0);
    }
    painter->restore();
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), kLbItemHeight);
  }
};

}  // namespace

void FillColourCombo(QComboBox* combo) {
  combo->setItemDelegate(new ColourItems(combo));
  LimitDropDownRows(combo);
  for (int i = 0; i < LBColorItemCount(0); ++i)
    combo->addItem(i == 0 ? QString::fromUtf8(ZevLoadString(kStrLinSetNoColour)) : " " + QString::number(i + 3));
}

}  // namespace zev
