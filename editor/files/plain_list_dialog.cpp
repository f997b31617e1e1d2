// A plain modal list over Qt.
#include "editor/files/plain_list_dialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/shell/editor_strings.h"

namespace {

PlainListRunner g_runner;

QString Text(int id) { return QString::fromUtf8(EDT_LoadString(id)); }

}  // namespace

void PlainListDlg_SetRunner(PlainListRunner runner) { g_runner = std::move(runner); }

// A set runner answers before any widget is made. Otherwise the dialog lives on the stack and, as
// Qt parent, frees the widgets created here on return.
int PlainListDlg_Run(plat::Hwnd owner, int dialogId, const std::string& title, const std::vector<std::string>& rows,
                     int* chosen) {
  if (g_runner) return g_runner(dialogId, rows, chosen);
  QDialog d(static_cast<QWidget*>(owner));
  d.setObjectName(QString::number(dialogId));
  d.setWindowTitle(QString::fromUtf8(title.c_str()));
  auto* layout = new QVBoxLayout(&d);
  auto* list = new QListWidget(&d);
  for (const std::string& row : rows) list->addItem(QString::fromUtf8(row.c_str()));
  layout->addWidget(list);
  auto* buttons = new QHBoxLayout;
  auto* ok = new QPushButton(Text(EDS_LIST_OK), &d);
  ok->setObjectName("1");
  ok->setDefault(true);
  auto* cancel = new QPushButton(Text(EDS_CANCEL), &d);
  cancel->setObjectName("2");
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  // currentRow is -1 when nothing is selected, so OK then ends the dialog like Cancel. A double
  // click needs no such test, as it always falls on a row.
  QObject::connect(ok, &QPushButton::clicked, &d, [&] { d.done(list->currentRow() >= 0 ? 1 : 0); });
  QObject::connect(list, &QListWidget::itemDoubleClicked, &d, [&] { d.done(1); });
  QObject::connect(cancel, &QPushButton::clicked, &d, [&] { d.done(0); });
  // Escape and the close button also end with 0. On that path *chosen is left untouched.
  if (d.exec() != 1) return 0;
  *chosen = list->currentRow();
  return 1;
}
