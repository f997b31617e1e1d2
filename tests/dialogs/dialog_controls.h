// Finding the open dialog of a type and its controls by id (controls are
// named after their ids) or its pictures by resource id, and clicking them,
// for the dialog tests.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "dialogs/template_dialog.h"

namespace tolva::test {

// The visible top-level dialog of type T, or null.
template <typename T>
T* OpenDialogOf() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = dynamic_cast<T*>(w); d && d->isVisible()) return d;
  return nullptr;
}

inline QPushButton* Button(QWidget* dlg, int id) {
  auto* b = dlg->findChild<QPushButton*>(QString::number(id));
  EXPECT_NE(b, nullptr) << "control " << id;
  return b;
}

// The picture control (of any depth below dlg) that shows resource id, or null.
inline QLabel* Picture(QWidget* dlg, int resource) {
  for (QLabel* l : dlg->findChildren<QLabel*>())
    if (l->property(zev::kPictureProperty).toInt() == resource) return l;
  return nullptr;
}

inline void Click(QWidget* dlg, int id) { QTest::mouseClick(Button(dlg, id), Qt::LeftButton); }

}  // namespace tolva::test
