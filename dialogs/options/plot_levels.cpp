// The level page of the plot dialog.
#include "dialogs/options/plot_levels.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogs/options/plot_model.h"
#include "platform/sjis.h"

namespace zev {
namespace {

// Keeps the level page's state for the shown setting: the sorted output lines, and whether the
// next picked level becomes the VIA level or an output level. Show fills this state from the
// host's row. Pick and DeleteOutputs then change the lines, and Rebuild writes the level numbers
// at their front back into the row's slots. The VIA level has no copy here and is read from and
// written to the row directly. Level rows count from 1, and the use names below are picked by the
// low four bits of a level's code, so 16 entries cover each case.
const char* const kUses[16] = {"ＱＮ論理層", "図形層",   "配線層",       "レジスト層", "ペースト層", "シルク層",
                               "寸法線層",   "外形層",   "エリア指定層", "シールド層", "部品層",     "ワーク層",
                               "システム層", "ポイント層", "ラッツ層",   "配線層２"};

// The name field has a fixed size and may be full without a terminator, so strnlen bounds the read
// before the conversion from Shift-JIS.
std::string Name(const GbLevelRow& r) { return plat::FromSjis(std::string(r.name, strnlen(r.name, sizeof r.name))); }

}  // namespace

// The highest usable row number, as rows run from 1 to this value. A missing table or a negative
// count gives 0, which makes the range checks elsewhere reject every row.
int PlotLevelsModel::LevelCount() const {
  const GbLevelTbl* t = host_.Record()->levelTbl;
  return t ? std::max(0, t->count) : 0;
}

void PlotLevelsModel::Init() {
  for (int k = 1; k <= LevelCount(); ++k) {
    GbLevelRow& r = host_.Record()->levelTbl->rows[k];
    // Clears only the two polarity bits and keeps the rest of the word: 0x17 becomes 0x14, while
    // 0x15, whose polarity is 1, stays.
    if ((r.modeWord & 3) >= 2) r.modeWord &= ~3u;
  }
}

std::vector<std::string> PlotLevelsModel::Columns(int k) const {
  const GbLevelRow& r = host_.Record()->levelTbl->rows[k];
  return {std::to_string(r.number), std::to_string(r.layer), Name(r), kUses[r.levelCode & 15],
          (r.modeWord & 3) == 1 ? "ネガ" : "ポジ"};
}

// Builds the line whose first four characters Rebuild later reads as the level number. A level
// outside the table keeps its own number with layer 0 and no name, so 200 gives " 200   0 ". The
// name stays in Shift-JIS until the whole line is formatted, so the limit of 32 counts its
// Shift-JIS bytes.
std::string PlotLevelsModel::ItemText(int level) const {
  int number = level, layer = 0;
  std::string name;
  if (level >= 1 && level <= LevelCount()) {
    const GbLevelRow& r = host_.Record()->levelTbl->rows[level];
    number = r.number;
    layer = r.layer;
    name = std::string(r.name, strnlen(r.name, sizeof r.name));
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%4d%4d %.32s", number, layer, name.c_str());
  return plat::FromSjis(buf);
}

void PlotLevelsModel::Show() {
  PlotFile& row = host_.Row();
  outputs_.clear();
  for (int16_t level : row.levels)
    if (level != 0) outputs_.push_back(ItemText(level));
  // Numbers are padded on the left with spaces, which sort before digits, so the text order puts "
  // 2" before "  10" as the numeric order would.
  std::sort(outputs_.begin(), outputs_.end());  // the list keeps its lines sorted
  noVia_ = row.viaLevel == 0;
  viaOp_ = false;
  // A VIA level of the design is written back as its row's number; one
  // beyond the design's levels stays as it is.
  if (row.viaLevel >= 1 && row.viaLevel <= LevelCount())
    row.viaLevel = host_.Record()->levelTbl->rows[row.viaLevel].number;
}

// Level 0 gives an empty text for all three boxes. A level beyond the table still shows its
// number, but its layer and name stay empty.
std::string PlotLevelsModel::ViaText(int id) const {
  const int level = host_.Row().viaLevel;
  if (level == 0) return {};
  if (id == kPlotViaNumber) return std::to_string(level);
  if (level < 1 || level > LevelCount()) return {};
  const GbLevelRow& r = host_.Record()->levelTbl->rows[level];
  return id == kPlotViaLayer ? std::to_string(r.layer) : Name(r);
}

// Choosing the VIA operation also takes back "VIA省略"; choosing the output operation leaves that
// flag alone.
void PlotLevelsModel::SetOperation(bool via) {
  viaOp_ = via;
  if (via) noVia_ = false;
}

// Switching on clears the stored VIA level at once. Switching off stores nothing, but turns to the
// VIA operation so that the next Pick supplies the level.
void PlotLevelsModel::SetNoVia(bool on) {
  noVia_ = on;
  viaOp_ = !on;
  if (on) host_.Row().viaLevel = 0;
}

void PlotLevelsModel::Pick(int k) {
  if (k < 1 || k > LevelCount()) return;
  const int level = host_.Record()->levelTbl->rows[k].number;
  // The VIA operation lasts for one pick; after it the picks add output levels again.
  if (viaOp_) {
    host_.Row().viaLevel = static_cast<int16_t>(level);
    viaOp_ = false;
    return;
  }
  const std::string text = ItemText(k);
  // The setting has 128 slots: the list never holds more than it stores.
  if (outputs_.size() >= kPlotFileLevels || std::find(outputs_.begin(), outputs_.end(), text) != outputs_.end()) return;
  // Inserting at the upper bound keeps the list sorted without sorting it again.
  outputs_.insert(std::upper_bound(outputs_.begin(), outputs_.end(), text), text);
  Rebuild();
}

void PlotLevelsModel::DeleteOutputs(std::vector<int> selected) {
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  for (auto it = selected.rbegin(); it != selected.rend(); ++it)
    if (*it >= 0 && *it < static_cast<int>(outputs_.size())) outputs_.erase(outputs_.begin() + *it);
  Rebuild();
}

void PlotLevelsModel::Rebuild() {
  PlotFile& row = host_.Row();
  // Writes the slots from the front and fills the rest with 0, which marks a slot as unused. The
  // number comes from the first four characters: "  12   3 ABC" gives 12, as atoi skips the
  // leading spaces.
  for (int j = 0; j < kPlotFileLevels; ++j)
    row.levels[j] = j < static_cast<int>(outputs_.size()) ? static_cast<int16_t>(std::atoi(outputs_[j].substr(0, 4).c_str())) : 0;
}

}  // namespace zev
