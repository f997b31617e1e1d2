// The IDF output dialog's model.
//
// Levels are rows of the design's level copy counted from 0, -1 for none,
// as the command expects them in the record. A level taken by "==>" or typed
// in a box disables that box's "==>" until its "クリア".
#include "dialogs/options/idf_model.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "dialogs/options/option_files.h"
#include "dialogs/tables/level_table_model.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace zev {
namespace {

using K = DlgKind;
// Holds the IDF dialog's layout and the rules for its choices, and writes each choice straight
// into the caller's IdfOutParam. The constructor sets the defaults and points at the level rows;
// Take, Typed and Clear then change one box at a time. For each box the stored level, the shown
// text and the enabled state of "==>" change together, in Show or Clear, and must stay in
// agreement. CheckOutput finally decides whether the record is complete enough to export.
constexpr int kG = -1;

// The three level panels have the same inner layout and stand 50 units apart, at y 26, 76 and 126.
// The heading ids 1243, 1142, 1144, 1145 and 1146 appear again in kIdfColumns, so a change has to
// be made in both.
constexpr DlgControl kIdfControls[] = {
    {K::Static, kG, kStrIdfFileLabel, 7, 9, 56, 9},
    {K::Static, kIdfFileId, 0, 64, 9, 250, 9},
    {K::PushButton, kIdfBrowseId, kStrIdfBrowse, 318, 6, 20, 14},
    {K::Static, kG, kStrIdfExtensions, 342, 9, 120, 9},
    {K::GroupBox, kG, kStrIdfLevelsGroup, 7, 26, 294, 202},
    {K::Static, 1243, kStrIdfHeadFirst + 0, 13, 38, 20, 9},
    {K::Static, 1142, kStrIdfHeadFirst + 1, 35, 38, 20, 9},
    {K::Static, 1144, kStrIdfHeadFirst + 2, 57, 38, 40, 9},
    {K::Static, 1145, kStrIdfHeadFirst + 3, 99, 38, 30, 9},
    {K::Static, 1146, kStrIdfHeadFirst + 4, 131, 38, 20, 9},
    {K::ListBox, kIdfListId, 0, 13, 50, 282, 172},
    {K::GroupBox, 1718, kStrIdfBoardGroup, 307, 26, 180, 46},
    {K::PushButton, 1759, kStrIdfTake, 313, 38, 24, 14},
    {K::Edit, 1870, 0, 340, 39, 141, 12},
    {K::PushButton, 1011, kStrIdfClear, 313, 55, 30, 13},
    {K::Static, kG, kStrIdfClearNote, 346, 57, 135, 9},
    {K::GroupBox, 1720, kStrIdfPart1Group, 307, 76, 180, 46},
    {K::PushButton, 1763, kStrIdfTake, 313, 88, 24, 14},
    {K::Edit, 1871, 0, 340, 89, 141, 12},
    {K::PushButton, 1013, kStrIdfClear, 313, 105, 30, 13},
    {K::Static, kG, kStrIdfClearNote, 346, 107, 135, 9},
    {K::GroupBox, 1722, kStrIdfPart2Group, 307, 126, 180, 46},
    {K::PushButton, 1765, kStrIdfTake, 313, 138, 24, 14},
    {K::Edit, 1872, 0, 340, 139, 141, 12},
    {K::PushButton, 1015, kStrIdfClear, 313, 155, 30, 13},
    {K::Static, kG, kStrIdfClearNote, 346, 157, 135, 9},
    {K::GroupBox, kG, kStrIdfThicknessGroup, 307, 176, 86, 30},
    {K::Edit, kIdfThicknessId, 0, 313, 188, 74, 12},
    {K::GroupBox, kG, kStrIdfHolesGroup, 397, 176, 90, 30},
    {K::CheckBox, kIdfNoHolesId, kStrIdfNoHoles, 403, 189, 80, 10},
    {K::DefPushButton, 1, kStrIdfOutput, 340, 213, 60, 14},
    {K::PushButton, 2, kStrIdfClose, 410, 213, 60, 14},
    // Never offered: the wiring outline and the second part silk level.
    {K::GroupBox, 1719, kStrIdfWiringGroup, 7, 26, 10, 10, true},
    {K::ListBox, 1521, 0, 7, 26, 10, 10, true},
    {K::PushButton, 1012, kStrIdfClear, 7, 26, 10, 10, true},
    {K::PushButton, 1762, kStrIdfTake, 7, 26, 10, 10, true},
    {K::GroupBox, 1721, kStrIdfSilk2Group, 7, 26, 10, 10, true},
    {K::ListBox, 1523, 0, 7, 26, 10, 10, true},
    {K::PushButton, 1014, kStrIdfClear, 7, 26, 10, 10, true},
    {K::PushButton, 1764, kStrIdfTake, 7, 26, 10, 10, true},
};

const LevelRec kNoRow{};

std::string Blanks16() { return std::string(16, ' '); }

}  // namespace

const DlgTemplate kIdfTemplate{369, kDlgFontPGothic, 9, 494, 236, kStrIdfCaption, kIdfControls,
                               static_cast<int>(std::size(kIdfControls))};

// The entries follow the order of the cells from LevelListCells, and the row of zeros marks the
// end.
const LBColumn kIdfColumns[] = {
    {6, 'C', 1243, kLbCellKey, 0},    {6, 'R', 1142, kLbCellNormal, 0}, {32, 'L', 1144, kLbCellNormal, 0},
    {24, 'L', 1145, kLbCellNormal, 0}, {6, 'C', 1146, kLbCellNormal, 0}, {0, 0, 0, 0, 0},
};

// Number 3 on layer 12 gives "   3  12 " followed by the name. The name field may be filled to its
// last byte without a terminator, so its length is bounded by strnlen and the copy has one byte
// more.
std::string LevelLineText(const LevelRec& row) {
  char head[24];
  std::snprintf(head, sizeof head, "%4d%4d ", static_cast<int>(row.number), static_cast<int>(row.layer));
  char name[sizeof row.name + 1] = {};
  OptionCopyText(name, sizeof name, std::string_view(row.name, strnlen(row.name, sizeof row.name)));
  return head + plat::FromSjis(name);
}

std::vector<std::string> LevelListCells(const LevelRec& row) {
  return {std::to_string(row.number), std::to_string(row.layer),
          plat::FromSjis(std::string(row.name, strnlen(row.name, sizeof row.name))), LevelUsageName(row.levelCode),
          LevelPolarityName(row.flags)};
}

// Only the output name is left as the caller set it; the other fields assigned here lose their
// earlier values. With a null or empty level table the row count is not set from it, and the
// dialog can still open.
IdfModel::IdfModel(IdfOutParam* param, const LevelCopyHead* levels) : param_(param) {
  if (levels && levels->levelUseNum > 0) {
    // The rows lie in memory directly behind the table's head. They are not copied, so the table
    // must stay in place while the model is used.
    rows_ = reinterpret_cast<const LevelRec*>(levels + 1);
    count_ = levels->levelUseNum;
  }
  param_->thickness = 1.6;
  // -1 means no level. 0 could not serve for that, since it is the first row.
  param_->boardLevel = param_->partLevel1 = param_->partLevel2 = -1;
  param_->noDrilledHoles = 1;
  for (std::string& t : boxText_) t = Blanks16();
}

const LevelRec& IdfModel::Row(int i) const { return i >= 0 && i < count_ ? rows_[i] : kNoRow; }

std::string IdfModel::FileText() const {
  return plat::DisplayPath(std::string_view(param_->outName, strnlen(param_->outName, sizeof param_->outName)));
}

// Three decimals are always printed, so the default 1.6 shows as "1.600".
std::string IdfModel::ThicknessText() const {
  char text[32];
  std::snprintf(text, sizeof text, "%2.3f", param_->thickness);
  return text;
}

// Any box other than 0 and 1 ends at the second part level, so callers check the range first.
int16_t& IdfModel::Level(int box) {
  return box == 0 ? param_->boardLevel : box == 1 ? param_->partLevel1 : param_->partLevel2;
}

// Expects a box and row that the caller has already checked. "==>" stays disabled until Clear
// enables it again.
void IdfModel::Show(int box, int row) {
  Level(box) = static_cast<int16_t>(row);
  boxText_[box] = LevelLineText(Row(row));
  takeEnabled_[box] = false;
}

// A box that already has a level is skipped here: it must be cleared before another row can be
// taken.
void IdfModel::Take(int box, int selected) {
  if (box < 0 || box >= kIdfBoxes || selected < 0 || selected >= count_ || !takeEnabled_[box]) return;
  Show(box, selected);
}

void IdfModel::Clear(int box) {
  if (box < 0 || box >= kIdfBoxes) return;
  Level(box) = -1;
  boxText_[box] = Blanks16();
  takeEnabled_[box] = true;
}

// v counts from 1 while the record counts from 0, so typing 3 stores row 2. Typing 3 again changes
// nothing because 3 equals 2 + 1, and 0 on an empty box stops the same way, as -1 + 1 is 0. Unlike
// Take, this may replace a level without a Clear first.
void IdfModel::Typed(int box, int v) {
  if (box < 0 || box >= kIdfBoxes || v < 0 || v > count_ || v == Level(box) + 1) return;
  // 0 clears the box, as its "クリア" does.
  if (v == 0)
    Clear(box);
  else
    Show(box, v - 1);
}

void IdfModel::ChooseFile(const std::string& path) {
  const size_t dot = path.find('.');
  OptionCopyText(param_->outName, sizeof param_->outName, std::string_view(path).substr(0, dot));
}

bool IdfModel::CheckOutput(std::string* notice) const {
  // The second part outline is optional and is not tested. The notice is written only on failure,
  // so a caller must not read it after true.
  if (param_->boardLevel >= 0 && param_->partLevel1 >= 0) return true;
  *notice = ZevLoadString(kStrIdfNoLevel);
  return false;
}

}  // namespace zev
