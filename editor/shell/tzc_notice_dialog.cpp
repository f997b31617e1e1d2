// The notice dialogs of concurrent design over Qt (see the header).
#include "editor/shell/tzc_notice_dialog.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/base/res/string_table.h"
#include "platform/sjis.h"

namespace {

// Keeps at most one recorded dialog for each of the two notice ids. Show closes the old one,
// builds the new one and records it in its slot; Close and the OK button both end it through done.
// The slots are guarded pointers, so a dialog the user dismissed empties its slot when Qt deletes
// it.
constexpr int kBackupId = 112, kTextId = 114;
constexpr int kStrBackupText = 2427, kStrCaption = 2301;

QPointer<QDialog> g_shown[2];

// Ids other than 112 and 114 have no slot, and callers then do nothing.
QPointer<QDialog>* Slot(int id) {
  if (id == kBackupId) return &g_shown[0];
  if (id == kTextId) return &g_shown[1];
  return nullptr;
}

QDialog* Make(int id, QWidget* owner, const QString& text) {
  auto* d = new QDialog(owner);
  d->setObjectName(QString::number(id));
  // Makes done delete the dialog as well as hide it, so nobody has to free it.
  d->setAttribute(Qt::WA_DeleteOnClose);
  d->setModal(false);
  if (id == kTextId) d->setWindowTitle(QString::fromUtf8(QNT_LoadString(kStrCaption)));
  auto* top = new QVBoxLayout(d);
  auto* label = new QLabel(text, d);
  label->setObjectName(id == kBackupId ? "1057" : "1058");
  label->setWordWrap(true);
  top->addWidget(label);
  auto* row = new QHBoxLayout;
  row->addStretch();
  auto* ok = new QPushButton("OK", d);
  ok->setObjectName("1");
  QObject::connect(ok, &QPushButton::clicked, d, [d] { d->done(1); });
  row->addWidget(ok);
  top->addLayout(row);
  return d;
}

}  // namespace

void TzcNoticeDlg_Show(int id, plat::Hwnd owner, const std::string& sjisText) {
  QPointer<QDialog>* slot = Slot(id);
  if (!slot) return;
  TzcNoticeDlg_Close(id);
  auto* parent = static_cast<QWidget*>(owner);
  const QString text = id == kBackupId ? QString::fromUtf8(QNT_LoadString(kStrBackupText))
                                       : QString::fromStdString(plat::FromSjis(sjisText));
  QDialog* d = Make(id, parent, text);
  *slot = d;
  d->show();
  // 114 sits 60 pixels right of and 120 below its owner's top left corner.
  if (id == kTextId && parent) d->move(parent->window()->geometry().topLeft() + QPoint(60, 120));
}

void TzcNoticeDlg_Close(int id) {
  QPointer<QDialog>* slot = Slot(id);
  if (slot && *slot) (*slot)->done(0);
  // Qt deletes the finished dialog only later, from the event loop. Clearing the slot now keeps
  // TzcNoticeDlg_Window from returning it in the meantime.
  if (slot) *slot = nullptr;
}

plat::Hwnd TzcNoticeDlg_Window(int id) {
  QPointer<QDialog>* slot = Slot(id);
  return slot && *slot ? static_cast<QWidget*>(slot->data()) : nullptr;
}
