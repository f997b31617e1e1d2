// The error-file list over Qt.
#include "editor/figure/drc_err_list_dialog.h"

#include <QDialog>
#include <QFontMetrics>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/figure/drc_err_list_model.h"
#include "editor/shell/editor_strings.h"
#include "platform/sjis.h"

namespace {

// Shows an error file's lines in a list with a close button. The constructor loads and fills
// everything, so both entry points only differ in lifetime: one leaves a heap dialog open, the
// other blocks on a local one.
QString Text(int id) { return QString::fromUtf8(EDT_LoadString(id)); }

class DrcErrListDialog : public QDialog {
 public:
  DrcErrListDialog(QWidget* owner, const char* path) : QDialog(owner) {
    setObjectName("223");
    setWindowTitle(Text(EDS_LIST_ERRFILE_TITLE));
    auto* layout = new QVBoxLayout(this);
    auto* list = new QListWidget(this);
    list->setObjectName("1451");
    layout->addWidget(list);
    auto* close = new QPushButton(Text(EDS_LIST_CLOSE), this);
    close->setObjectName("2");
    layout->addWidget(close);
    // done(1) ends a modal run and also deletes the dialog when WA_DeleteOnClose is set.
    connect(close, &QPushButton::clicked, this, [this] { done(1); });
    DrcErrList lines;
    DrcErrList_Load(this, path, &lines);
    for (const std::string& line : lines.lines) list->addItem(QString::fromUtf8(plat::FromSjis(line).c_str()));
    const int average = QFontMetrics(list->font()).averageCharWidth();
    // With a 7 pixel average, a longest of 80 asks for 560, while 200 would give 1400 and is held
    // at 1000.
    list->setMinimumWidth(std::min(int(lines.longest) * average, 1000));
  }
};

}  // namespace

plat::Hwnd DrcErrListDlg_Create(plat::Hwnd owner, const char* path) {
  auto* d = new DrcErrListDialog(static_cast<QWidget*>(owner), path);
  // The dialog frees itself on closing, so the returned handle is dead from then on.
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->show();
  return d;
}

int DrcErrorDialogShow(plat::Hwnd owner, const char* path) {
  DrcErrListDialog d(static_cast<QWidget*>(owner), path);
  d.exec();
  return 1;
}
