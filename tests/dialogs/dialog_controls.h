// Finding the open dialog of a type and its controls by id (controls are
// named after their ids), and clicking them, for the dialog tests.
#pragma once
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>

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

inline void Click(QWidget* dlg, int id) { QTest::mouseClick(Button(dlg, id), Qt::LeftButton); }

}  // namespace tolva::test
