// The DXF output dialog without its window.
#include "dialogs/options/dxfout_model.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/tables/level_table.h"
#include "dialogs/options/dxfout_files.h"
#include "dialogs/options/option_files.h"
#include "dialogs/tables/zev_message.h"
#include "dialogs/zevdlg_strings.h"
#include "keyin/quillet.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace zev {
namespace {

constexpr DxfOutRowIds kRows[kDxfOutFiles] = {
    {1718, 1760, 1761, 1520, 1673}, {1719, 1762, 1663, 1521, 1674}, {1720, 1665, 1765, 1522, 1675},
    {1721, 1666, 1667, 1523, 1677}, {1722, 1768, 1769, 1524, 1676}, {1723, 1670, 1671, 1525, 1678},
    {1724, 1672, 1679, 1526, 1680}, {1725, 1681, 1682, 1527, 1683}, {1726, 1684, 1685, 1528, 1686},
    {1727, 1687, 1688, 1529, 1689}};

// Indexed by the low four bits of a level's code, so there must be sixteen entries.
const char* const kUses[16] = {"ＱＮ論理層", "図形層",   "配線層",       "レジスト層", "ペースト層", "シルク層",
                               "寸法線層",   "外形層",   "エリア指定層", "シールド層", "部品層",     "ワーク層",
                               "システム層", "ポイント層", "ラッツ層",   "配線層２"};
constexpr int kNameMax = 260;

void Notice(int textId) {
  plat::MessageBox(nullptr, ZevLoadString(textId), kZevCaption, plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

// The casts keep bytes of 0x80 and above, common in Shift-JIS, from reaching tolower() as negative
// values, for which it is undefined.
bool StartsWithNoCase(const std::string& s, const std::string& prefix) {
  if (s.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
      return false;
  return true;
}

// The path is typed as the dialog shows it, in native form; the record keeps
// the stored form.
bool Enter(plat::Hwnd owner, char* field, size_t size) {
  // Two bytes longer than the text limit and zeroed: copy() writes up to 260 bytes and adds no
  // terminator, so the zeros behind them end the string.
  char buf[kNameMax + 2] = {};
  plat::ToSjis(plat::DisplayPath(std::string_view(field, strnlen(field, size)))).copy(buf, kNameMax);
  // Any result but 1 leaves the field as it was.
  if (QuilletString(owner, buf, kNameMax, 1, 1) != 1) return false;
  // An emptied box is stored as an empty text without passing through the path conversion.
  OptionCopyText(field, size, buf[0] ? plat::WindowsPath(plat::FromSjis(buf)) : std::string());
  return true;
}

}  // namespace

// A row out of range gives the nearest one, so -1 returns row A and 10 returns row J.
const DxfOutRowIds& DxfOutRow(int row) { return kRows[std::clamp(row, 0, kDxfOutFiles - 1)]; }

std::string DxfLevelText(int number, int layer, const char* name) {
  char buf[64];
  // The longest result fits: two numbers of up to 11 characters, a blank, 32 bytes of name and the
  // terminator make 56 of the 64 bytes.
  std::snprintf(buf, sizeof buf, "%4d%4d %.32s", number, layer, name ? name : "");
  return buf;
}

// The use comes from levelCode modulo 16: a code of 18 gives entry 2, "配線層". Of the two low flag
// bits only the value 1 means "ネガ"; 0, 2 and 3 all give "ポジ".
std::vector<std::string> DxfLevelColumns(const LevelRec& r) {
  const std::string name(r.name, strnlen(r.name, sizeof r.name));
  return {std::to_string(r.number), std::to_string(r.layer), plat::FromSjis(name), kUses[r.levelCode & 15],
          (r.flags & 3) == 1 ? "ネガ" : "ポジ"};
}

// The level rows are pointed to, not copied, so they must stay valid as long as the model. Without
// rows the count is forced to 0, which keeps the loops and index checks off the null pointer.
DxfOutModel::DxfOutModel(DxfOutParam* p, const LevelRec* levels, int levelCount)
    : p_(p), levels_(levels), levelCount_(levels ? std::max(0, levelCount) : 0) {}

std::vector<std::string> DxfOutModel::Columns(int index) const {
  if (index < 0 || index >= levelCount_) return {};
  return DxfLevelColumns(levels_[index]);
}

void DxfOutModel::SelectRow(int row) {
  if (row >= 0 && row < kDxfOutFiles) row_ = row;
}

std::string DxfOutModel::TextOf(int level) const {
  for (int i = 0; i < levelCount_; ++i)
    if (levels_[i].number == level) {
      const std::string name(levels_[i].name, strnlen(levels_[i].name, sizeof levels_[i].name));
      return DxfLevelText(level, levels_[i].layer, name.c_str());
    }
  // A level the design does not have (read from a file): listed by its number alone.
  return DxfLevelText(level, 0, "");
}

bool DxfOutModel::Listed(int row, const std::string& text) const {
  for (const std::string& item : items_[row])
    if (StartsWithNoCase(item, text)) return true;
  return false;
}

void DxfOutModel::Insert(int row, const std::string& text) {
  std::vector<std::string>& items = items_[row];
  // Sorting the texts also sorts the levels, since numbers are padded with blanks to four places
  // and a blank sorts before a digit: "   2" comes before "  10".
  items.insert(std::upper_bound(items.begin(), items.end(), text), text);
}

void DxfOutModel::Rebuild(int row) {
  DxfFileEntry& e = p_->files[row];
  const std::vector<std::string>& items = items_[row];
  // The list decides: all eight slots are written, filled from the front and zeroed behind the
  // last item. atoi() reads the number at the start of the text, so "  12   3 GND" gives 12.
  for (int k = 0; k < kDxfOutRowLevels; ++k)
    e.levels[k] = k < static_cast<int>(items.size()) ? static_cast<int16_t>(std::atoi(items[k].c_str())) : 0;
}

bool DxfOutModel::Add(int index) {
  if (index < 0 || index >= levelCount_) return false;
  // The record is tested as well as the list because they can differ after Load(), which leaves
  // repeated levels out of the list but not out of the record. Eight loaded levels with one
  // repeated give seven items, yet the row counts as full.
  if (p_->files[row_].levels[kDxfOutRowLevels - 1] != 0 || items_[row_].size() >= kDxfOutRowLevels) {
    Notice(kStrDxfOutFull);
    return false;
  }
  // A level row without a number goes by its position: index 4 becomes level 5.
  const int level = levels_[index].number ? levels_[index].number : index + 1;
  const std::string text = TextOf(level);
  const bool added = !Listed(row_, text);
  if (added) Insert(row_, text);
  Rebuild(row_);
  return added;
}

void DxfOutModel::Clear(std::vector<int> selected) {
  std::vector<std::string>& items = items_[row_];
  std::sort(selected.begin(), selected.end());
  selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
  // Deleting from the back keeps the remaining indexes right: with 1 and 3 selected, item 3 goes
  // first and item 1 is still in its place. Duplicates were removed above, as a repeated index
  // would delete a neighbour too.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it)
    if (*it >= 0 && *it < static_cast<int>(items.size())) items.erase(items.begin() + *it);
  Rebuild(row_);
}

std::string DxfOutModel::FileName(int row) const {
  const DxfFileEntry& e = p_->files[row];
  return std::string(e.fileName, strnlen(e.fileName, sizeof e.fileName));
}

void DxfOutModel::SetFileName(int row, const std::string& sjis) {
  OptionCopyText(p_->files[row].fileName, sizeof p_->files[row].fileName, sjis);
}

bool DxfOutModel::EnterFileName(int row, plat::Hwnd owner) {
  return Enter(owner, p_->files[row].fileName, sizeof p_->files[row].fileName);
}

std::string DxfOutModel::ParamPath() const {
  const DxfFileEntry& e = p_->files[0];
  return std::string(e.paramPath, strnlen(e.paramPath, sizeof e.paramPath));
}

void DxfOutModel::SetParamPath(const std::string& sjis) {
  OptionCopyText(p_->files[0].paramPath, sizeof p_->files[0].paramPath, sjis);
}

bool DxfOutModel::EnterParamPath(plat::Hwnd owner) {
  return Enter(owner, p_->files[0].paramPath, sizeof p_->files[0].paramPath);
}

void DxfOutModel::Load() {
  // Only a file that did not open leaves the lists alone. After a failed load some rows may
  // already be replaced, so all lists are built again from the record.
  if (DxfOutLoadFile(p_, ParamPath()) == kDxfOutNotOpened) return;
  for (int r = 0; r < kDxfOutFiles; ++r) {
    items_[r].clear();
    for (int16_t level : p_->files[r].levels) {
      // Empty slots are stored as 0 and get no item.
      if (level <= 0) continue;
      const std::string text = TextOf(level);
      if (!Listed(r, text)) Insert(r, text);
    }
  }
}

void DxfOutModel::Save() const { DxfOutSaveFile(*p_, ParamPath()); }

bool DxfOutModel::Ok() const {
  for (const DxfFileEntry& e : p_->files)
    if (e.levels[0] != 0) return true;
  Notice(kStrDxfOutNoLevel);
  return false;
}

}  // namespace zev
