// The confirmation (164) of a plot run without its window: the file count
// and one row per setting from the first to the output count.
#pragma once
#include <string>
#include <vector>

#include "dialogs/options/gbout_confirm.h"
#include "dialogs/options/plot_param.h"

namespace zev {

inline constexpr int kPlotConfirmDialogId = 164;
enum PlotConfirmControlId : int {
  kPlotConfirmStart = 1,
  kPlotConfirmBack = 2,
  kPlotConfirmGrid = 1133,
  kPlotConfirmCount = 1158,
};

using PlotConfirmRow = GbConfirmRow;

std::vector<PlotConfirmRow> PlotConfirmRows(const PlotParam& p);
// "%d" of the output count.
std::string PlotConfirmCountText(const PlotParam& p);

}  // namespace zev
