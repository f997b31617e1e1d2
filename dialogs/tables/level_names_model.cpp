// The combination names editor's working names.
#include "dialogs/tables/level_names_model.h"

#include <algorithm>
#include <cstring>

#include "dialogs/tables/level_table_model.h"
#include "platform/sjis.h"

namespace zev {

const LevelNameIds kLevelNameIds[kLevelPresets] = {
    {1725, 1726}, {1755, 1756}, {1757, 1060}, {1759, 1061}, {1761, 1062}, {1763, 1764}, {1765, 1766},
    {1767, 1768}, {1769, 1770}, {1771, 1772}, {1773, 1774}, {1775, 1776}, {1777, 1778}, {1779, 1780},
    {1781, 1782}, {1783, 1784}, {1785, 1786}, {1787, 1788}, {1789, 1790}, {1791, 1792}, {1727, 1728},
    {1758, 1760}, {1762, 1869}, {1793, 1064}, {1794, 1065}, {1795, 1796}, {1797, 1798}, {1799, 1800},
    {1801, 1802}, {1803, 1804}, {1805, 1806}, {1807, 1808}, {1809, 1810}, {1811, 1812}, {1813, 1814},
    {1815, 1816}, {1817, 1818}, {1819, 1820}, {1821, 1822}, {1823, 1824},
};

std::string LevelNameCheckLabel(int n) { return (n + 1 < 10 ? "　" : " ") + FullWidthNumber(n + 1); }

LevelNamesModel::LevelNamesModel(LevelCopyHead* copy, AskName ask) : copy_(copy), ask_(std::move(ask)) {
  for (int n = 0; n < kLevelPresets; ++n) {
    const char* name = copy_ ? copy_->presets[n].name : "";
    names_[n] = plat::FromSjis(std::string_view(name, copy_ ? strnlen(name, kLevelNameBytes) : 0));
    checked_[n] = names_[n].empty();
  }
}

void LevelNamesModel::CheckClicked(int n, bool nowChecked) {
  if (n < 0 || n >= kLevelPresets) return;
  if (nowChecked) {
    names_[n].clear();
    checked_[n] = true;
    return;
  }
  std::string text;
  if (!ask_ || !ask_(text, true)) {
    checked_[n] = true;  // cancelled: the box is set again
    return;
  }
  names_[n] = text;
  checked_[n] = false;
}

void LevelNamesModel::EditFocused(int n) {
  if (n < 0 || n >= kLevelPresets || checked_[n] || !ask_) return;
  std::string text = names_[n];
  if (ask_(text, true)) names_[n] = text;
}

void LevelNamesModel::Write() {
  if (!copy_) return;
  for (int n = 0; n < kLevelPresets; ++n) {
    char* dst = copy_->presets[n].name;
    const std::string sjis = plat::ToSjis(names_[n]);
    std::memset(dst, 0, sizeof copy_->presets[n].name);
    std::memcpy(dst, sjis.data(), std::min<size_t>(sjis.size(), kLevelNameBytes));
  }
}

}  // namespace zev
