// The recording view port of the tests.
#include "core/base/view/view_port_recording.h"

#include <cstring>

namespace {

// Paint sizes each item by its data code, copies it and logs the call before running the test's
// handler; AcquireDc and ReleaseDc count their use.
bool IsLineListCode(uint32_t code) {
  switch (code) {
    case 0xA5020: case 0xA5030: case 0xA5040: case 0xA50D0: case 0xA50E0:
      return true;
    default:
      return false;
  }
}

constexpr size_t kLineEntryBytes = 62;
constexpr size_t kPinFigureBytes = 60;

}  // namespace

RecordingViewPort::RecordingViewPort() = default;

plat::Dc* RecordingViewPort::AcquireDc() {
  // A refused request is not counted, so Outstanding still matches the contexts handed out.
  if (busy_) {
    Invalidate(nullptr, false);
    return nullptr;
  }
  ++acquired_;
  return dc_ ? dc_ : &own_dc_;
}

void RecordingViewPort::ReleaseDc(plat::Dc* dc) {
  if (dc) ++released_;
}

void RecordingViewPort::Invalidate(const plat::Rect* rect, bool erase) {
  Invalidation inv{std::nullopt, erase};
  if (rect) inv.rect = *rect;
  invalidations_.push_back(inv);
}

size_t RecordingViewPort::ItemSize(uint32_t wParam, const void* item) {
  if (!item) return 0;
  // The low four bits are the paint mode: 0xA5023 is looked up as 0xA5020.
  uint32_t code = wParam & ~0xFu;
  if (IsLineListCode(code)) {
    int32_t head[2];
    std::memcpy(head, item, sizeof head);
    // Count 2 with capacity 4 passes and gives 8 + 2 * 62 = 132 bytes.
    if (head[1] < 0 || head[1] > head[0]) return sizeof head;
    return sizeof head + static_cast<size_t>(head[1]) * kLineEntryBytes;
  }
  if (code == 0x740A0) return kPinFigureBytes;
  return 0;
}

intptr_t RecordingViewPort::Paint(uint32_t wParam, const void* lParam) {
  PaintCall call{wParam, lParam, {}};
  size_t n = ItemSize(wParam, lParam);
  if (n) {
    const auto* p = static_cast<const uint8_t*>(lParam);
    call.bytes.assign(p, p + n);
  }
  // Logged first, so the handler already finds this call in Paints().
  paints_.push_back(std::move(call));
  return handler_ ? handler_(wParam, lParam) : 1;
}
