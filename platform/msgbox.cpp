/*
 * Shows Windows-style message boxes and beeps through Qt and answers with Windows button ids.
 * MessageBox tries an installed hook first, then standard error when there is no application
 * object, and otherwise runs a Qt box on the UI thread while the caller waits. MessageBeep also
 * asks its hook first, but only posts the beep and does nothing without an application. One mutex
 * guards both hooks.
 */
#include "platform/msgbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include <cstdio>
#include <mutex>

#include "platform/ui_thread.h"

namespace plat {
namespace {

std::mutex g_hook_mutex;
MessageBoxHook g_box_hook;
BeepHook g_beep_hook;

QMessageBox::Icon IconOf(unsigned type) {
  // The icon sits in bits 4 to 7 of the type; the mask drops the button set and default: 0x134
  // leaves 0x30.
  switch (type & 0xF0) {
    case MB_ICONSTOP: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

int ShowOnUiThread(const MessageBoxCall& call) {
  QMessageBox box(IconOf(call.type), QString::fromStdString(call.caption), QString::fromStdString(call.text),
                  QMessageBox::NoButton, static_cast<QWidget*>(call.owner ? call.owner : QApplication::activeWindow()));
  struct B { QMessageBox::StandardButton b; int id; };
  static const B ok[] = {{QMessageBox::Ok, IDOK}};
  static const B okc[] = {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
  static const B ari[] = {{QMessageBox::Abort, IDABORT}, {QMessageBox::Retry, IDRETRY}, {QMessageBox::Ignore, IDIGNORE}};
  static const B ync[] = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
  static const B yn[] = {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
  static const B rc[] = {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
  // The lone OK button is the starting choice, so a button set the switch does not list falls back
  // to it.
  const B* set = ok;
  int n = 1;
  switch (call.type & 0xF) {
    case MB_OKCANCEL: set = okc; n = 2; break;
    case MB_ABORTRETRYIGNORE: set = ari; n = 3; break;
    case MB_YESNOCANCEL: set = ync; n = 3; break;
    case MB_YESNO: set = yn; n = 2; break;
    case MB_RETRYCANCEL: set = rc; n = 2; break;
    default: break;
  }
  // Bits 8 to 11 hold the default button's index from 0: 0x100 gives 1, which is No in a Yes/No
  // box. An index past the set matches no button, and the choice is left to Qt.
  int def = static_cast<int>((call.type >> 8) & 0xF);
  for (int i = 0; i < n; ++i) {
    QPushButton* b = box.addButton(set[i].b);
    if (i == def) box.setDefaultButton(b);
  }
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  for (int i = 0; i < n; ++i)
    if (clicked == box.button(set[i].b)) return set[i].id;
  // Closed without a button: Windows answers Cancel when there is one, else OK.
  for (int i = 0; i < n; ++i)
    if (set[i].id == IDCANCEL) return IDCANCEL;
  return set[0].id;
}

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) {
  std::lock_guard<std::mutex> g(g_hook_mutex);
  g_box_hook = std::move(hook);
}

void SetBeepHook(BeepHook hook) {
  std::lock_guard<std::mutex> g(g_hook_mutex);
  g_beep_hook = std::move(hook);
}

int MessageBox(Hwnd owner, const std::string& text, const std::string& caption, unsigned type) {
  MessageBoxCall call{owner, text, caption, type};
  MessageBoxHook hook;
  {
    std::lock_guard<std::mutex> g(g_hook_mutex);
    // The copy lets the hook run with the mutex released; it may then show another box or replace
    // itself without a deadlock.
    hook = g_box_hook;
  }
  if (hook) return hook(call);
  if (!QApplication::instance()) {
    // No screen at all (command-line use): say it on stderr and take the default.
    std::fprintf(stderr, "%s: %s\n", caption.c_str(), text.c_str());
    return (type & 0xF) == MB_YESNO || (type & 0xF) == MB_YESNOCANCEL ? IDYES : IDOK;
  }
  int result = IDOK;
  // Both the call and the result are captured by reference, so this must wait for the box to
  // close.
  CallOnUiThread([&] { result = ShowOnUiThread(call); });
  return result;
}

void MessageBeep(unsigned kind) {
  BeepHook hook;
  {
    std::lock_guard<std::mutex> g(g_hook_mutex);
    hook = g_beep_hook;
  }
  if (hook) { hook(kind); return; }
  // Posted without waiting; the lambda captures nothing, so it may run after this function has
  // returned.
  if (QApplication::instance()) PostToUiThread([] { QApplication::beep(); });
}

}  // namespace plat
