// The level row editor without its window: one row of the level table edit
// copy (the copy its opener works on, shared through the design context),
// moving between the shown rows, and every change of the row, each told to
// the opener with (row, flag): flag 1 for a move only, 0 after a change.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>

#include "core/tables/level_table.h"
#include "dialogs/tables/table_frame.h"

namespace zev {

inline constexpr int kLevelRowDialogId = 136;

class LevelRowModel {
 public:
  using Notice = std::function<void(int row, int flag)>;
  // row: 1-based position in the copy.
  LevelRowModel(DDMContext* ctx, int row, int limitLevel, Notice notice = {});

  bool Ready() const { return levels_ != nullptr; }
  DDMContext* Context() const { return ctx_; }
  bool Limited() const { return limitLevel_ == kLimitLevelLimited; }
  int CurrentRow() const { return row_; }
  int ShownCount() const;
  const LevelRec* Current() const;
  bool ColourChanged() const { return colourChanged_; }

  // The fixed texts of the row.
  std::string PolarityText() const;
  std::string DefViaLevelName() const;
  // "ON" may be chosen only for the usages that the check covers.
  bool CheckSwitchAllowed() const;

  // Moves: to row n (the keyboard box) or by a step (the arrows), clamped to
  // 1 … rows shown; true when the row changed.
  bool MoveTo(int n);
  bool Step(int delta) { return MoveTo(std::clamp(row_ + delta, 1, std::max(1, ShownCount()))); }

  void SetDbConv(int32_t v);
  void SetName(const std::string& utf8);
  // Colour (4-99): false (no notice, no flag) when it is the row's colour.
  bool SetColour(int colour);
  void SetRule(int32_t v);
  void SetCheck(bool on);
  // The lock box clicked: false when the row may not be locked (it stays unlocked).
  bool ToggleLock();

 private:
  LevelRec* Mutable();
  void Changed() {
    if (notice_) notice_(row_, 0);
  }

  DDMContext* ctx_;
  int limitLevel_;
  LevelCopyHead* levels_;
  void* viaLayers_;
  void* defViaNames_;
  int row_;
  Notice notice_;
  bool colourChanged_ = false;
};

}  // namespace zev
