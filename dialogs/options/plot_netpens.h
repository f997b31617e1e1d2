// The net-pen page (162) of the plot dialog: every net of the design, and
// the nets of the shown setting with their own pens. Each line of the
// setting's list keeps its net's row and its values, and the setting's
// table is rebuilt from those values, never by reading the list's texts.
#pragma once
#include <string>
#include <vector>

#include "dialogs/options/plot_param.h"

namespace zev {

class PlotModel;

inline constexpr int kPlotNetPensPageId = 162;

enum PlotNetPensControlId : int {
  kPlotNetClear = 1011,
  kPlotNetChosen = 1535,
  kPlotNetAll = 1536,
  kPlotNetPenChoice = 1508,
};

class PlotNetPensModel {
 public:
  explicit PlotNetPensModel(PlotModel& host) : host_(host) {}

  // "%s (%05d)" of nets 1 to the count (UTF-8).
  std::vector<std::string> AllNets() const;
  // Fills the setting's list from its table.
  void Show();
  // "%s (%05d)\t%5d" of the listed nets.
  std::vector<std::string> Lines() const;
  // The lists take input only with pens by net on.
  bool Enabled() const;
  // Nets picked (0-based lines of the all-nets list) get the pen of choice
  // index 'choice' (pen choice + 1); nothing without a choice.
  void Assign(const std::vector<int>& nets, int choice);
  // "クリア": the selected lines of the setting's list.
  void Clear(std::vector<int> selected);

 private:
  struct Line {
    int row;  // the net's row of the net list (0 none)
    PlotNetEntry entry;
  };
  void Rebuild();

  PlotModel& host_;
  std::vector<Line> lines_;
};

}  // namespace zev
