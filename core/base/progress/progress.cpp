// The message form of the progress port: what an operation handed only a
// handle sends, mapped onto the port's calls.
#include "core/base/progress/progress.h"

ProgressPort::~ProgressPort() = default;

intptr_t ProgressPort::Detail(uint32_t, intptr_t, intptr_t) { return 0; }

bool ProgressPort::TextShown() { return true; }

bool PROGRESS_TextShown(ProgressPort* port) { return port && port->TextShown(); }

intptr_t PROGRESS_Send(ProgressPort* port, uint32_t message, intptr_t wParam, intptr_t lParam) {
  if (!port) return 0;
  switch (message) {
    case WM_DOING_ISCANCEL: return port->IsCancel();
    case WM_DOING_SETTEXT:
      port->Text(reinterpret_cast<const char*>(lParam));
      return 0;
    case WM_DOING_SETPOS:
      port->Pos(static_cast<int32_t>(wParam), static_cast<int32_t>(lParam));
      return 0;
    default: return message >= kProgressFirstDetail ? port->Detail(message, wParam, lParam) : 0;
  }
}
