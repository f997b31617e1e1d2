// The net-name dialog in program tests: chooses its first row once the
// dialog is up (polled on the UI thread) and tells how many rows it had.
#pragma once
#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

namespace tolva::program {

inline void ChooseFirstNetWhenAsked(int* seen) {
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [poll, seen] {
    QWidget* d = QApplication::activeModalWidget();
    if (!d || d->objectName() != "105") return;
    poll->stop();
    poll->deleteLater();
    auto* list = d->findChild<QListWidget*>("1758");
    *seen = list ? list->count() : -1;
    if (list) list->setCurrentRow(0);
    d->findChild<QPushButton*>("1")->click();
  });
  poll->start(20);
}

}  // namespace tolva::program
