// The level choice over Qt: a frameless list at the via's place in the view,
// sized to its lines (at most sixteen high, scrolling beyond). A click on a
// line chooses its level; Escape or a click elsewhere cancels.
#include "editor/figure/level_choice_dialog.h"

#include <QDialog>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QVBoxLayout>

#include "platform/sjis.h"

namespace {

// The frame the dialog keeps around its list, pixels.
constexpr int kFrame = 3;

class LevelListPopup : public QDialog {
 public:
  LevelListPopup(QWidget* view, int x, int y, int listId, const std::vector<std::string>& lines,
                 const std::function<bool(int)>& choose)
      : QDialog(view, Qt::Popup) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kFrame, kFrame, kFrame, kFrame);
    auto* box = new QListWidget(this);
    box->setObjectName(QString::number(listId));
    for (const std::string& line : lines) box->addItem(QString::fromStdString(plat::FromSjis(line)));
    const int itemWidth = lines.empty() ? 0 : box->fontMetrics().horizontalAdvance(box->item(0)->text()) + 8;
    const LevelChoiceSize size = LevelChoiceSizeFor(itemWidth, box->sizeHintForRow(0), box->frameWidth(), kFrame,
                                                    static_cast<int>(lines.size()));
    box->setFixedSize(size.listWidth, size.listHeight);
    layout->addWidget(box);
    box->setCurrentRow(-1);
    // A selected line chooses; the focus alone only makes a line current.
    connect(box, &QListWidget::itemSelectionChanged, this, [this, box, choose] {
      const QList<QListWidgetItem*> chosen = box->selectedItems();
      if (!chosen.isEmpty() && choose(box->row(chosen.first()))) accept();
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
};

}  // namespace

bool LevelListPopup_Run(plat::Hwnd view, int x, int y, int listId, const std::vector<std::string>& lines,
                        const std::function<bool(int)>& choose) {
  LevelListPopup d(static_cast<QWidget*>(view), x, y, listId, lines, choose);
  return d.exec() == QDialog::Accepted;
}

int LevelChoiceDlg_Run(plat::Hwnd view, int x, int y) {
  LevelChoiceList list = LevelChoiceListFill();
  return LevelListPopup_Run(view, x, y, kLevelChoiceList, list.lines,
                            [&list](int row) { return LevelChoiceChoose(list, row) != 0; })
             ? 1
             : 0;
}
