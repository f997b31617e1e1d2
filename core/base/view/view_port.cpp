// Registry of view ports, one per drawing-view window. Lookups take a short
// lock; the port's own calls run outside it, since a paint may take long and
// may itself look a port up.
#include "core/base/view/view_port.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace {

std::mutex g_mutex;
// In registration order, so the first registered window is the default.
std::vector<std::pair<plat::Hwnd, ViewPort*>> g_ports;

}  // namespace

ViewPort* VPT_Register(plat::Hwnd window, ViewPort* port) {
  std::lock_guard<std::mutex> lock(g_mutex);
  auto it = std::find_if(g_ports.begin(), g_ports.end(), [&](const auto& e) { return e.first == window; });
  ViewPort* old = it == g_ports.end() ? nullptr : it->second;
  if (it != g_ports.end()) {
    if (port)
      it->second = port;
    else
      g_ports.erase(it);
  } else if (port) {
    g_ports.emplace_back(window, port);
  }
  return old;
}

ViewPort* VPT_Find(plat::Hwnd window) {
  std::lock_guard<std::mutex> lock(g_mutex);
  for (const auto& e : g_ports)
    if (e.first == window) return e.second;
  return nullptr;
}

plat::Hwnd VPT_DefaultWindow() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_ports.empty() ? nullptr : g_ports.front().first;
}

intptr_t VPT_SendPaint(plat::Hwnd window, uint32_t wParam, const void* lParam) {
  ViewPort* port = VPT_Find(window);
  return port ? port->Paint(wParam, lParam) : 0;
}

bool VPT_Invalidate(plat::Hwnd window, const plat::Rect* rect, bool erase) {
  ViewPort* port = VPT_Find(window);
  if (!port) return false;
  port->Invalidate(rect, erase);
  return true;
}
