// The measurement and offset panels without their windows: the chain-length
// panel (net name as a tip near the cursor), the distance and angle panels
// (last value and the grid switch) and the clearance panel of the analog
// offset. Their records live in the main window's state; the commands write
// them and show the panel again to refresh what it displays.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "editor/shell/main_state.h"
#include "platform/dc.h"

// The records as they lie in a panel's record words.
struct ChainLengthPanelRec {
  double length;      // mm
  char netName[64];   // "no name" when there is none
};
struct MeasurePanelRec {
  double value;  // mm (distance) or degrees (angle)
  int32_t grid;  // 1: points snap to the grid
};
struct AnalogOffsetPanelRec {
  double clearance;  // mm
  int32_t lines;
  int32_t lineChange;
  int32_t levelChange;
};

// Copies of a record out of and into its panel's words.
template <typename Rec>
Rec MeasureRecordGet(const PanelRecord* p);
template <typename Rec>
void MeasureRecordPut(PanelRecord* p, const Rec& r);

// Draws (erase 0) or erases the tip text; the rectangle to erase it by.
using TipTextFn = plat::Rect (*)(int erase, const char* text, plat::Rect rect, int gated);

class ChainLengthPanel {
 public:
  ChainLengthPanel(PanelRecord* rec, TipTextFn tip);
  void Create();
  // The panel shown: its fields refreshed and the tip drawn or erased.
  void Shown();
  const std::string& LengthText() const { return lengthText_; }
  const std::string& NetText() const { return netText_; }

 private:
  PanelRecord* rec_;
  TipTextFn tip_;
  std::string lengthText_, netText_;
};

class MeasurePanel {
 public:
  explicit MeasurePanel(PanelRecord* rec) : rec_(rec) {}
  void Create();
  void Shown(bool shown);
  void ClickGrid();
  const std::string& ValueText() const { return valueText_; }
  bool GridChecked() const { return gridChecked_; }

 private:
  PanelRecord* rec_;
  std::string valueText_;
  bool gridChecked_ = false;
};

class AnalogOffsetPanel {
 public:
  explicit AnalogOffsetPanel(PanelRecord* rec) : rec_(rec) {}
  void Create();
  void Shown(bool shown);
  // The keyboard box of the field: {result, value}; asked once, kept only on
  // acceptance (result 1).
  void EnterClearance(const std::function<std::pair<int, double>(double minimum, double maximum)>& box);
  void EnterLines(const std::function<std::pair<int, int32_t>(int32_t minimum, int32_t maximum)>& box);
  void ClickLineChange();
  void ClickLevelChange();
  const std::string& ClearanceText() const { return clearanceText_; }
  const std::string& LinesText() const { return linesText_; }
  bool LineChangeChecked() const { return lineChecked_; }
  bool LevelChangeChecked() const { return levelChecked_; }

 private:
  void Refresh();
  PanelRecord* rec_;
  std::string clearanceText_, linesText_;
  bool lineChecked_ = false, levelChecked_ = false;
};

// The tip's rectangle of the last net name drawn (one for the program).
plat::Rect& ChainLengthTipRect();
