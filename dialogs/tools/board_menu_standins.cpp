// Recorded calls of the shortcut customisation.
#include "dialogs/tools/board_menu_standins.h"

#include <map>
#include <mutex>
#include <string>

namespace {

// Keeps a count for each function name behind one mutex, so the counts can be raised, read and
// cleared from different threads.
std::mutex g_m;
std::map<std::string, int> g_calls;

void Count(const char* name) {
  std::lock_guard<std::mutex> g(g_m);
  ++g_calls[name];
}

}  // namespace

int DLG_CTMenu(int32_t*, int*, int*, void*, int*) {
  Count("DLG_CTMenu");
  // 0 tells the caller that nothing was confirmed.
  return 0;
}

int TOOLS_StandInCalls(const char* name) {
  std::lock_guard<std::mutex> g(g_m);
  auto it = g_calls.find(name);
  return it == g_calls.end() ? 0 : it->second;
}

void TOOLS_ResetStandInCalls() {
  std::lock_guard<std::mutex> g(g_m);
  g_calls.clear();
}
