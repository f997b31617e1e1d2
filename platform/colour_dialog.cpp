/*
 * Answers a request for a colour from the hook when one is set, and otherwise by running Qt's
 * modal dialog on the UI thread. The hook is copied under the mutex and called after it is
 * released, on the caller's own thread.
 */
#include "platform/colour_dialog.h"

#include <QApplication>
#include <QColorDialog>

#include <mutex>

#include "platform/ui_thread.h"

namespace plat {
namespace {

std::mutex g_hook_mutex;
ColourDialogHook g_hook;

bool ShowOnUiThread(const ColourDialogCall& call, ColorRef* chosen) {
  // Qt's custom colours belong to the whole process, so they are loaded afresh before each dialog.
  for (int i = 0; i < 16; ++i)
    QColorDialog::setCustomColor(i, QColor(RedOf(call.custom[i]), GreenOf(call.custom[i]), BlueOf(call.custom[i])));
  QColorDialog dlg(QColor(RedOf(call.initial), GreenOf(call.initial), BlueOf(call.initial)),
                   static_cast<QWidget*>(call.owner ? call.owner : QApplication::activeWindow()));
  // On Cancel the function leaves before *chosen is written, so the caller's colour stays as it
  // was.
  if (dlg.exec() != QDialog::Accepted) return false;
  const QColor c = dlg.selectedColor();
  *chosen = Rgb(static_cast<uint8_t>(c.red()), static_cast<uint8_t>(c.green()), static_cast<uint8_t>(c.blue()));
  return true;
}

}  // namespace

void SetColourDialogHook(ColourDialogHook hook) {
  std::lock_guard<std::mutex> g(g_hook_mutex);
  g_hook = std::move(hook);
}

bool RunColourDialog(const ColourDialogCall& call, ColorRef* chosen) {
  ColourDialogHook hook;
  {
    std::lock_guard<std::mutex> g(g_hook_mutex);
    hook = g_hook;
  }
  if (hook) return hook(call, chosen);
  bool done = false;
  // The lambda holds references to this frame, which works because the caller waits until the
  // dialog is done.
  CallOnUiThread([&] { done = ShowOnUiThread(call, chosen); });
  return done;
}

}  // namespace plat
