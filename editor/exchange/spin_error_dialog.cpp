// The import's error display over Qt.
#include "editor/exchange/spin_error_dialog.h"

#include <QDialog>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/exchange/spin_error_dialog_model.h"
#include "editor/shell/editor_strings.h"
#include "platform/sjis.h"

namespace {

// Shows the lines of an import summary in a list dialog, either left open without blocking or run
// modally. Both entry points build the same dialog, whose constructor loads the summary through
// SpinErrorList_Load and converts the CP932 lines to UTF-8 for Qt. The modeless dialog deletes
// itself on close, so its returned handle must not be used after that.
QString Text(int id) { return QString::fromUtf8(EDT_LoadString(id)); }

class SpinErrorDialog : public QDialog {
 public:
  SpinErrorDialog(QWidget* owner, const char* path) : QDialog(owner) {
    setObjectName("223");
    setWindowTitle(Text(EDS_SPIN_ERR_TITLE));
    auto* layout = new QVBoxLayout(this);
    auto* list = new QListWidget(this);
    list->setObjectName("1451");
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(list);
    auto* close = new QPushButton(Text(EDS_SPIN_CLOSE), this);
    close->setObjectName("2");
    layout->addWidget(close);
    connect(close, &QPushButton::clicked, this, [this] { done(1); });
    SpinErrorList lines;
    const int whole = SpinErrorList_Load(this, path, &lines);
    for (const std::string& line : lines.lines) list->addItem(QString::fromUtf8(plat::FromSjis(line).c_str()));
    // A read that failed partway still lists the lines it got but sets no extent. With an average
    // width of 7 and a longest line of 200 CP932 bytes the extent is 1400, and the minimum width
    // stops at 1000.
    if (whole) {
      const int extent = lines.Extent(QFontMetrics(list->font()).averageCharWidth());
      list->setProperty("horizontalExtent", extent);
      list->setMinimumWidth(std::min(extent, 1000));
    }
  }
};

}  // namespace

plat::Hwnd SpinErrorDlg_Create(plat::Hwnd owner, const char* path) {
  auto* d = new SpinErrorDialog(static_cast<QWidget*>(owner), path);
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->show();
  return d;
}

int SpInErrorDisplay(plat::Hwnd owner, const char* path) {
  SpinErrorDialog d(static_cast<QWidget*>(owner), path);
  d.exec();
  return 1;
}
