// The net-pen page of the plot dialog.
#include "dialogs/options/plot_netpens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "dialogs/options/option_files.h"
#include "dialogs/options/plot_model.h"
#include "platform/sjis.h"

namespace zev {
namespace {

// A table row holds 31 bytes of name and its end.
std::string NameOf(const PlotNetEntry& e) { return std::string(e.name, strnlen(e.name, sizeof e.name - 1)); }

// NameOf cuts the name to what a row can hold, so 64 bytes suffice; net 12 named GND gives "GND
// (00012)". The conversion comes after the formatting because the record holds Shift-JIS.
std::string NetText(const PlotNetEntry& e) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s (%05d)", NameOf(e).c_str(), static_cast<int>(e.net));
  return plat::FromSjis(buf);
}

}  // namespace

std::vector<std::string> PlotNetPensModel::AllNets() const {
  std::vector<std::string> v;
  for (int k = 1; k <= host_.NetCount(); ++k) v.push_back(NetText(host_.Record()->netTbl->entries[k]));
  return v;
}

// The row of a line is the first one in the design's list with the same net number, or 0 when
// there is none. Such a line stays listed, but Assign cannot match it, as its k starts at 1.
void PlotNetPensModel::Show() {
  lines_.clear();
  const PlotNetTbl* t = host_.NetPens();
  if (!t) return;
  const int n = std::clamp(t->count, 0, host_.NetCount());
  for (int i = 1; i <= n; ++i) {
    Line line{0, t->entries[i]};
    for (int k = 1; k <= host_.NetCount() && !line.row; ++k)
      if (host_.Record()->netTbl->entries[k].net == line.entry.net) line.row = k;
    lines_.push_back(line);
  }
}

std::vector<std::string> PlotNetPensModel::Lines() const {
  std::vector<std::string> v;
  for (const Line& l : lines_) {
    char pen[16];
    std::snprintf(pen, sizeof pen, "\t%5d", l.entry.pen);
    v.push_back(NetText(l.entry) + pen);
  }
  return v;
}

bool PlotNetPensModel::Enabled() const { return host_.Shown().netPen == 1; }

void PlotNetPensModel::Assign(const std::vector<int>& nets, int choice) {
  if (choice < 0 || !host_.NetPens()) return;
  const auto pen = static_cast<int16_t>(choice + 1);
  for (int i : nets) {
    const int k = i + 1;
    if (k < 1 || k > host_.NetCount()) continue;
    lines_.erase(std::remove_if(lines_.begin(), lines_.end(), [k](const Line& l) { return l.row == k; }), lines_.end());
    PlotNetEntry& net = host_.Record()->netTbl->entries[k];
    net.pen = pen;
    Line line{k, net};
    // Names longer than a row holds are cut at a character boundary.
    OptionCopyText(line.entry.name, sizeof line.entry.name, std::string_view(net.name, strnlen(net.name, sizeof net.name)));
    lines_.push_back(line);
  }
  Rebuild();
}

// Lines are removed from the back so that the remaining indices stay valid: {3, 1, 3} becomes {1,
// 3}, then 3 goes before 1.
void PlotNetPensModel::Clear(std::vector<int> selected) {
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  for (auto it = selected.rbegin(); it != selected.rend(); ++it)
    if (*it >= 0 && *it < static_cast<int>(lines_.size())) lines_.erase(lines_.begin() + *it);
  Rebuild();
}

// Line i goes to entry i + 1, because Show reads the table from entry 1. Callers change lines_
// first; without this step the next Show would bring the old lines back.
void PlotNetPensModel::Rebuild() {
  PlotNetTbl* t = host_.NetPens();
  if (!t) return;
  // The table has room for one row per net of the design.
  const int n = std::min<int>(static_cast<int>(lines_.size()), host_.NetCount());
  t->count = n;
  for (int i = 0; i < n; ++i) {
    PlotNetEntry& e = t->entries[i + 1];
    std::memset(&e, 0, sizeof e);
    e.net = lines_[i].entry.net;
    OptionCopyText(e.name, sizeof e.name, NameOf(lines_[i].entry));
    e.pen = lines_[i].entry.pen;
  }
}

}  // namespace zev
