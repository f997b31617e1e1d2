// The connection list over Qt: a template dialog with the list and OK.
#include "editor/figure/connect_list_dialog.h"

#include <QListWidget>
#include <QPushButton>

#include "dialogs/template_dialog.h"
#include "editor/figure/connect_list_model.h"
#include "editor/shell/editor_strings.h"
#include "platform/sjis.h"

namespace {

// Shows the given lines in a modal dialog of one list and an OK button, turning each line from
// CP932 into a Qt string, and hands nothing back to the caller.
constexpr zev::DlgControl kControls[] = {
    {zev::DlgKind::ListBox, kConnectListBox, 0, 7, 7, 126, 108},
    {zev::DlgKind::DefPushButton, 1, EDS_CONN_LIST_OK, 45, 121, 50, 14},
};
constexpr zev::DlgTemplate kTemplate{kConnectListDialog, zev::kDlgFontPGothic, 9, 140, 142, 0, kControls, 2};

}  // namespace

void ConnectListDlg_Run(plat::Hwnd owner, const std::vector<std::string>& lines) {
  if (lines.empty()) return;
  // The callback gives an empty text to a control whose textId is 0, as the list box has.
  zev::TemplateDialog d(kTemplate, static_cast<QWidget*>(owner), Qt::Dialog,
                        [](const zev::DlgControl& c) { return std::string(c.textId ? EDT_LoadString(c.textId) : ""); });
  d.setWindowTitle(QString::fromUtf8(EDT_LoadString(EDS_NET_PANEL_CONN_LIST)));
  if (auto* list = qobject_cast<QListWidget*>(d.Control(kConnectListBox))) {
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const std::string& line : lines) list->addItem(QString::fromStdString(plat::FromSjis(line)));
  }
  if (auto* ok = qobject_cast<QPushButton*>(d.Control(1)))
    QObject::connect(ok, &QPushButton::clicked, &d, &QDialog::accept);
  // exec blocks until the dialog closes, so the title, the items and the OK connection have to be
  // in place before it.
  d.exec();
}
