// A recording stand-in of the main window for the router, the dialog
// commands and the shutdown (main_command_port.h).
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "editor/shell/main_command_port.h"
#include "editor/shell/opening_model.h"

namespace tolva::test {

// One call as the recorder saw it: a short name and up to two numbers. Numbers that a call does
// not have stay 0, so a recorded 0 may also mean that there was no argument.
struct RouteCall {
  std::string what;
  int a = 0, b = 0;
};

// Becomes the port when constructed and leaves no port at all when destroyed, not the previous
// one, so recorders must not be nested. Window handles are not recorded, and the two queries,
// MainCentre and GetPlacement, answer without leaving an entry.
class RouteRecorder final : public MainCommandPort {
 public:
  RouteRecorder() { ROUTE_SetPort(this); }
  ~RouteRecorder() override { ROUTE_SetPort(nullptr); }
  void FocusMain() override { calls.push_back({"focus"}); }
  void PostMainCommand(int id, int code, intptr_t) override { calls.push_back({"post", id, code}); }
  void MainCentre(int* x, int* y) override { *x = 500, *y = 400; }
  void RepaintMain() override { calls.push_back({"repaint"}); }
  void DeleteMenuItem(int id) override { calls.push_back({"deleteMenu", id}); }
  void EnableMenuBar(bool on) override { calls.push_back({"menuBar", on}); }
  void DestroyWindow(plat::Hwnd) override { calls.push_back({"destroyWindow"}); }
  void WaitCursor(bool on) override { calls.push_back({"waitCursor", on}); }
  void Quit(int code) override { calls.push_back({"quit", code}); }
  void DestroyMain() override { calls.push_back({"destroyMain"}); }
  void CloseMain() override { calls.push_back({"closeMain"}); }
  void SetTimer(plat::Hwnd, int id, unsigned ms) override { calls.push_back({"setTimer", id, static_cast<int>(ms)}); }
  void KillTimer(plat::Hwnd, int id) override { calls.push_back({"killTimer", id}); }
  void RunSyncDialog(uint16_t number) override { calls.push_back({"sync", number}); }
  // Hands out the public placement member, which a test can change beforehand.
  bool GetPlacement(WindowPlacement* p) override {
    std::memcpy(p, &placement, sizeof placement);
    return true;
  }
  WindowPlacement placement{44, 2, 1, -1, -1, -1, -1, 10, 20, 810, 620};

  // Copies the calls of one name in the order they were made.
  std::vector<RouteCall> Named(const std::string& what) const {
    std::vector<RouteCall> out;
    for (const RouteCall& c : calls)
      if (c.what == what) out.push_back(c);
    return out;
  }
  std::vector<RouteCall> calls;
};

}  // namespace tolva::test
