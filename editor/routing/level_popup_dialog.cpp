// The routing level choice over Qt: a frameless list at the cursor, sized to
// its rows (at most sixteen high). Selecting a row chooses; Escape cancels.
#include "editor/routing/level_popup_dialog.h"

#include <QDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

#include "editor/figure/level_choice_model.h"
#include "platform/sjis.h"

namespace {

constexpr int kFrame = 3;

class LevelPopupDialog : public QDialog {
 public:
  LevelPopupDialog(QWidget* view, int x, int y) : QDialog(view, Qt::Popup), rows_(LevelPopupRowsFill()) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kFrame, kFrame, kFrame, kFrame);
    auto* box = new QListWidget(this);
    box->setObjectName(QString::number(kLevelPopupList));
    for (const std::string& line : rows_.lines) box->addItem(QString::fromStdString(plat::FromSjis(line)));
    const int itemWidth = rows_.lines.empty() ? 0 : box->fontMetrics().horizontalAdvance(box->item(0)->text()) + 8;
    const LevelChoiceSize size = LevelChoiceSizeFor(itemWidth, box->sizeHintForRow(0), box->frameWidth(), kFrame,
                                                    static_cast<int>(rows_.lines.size()));
    box->setFixedSize(size.listWidth, size.listHeight);
    layout->addWidget(box);
    box->setCurrentRow(-1);
    connect(box, &QListWidget::itemSelectionChanged, this, [this, box] {
      const QList<QListWidgetItem*> chosen = box->selectedItems();
      if (chosen.isEmpty()) return;
      result_ = LevelPopupChoose(rows_, box->row(chosen.first()));
      if (result_) accept();
    });
    setFixedSize(size.width, size.height);
    QPoint want(x, y);
    QRect bounds(0, 0, size.width, size.height);
    if (view) {
      want = view->mapToGlobal(want);
      if (QScreen* screen = view->screen()) bounds = screen->availableGeometry();
    } else if (QScreen* screen = QGuiApplication::primaryScreen()) {
      bounds = screen->availableGeometry();
    }
    int px = 0, py = 0;
    LevelChoicePlace({bounds.left(), bounds.top(), bounds.right() + 1, bounds.bottom() + 1}, want.x(), want.y(),
                     size.width, size.height, &px, &py);
    move(px, py);
  }
  int Result() const { return result_; }

 private:
  LevelPopupRows rows_;
  int result_ = 0;
};

}  // namespace

int LevelPopupDlg_Run(plat::Hwnd view, int x, int y) {
  LevelPopupDialog d(static_cast<QWidget*>(view), x, y);
  return d.exec() == QDialog::Accepted ? d.Result() : 0;
}
