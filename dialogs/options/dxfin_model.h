// The DXF input dialog without its window: fifteen rows A to O, each a DXF
// file with its input level and line number, the current row that the level
// list, "<==" and "クリア" act on, and the check of "処理開始". Every change
// goes into the caller's entry at once; nothing is undone on "閉じる".
#pragma once
#include <string>

#include "core/tables/level_table.h"
#include "dialogs/dialog_template.h"
#include "dialogs/options/dxf_in_param.h"

namespace zev {

inline constexpr int kDxfInListId = 1507;
inline constexpr int kDxfInTakeId = 1759;
inline constexpr int kDxfInClearId = 1776;
// Per row A..O: file edit, "...", line-number edit, level edit, radio button.
struct DxfInRowIds {
  int file, browse, line, level, radio;
};
inline constexpr DxfInRowIds kDxfInRowIds[kDxfInFiles] = {
    {1760, 1761, 1763, 1764, 1856}, {1762, 1663, 1766, 1752, 1857}, {1665, 1765, 1770, 1767, 1858},
    {1666, 1667, 1774, 1771, 1859}, {1768, 1769, 1778, 1775, 1860}, {1670, 1671, 1782, 1779, 1861},
    {1772, 1773, 1822, 1783, 1862}, {1676, 1777, 1826, 1823, 1863}, {1780, 1781, 1830, 1827, 1864},
    {1820, 1821, 1834, 1831, 1865}, {1824, 1825, 1838, 1835, 1866}, {1828, 1829, 1842, 1839, 1867},
    {1832, 1833, 1846, 1843, 1868}, {1836, 1837, 1850, 1847, 1869}, {1840, 1841, 1854, 1851, 1870},
};
extern const DlgTemplate kDxfInTemplate;

class DxfInModel {
 public:
  // levels: the design's level copy (null: none); lineRows: rows of the
  // line-line table.
  DxfInModel(DxfInParam* param, const LevelCopyHead* levels, int lineRows);

  int LevelCount() const { return levelCount_; }
  int LineRows() const { return lineRows_; }
  int Current() const { return current_; }
  // Level n (1 to the count) of the copy.
  const LevelRec& Level(int n) const;

  // What the row's edits show (UTF-8; the file in native form). A level
  // never set shows nothing, a cleared one ten blanks.
  std::string FileText(int row) const;
  std::string LineText(int row) const;
  std::string LevelText(int row) const;

  // A radio button clicked, or an edit of the row given the focus.
  void SelectRow(int row);
  // Values accepted in the keyboard boxes of row's edits (the row becomes
  // the current one first). A level or line number equal to the row's
  // changes nothing; 0 clears the level. True when the entry changed.
  bool TypedLevel(int row, int v);
  bool TypedLine(int row, int v);
  // The file is typed as shown, a native path (Shift-JIS from the keyboard
  // box), and kept in the stored form; an empty text stays empty.
  void TypedFile(int row, const std::string& sjis);
  // A file chosen with row's "...": rows B to O become current, row A
  // leaves the current row as it was.
  void ChosenFile(int row, const std::string& sjis);
  // Double-click on list item i or "<==" with item i selected (-1: none).
  void TakeListItem(int item);
  void ClearLevel() { SetLevel(0); }
  // "処理開始": true when a row has a level and a file, else the notice.
  bool CheckStart(std::string* notice) const;

 private:
  void SetLevel(int n);
  DxfFileEntry& Entry(int row) { return param_->files[row]; }
  const DxfFileEntry& Entry(int row) const { return param_->files[row]; }

  DxfInParam* param_;
  const LevelRec* rows_ = nullptr;
  int levelCount_ = 0;
  int lineRows_ = 0;
  int current_ = 0;
  bool cleared_[kDxfInFiles] = {};  // the level was cleared here: its edit shows blanks
};

}  // namespace zev
