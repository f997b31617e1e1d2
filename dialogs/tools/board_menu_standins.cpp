// Recorded calls of the board.
#include "dialogs/tools/board_menu_standins.h"

#include <map>
#include <mutex>
#include <string>

namespace {

std::mutex g_m;
std::map<std::string, int> g_calls;

void Count(const char* name) {
  std::lock_guard<std::mutex> g(g_m);
  ++g_calls[name];
}

}  // namespace

plat::Hwnd BBS_ButtonClick(plat::Hwnd, void*, void*, int32_t*, BbsFinish, void*, char*) {
  Count("BBS_ButtonClick");
  return nullptr;
}

void BBS_DialogClose(plat::Hwnd) { Count("BBS_DialogClose"); }

int TOOLS_StandInCalls(const char* name) {
  std::lock_guard<std::mutex> g(g_m);
  auto it = g_calls.find(name);
  return it == g_calls.end() ? 0 : it->second;
}

void TOOLS_ResetStandInCalls() {
  std::lock_guard<std::mutex> g(g_m);
  g_calls.clear();
}
