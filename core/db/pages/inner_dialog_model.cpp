// The inner-layer conduction dialog's behaviour over a working copy of the
// table.
//
// The model owns the working copy from the dialog's opening to OK or Cancel;
// the page is touched only by Ok(). The table comes from the design file, so
// names are read within their 34 bytes whatever they hold, and a name or a
// code is written back with bounds.
//
// NOTES ON THE DESIGN
// (1) Row 0 is the head row: its via numbers are the column heads, and it is
//     never shown or edited as a net row.
// (2) A row is named while its name, cut of trailing blanks, is not empty;
//     named rows have net number 100 + row, empty rows -1.
// (3) Names are unique among rows 1-64 and so are codes (0, "no code",
//     included), compared as the lookups of the table compare them.
// (4) Column heads above 0 are unique; a head set below 1 unsets its column
//     and clears it to 0 in every net row.
#include "core/db/pages/inner_dialog_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/base/res/string_table.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

namespace inn {
namespace {

constexpr const char kEmptyName[] = "              ";  // 14 blanks
static_assert(sizeof kEmptyName == 15);

// A name field as stored, within its bytes, with its trailing blanks cut
// (only 0x20; full-width blanks stay).
std::string CutBlanks(const char* field) {
  std::string s(field, strnlen(field, kInnerNameBytes));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

std::string Utf8(int id) { return QNT_LoadString(id); }

}  // namespace

InnerDialogModel::InnerDialogModel(const InnerEditTable& table, int via_rows, bool read_only, plat::Hwnd owner)
    : work_(table), via_rows_(std::max(via_rows, 0)), read_only_(read_only), owner_(owner) {}

std::string InnerDialogModel::Caption() const {
  return Utf8(kStrInnCaption) + (read_only_ ? Utf8(kStrInnLimited) : "");
}

std::string InnerDialogModel::ColumnHeading(int column) {
  if (column < 0 || column >= kListColumns) return "";
  return Utf8(kStrInnHeadingNumber + std::min(column, 3));
}

int InnerDialogModel::TableColumn(int list_column) const {
  if (list_column < 3 || list_column >= kListColumns) return -1;
  return list_column - 3 + (first_half_ ? 0 : 8);
}

bool InnerDialogModel::NameBlank(int row) const { return CutName(row).empty(); }

std::string InnerDialogModel::CutName(int row) const { return CutBlanks(work_.rows[row].name); }

std::string InnerDialogModel::CellText(int row, int column) const {
  if (row < 1 || row >= kInnerRows) return "";
  const InnerEditRow& r = work_.rows[row];
  char buf[64];
  switch (column) {
    case 0:
      std::snprintf(buf, sizeof buf, "%3d ", row);
      return buf;
    case 1: {
      if (NameBlank(row)) return "--- ";
      std::string name(r.name, strnlen(r.name, kInnerNameBytes));
      if (name.size() < 14) name.append(14 - name.size(), ' ');
      return plat::FromSjis(name + " ");
    }
    case 2:
      if (r.code == 0) return "- ";
      return plat::FromSjis(std::string(1, static_cast<char>(r.code & 0xFF)) + " ");
    default: {
      int col = TableColumn(column);
      if (col < 0) return "";
      if (r.via[col] <= 0) return "--- ";
      std::snprintf(buf, sizeof buf, "%3d ", r.via[col]);
      return buf;
    }
  }
}

bool InnerDialogModel::CellCentred(int row, int column) const {
  return (column == 1 && NameBlank(row)) || column == 2;
}

std::string InnerDialogModel::HeadText(int button) const {
  if (button < 0 || button > 7) return "";
  int col = TableColumn(button + 3);
  if (work_.rows[0].via[col] <= 0) return "---";
  char buf[16];
  std::snprintf(buf, sizeof buf, "%3d", work_.rows[0].via[col]);
  return buf;
}

void InnerDialogModel::ClickCell(int row, int column) {
  if (row < 1 || row >= kInnerRows) return;
  selected_row_ = row;
  if (column >= 1 && column < kListColumns) column_cursor_ = column;
}

void InnerDialogModel::MoveColumn(int delta) {
  column_cursor_ = std::clamp(column_cursor_ + delta, 1, kListColumns - 1);
}

// ------------------------------------------------------------------ edits

void InnerDialogModel::Refuse(int string_id, bool beep) const {
  if (beep) plat::MessageBeep(plat::MB_ICONHAND);
  plat::MessageBox(owner_, Utf8(string_id), Utf8(kStrInnWarning), plat::MB_OK | plat::MB_ICONEXCLAMATION);
}

void InnerDialogModel::EmptyRow(int row) {
  InnerEditRow& r = work_.rows[row];
  r.reserved = 0;
  r.netNo = -1;
  r.code = 0;
  std::memset(r.name, 0, kInnerNameBytes);
  std::memcpy(r.name, kEmptyName, sizeof kEmptyName - 1);
  std::fill(std::begin(r.via), std::end(r.via), -1);
}

void InnerDialogModel::EditCell(int row, int column) {
  if (read_only_ || row < 1 || row >= kInnerRows) return;
  ClickCell(row, column);
  if (column == 1) return EditName(row);
  if (column == 2) return EditCode(row);
  int col = TableColumn(column);
  if (col >= 0) EditVia(row, col);
}

void InnerDialogModel::EditName(int row) {
  for (;;) {
    char typed[kInnerNameMax + 1] = {};
    if (QuilletString(owner_, typed, kInnerNameMax, 0, 2) != 1) return;
    std::string cut = CutBlanks(typed);
    if (cut.empty()) {
      EmptyRow(row);
      ++accepted_;
      return;
    }
    bool taken = false;
    for (int other = 1; other < kInnerRows && !taken; ++other) taken = other != row && CutName(other) == cut;
    if (taken) {
      Refuse(kStrInnNameTaken, true);
      continue;
    }
    InnerEditRow& r = work_.rows[row];
    std::memset(r.name, 0, kInnerNameBytes);
    std::memcpy(r.name, typed, strnlen(typed, kInnerNameMax));
    r.netNo = 100 + row;
    ++accepted_;
    return;
  }
}

void InnerDialogModel::EditCode(int row) {
  if (NameBlank(row)) return Refuse(kStrInnNoName, false);
  for (;;) {
    char typed[2] = {};
    if (QuilletString(owner_, typed, 1, 0, 2) != 1) return;
    int32_t code = static_cast<unsigned char>(typed[0]);
    bool taken = false;
    for (int other = 1; other < kInnerRows && !taken; ++other) taken = other != row && work_.rows[other].code == code;
    if (taken) {
      Refuse(kStrInnCodeTaken, false);
      continue;
    }
    work_.rows[row].code = code;
    ++accepted_;
    return;
  }
}

void InnerDialogModel::EditVia(int row, int table_column) {
  if (work_.rows[0].via[table_column] <= 0) return Refuse(kStrInnNoHead, false);
  if (NameBlank(row)) return Refuse(kStrInnNoName, false);
  int32_t v = 0;
  if (QuilletInteger(owner_, &v, 0, via_rows_, 1, 0) != 1) return;
  work_.rows[row].via[table_column] = v;
  ++accepted_;
}

void InnerDialogModel::EditHead(int button) {
  if (read_only_ || button < 0 || button > 7) return;
  int col = TableColumn(button + 3);
  for (;;) {
    int32_t v = 0;
    if (QuilletInteger(owner_, &v, 0, via_rows_, 1, 0) != 1) return;
    if (v < 1) {
      for (int row = 1; row < kInnerRows; ++row) work_.rows[row].via[col] = 0;
      work_.rows[0].via[col] = 0;
      return;
    }
    bool taken = false;
    for (int other = 0; other < kInnerViaColumns && !taken; ++other)
      taken = other != col && work_.rows[0].via[other] == v;
    if (taken) {
      Refuse(kStrInnHeadTaken, false);
      continue;
    }
    work_.rows[0].via[col] = v;
    return;
  }
}

void InnerDialogModel::Clear() {
  if (read_only_) return;
  int row = selected_row_;
  if (column_cursor_ == 1) return EmptyRow(row);
  if (column_cursor_ == 2) {
    work_.rows[row].code = 0;
    return;
  }
  int col = TableColumn(column_cursor_);
  if (col >= 0) work_.rows[row].via[col] = -1;
}

bool InnerDialogModel::Ok(InnerEditTable* table) const {
  if (read_only_ || !table) return false;
  *table = work_;
  return true;
}

}  // namespace inn
