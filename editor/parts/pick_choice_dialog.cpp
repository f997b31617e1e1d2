// The part choice list over Qt: a frameless list at the cursor's place in
// the view; a click on a line chooses it, Escape closes without a choice.
#include "editor/parts/pick_choice_dialog.h"

#include <QDialog>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

class PickChoiceDialog : public QDialog {
 public:
  PickChoiceDialog(QWidget* view, PickChoiceParam* param) : QDialog(view, Qt::Popup), param_(param) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* list = new QListWidget(this);
    list->setObjectName(QString::number(kPickChoiceList));
    int widest = 0;
    for (const std::string& line : PickChoiceLines(*param->list)) {
      list->addItem(QString::fromUtf8(line));
      widest = std::max(widest, list->fontMetrics().horizontalAdvance(QString::fromUtf8(line)) + 8);
    }
    int w = 0, h = 0;
    PickChoiceListSize(widest, list->sizeHintForRow(0), list->frameWidth(), param->list->count, &w, &h);
    list->setFixedSize(w, h);
    layout->addWidget(list);
    list->setCurrentRow(-1);
    connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
      if (PickChoiceChoose(param_, row)) accept();
    });
    adjustSize();
    if (view) move(view->mapToGlobal(QPoint(param->x, param->y)));
  }

 private:
  PickChoiceParam* param_;
};

}  // namespace

int PickChoiceDlg_Run(plat::Hwnd view, PickChoiceParam* param) {
  if (!param || !param->list) return 0;
  PickChoiceDialog d(static_cast<QWidget*>(view), param);
  return d.exec() == QDialog::Accepted ? 1 : 0;
}
