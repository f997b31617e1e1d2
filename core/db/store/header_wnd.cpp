// The header window class: registration and painting.
//
// The class lives in the platform's window-class table with a paint procedure
// that draws through a device context; it has no other behaviour. Its atom is
// remembered so a second registration does nothing.
#include "core/db/store/header_wnd.h"

#include <atomic>
#include <string>

#include "core/base/res/string_table.h"
#include "core/db/store/header_wnd_internal.h"
#include "platform/window_class.h"

namespace {

constexpr int kClassNameId = 10;
constexpr size_t kMaxTextChars = 255;

std::atomic<uint16_t> g_atom{0};

void PaintHeaderWindow(plat::Hwnd window, plat::Dc& dc) {
  const std::string text = plat::GetWindowText(window);
  DDM_PaintHeader(dc, DDM_HeaderText(text), plat::GetClientRect(window));
}

}  // namespace

std::string_view DDM_HeaderText(std::string_view text) {
  size_t chars = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    // A UTF-8 character starts at every byte that is not a continuation byte.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == kMaxTextChars) return text.substr(0, i);
  }
  return text;
}

void DDM_PaintHeader(plat::Dc& dc, std::string_view text, const plat::Rect& client) {
  dc.SelectStockObject(plat::NULL_PEN);
  dc.SelectStockObject(plat::LTGRAY_BRUSH);
  dc.Rectangle(1, 1, client.right, client.bottom);
  dc.SetBkMode(plat::TRANSPARENT);
  dc.SelectStockObject(plat::BLACK_PEN);
  dc.SelectStockObject(plat::NULL_BRUSH);
  dc.MoveTo(0, client.bottom - 1);
  dc.LineTo(client.right - 1, client.bottom - 1);
  dc.LineTo(client.right - 1, -1);
  dc.DrawText(text, client, plat::DT_CENTER | plat::DT_VCENTER | plat::DT_SINGLELINE);
}

uint16_t DDM_RegisterHeaderWndClass(void* /*instance: classes here are process-wide*/) {
  if (g_atom.load() != 0) return 1;
  const std::string name = QNT_LoadString(kClassNameId);
  if (name.empty()) return 0;
  plat::WindowClass cls;
  cls.name = name;
  cls.paint = PaintHeaderWindow;
  cls.background = plat::Rgb(255, 255, 255);
  uint16_t atom = plat::RegisterWindowClass(cls);
  if (atom == 0) return 0;
  g_atom = atom;
  return atom;
}
