// The DXF input dialog's model.
//
// The level table numbers its rows 1 to its count without gaps, so a row's
// input level n is the copy's n-th row. A stored level beyond the design's
// levels (a record kept from an earlier design) stays in the entry and
// shows its number alone; it is never used as an index.
#include "dialogs/options/dxfin_model.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "dialogs/options/idf_model.h"
#include "dialogs/options/option_files.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/paths.h"
#include "platform/sjis.h"

namespace zev {
namespace {

using K = DlgKind;
// Id shared by the texts and the frame that have no id of their own, so it cannot be used to pick
// out one of them.
constexpr int kG = -1;
// Row r has its top at 42 + 14 * r: row A at 42, row O at 42 + 14 * 14 = 238. Its edits are 12
// high and end at 250, just above the help text at 256.
constexpr int kRowTop = 42, kRowStep = 14;

constexpr DlgControl kFixedControls[] = {
    {K::Static, kG, kStrDxfInIntro, 7, 6, 290, 9},
    {K::Static, kG, kStrDxfInFileHead, 19, 30, 120, 9},
    {K::Static, kG, kStrDxfInLineHead, 159, 30, 34, 9},
    {K::Static, kG, kStrDxfInLevelHead, 195, 30, 100, 9},
    {K::Static, kG, kStrDxfInHelp, 7, 256, 290, 42},
    {K::GroupBox, kG, kStrDxfInListGroup, 305, 6, 290, 196},
    {K::Static, 1243, kStrIdfHeadFirst + 0, 311, 18, 20, 9},
    {K::Static, 1142, kStrIdfHeadFirst + 1, 333, 18, 20, 9},
    {K::Static, 1144, kStrIdfHeadFirst + 2, 355, 18, 40, 9},
    {K::Static, 1145, kStrIdfHeadFirst + 3, 397, 18, 30, 9},
    {K::Static, 1146, kStrIdfHeadFirst + 4, 429, 18, 20, 9},
    {K::ListBox, kDxfInListId, 0, 311, 30, 278, 166},
    {K::Static, kG, kStrDxfInDoubleClick, 305, 204, 290, 9},
    {K::PushButton, kDxfInTakeId, kStrDxfInTake, 305, 216, 40, 14},
    {K::PushButton, kDxfInClearId, kStrIdfClear, 349, 216, 40, 14},
    {K::GroupBox, 1718, kStrDxfInLevelHead, 305, 234, 142, 46},
    {K::Static, kG, kStrDxfInLevelHint, 311, 245, 130, 31},
    {K::GroupBox, 1719, kStrDxfInLineHead, 453, 234, 142, 46},
    {K::Static, kG, kStrDxfInLineHint, 459, 245, 130, 31},
    {K::DefPushButton, 1, kStrDxfInStart, 453, 286, 66, 14},
    {K::PushButton, 2, kStrIdfClose, 529, 286, 66, 14},
};
constexpr int kFixed = static_cast<int>(std::size(kFixedControls));

// The array has room for exactly the fixed controls and five per row. The result is a constexpr
// constant, so adding a sixth control per row without a larger size would write past the end and
// stop the build.
constexpr std::array<DlgControl, kFixed + 5 * kDxfInFiles> MakeControls() {
  std::array<DlgControl, kFixed + 5 * kDxfInFiles> all{};
  int n = 0;
  for (const DlgControl& c : kFixedControls) all[n++] = c;
  for (int r = 0; r < kDxfInFiles; ++r) {
    const int y = kRowTop + kRowStep * r;
    const DxfInRowIds& ids = kDxfInRowIds[r];
    all[n++] = {K::RadioButton, ids.radio, 0, 7, y + 1, 10, 10};
    all[n++] = {K::Edit, ids.file, 0, 19, y, 120, 12};
    all[n++] = {K::PushButton, ids.browse, kStrIdfBrowse, 141, y, 16, 12};
    all[n++] = {K::Edit, ids.line, 0, 159, y, 34, 12};
    all[n++] = {K::Edit, ids.level, 0, 195, y, 100, 12};
  }
  return all;
}

// Level() returns a reference, so numbers outside the table need a record that outlives the call.
const LevelRec kNoLevel{};

}  // namespace


namespace {
constexpr auto kDxfInControls = MakeControls();
}  // namespace

const DlgTemplate kDxfInTemplate{328,
                                 kDlgFontPGothic,
                                 9,
                                 602,
                                 306,
                                 kStrDxfInCaption,
                                 kDxfInControls.data(),
                                 static_cast<int>(kDxfInControls.size())};

DxfInModel::DxfInModel(DxfInParam* param, const LevelCopyHead* levels, int lineRows)
    : param_(param), lineRows_(lineRows) {
  // No copy, or a count of zero or less, leaves rows_ null and levelCount_ 0; Level() then gives
  // the empty record and TypedLevel() can take nothing but 0. The records start right behind the
  // head and are not copied, so the level copy must outlive the model.
  if (levels && levels->levelUseNum > 0) {
    rows_ = reinterpret_cast<const LevelRec*>(levels + 1);
    levelCount_ = levels->levelUseNum;
  }
}

const LevelRec& DxfInModel::Level(int n) const { return n >= 1 && n <= levelCount_ ? rows_[n - 1] : kNoLevel; }

std::string DxfInModel::FileText(int row) const {
  const DxfFileEntry& e = Entry(row);
  // strnlen stops at the field's size, so a name that fills the field without a terminator is read
  // no further.
  return plat::DisplayPath(std::string_view(e.fileName, strnlen(e.fileName, sizeof e.fileName)));
}

std::string DxfInModel::LineText(int row) const { return std::to_string(Entry(row).lineNo); }

std::string DxfInModel::LevelText(int row) const {
  const int n = Entry(row).levels[0];
  // The entry holds the same 0 for both cases; only cleared_ tells them apart.
  if (n == 0) return cleared_[row] ? std::string(10, ' ') : std::string();
  if (n < 1 || n > levelCount_) {
    char number[8];
    std::snprintf(number, sizeof number, "%4d", n);
    return number;
  }
  return LevelLineText(Level(n));
}

// A row out of range is ignored, which keeps current_ a valid index for Entry(), where nothing is
// checked.
void DxfInModel::SelectRow(int row) {
  if (row >= 0 && row < kDxfInFiles) current_ = row;
}

void DxfInModel::SetLevel(int n) {
  Entry(current_).levels[0] = static_cast<int16_t>(n);
  // ClearLevel() gets here even when the level is already 0, so a row never set turns to blanks
  // too. Setting another level takes the mark away.
  cleared_[current_] = n == 0;
}

bool DxfInModel::TypedLevel(int row, int v) {
  SelectRow(row);
  // The row has become current even if the value is refused. With 20 levels, 0 to 20 pass and 21
  // does not. Typing 0 into a row never set ends here, so it is not marked as cleared.
  if (v < 0 || v > levelCount_ || v == Entry(current_).levels[0]) return false;
  SetLevel(v);
  return true;
}

bool DxfInModel::TypedLine(int row, int v) {
  SelectRow(row);
  // Unlike a level, a line number cannot be cleared with 0.
  if (v < 1 || v > lineRows_ || v == Entry(current_).lineNo) return false;
  Entry(current_).lineNo = v;
  return true;
}

void DxfInModel::TypedFile(int row, const std::string& sjis) {
  SelectRow(row);
  OptionCopyText(Entry(current_).fileName, sizeof Entry(current_).fileName,
                 sjis.empty() ? std::string() : plat::WindowsPath(plat::FromSjis(sjis)));
}

void DxfInModel::ChosenFile(int row, const std::string& sjis) {
  if (row < 0 || row >= kDxfInFiles) return;
  if (row > 0) SelectRow(row);
  // Entry(row) and not the current entry: for row A the two may differ.
  OptionCopyText(Entry(row).fileName, sizeof Entry(row).fileName, sjis);
}

void DxfInModel::TakeListItem(int item) {
  if (item < 0 || item >= levelCount_) return;
  SetLevel(item + 1);
}

bool DxfInModel::CheckStart(std::string* notice) const {
  // One row must have both: a level in A and a file in B do not count. A level beyond the design's
  // is enough, as only 0 means none.
  for (int r = 0; r < kDxfInFiles; ++r)
    if (Entry(r).levels[0] != 0 && Entry(r).fileName[0] != '\0') return true;
  *notice = ZevLoadString(kStrDxfInNoLevel);
  return false;
}

}  // namespace zev
