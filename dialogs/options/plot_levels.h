// The level page (160) of the plot dialog: the design's levels, the VIA
// output level and the output levels of the shown setting. The output list
// holds "%4d%4d %s" lines sorted as texts; the setting's slots are rebuilt
// from it. A level number beyond the design's levels is shown by its number
// alone and never used as a list index.
#pragma once
#include <string>
#include <vector>

#include "dialogs/options/plot_param.h"

namespace zev {

class PlotModel;

inline constexpr int kPlotLevelsPageId = 160;

enum PlotLevelsControlId : int {
  kPlotOutClear = 1011,
  kPlotHeadNumberId = 1243,
  kPlotLevelClear = 1057,
  kPlotViaTable = 1058,
  kPlotNoVia = 1086,
  kPlotViaName = 1154,
  kPlotViaLayer = 1155,
  kPlotViaNumber = 1156,
  kPlotLevelList = 1507,
  kPlotOutList = 1520,
  kPlotOpVia = 1716,
  kPlotOpOut = 1717,
  kPlotOutGroup = 1718,
  kPlotViaGroup = 1719,
};

class PlotLevelsModel {
 public:
  explicit PlotLevelsModel(PlotModel& host) : host_(host) {}

  int LevelCount() const;
  // Polarity values 2 and 3 of the listed levels become 0 (positive).
  void Init();
  // The columns of level row k (1 to the count): number, layer, name, use, P/N.
  std::vector<std::string> Columns(int k) const;
  // Shows the shown setting again.
  void Show();

  const std::vector<std::string>& Outputs() const { return outputs_; }
  bool ViaOperation() const { return viaOp_; }
  bool NoVia() const { return noVia_; }
  // 1156, 1155, 1154: the VIA output level's number, layer and name.
  std::string ViaText(int id) const;

  // 1716 (true) or 1717 (false) clicked.
  void SetOperation(bool via);
  // "VIA省略" clicked into 'on'.
  void SetNoVia(bool on);
  // Level row k picked in the list.
  void Pick(int k);
  // "クリア": the selected lines of the output list.
  void DeleteOutputs(std::vector<int> selected);

 private:
  std::string ItemText(int level) const;
  void Rebuild();

  PlotModel& host_;
  std::vector<std::string> outputs_;
  bool viaOp_ = false;
  bool noVia_ = true;
};

}  // namespace zev
