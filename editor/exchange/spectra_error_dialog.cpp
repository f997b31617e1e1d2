// The routing-tool export's error display over Qt.
#include "editor/exchange/spectra_error_dialog.h"

#include <QDialog>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "editor/shell/editor_strings.h"

namespace {

int AverageCharWidth(const QWidget* w) { return QFontMetrics(w->font()).averageCharWidth(); }

// The list, button and layout are children of the dialog, so Qt deletes them with it. The
// constructor copies the lines into list items and keeps no reference to the error list.
class SpectraErrorDialog : public QDialog {
 public:
  SpectraErrorDialog(QWidget* owner, const SpectraErrorList& list) : QDialog(owner) {
    setWindowTitle(QStringLiteral("DSN OUT"));
    auto* box = new QVBoxLayout(this);
    auto* lines = new QListWidget(this);
    lines->setObjectName(QStringLiteral("1474"));
    // fromStdString decodes the bytes as UTF-8, so the lines must arrive in that encoding.
    for (const std::string& line : list.lines) lines->addItem(QString::fromStdString(line));
    // The extent of the longest line in average character widths, as the
    // list box is told; the scroll range follows from it.
    const int extent = SpectraErrorExtent(list, AverageCharWidth(this));
    lines->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    lines->setMinimumSize(480, 300);
    // QListWidget declares no property of this name, so Qt keeps the value as a dynamic one,
    // readable through property().
    lines->setProperty("horizontalExtent", extent);
    auto* close = new QPushButton(QString::fromUtf8(EDT_LoadString(EDS_SPOUT_ERROR_CLOSE)), this);
    close->setObjectName(QStringLiteral("2"));
    close->setDefault(true);
    box->addWidget(lines);
    box->addWidget(close);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
  }
};

}  // namespace

// Blocks in a modal event loop until the dialog is closed, so the dialog can live on the stack.
void SpectraErrorDlg_Run(plat::Hwnd owner, const SpectraErrorList& list) {
  SpectraErrorDialog d(static_cast<QWidget*>(owner), list);
  d.exec();
}

// The probe is never shown; it only supplies a default widget font to measure, which needs a
// running QApplication.
int SpectraErrorDlg_Extent(const SpectraErrorList& list) {
  QWidget probe;
  return SpectraErrorExtent(list, AverageCharWidth(&probe));
}
