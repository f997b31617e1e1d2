// The void commands' reports to the progress box at the screen's rate. The
// engine reports every net, part and pin it cuts around; the box draws at
// most once a frame, but each report passed on from the command thread woke
// the UI thread for a redraw, thousands of times a void. This port keeps the
// latest text and position and passes them on at the first report or cancel
// question a frame after it last passed one on (the first at once). Every
// cancel question reaches the box. It wants a text only while none is kept
// and a frame has gone since it last passed one on, so that the engine
// makes about one text a frame, not one per element.
#pragma once
#include <chrono>
#include <mutex>
#include <string>

#include "core/base/progress/progress.h"
#include "platform/clock.h"

class VoidCmdProgress final : public ProgressPort {
 public:
  // A monotonic time. The engine reports tens of thousands of times a void:
  // the clock is the coarse one (plat::CoarseMonotonic), which a frame needs
  // no finer.
  using Now = std::chrono::nanoseconds (*)();
  // box may be null (no box could be made); now is the clock (tests give
  // their own).
  explicit VoidCmdProgress(ProgressPort* box, Now now = plat::CoarseMonotonic);
  // The port to hand the engine: null when there is no box, as the box's
  // own null would be.
  ProgressPort* Port() { return box_ ? this : nullptr; }

  void Text(const char* utf8) override;
  void Pos(int32_t done, int32_t total) override;
  int IsCancel() override;
  intptr_t Detail(uint32_t message, intptr_t wParam, intptr_t lParam) override;
  bool TextShown() override;

 private:
  void PassOnKept();  // under m_

  ProgressPort* box_;
  Now now_;
  std::mutex m_;  // the engine's workers may report too
  std::string text_;
  int32_t done_ = 0, total_ = 0;
  bool textKept_ = false, posKept_ = false;
  bool passedAny_ = false, textPassedAny_ = false;
  std::chrono::nanoseconds passedAt_{}, textPassedAt_{};
};
