// An option panel's window made alone, offscreen, for tests of its procedure:
// clicks, field focus and what its controls show.
#pragma once
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QWidget>

#include <chrono>
#include <functional>
#include <thread>
#include <utility>

#include "editor/shell/din_internal.h"
#include "editor/shell/din_request.h"
#include "editor/shell/panel_proc.h"
#include "editor/shell/panel_widget.h"
#include "keyin/quillet.h"
#include "keyin/quillet_param.h"

namespace tolva::test {

struct PanelHarness {
  QWidget parent;
  QWidget* panel = nullptr;
  PanelRecord record{};

  explicit PanelHarness(int templateId, int number = 0) {
    static QuilletParam param{};
    QuilletInitialize(nullptr, &param, nullptr);
    PANEL_RegisterAreaWindows();
    const PanelWindowDef* def = PANEL_WindowOf(templateId);
    EXPECT_NE(def, nullptr) << templateId;
    if (!def) return;
    parent.resize(400, 600);
    panel = static_cast<QWidget*>(PANEL_CreateWidget(*def, &parent, number, &record, 120));
    parent.show();
  }
  ~PanelHarness() { delete panel; }

  QAbstractButton* Button(int id) const { return panel->findChild<QAbstractButton*>(QString::number(id)); }
  QLineEdit* Field(int id) const { return panel->findChild<QLineEdit*>(QString::number(id)); }
  QListWidget* List(int id) const { return panel->findChild<QListWidget*>(QString::number(id)); }
  bool Checked(int id) const { return Button(id) && Button(id)->isChecked(); }
  bool Enabled(int id) const {
    QWidget* w = panel->findChild<QWidget*>(QString::number(id));
    return w && w->isEnabled();
  }
  std::string Text(int id) const {
    if (QLineEdit* e = Field(id)) return e->text().toStdString();
    if (QLabel* l = panel->findChild<QLabel*>(QString::number(id))) return l->text().toStdString();
    return Button(id) ? Button(id)->text().toStdString() : std::string();
  }
  // A click as the user makes it: nothing on a disabled control.
  void Click(int id) {
    ASSERT_NE(Button(id), nullptr) << id;
    Button(id)->click();
  }
  // The user clicks into a value field: it gets the focus.
  void Focus(int id) {
    ASSERT_NE(Field(id), nullptr) << id;
    QFocusEvent in(QEvent::FocusIn, Qt::MouseFocusReason);
    QApplication::sendEvent(Field(id), &in);
    QApplication::processEvents();
  }
  void Show(bool on) {
    panel->setVisible(on);
    QApplication::processEvents();
  }
};

// The kind and value of the answer an action on a panel gives a waiting
// request, or {-1, -1} for none. Needs the request layer initialised.
inline std::pair<int, int> PanelAnswerOf(const std::function<void()>& action) {
  DinRequest* req = DIN_PushStepRequest(40, DIN_REQ_CLICK, 0, 8, 0, nullptr, 0);
  DIN_SetWaiting(req, 1);
  std::thread waiter([] { DIN_WaitAnswer(); });
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!DIN_IsWaitArmed() && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  action();
  const bool answered = !DIN_IsWaitArmed();
  if (!answered) DIN_Answer(DIN_ANS_FINISH, 0, nullptr);
  waiter.join();
  const std::pair<int, int> a = answered ? std::pair{DIN_GetAnswerKind(req), DIN_GetAnswerValue(req)} : std::pair{-1, -1};
  CloseRequest(req);
  return a;
}

// The kind of answer an action on a panel gives a waiting request, or -1 for
// none.
inline int PanelAnswer(const std::function<void()>& action) { return PanelAnswerOf(action).first; }

}  // namespace tolva::test
