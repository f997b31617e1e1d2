// The basic page (159) of the plot dialog: the values of the shown setting
// behind its radio buttons, check boxes and the scale and offset boxes. The
// boxes keep their texts between refreshes, as a window does: switching
// "２．０ 倍" or "OFF" off takes what the boxes show.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/msgbox.h"

namespace zev {

class PlotModel;

inline constexpr int kPlotBasicPageId = 159;

enum PlotBasicControlId : int {
  kPlotTwoTimes = 1080,
  kPlotOffsetX = 1117,
  kPlotOffsetY = 1118,
  kPlotSortWidth = 1119,
  kPlotScale = 1129,
  kPlotHpgl = 1486,
  kPlotHpgl2 = 1487,
  kPlotMirrorOff = 1488,  // to 1490
  kPlotRot0 = 1491,       // to 1494
  kPlotSolid = 1495,
  kPlotFixedLen = 1496,
  kPlotVarLen = 1497,
  kPlotSingleOff = 1498,
  kPlotSingleOn = 1499,
  kPlotViaCheckOff = 1500,
  kPlotViaCheckOn = 1501,
  kPlotOffsetOff = 1502,
  kPlotCrLf = 1503,
  kPlotFillOff = 1504,
  kPlotFillOn = 1505,
  kPlotSortX = 1506,
  kPlotSortY = 1507,
  kPlotNoLineEnd = 1508,
  kPlotLf = 1509,
  kPlotStriped = 1510,
  kPlotNetPen = 1519,
};

class PlotBasicModel {
 public:
  explicit PlotBasicModel(PlotModel& host) : host_(host) {}

  // The radio groups of the page, each exclusive on its own.
  static const std::vector<std::vector<int>>& RadioGroups();

  // Shows the shown setting again (after a change of setting or a load).
  void Show();
  bool Checked(int id) const;
  bool Enabled(int id) const;
  // The text of 1129, 1117, 1118 or 1119 (UTF-8).
  std::string Text(int id) const;
  // A radio button or check box clicked into the state 'checked'.
  void Click(int id, bool checked);
  // The keyboard box of 1129, 1117 or 1118: true when a value was taken.
  bool Enter(int id, plat::Hwnd owner);

 private:
  double BoxValue(int id) const;

  PlotModel& host_;
  bool twoTimes_ = false;
  bool offsetOff_ = false;
  std::map<int, std::string> texts_;
};

}  // namespace zev
