// The check's progress box without its window: the check kinds selected and
// running, the layer in work, the list of finished steps, the status line,
// the bar and the cancel flag. The bar, the cancel question and the hand-over
// between the check's thread and the UI thread are the plain progress box's
// (dialogs/tools/doing_model.h), which this model keeps inside.
#pragma once
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "core/base/progress/progress.h"
#include "dialogs/dialog_template.h"
#include "dialogs/tools/doing_model.h"

namespace zev {

// The messages of the box beyond the plain box's three.
inline constexpr uint32_t kDrcDoingSelect = 0x403;  // wParam: kind selected for the run
inline constexpr uint32_t kDrcDoingLayer = 0x404;   // wParam: level (0 resets), lParam: layers to do
inline constexpr uint32_t kDrcDoingRun = 0x405;     // wParam: kind running
inline constexpr uint32_t kDrcDoingStatus = 0x406;  // lParam: status text (UTF-8)

// Kinds: 0 wiring and parts, 1 silk and resist, 2 hatching (hidden), 3 keep-out
// areas, 4 fill continuity.
inline constexpr int kDrcDoingKinds = 5;
inline constexpr int kDrcDoingCancelId = 2;
inline constexpr int kDrcDoingLevelId = 1817;
inline constexpr int kDrcDoingNameId = 1818;
inline constexpr int kDrcDoingDoneId = 1819;
inline constexpr int kDrcDoingTotalId = 1758;
inline constexpr int kDrcDoingListId = 1816;
inline constexpr int kDrcDoingStatusId = 1833;
inline constexpr int kDrcDoingBarHeight = 20;  // pixels, directly below the list
// The radio button (running) and check box (selected) of each kind.
inline constexpr int kDrcDoingRunIds[kDrcDoingKinds] = {1673, 1674, 1675, 1676, 1678};
inline constexpr int kDrcDoingSelectIds[kDrcDoingKinds] = {1820, 1821, 1825, 1824, 1822};

// Template 329.
extern const DlgTemplate kDrcDoingTemplate;

// The placeholder that ends the list of finished steps.
inline constexpr const char* kDrcDoingPlaceholder = "  ";

// What the box shows besides the bar.
struct DrcDoingView {
  bool selected[kDrcDoingKinds] = {};
  int running = -1;  // the kind whose radio button is on, -1 none
  std::string layer, name, done, total;  // 1817, 1818, 1819, 1758
  std::vector<std::string> lines;        // 1816, ending with the placeholder once a line came
  std::string status;                    // 1833
};

// The layer number and name (UTF-8) of a level; false when the design has
// no such level.
using DrcLevelLookup = bool (*)(int16_t level, int16_t* layer, std::string* name);
// The design's level table (the one initialised last).
bool DrcDoingLevelOfDesign(int16_t level, int16_t* layer, std::string* name);

// What the model needs of its window beyond the plain box's screen; UI thread.
class DrcDoingScreen : public DoingScreen {
 public:
  // Hides the box after a confirmed cancel; the run ends it.
  virtual void Hide() = 0;
};

class DrcDoingModel final : public ProgressPort {
 public:
  explicit DrcDoingModel(DrcDoingScreen& screen, DrcLevelLookup lookup = &DrcDoingLevelOfDesign);

  // Ends an open box, opens a new one showing nothing and clears the cancel
  // flag; the port, or null when no box could be made.
  ProgressPort* Start();
  void End();
  bool IsOpen() const;

  // The port, any thread. Text adds a finished step; Detail takes the four
  // messages above (others answer 0).
  void Text(const char* utf8) override;
  void Pos(int32_t done, int32_t total) override;
  int IsCancel() override;
  intptr_t Detail(uint32_t message, intptr_t wParam, intptr_t lParam) override;

  // The window's side (UI thread).
  void CancelClicked();
  DrcDoingView View() const;
  // The plain box inside: its counts feed the bar.
  DoingModel& Box() { return box_; }

 private:
  void Changed();
  void HideIfCancelled();

  DrcDoingScreen& screen_;
  DrcLevelLookup lookup_;
  DoingModel box_;
  mutable std::mutex m_;  // guards view_, layerCounter_, pending_
  DrcDoingView view_;
  int32_t layerCounter_ = 0;  // lives as long as the library: only level 0 and the last layer reset it
  bool pending_ = false;      // a refresh is posted and has not run
  std::atomic<bool> hidden_{false};
};

}  // namespace zev
