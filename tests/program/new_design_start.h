// A new design started as a newcomer starts one: 新規 in the opening
// dialog, 開く on the note about templates, the shipped template from the
// file dialog, and the design information confirmed with OK as it comes up.
#pragma once
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

#include "editor/shell/main_layout.h"
#include "platform/paths.h"
#include "platform/sjis.h"
#include "tests/program/program_harness.h"
#include "tests/support/test_env.h"

namespace tolva::program {

// Clicks the button of that control id of the visible modal dialog called
// name (its object name); false when it is not the active one.
inline bool ClickInModal(const char* name, int id) {
  auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
  if (!d || !d->isVisible() || d->objectName() != name) return false;
  auto* b = d->findChild<QPushButton*>(QString::number(id));
  if (!b) return false;
  QTest::mouseClick(b, Qt::LeftButton);
  return true;
}

// The editor on the new design; *asked counts the template notes and the
// design information boxes that came up (null: not counted). fill, when
// given, gets the design information before its OK.
inline std::unique_ptr<Editor> StartNewDesign(int* asked = nullptr,
                                              const std::function<void(QWidget*)>& fill = {}) {
  tolva::test::FileDialogScript::Answer(plat::WindowsPath(plat::ProgramFolder()) + plat::ToSjis("ｵﾙﾆｸｽPCB.tqp"));
  QTimer poll;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [asked, &fill] {
    QWidget* d = QApplication::activeModalWidget();
    if (fill && d && d->isVisible() && d->objectName() == "157") fill(d);
    if ((ClickInModal("331", 1) || ClickInModal("157", 1)) && asked) ++*asked;
  });
  poll.start();
  auto editor = std::make_unique<Editor>(START_NEW);
  poll.stop();
  return editor;
}

}  // namespace tolva::program
