// The confirmation of a plot run.
#include "dialogs/options/plot_confirm.h"

#include <algorithm>


namespace zev {
namespace {

// A missing setting block counts as no entries. Rows and count text both use this clamped number,
// so they agree even when the stored count is out of range.
int Entries(const PlotParam& p) { return p.sets ? std::clamp<int>(p.sets->count, 0, kPlotMaxFiles) : 0; }

}  // namespace

std::vector<PlotConfirmRow> PlotConfirmRows(const PlotParam& p) {
  std::vector<PlotConfirmRow> rows;
  for (int r = 0; r < Entries(p); ++r) rows.push_back(ConfirmRowOf(p.files[r]));
  return rows;
}

std::string PlotConfirmCountText(const PlotParam& p) { return std::to_string(Entries(p)); }

}  // namespace zev
