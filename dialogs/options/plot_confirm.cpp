// The confirmation of a plot run.
#include "dialogs/options/plot_confirm.h"

#include <algorithm>
#include <cstring>

#include "platform/sjis.h"

namespace zev {
namespace {

int Entries(const PlotParam& p) { return p.sets ? std::clamp<int>(p.sets->count, 0, kPlotMaxFiles) : 0; }

// The text after the last backslash or colon (a trail byte 0x5C is none).
std::string BaseName(const char* path, size_t size) {
  const size_t n = strnlen(path, size);
  size_t start = 0;
  for (size_t i = 0; i < n; ++i) {
    const unsigned char c = static_cast<unsigned char>(path[i]);
    if (plat::SjisIsLeadByte(c)) ++i;
    else if (c == '\\' || c == ':') start = i + 1;
  }
  return std::string(path + start, n - start);
}

}  // namespace

std::vector<PlotConfirmRow> PlotConfirmRows(const PlotParam& p) {
  std::vector<PlotConfirmRow> rows;
  for (int r = 0; r < Entries(p); ++r) {
    const PlotFile& f = p.files[r];
    PlotConfirmRow row;
    row.file = " " + plat::FromSjis(BaseName(f.path, sizeof f.path));
    if (f.viaLevel) row.via = std::to_string(f.viaLevel) + " ";
    for (int16_t level : f.levels)
      if (level) row.levels += "," + std::to_string(level);
    if (!row.levels.empty()) row.levels[0] = ' ';
    rows.push_back(row);
  }
  return rows;
}

std::string PlotConfirmCountText(const PlotParam& p) { return std::to_string(Entries(p)); }

}  // namespace zev
