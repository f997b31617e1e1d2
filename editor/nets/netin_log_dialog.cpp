// The net-input log view over Qt.
#include "editor/nets/netin_log_dialog.h"

#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Shows the given lines, which must be UTF-8, in a modal list at least as wide as the longest line
// up to a limit. Esc and reject are both overridden to do nothing, which leaves the button's
// accept to end exec and return to the caller.
class NetInLogDialog : public QDialog {
 public:
  NetInLogDialog(QWidget* owner, const std::vector<std::string>& lines) : QDialog(owner) {
    setWindowTitle(QStringLiteral("ネットインログ表示"));
    auto* box = new QVBoxLayout(this);
    auto* list = new QListWidget(this);
    list->setObjectName(QStringLiteral("1220"));
    int widest = 0;
    const QFontMetrics metrics(list->font());
    for (const std::string& line : lines) {
      const QString text = QString::fromStdString(line);
      list->addItem(text);
      widest = std::max(widest, metrics.horizontalAdvance(text));
    }
    // Text 500 pixels wide gives 540; from 860 on the minimum stays at 900.
    list->setMinimumWidth(std::min(widest + 40, 900));
    list->setMinimumHeight(300);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("1"));
    close->setDefault(true);
    box->addWidget(list);
    box->addWidget(close);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
  }

 protected:
  void keyPressEvent(QKeyEvent* e) override {
    if (e->key() == Qt::Key_Escape) return;  // only "閉じる" ends the view
    QDialog::keyPressEvent(e);
  }
  // Qt's close event calls reject too, so with this empty body the title bar's close box leaves
  // the view open.
  void reject() override {}
};

}  // namespace

void NetInLogDlg_Run(plat::Hwnd owner, const std::vector<std::string>& lines) {
  NetInLogDialog d(static_cast<QWidget*>(owner), lines);
  d.exec();
}
