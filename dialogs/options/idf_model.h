// The IDF output dialog without its window: the design's levels, the three
// level boxes (board outline, part outlines 1 and 2) with their "==>" and
// "クリア" buttons, the board thickness, the drilled-holes switch, the output
// name and the check of "出力". Every change is written into the caller's
// record at once.
#pragma once
#include <string>
#include <vector>

#include "core/tables/level_table.h"
#include "dialogs/dialog_template.h"
#include "dialogs/options/options_dialogs.h"
#include "dialogs/tables/lb_columns.h"

namespace zev {

inline constexpr int kIdfListId = 1507;
inline constexpr int kIdfFileId = 1760;
inline constexpr int kIdfBrowseId = 1761;
inline constexpr int kIdfThicknessId = 1873;
inline constexpr int kIdfNoHolesId = 1875;
inline constexpr int kIdfBoxes = 3;  // board outline, part outline 1, part outline 2
// The edit, "==>" and "クリア" of each box.
inline constexpr int kIdfEditIds[kIdfBoxes] = {1870, 1871, 1872};
inline constexpr int kIdfTakeIds[kIdfBoxes] = {1759, 1763, 1765};
inline constexpr int kIdfClearIds[kIdfBoxes] = {1011, 1013, 1015};

extern const DlgTemplate kIdfTemplate;
extern const LBColumn kIdfColumns[];

// The level text of lists and boxes: "%4ld%4ld %.32s" (number, layer, name);
// the name is cut on a character boundary. UTF-8.
std::string LevelLineText(const LevelRec& row);
// The five cells of a level list row: number, layer, name, usage, P/N (UTF-8).
std::vector<std::string> LevelListCells(const LevelRec& row);

class IdfModel {
 public:
  // Writes the dialog's opening values into the record: thickness 1.6, the
  // three levels -1, the drilled holes left out. levels: the design's level
  // copy (null: no levels).
  IdfModel(IdfOutParam* param, const LevelCopyHead* levels);

  int LevelCount() const { return count_; }
  const LevelRec& Row(int i) const;

  std::string FileText() const;  // UTF-8, the stored path in native form
  std::string BoxText(int box) const { return boxText_[box]; }
  bool TakeEnabled(int box) const { return takeEnabled_[box]; }
  std::string ThicknessText() const;
  bool NoDrilledHoles() const { return param_->noDrilledHoles != 0; }

  // "==>" with list row selected (-1: none, nothing happens).
  void Take(int box, int selected);
  void Clear(int box);
  // A value v (0 to the level count) accepted in the box's keyboard entry.
  void Typed(int box, int v);
  void SetThickness(double mm) { param_->thickness = mm; }
  void SetNoDrilledHoles(bool on) { param_->noDrilledHoles = on ? 1 : 0; }
  // A file chosen in the file dialog (stored form): the name up to its first dot.
  void ChooseFile(const std::string& path);
  // "出力": true when the board outline and part outline 1 are set, else the
  // notice's text goes to *notice.
  bool CheckOutput(std::string* notice) const;

 private:
  int16_t& Level(int box);
  void Show(int box, int row);

  IdfOutParam* param_;
  const LevelRec* rows_ = nullptr;
  int count_ = 0;
  std::string boxText_[kIdfBoxes];
  bool takeEnabled_[kIdfBoxes] = {true, true, true};
};

}  // namespace zev
