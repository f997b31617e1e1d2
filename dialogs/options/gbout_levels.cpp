// The level page of the Gerber output dialog.
#include "dialogs/options/gbout_levels.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "dialogs/options/gbout_model.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

namespace zev {
namespace {

const char* const kUses[16] = {"ＱＮ論理層", "図形層",   "配線層",       "レジスト層", "ペースト層", "シルク層",
                               "寸法線層",   "外形層",   "エリア指定層", "シールド層", "部品層",     "ワーク層",
                               "システム層", "ポイント層", "ラッツ層",   "配線層２"};
constexpr int kGbNameMax = 62;

std::string Name(const GbLevelRow& r) { return plat::FromSjis(std::string(r.name, strnlen(r.name, sizeof r.name))); }

}  // namespace

int GbLevelsModel::LevelCount() const {
  const GbLevelTbl* t = host_.Record()->levelTbl;
  return t ? std::max(0, t->count) : 0;
}

std::vector<std::string> GbLevelsModel::Columns(int k) const {
  const GbLevelRow& r = host_.Record()->levelTbl->rows[k];
  // Polarity values 2 and 3 are shown as positive.
  const char* polarity = (r.modeWord & 3) == 1 ? "ネガ" : "ポジ";
  return {std::to_string(r.number), std::to_string(r.layer), Name(r), kUses[r.levelCode & 15], polarity};
}

std::string GbLevelsModel::ItemText(int level) const {
  int layer = 0;
  std::string name;
  if (level >= 1 && level <= LevelCount()) {
    const GbLevelRow& r = host_.Record()->levelTbl->rows[level];
    layer = r.layer;
    name = std::string(r.name, strnlen(r.name, sizeof r.name));
  }
  char buf[64];
  std::snprintf(buf, sizeof buf, "%4d%4d %.32s", level, layer, name.c_str());
  return plat::FromSjis(buf);
}

void GbLevelsModel::Show() {
  const GbOutFile& row = host_.Row();
  outputs_.clear();
  for (int16_t level : row.levels)
    if (level != 0) outputs_.push_back(ItemText(level));
  std::sort(outputs_.begin(), outputs_.end());
  noVia_ = row.viaLevel == 0;
  viaOp_ = false;
}

void GbLevelsModel::SetOperation(bool via) {
  viaOp_ = via;
  if (via) noVia_ = false;
}

void GbLevelsModel::SetNoVia(bool on) {
  noVia_ = on;
  if (on) host_.Row().viaLevel = 0;
  viaOp_ = !on;
}

std::string GbLevelsModel::ViaText(int id) const {
  const int level = host_.Row().viaLevel;
  if (noVia_ || level == 0) return {};
  if (id == kGbViaNumber) return std::to_string(level);
  if (level > LevelCount()) return {};
  const GbLevelRow& r = host_.Record()->levelTbl->rows[level];
  if (id == kGbViaLayer) return r.layer ? std::to_string(r.layer) : std::string();
  return r.name[0] == ' ' ? std::string() : Name(r);
}

void GbLevelsModel::Pick(int k) {
  if (k < 1 || k > LevelCount()) return;
  const int level = host_.Record()->levelTbl->rows[k].number;
  if (viaOp_) {
    host_.Row().viaLevel = static_cast<int16_t>(level);
    noVia_ = false;
    viaOp_ = false;
    return;
  }
  const std::string text = ItemText(level);
  // The row has 128 slots: the list never shows more than it stores.
  if (outputs_.size() >= kGbFileLevels || std::find(outputs_.begin(), outputs_.end(), text) != outputs_.end()) return;
  outputs_.insert(std::upper_bound(outputs_.begin(), outputs_.end(), text), text);
  Rebuild();
}

void GbLevelsModel::DeleteOutputs(std::vector<int> selected) {
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  for (auto it = selected.rbegin(); it != selected.rend(); ++it)
    if (*it >= 0 && *it < static_cast<int>(outputs_.size())) outputs_.erase(outputs_.begin() + *it);
  Rebuild();
}

void GbLevelsModel::Rebuild() {
  GbOutFile& row = host_.Row();
  for (int j = 0; j < kGbFileLevels; ++j)
    row.levels[j] = j < static_cast<int>(outputs_.size()) ? static_cast<int16_t>(std::atoi(outputs_[j].c_str())) : 0;
}

std::string GbLevelsModel::GbName() const {
  const GbOutFile& row = host_.Row();
  return plat::FromSjis(std::string(row.gbName, strnlen(row.gbName, sizeof row.gbName)));
}

bool GbLevelsModel::EnterGbName(plat::Hwnd owner) {
  GbOutFile& row = host_.Row();
  char buf[kGbNameMax + 2] = {};
  std::snprintf(buf, sizeof buf, "%.*s", kGbNameMax, row.gbName);
  if (QuilletString(owner, buf, kGbNameMax, 1, 0) != 1) return false;
  std::snprintf(row.gbName, sizeof row.gbName, "%s", buf);
  return true;
}

void GbLevelsModel::ClearGbName() { std::memset(host_.Row().gbName, 0, sizeof host_.Row().gbName); }

}  // namespace zev
