// The routing-tool export's error display over Qt.
#include "editor/exchange/dsn_error_dialog.h"

#include <algorithm>

#include <QDialog>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/shell/editor_strings.h"

namespace {

int AverageCharWidth(const QWidget* w) { return QFontMetrics(w->font()).averageCharWidth(); }

class SpectraErrorDialog : public QDialog {
 public:
  SpectraErrorDialog(QWidget* owner, const SpectraErrorList& list) : QDialog(owner) {
    setWindowTitle(QStringLiteral("DSN OUT"));
    auto* box = new QVBoxLayout(this);
    auto* lines = new QListWidget(this);
    lines->setObjectName(QStringLiteral("1474"));
    for (const std::string& line : list.lines) lines->addItem(QString::fromStdString(line));
    // The longest line in average character widths: the list opens that
    // wide (up to a screen-friendly width) and scrolls sideways beyond it.
    const int extent = SpectraErrorExtent(list, AverageCharWidth(this));
    lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lines->setMinimumSize(std::clamp(extent + 40, 480, 900), 300);
    auto* close = new QPushButton(QString::fromUtf8(EDT_LoadString(EDS_SPOUT_ERROR_CLOSE)), this);
    close->setObjectName(QStringLiteral("2"));
    close->setDefault(true);
    box->addWidget(lines);
    box->addWidget(close);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
  }
};

}  // namespace

void SpectraErrorDlg_Run(plat::Hwnd owner, const SpectraErrorList& list) {
  SpectraErrorDialog d(static_cast<QWidget*>(owner), list);
  d.exec();
}
