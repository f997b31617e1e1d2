// The progress box's model: what the box shows, the cancel flag, one box at
// a time, and how a run on any thread reaches the box on the UI thread.
//
// NOTES ON THE DESIGN
// (1) One box at a time: Start ends an open box before it opens the next, so
//     no box is left on the screen without an owner to end it.
// (2) The box lives on the UI thread. Start and End are blocking calls onto
//     it from other threads. Text and Pos from another thread store the
//     latest values under m_ and post one refresh when none is pending
//     (pending_ is 0 or 1): a run reporting a million steps never blocks and
//     never floods the UI thread; the refresh draws whatever is latest.
//     On the UI thread they redraw and let the pending events through once,
//     which keeps the editor painting and the cancel button alive while the
//     run holds the thread; positions at most once a frame of the screen (a
//     new phase line and the first report of a box at once): a run reporting
//     every item would otherwise spend its time drawing the box and pumping.
//     A cancel click is so taken up within a frame of a busy run.
// (3) The cancel flag is an atomic: Start clears it, End leaves it, so a run
//     may ask after ending its box. A click on the cancel button asks the
//     question at once when the run holds the UI thread (the run stands still
//     inside its pump meanwhile); for a run on another thread the click is
//     only marked, and the run's next IsCancel asks through a blocking call,
//     so that run stands still while the question is open.
// (4) A Text or Pos with no box open is dropped: a run may outlive its box.
// (5) The question is owned by the box; a box ended while its question is
//     open is only hidden until the question returns (Close(later)).
//
//   no box --Start--> open (flag 0) --Yes to the question--> open (flag 1)
//     ^                   |                                       |
//     +------End----------+-------------------End-----------------+
#include "dialogs/tools/doing_model.h"

#include <algorithm>
#include <cmath>

#include "dialogs/zevdlg_strings.h"
#include "platform/invariant.h"
#include "platform/ui_thread.h"

namespace zev {
namespace {

constexpr DlgControl kDoingControls[] = {
    {DlgKind::PushButton, kDoingCancelId, kStrDoingCancel, 68, 40, 50, 14},
    {DlgKind::Static, kDoingTextId, 0, 15, 10, 160, 15},
};

}  // namespace

const DlgTemplate kDoingTemplate{171, kDlgFontPGothic, 9, 187, 93, 0, kDoingControls, 2};

PixelRect DoingBarRect(int clientWidth, int clientHeight) {
  const int bottom = clientHeight - kDoingBarInset;
  return {kDoingBarInset, bottom - kDoingBarInset, clientWidth - kDoingBarInset, bottom};
}

DoingBarParts DoingBarLayout(int width, int height, DoingCounts counts) {
  const PixelRect frame{0, 0, width, height};
  const PixelRect inner{1, 1, width, height};  // the frame's left and top moved in
  int split = inner.left;
  if (counts.set && counts.total > 0) {
    double share = static_cast<double>(inner.Width()) * counts.done / counts.total;
    split = inner.left + static_cast<int>(std::trunc(std::clamp(share, 0.0, static_cast<double>(inner.Width()))));
  }
  // Both parts stay inside the frame's lines.
  const PixelRect inside{1, 1, std::max(1, width - 1), std::max(1, height - 1)};
  const int x = std::min(split, inside.right);
  return {frame, {inside.left, inside.top, x, inside.bottom}, {x, inside.top, inside.right, inside.bottom}};
}

ProgressPort* DoingModel::Start(const std::string& title, int showCmd) {
  const bool onUi = plat::IsUiThread();
  bool made = false;
  plat::CallOnUiThread([&] {
    End();
    {
      std::lock_guard<std::mutex> g(m_);
      text_.clear();
      counts_ = {};
    }
    cancel_ = 0;
    clicked_ = false;
    drawnOnUi_ = false;
    plat::Hwnd handle = screen_.Open(*this, title, showCmd != 0, onUi);
    std::lock_guard<std::mutex> g(m_);
    ++box_;
    open_ = made = handle != nullptr;
    handle_ = handle;
    runOnUi_ = onUi;
  });
  return made ? this : nullptr;
}

void DoingModel::End() {
  plat::CallOnUiThread([&] {
    bool wasOpen;
    {
      std::lock_guard<std::mutex> g(m_);
      wasOpen = open_;
      open_ = false;
      handle_ = nullptr;
    }
    clicked_ = false;
    if (wasOpen) screen_.Close(asking_);
  });
}

bool DoingModel::IsOpen() const {
  std::lock_guard<std::mutex> g(m_);
  return open_;
}

void DoingModel::Text(const char* utf8) {
  bool changed;
  {
    std::lock_guard<std::mutex> g(m_);
    if (!open_) return;
    const std::string text = utf8 ? utf8 : "";
    changed = text != text_;
    text_ = text;
  }
  Show(changed);
}

void DoingModel::Pos(int32_t done, int32_t total) {
  {
    std::lock_guard<std::mutex> g(m_);
    if (!open_) return;
    counts_ = {done, total, true};
  }
  Show(false);
}

void DoingModel::Show(bool atOnce) {
  if (plat::IsUiThread()) {
    const auto now = std::chrono::steady_clock::now();
    if (!atOnce && drawnOnUi_ && now - drawnAt_ < kDoingFrame) return;
    drawnOnUi_ = true;
    drawnAt_ = now;
    screen_.Redraw();
    screen_.PumpOnce();
    return;
  }
  {
    std::lock_guard<std::mutex> g(m_);
    if (pending_ > 0) return;
    ++pending_;
    peakPending_ = std::max(peakPending_, pending_);
  }
  plat::PostToUiThread([this] { Refresh(); });
}

void DoingModel::Refresh() {
  bool open;
  {
    std::lock_guard<std::mutex> g(m_);
    --pending_;
    TOLVA_INVARIANT(pending_ == 0, "at most one refresh waits for the UI thread (2)");
    open = open_;
  }
  if (open) screen_.Redraw();
}

int DoingModel::IsCancel() {
  if (!plat::IsUiThread() && clicked_.exchange(false)) plat::CallOnUiThread([this] { Ask(); });
  return cancel_.load();
}

void DoingModel::CancelClicked() {
  bool onUi;
  {
    std::lock_guard<std::mutex> g(m_);
    if (!open_) return;
    onUi = runOnUi_;
  }
  if (onUi)
    Ask();
  else
    clicked_ = true;
}

void DoingModel::Ask() {
  plat::Hwnd owner;
  uint32_t box;
  {
    std::lock_guard<std::mutex> g(m_);
    if (!open_ || asking_) return;
    owner = handle_;
    box = box_;
  }
  asking_ = true;
  int answer = plat::MessageBox(owner, ZevLoadString(kStrDoingQuestion), ZevLoadString(kStrDoingConfirm), plat::MB_YESNO);
  asking_ = false;
  std::lock_guard<std::mutex> g(m_);
  if (answer == plat::IDYES && open_ && box_ == box) cancel_ = 1;
}

std::string DoingModel::CurrentText() const {
  std::lock_guard<std::mutex> g(m_);
  return text_;
}

DoingCounts DoingModel::Counts() const {
  std::lock_guard<std::mutex> g(m_);
  return counts_;
}

int DoingModel::PeakPendingRefreshes() const {
  std::lock_guard<std::mutex> g(m_);
  return peakPending_;
}

}  // namespace zev
