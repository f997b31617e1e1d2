// The engine's screen port.
//
// NOTES ON THE DESIGN
// (1) Request messages are posted with their ticket; the view checks the
//     ticket, so a request closed before the message runs is left alone.
// (2) The pointer is the platform's (tests hook it there); the view's
//     rectangle on the screen is its top-left and its client size.
#include "editor/shell/screen_port.h"

#include <string>

#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "editor/shell/din_request.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_layout.h"
#include "editor/shell/main_messages.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/setting_bar.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/status_bar.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_input.h"
#include "editor/shell/view_values.h"
#include "editor/shell/view_widget.h"
#include "platform/clipboard.h"
#include "platform/msgbox.h"
#include "platform/ui_thread.h"

namespace {

// The view's window rectangle in screen pixels; false without a view.
bool ViewOnScreen(int* left, int* top, int* width, int* height) {
  // The width and height are written after the top-left was found, so a caller may use the four
  // values only when the result is true.
  const ViewWndState* st = VIEW_GetState();
  MainScreenOps* screen = MAIN_ScreenOps();
  if (!st || !screen || !screen->ViewScreenTopLeft(left, top)) return false;
  *width = st->clientWidth;
  *height = st->clientHeight;
  return true;
}

// Posted lambdas capture by value, because the caller's stack frame may be gone when they run.
// Blocking calls may capture by reference, because the caller waits for them.
class ScreenPort final : public ShellPort {
 public:
  plat::Hwnd MainWindow() override { return nullptr; }
  plat::Hwnd ViewWindow() override { return VIEW_GetHwnd(); }
  // Only the pointer lparam is copied into the post, so what it points to must still exist when
  // the UI thread runs the message.
  void PostViewMessage(int msg, uintptr_t wparam, void* lparam) override {
    plat::PostToUiThread([msg, wparam, lparam] { VIEW_OnRequestMessage(msg, wparam, lparam); });
  }
  void SendMainMessage(int msg, uintptr_t wparam, intptr_t lparam) override {
    plat::CallOnUiThread([&] {
      MAIN_OnMessage(msg, wparam, lparam);
    });
  }
  void SetStatusText(const char* sjis) override {
    SBAR_SetText(sjis);
  }
  void SetCursorKind(int kind) override { MAIN_SetCursorKind(kind); }
  // Off removes the cross hair and the band first and then holds paints; on does the reverse. XOR
  // strokes vanish only when redrawn over the pixels they were drawn on, so no paint may come
  // between showing and removing them.
  void ViewFeedback(const DinRequest*, int on) override {
    plat::CallOnUiThread([on] {
      // The step's changes are painted before the band goes on again.
      if (on) VIEW_HoldPaints(false);
      if (ViewWndState* st = VIEW_GetState()) {
        VIEW_ShowCrossHair(st, on);
        VIEW_ShowRubberBand(st, on);
      }
      if (!on) VIEW_HoldPaints(true);
    });
  }
  void RefreshPointer() override {
    plat::PostToUiThread([] {
      // The state is fetched when the post runs, since the view may have gone or let go of the
      // pointer by then. The last cross-hair position is replayed as a mouse move.
      if (ViewWndState* st = VIEW_GetState(); st && st->pointerHeld) VIEW_OnMouseMove(st->crossHairX, st->crossHairY);
    });
  }
  int ViewScroll(const FuncTblRec*, int, DinRequest* req) override {
    // The answer is read from the request before the switch of threads, so the lambda carries a
    // plain number and does not touch the request.
    const int value = DIN_GetAnswerValue(req);
    plat::CallOnUiThread([value] { VIEW_ScrollBy(value, VIEW_EnvRate()); });
    return 0;
  }
  int MessageBox(plat::Hwnd owner, const std::string& text, const std::string& caption, unsigned style) override {
    return plat::MessageBox(owner, text, caption, style);
  }
  int ViewMessageBox(plat::Hwnd owner, const std::string& text, const std::string& caption,
                     unsigned style) override {
    // The view lets go of its input before the box opens, and is invalidated once the box has
    // returned. The box itself is called between the two blocking calls, not inside either.
    plat::CallOnUiThread([] { VIEW_ReleaseInput(); });
    const int r = plat::MessageBox(owner, text, caption, style);
    plat::CallOnUiThread([] { VIEW_Invalidate(nullptr, 0, 1); });
    return r;
  }
  void MessageBeep(unsigned kind) override { plat::MessageBeep(kind); }
  void ShowZahyouMode(ZahyouModeBit mode, int on) override {
    if (mode == ZAHYOU_ABS) SETBAR_ShowAbsMode(on);
    if (mode == ZAHYOU_REL) SETBAR_ShowRelMode(on);
    if (mode == ZAHYOU_ASSIN) SETBAR_ShowAssInMode(on);
  }
  void SetButtonBarDataKind(int kind) override {
    plat::CallOnUiThread([kind] {
      if (ViewWndState* st = VIEW_GetState()) st->barDataKind = kind;
    });
  }
  bool PointerInView(int* x, int* y) override {
    bool inside = false;
    plat::CallOnUiThread([&] {
      plat::GetPointerPos(x, y);
      int left = 0, top = 0, width = 0, height = 0;
      // The right and bottom edges are outside: with left 100 and width 800, x from 100 to 899 is
      // inside and 900 is not. The caller's x and y receive the pointer position even when the
      // result is false.
      inside = ViewOnScreen(&left, &top, &width, &height) && *x >= left && *x < left + width && *y >= top &&
               *y < top + height;
    });
    return inside;
  }
  void SetPointerPos(int x, int y) override {
    plat::CallOnUiThread([x, y] { plat::SetPointerPos(x, y); });
  }
  void ViewCursorToCenter() override {
    plat::CallOnUiThread([] {
      int left = 0, top = 0, width = 0, height = 0;
      if (ViewOnScreen(&left, &top, &width, &height)) plat::SetPointerPos(left + width / 2, top + height / 2);
    });
  }
  void ViewReleaseCursor() override {
    plat::CallOnUiThread([] { VIEW_ReleaseInput(); });
  }
  void MarkViewCaptured() override {
    plat::CallOnUiThread([] {
      if (ViewWndState* st = VIEW_GetState()) {
        // RefreshPointer replays moves only while this flag is set.
        st->pointerHeld = 1;
        st->leftDown = 0;
      }
    });
  }
  void OnAnswerWait(const DinRequest*) override {}
};

ScreenPort g_port;

}  // namespace

ShellPort* SCREEN_Port() { return &g_port; }

// Gives 0 when the session has no environment table; ViewScroll passes that 0 on as its rate.
int VIEW_EnvRate() {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  return env ? ENV_GetDefRate(env) : 0;
}
