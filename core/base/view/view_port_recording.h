// A view port for tests: it owns a zeroed state, hands out a device context
// the test gives it (a RecordingDc of its own by default), and records what
// the core asked of the view. Each paint message's item is copied on arrival,
// since the sender frees it as soon as the message returns.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "core/base/view/view_port.h"
#include "platform/dc_recording.h"

class RecordingViewPort : public ViewPort {
 public:
  struct PaintCall {
    uint32_t wParam;
    const void* item;            // the sender's address (valid only during the call)
    std::vector<uint8_t> bytes;  // the item as it arrived (see ItemSize)
  };
  struct Invalidation {
    std::optional<plat::Rect> rect;  // none: the whole client area
    bool erase;
  };

  RecordingViewPort();

  ViewWndState* State() override { return &state_; }
  plat::Rect ClientRect() override { return client_; }
  plat::Dc* AcquireDc() override;
  void ReleaseDc(plat::Dc* dc) override;
  void Invalidate(const plat::Rect* rect, bool erase) override;
  intptr_t Paint(uint32_t wParam, const void* lParam) override;

  // Bytes of a paint item by its data code: a line list (capacity, count,
  // 62-byte entries) for the line-list codes, 60 for a pin figure, none for
  // others. A list whose count is negative or above its capacity is copied
  // as its two header words only.
  static size_t ItemSize(uint32_t wParam, const void* item);

  // Set-up by the test.
  void SetClientRect(const plat::Rect& r) { client_ = r; }
  void SetDc(plat::Dc* dc) { dc_ = dc; }         // null: the own RecordingDc
  void SetBusy(bool busy) { busy_ = busy; }       // AcquireDc gives null and invalidates
  void SetPaintHandler(std::function<intptr_t(uint32_t, const void*)> h) { handler_ = std::move(h); }

  plat::RecordingDc& OwnDc() { return own_dc_; }
  const std::vector<PaintCall>& Paints() const { return paints_; }
  const std::vector<Invalidation>& Invalidations() const { return invalidations_; }
  int Acquired() const { return acquired_; }
  int Released() const { return released_; }  // each release posts one "show"
  int Outstanding() const { return acquired_ - released_; }

 private:
  ViewWndState state_{};
  plat::Rect client_{0, 0, 200, 100};
  plat::RecordingDc own_dc_;
  plat::Dc* dc_ = nullptr;
  bool busy_ = false;
  std::function<intptr_t(uint32_t, const void*)> handler_;
  std::vector<PaintCall> paints_;
  std::vector<Invalidation> invalidations_;
  int acquired_ = 0;
  int released_ = 0;
};
