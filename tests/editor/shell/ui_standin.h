// The scripted UI stand-in: plays the UI thread for tests of the command
// engine and of every command.
//
// It is the engine's screen port (every effect is recorded), runs the command
// thread on a table the test gives, waits until the thread is blocked on a
// request of a given type and prompt (the port's wait hook tells it), and
// answers as the drawing view, the keyboard boxes, the main window's router
// and the space key would. Close requests and terminations that the router
// delivers run on the stand-in's thread, as they run on the UI thread. Every
// wait has a watchdog: a hang fails the test (or aborts the run) in seconds.
#pragma once
#include <condition_variable>
#include <functional>
#include <initializer_list>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "editor/shell/din_request.h"
#include "editor/shell/func_table.h"
#include "editor/shell/shell_port.h"

namespace tolva::test {

// One effect the engine had on the screen.
struct PortCall {
  enum Kind {
    kPostView,        // a: message, w: ticket, p: lParam
    kMainMessage,     // a: message
    kStatus,          // text: Shift-JIS
    kCursorKind,      // a: kind
    kFeedback,        // a: on, p: request
    kRefreshPointer,
    kScroll,          // a: flag, p: request
    kMessageBox,      // text, caption (UTF-8), a: style
    kViewMessageBox,  // text, caption, a: style
    kBeep,            // a: kind
    kZahyouMode,      // a: mode bit, b: on
    kButtonBarKind,   // a: kind
    kSetPointer,      // a, b: position
    kCursorToCenter,
    kReleaseCursor,
    kMarkCaptured,
    kFlushDesign,     // the design flush of a command's end
  };
  Kind kind = kPostView;
  int a = 0;
  int b = 0;
  uintptr_t w = 0;
  const void* p = nullptr;
  std::string text;
  std::string caption;
};

// A point as the view enters it.
struct ViewPoint {
  int x = 0, y = 0;
  int snapCode = 4;
};

class UiStandIn final : public ShellPort {
 public:
  static constexpr int kWatchdogMs = 5000;
  // Fake window handles the engine stores and hands back.
  static inline int main_window_tag, view_window_tag;

  UiStandIn();   // installs itself as the port
  ~UiStandIn() override;  // stops the thread, empties engine and request layer, restores defaults

  // Runs the command thread on table (ended by menu id -1; null: the editor's
  // own), signals it as the main window does at its creation, and waits until
  // the root's request waits.
  void Start(const FuncTblRec* table);
  // Stops the command thread; aborts the run when it does not stop in time.
  void Stop();

  // Waits until the command thread is blocked on a request of the type and
  // prompt; that request, or null after the watchdog (the test fails).
  DinRequest* WaitFor(int type, int prompt);
  // True when the command thread is blocked on a request of the type and
  // prompt right now (no waiting).
  bool IsWaitingFor(int type, int prompt);

  // ---- Answers as the UI gives them (the request must wait and not be busy).
  void Points(std::initializer_list<ViewPoint> points);  // entered one by one, then kind 0
  void Box(ViewPoint a, ViewPoint b) { Points({a, b}); }
  void Integer(int value);  // through the posted value message, then kind 0
  void Real(double value);
  void String(const std::string& utf8);
  void Zahyou(int x, int y);
  // A part-table or part-file pick: fill writes the command's record; kind 0.
  void Pick(const std::function<void(void* record)>& fill);
  void Click(bool left) { Answer(left ? DIN_ANS_CLICK : DIN_ANS_RCLICK, 0, nullptr); }
  void Space() { Answer(DIN_ANS_FINISH, 0, nullptr); }
  void Back() { Answer(DIN_ANS_BACK, 0, nullptr); }
  void Answer(int kind, int value, void* data);
  // A menu answer straight to the command thread (its menu selection decides).
  void MenuRaw(int menu_id) { Answer(DIN_ANS_MENU, menu_id, nullptr); }
  // The main window's router: the level rules here (close 10 and terminate
  // 99 on this thread), then kind 5 when they allow; FUNC_PrepareStart's result.
  int ChooseMenu(int menu_id, int* running = nullptr);
  // FUNC_CloseCurrent on this thread.
  int CloseCurrent(bool terminate, int* running = nullptr);

  // ---- What was shown.
  std::vector<PortCall> Calls();
  std::vector<PortCall> Calls(PortCall::Kind kind);
  std::string LastStatus();  // Shift-JIS
  void ClearCalls();
  // The last view message posted (kind kPostView), if any.
  std::optional<PortCall> LastPost();

  // What the pointer services report.
  void SetPointerInView(bool inside, int x = 0, int y = 0);
  // The next function number the scroll routine returns.
  void SetScrollResult(int func_no);

  // ---- ShellPort.
  plat::Hwnd MainWindow() override { return main_window_ ? main_window_ : &main_window_tag; }
  // A real window to stand for the main window, for windows made on it.
  void SetMainWindow(plat::Hwnd window) { main_window_ = window; }
  plat::Hwnd ViewWindow() override { return &view_window_tag; }
  void PostViewMessage(int msg, uintptr_t wparam, void* lparam) override;
  void SendMainMessage(int msg, uintptr_t wparam, intptr_t lparam) override;
  void SetStatusText(const char* sjis) override;
  void SetCursorKind(int kind) override;
  void ViewFeedback(const DinRequest* req, int on) override;
  void RefreshPointer() override;
  int ViewScroll(const FuncTblRec* row, int flag, DinRequest* req) override;
  int MessageBox(plat::Hwnd owner, const std::string& text, const std::string& caption, unsigned style) override;
  int ViewMessageBox(plat::Hwnd owner, const std::string& text, const std::string& caption,
                     unsigned style) override;
  void MessageBeep(unsigned kind) override;
  void ShowZahyouMode(ZahyouModeBit mode, int on) override;
  void SetButtonBarDataKind(int kind) override;
  bool PointerInView(int* x, int* y) override;
  void SetPointerPos(int x, int y) override;
  void ViewCursorToCenter() override;
  void ViewReleaseCursor() override;
  void MarkViewCaptured() override;
  void OnAnswerWait(const DinRequest* req) override;

 private:
  plat::Hwnd main_window_ = nullptr;
  struct Wait {
    const DinRequest* req;
    int type, prompt;
  };
  void Record(PortCall call);
  void MarkFlush();
  // The waiting top request, failing the test unless the command thread waits
  // for it and it is not busy.
  DinRequest* WaitingTop();
  // The value record of the waiting request, reached through the view
  // message posted for it (as the view does); null fails the test.
  void* PostedRecord(int type);
  void Deliver(int kind, int value, void* data);

  std::mutex m_;
  std::condition_variable cv_;
  std::vector<PortCall> calls_;
  std::optional<Wait> wait_;  // the command thread's wait, until it is answered
  bool pointer_inside_ = false;
  int pointer_x_ = 0, pointer_y_ = 0;
  int scroll_result_ = 0;
  bool running_ = false;
};

}  // namespace tolva::test
