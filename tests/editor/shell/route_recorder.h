// A recording stand-in of the main window for the router, the dialog
// commands and the shutdown (main_command_port.h).
#pragma once
#include <string>
#include <vector>

#include "editor/shell/main_command_port.h"

namespace tolva::test {

struct RouteCall {
  std::string what;
  int a = 0, b = 0;
};

class RouteRecorder final : public MainCommandPort {
 public:
  RouteRecorder() { ROUTE_SetPort(this); }
  ~RouteRecorder() override { ROUTE_SetPort(nullptr); }
  void FocusMain() override { calls.push_back({"focus"}); }
  void PostMainCommand(int id, int code, intptr_t) override { calls.push_back({"post", id, code}); }
  void MainCentre(int* x, int* y) override { *x = 500, *y = 400; }
  void RepaintMain() override { calls.push_back({"repaint"}); }
  void DeleteMenuItem(int id) override { calls.push_back({"deleteMenu", id}); }
  void DestroyWindow(plat::Hwnd) override { calls.push_back({"destroyWindow"}); }
  void WaitCursor(bool on) override { calls.push_back({"waitCursor", on}); }
  void Quit(int code) override { calls.push_back({"quit", code}); }
  void DestroyMain() override { calls.push_back({"destroyMain"}); }
  void CloseMain() override { calls.push_back({"closeMain"}); }

  std::vector<RouteCall> Named(const std::string& what) const {
    std::vector<RouteCall> out;
    for (const RouteCall& c : calls)
      if (c.what == what) out.push_back(c);
    return out;
  }
  std::vector<RouteCall> calls;
};

}  // namespace tolva::test
