// The confirmation record of the automatic void and the dialog's behaviour
// on it. The window (auto_void_confirm_dialog) only shows the texts, hands
// its buttons here and stands where AutoVoidConfirm_TopLeft says.
#include "editor/planes/auto_void_confirm_model.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/ui_thread.h"

namespace {
// Both stay null until AutoVoidConfirm_SetWindow runs; they are atomic because the dialog may be
// asked for from any thread.
std::atomic<AutoVoidConfirmWindow> g_window{nullptr};
std::atomic<AutoVoidConfirmCentre> g_centre{nullptr};

void Put(char (&field)[64], const char* text) { std::snprintf(field, sizeof field, "%s", text); }
}  // namespace

void AutoVoidConfirm_SetLevel(char (&field)[64], int16_t level, const char* name) {
  // Level 5 named TOP gives "  5  TOP"; a null name leaves the number and its two blanks.
  std::snprintf(field, sizeof field, "%3d  %s", int(level), name ? name : "");
}

bool AutoVoidConfirm_Command(AutoVoidConfirm& c, int id) {
  if (id == kAvcRun) Put(c.answer, "1");
  else if (id == kAvcCancel) Put(c.answer, "0");
  else return false;
  return true;
}

bool AutoVoidConfirm_Go(const AutoVoidConfirm& c) {
  // One byte longer than the field, so atoi finds a terminator even when all 64 bytes of the
  // answer are in use.
  char text[65] = {};
  std::memcpy(text, c.answer, sizeof c.answer);
  return std::atoi(text) != 0;
}

FmtXY AutoVoidConfirm_TopLeft(const AutoVoidConfirm& c, int width, int height) {
  // Halves are whole pixels: centre 500 and width 301 give a left edge of 350.
  return {c.centreX - width / 2, c.centreY - height / 2};
}

void AutoVoidConfirm_SetWindow(AutoVoidConfirmWindow window, AutoVoidConfirmCentre centre) {
  g_window = window;
  g_centre = centre;
}

FmtXY AutoVoidConfirm_ViewCentre(plat::Hwnd view) {
  FmtXY out{0, 0};
  // The pointer is loaded once, so the test and the call see the same function. The lambda writes
  // out by reference, which relies on the call having finished before the return.
  if (AutoVoidConfirmCentre centre = g_centre) plat::CallOnUiThread([&] { out = centre(view); });
  return out;
}

int AutoVoidConfirmDlg(plat::Hwnd owner, AutoVoidConfirm* c) {
  if (!c) return 0;
  // Written before the window runs, so an answer left from earlier, or no window at all, reads as
  // cancel.
  Put(c->answer, "0");
  if (AutoVoidConfirmWindow window = g_window) plat::CallOnUiThread([&] { window(owner, c); });
  return 0;
}
