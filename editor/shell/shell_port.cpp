// The installed screen port of the command engine, and the quiet default of a
// run without windows (before the main window installs its port, and in
// tests): it only forwards boxes and beeps.
#include "editor/shell/shell_port.h"

#include <atomic>

namespace {

class QuietPort final : public ShellPort {
 public:
  plat::Hwnd MainWindow() override { return nullptr; }
  plat::Hwnd ViewWindow() override { return nullptr; }
  void PostViewMessage(int, uintptr_t, void*) override {}
  void SendMainMessage(int, uintptr_t, intptr_t) override {}
  void SetStatusText(const char*) override {}
  void SetCursorKind(int) override {}
  void ViewFeedback(const DinRequest*, int) override {}
  void RefreshPointer() override {}
  int ViewScroll(const FuncTblRec*, int, DinRequest*) override { return 0; }
  int MessageBox(plat::Hwnd owner, const std::string& text, const std::string& caption, unsigned style) override {
    return plat::MessageBox(owner, text, caption, style);
  }
  int ViewMessageBox(plat::Hwnd owner, const std::string& text, const std::string& caption,
                     unsigned style) override {
    return plat::MessageBox(owner, text, caption, style);
  }
  void MessageBeep(unsigned kind) override { plat::MessageBeep(kind); }
  void ShowZahyouMode(ZahyouModeBit, int) override {}
  void SetButtonBarDataKind(int) override {}
  bool PointerInView(int*, int*) override { return false; }
  void SetPointerPos(int, int) override {}
  void ViewCursorToCenter() override {}
  void ViewReleaseCursor() override {}
  void MarkViewCaptured() override {}
  void OnAnswerWait(const DinRequest*) override {}
};

QuietPort g_quiet;
std::atomic<ShellPort*> g_port{nullptr};

}  // namespace

void SHELL_SetPort(ShellPort* port) { g_port.store(port); }

ShellPort& SHELL_Port() {
  ShellPort* p = g_port.load();
  return p ? *p : g_quiet;
}
