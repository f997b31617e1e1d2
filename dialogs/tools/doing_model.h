// The progress box without its window: the phase line, the counts, the
// cancel flag and the rule of one box at a time, with the threads' hand-over.
// The library keeps one model; its window (doing_dialog.h) only draws what
// the model holds and passes the cancel button's clicks back.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <string>

#include "core/base/progress/progress.h"
#include "dialogs/dialog_template.h"
#include "platform/msgbox.h"

namespace zev {

inline constexpr int kDoingCancelId = 2;
inline constexpr int kDoingTextId = 1638;
inline constexpr int kDoingBarId = 100;
inline constexpr int kDoingBarInset = 20;  // pixels: the bar's height and its distance from the edges
// A run on the UI thread draws its positions at most this often: a frame
// of the screen.
inline constexpr std::chrono::milliseconds kDoingFrame{16};

// Template 171: 187 x 93, the cancel button and the phase line.
extern const DlgTemplate kDoingTemplate;

// The bar's rectangle in a client area of the given size.
PixelRect DoingBarRect(int clientWidth, int clientHeight);

struct DoingCounts {
  int32_t done = 0;
  int32_t total = 0;
  bool set = false;  // false until the first position
};

// What the bar draws in its own client area (0, 0, width, height): the frame
// in black, then inside it the filled part in blue and the rest in white.
// Either part may be empty.
struct DoingBarParts {
  PixelRect frame;
  PixelRect filled;
  PixelRect empty;
};
DoingBarParts DoingBarLayout(int width, int height, DoingCounts counts);

class DoingModel;

// What the model needs of its window; called on the UI thread only.
class DoingScreen {
 public:
  virtual ~DoingScreen() = default;
  // Makes and shows the box (modal: application-modal); its handle, or null
  // when no box can be made.
  virtual plat::Hwnd Open(DoingModel& model, const std::string& title, bool showCancel, bool modal) = 0;
  // Ends the box; later: hide it now and free it once the events that use it
  // (an open question owned by it) have returned.
  virtual void Close(bool later) = 0;
  // Draws the phase line and the bar from the model, at once.
  virtual void Redraw() = 0;
  // Lets the pending events through once, without waiting.
  virtual void PumpOnce() = 0;
};

class DoingModel final : public ProgressPort {
 public:
  explicit DoingModel(DoingScreen& screen) : screen_(screen) {}

  // Ends an open box, opens a new one (on the UI thread, waiting for it) and
  // clears the cancel flag; the port, or null when no box could be made.
  // showCmd 0 hides the cancel button.
  ProgressPort* Start(const std::string& title, int showCmd);
  // Closes the open box, if any; the cancel flag stays.
  void End();
  bool IsOpen() const;

  // The port: any thread.
  void Text(const char* utf8) override;
  void Pos(int32_t done, int32_t total) override;
  int IsCancel() override;

  // The window's side (UI thread).
  void CancelClicked();
  std::string CurrentText() const;
  DoingCounts Counts() const;

  // Most refreshes ever waiting for the UI thread at once (0 or 1).
  int PeakPendingRefreshes() const;

 private:
  // Draws the box (on the UI thread: when 'atOnce' or a frame has passed).
  void Show(bool atOnce);
  void Refresh();
  void Ask();  // UI thread: the cancel question

  DoingScreen& screen_;
  mutable std::mutex m_;  // guards the fields below up to the atomics
  bool open_ = false;
  bool runOnUi_ = false;  // the box was started on the UI thread
  plat::Hwnd handle_ = nullptr;
  std::string text_;
  DoingCounts counts_;
  int pending_ = 0;  // refreshes posted and not yet run
  int peakPending_ = 0;
  uint32_t box_ = 0;     // counts the boxes opened, so an answer reaches only its own box
  bool asking_ = false;  // UI thread only: the question is open
  bool drawnOnUi_ = false;  // UI thread only: a report of this box was drawn, at drawnAt_
  std::chrono::steady_clock::time_point drawnAt_{};
  std::atomic<int> cancel_{0};
  std::atomic<bool> clicked_{false};  // a click another thread's run has yet to ask about
};

}  // namespace zev
