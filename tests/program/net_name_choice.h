// The net-name dialog in program tests: chooses the row of that name (the
// first row without one) once the dialog is up (polled on the UI thread) and
// tells how many rows it had.
#pragma once
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace tolva::program {

inline void ChooseNetWhenAsked(int* seen, const char* name = nullptr) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, seen, name] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d || d->objectName() != "105") return;
    poll->stop();
    poll->deleteLater();
    auto* list = d->findChild<QListWidget*>("1758");
    *seen = list ? list->count() : -1;
    int row = 0;
    for (int i = 0; list && name && i < list->count(); ++i)
      if (list->item(i)->text().trimmed() == QString::fromUtf8(name)) row = i;
    if (list) list->setCurrentRow(row);
    d->findChild<QPushButton*>("1")->click();
  });
  poll->start(20);
}

}  // namespace tolva::program
