// The names editor of the 40 saved level-display combinations without its
// window: the working names, the check boxes (set: no name, the button shows
// its number), and OK writing the names into the level table edit copy.
#pragma once
#include <array>
#include <functional>
#include <string>

#include "core/tables/level_table.h"

namespace zev {

inline constexpr int kLevelNamesDialogId = 306;
inline constexpr int kLevelNameBytes = 32;  // characters of a working name

// The control ids of combination n (0-based): its name edit and check box.
struct LevelNameIds {
  int edit, check;
};
inline constexpr const LevelNameIds kLevelNameIds[kLevelPresets] = {
    {1725, 1726}, {1755, 1756}, {1757, 1060}, {1759, 1061}, {1761, 1062}, {1763, 1764}, {1765, 1766},
    {1767, 1768}, {1769, 1770}, {1771, 1772}, {1773, 1774}, {1775, 1776}, {1777, 1778}, {1779, 1780},
    {1781, 1782}, {1783, 1784}, {1785, 1786}, {1787, 1788}, {1789, 1790}, {1791, 1792}, {1727, 1728},
    {1758, 1760}, {1762, 1869}, {1793, 1064}, {1794, 1065}, {1795, 1796}, {1797, 1798}, {1799, 1800},
    {1801, 1802}, {1803, 1804}, {1805, 1806}, {1807, 1808}, {1809, 1810}, {1811, 1812}, {1813, 1814},
    {1815, 1816}, {1817, 1818}, {1819, 1820}, {1821, 1822}, {1823, 1824},
};
// The check box's label: "　１" … "　９", " １０" … " ４０".
std::string LevelNameCheckLabel(int n);

class LevelNamesModel {
 public:
  // Asks a name (UTF-8 in and out); false when cancelled.
  using AskName = std::function<bool(std::string& text, bool showInitial)>;
  LevelNamesModel(LevelCopyHead* copy, AskName ask);

  const std::string& Name(int n) const { return names_[n]; }  // UTF-8
  bool Checked(int n) const { return checked_[n]; }
  // Check box n clicked, its new state given.
  void CheckClicked(int n, bool nowChecked);
  // Name edit n got the focus.
  void EditFocused(int n);
  // OK: the names into the copy.
  void Write();

 private:
  LevelCopyHead* copy_;
  AskName ask_;
  std::array<std::string, kLevelPresets> names_;
  std::array<bool, kLevelPresets> checked_{};
};

}  // namespace zev
