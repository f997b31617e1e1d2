/*
 * Checks the table that links windows to view ports and the calls routed through it, with a
 * recording port in place of a real surface. A call for a window looks up its port and hands the
 * work over; a window without a port gets a null, 0 or false answer. Registrations are shared by
 * the tests, so each one is undone at the end of its scope.
 */
#include "core/base/view/view_port.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/base/view/view_port_recording.h"

namespace {

// Made-up handles that serve as lookup keys; no real window stands behind them.
plat::Hwnd Window(int n) { return reinterpret_cast<plat::Hwnd>(static_cast<intptr_t>(0x1000 + n)); }

// Registering null for a window removes its entry, so the destructor cleans up even after a failed
// ASSERT.
struct Registered {
  Registered(plat::Hwnd w, ViewPort* p) : window(w) { VPT_Register(w, p); }
  ~Registered() { VPT_Register(window, nullptr); }
  plat::Hwnd window;
};

TEST(ViewPort, RegistrationPerWindowAndTheDefaultIsTheFirst) {
  RecordingViewPort a, b, c;
  EXPECT_EQ(VPT_DefaultWindow(), nullptr);
  {
    Registered ra(Window(1), &a);
    Registered rb(Window(2), &b);
    EXPECT_EQ(VPT_Find(Window(1)), &a);
    EXPECT_EQ(VPT_Find(Window(2)), &b);
    EXPECT_EQ(VPT_Find(Window(3)), nullptr);
    EXPECT_EQ(VPT_DefaultWindow(), Window(1));
    // Re-registering replaces the port and answers the old one.
    EXPECT_EQ(VPT_Register(Window(2), &c), &b);
    EXPECT_EQ(VPT_Find(Window(2)), &c);
  }
  // The guards remove entries by window, so the replacement port of the second window goes as
  // well.
  EXPECT_EQ(VPT_Find(Window(1)), nullptr);
  EXPECT_EQ(VPT_DefaultWindow(), nullptr);
}

TEST(ViewPort, PaintRunsOnTheCallerAndCopiesTheListOnArrival) {
  RecordingViewPort port;
  Registered reg(Window(1), &port);
  // Line list: capacity 3, count 2, two 62-byte entries.
  std::vector<uint8_t> list(8 + 3 * 62, 0xAB);
  int32_t head[2] = {3, 2};
  std::memcpy(list.data(), head, sizeof head);
  int seen = 0;
  port.SetPaintHandler([&](uint32_t wp, const void* lp) -> intptr_t {
    ++seen;
    EXPECT_EQ(wp, 0xA5031u);
    // The handler sees the sender's own list, not the copy, and its answer of 7 comes back from
    // the send.
    EXPECT_EQ(lp, list.data());
    return 7;
  });
  EXPECT_EQ(VPT_SendPaint(Window(1), 0xA5031, list.data()), 7);
  std::fill(list.begin(), list.end(), 0);  // the sender frees the list
  ASSERT_EQ(port.Paints().size(), 1u);
  EXPECT_EQ(seen, 1);
  const auto& bytes = port.Paints()[0].bytes;
  // The copy follows the count, not the capacity: 8 + 2 * 62 = 132 bytes of the 194 sent.
  ASSERT_EQ(bytes.size(), 8u + 2 * 62);
  // The sender's list is zeroed by now, so this byte survives only in a real copy.
  EXPECT_EQ(bytes[8], 0xAB);
  EXPECT_EQ(VPT_SendPaint(Window(9), 0xA5031, list.data()), 0);
}

TEST(ViewPort, ItemSizesByDataCode) {
  int32_t badList[2] = {1, 5};  // count above capacity: header only
  int32_t negList[2] = {4, -1};
  uint8_t pin[60] = {};
  // A count that is negative or above the capacity is not trusted to size the entries, which
  // leaves the 8-byte header.
  EXPECT_EQ(RecordingViewPort::ItemSize(0xA5040, badList), 8u);
  EXPECT_EQ(RecordingViewPort::ItemSize(0xA5020, negList), 8u);
  EXPECT_EQ(RecordingViewPort::ItemSize(0x740A1, pin), 60u);
  // An unknown code or a null item has size 0, so nothing is copied for it.
  EXPECT_EQ(RecordingViewPort::ItemSize(0xF0011, pin), 0u);
  EXPECT_EQ(RecordingViewPort::ItemSize(0xA5030, nullptr), 0u);
}

TEST(ViewPort, BusySurfaceGivesNoDcAndAnInvalidation) {
  RecordingViewPort port;
  Registered reg(Window(1), &port);
  plat::Dc* dc = port.AcquireDc();
  ASSERT_NE(dc, nullptr);
  port.ReleaseDc(dc);
  EXPECT_EQ(port.Released(), 1);
  port.SetBusy(true);
  EXPECT_EQ(port.AcquireDc(), nullptr);
  ASSERT_EQ(port.Invalidations().size(), 1u);
  EXPECT_FALSE(port.Invalidations()[0].rect.has_value());
  // The refused request must not count as a DC still to be released.
  EXPECT_EQ(port.Outstanding(), 0);
  plat::Rect r{1, 2, 3, 4};
  EXPECT_TRUE(VPT_Invalidate(Window(1), &r, true));
  EXPECT_EQ(port.Invalidations().back().rect, r);
  EXPECT_FALSE(VPT_Invalidate(Window(5), &r, true));
}

}  // namespace
