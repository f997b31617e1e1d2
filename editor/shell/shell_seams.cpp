// The record of calls into shell parts that are not there yet.
#include "editor/shell/shell_seams.h"

#include <mutex>

namespace {

std::mutex g_m;
std::vector<SeamCall> g_calls;

}  // namespace

void SEAM_Record(const char* name, int a, int b, intptr_t c) {
  std::lock_guard<std::mutex> g(g_m);
  g_calls.push_back({name, a, b, c});
}

void SEAM_HintPcbDlg(plat::Hwnd owner) { SEAM_Record("HintPcbDLG", 0, 0, reinterpret_cast<intptr_t>(owner)); }

std::vector<SeamCall> SEAM_Calls() {
  std::lock_guard<std::mutex> g(g_m);
  return g_calls;
}

void SEAM_ClearCalls() {
  std::lock_guard<std::mutex> g(g_m);
  g_calls.clear();
}
