/*
 * Lays out template 396 and applies the dialog's clicks to private copies of the page table and
 * function records. A record's index is the link between the parts: Init stores it as position,
 * SelectCategory carries it into the visible rows, and Assign writes it into the table slot of the
 * selected button. Labels and rows hold copies of the record text, so a change of name or page has
 * to update them as well. Init must follow construction before any click is handled, and WriteBack
 * hands the copies to the caller at the end.
 */
#include "dialogs/tools/ct_menu_model.h"

#include <algorithm>
#include <cstring>

#include "dialogs/zevdlg_strings.h"

namespace zev {
namespace {

using K = DlgKind;

// The ids written as plain numbers for the panel buttons and size radios must agree with
// kCtButtonIds and kCtSizeIds, because the dialog finds those controls through these arrays.
constexpr DlgControl kControls[] = {
    {K::GroupBox, -1, kStrCtUsageGroup, 12, 12, 228, 87},
    {K::Static, -1, kStrCtUsage1, 24, 30, 210, 18},
    {K::Static, -1, kStrCtUsage2, 24, 54, 204, 18},
    {K::Static, -1, kStrCtUsage3, 24, 78, 204, 18},
    {K::GroupBox, kCtPanelGroupId, kStrCtPanelGroup, 12, 102, 228, 207},
    {K::PushButton, kCtClearId, kStrCtClear, 108, 117, 44, 18},
    {K::PushButton, kCtShapeId, kStrCtShape, 158, 117, 51, 18},
    {K::PushButton, kCtPageId, kStrCtPage, 120, 147, 24, 18},
    {K::PushButton, kCtEditId, kStrCtEdit, 156, 147, 18, 18},
    // The panel buttons: placed by CtArrangePreview when the dialog opens.
    {K::PushButton, 1676, kStrCtCheck, 20, 180, 26, 12},
    {K::PushButton, 1727, kStrCtCheck, 48, 180, 26, 12},
    {K::PushButton, 1677, kStrCtCheck, 76, 180, 26, 12},
    {K::PushButton, 1678, kStrCtCheck, 104, 180, 26, 12},
    {K::PushButton, 1728, kStrCtCheck, 132, 180, 26, 12},
    {K::PushButton, 1729, kStrCtCheck, 160, 180, 26, 12},
    {K::PushButton, 1679, kStrCtCheck, 188, 180, 26, 12},
    {K::PushButton, 1730, kStrCtCheck, 20, 196, 26, 12},
    {K::PushButton, 1680, kStrCtCheck, 48, 196, 26, 12},
    {K::PushButton, 1731, kStrCtCheck, 76, 196, 26, 12},
    {K::PushButton, 1681, kStrCtCheck, 104, 196, 26, 12},
    {K::PushButton, 1732, kStrCtCheck, 132, 196, 26, 12},
    {K::PushButton, 1682, kStrCtCheck, 160, 196, 26, 12},
    {K::PushButton, 1733, kStrCtCheck, 188, 196, 26, 12},
    {K::PushButton, 1683, kStrCtCheck, 20, 212, 26, 12},
    {K::PushButton, 1734, kStrCtCheck, 48, 212, 26, 12},
    {K::PushButton, kCtRefPageId, kStrCtPage, 48, 225, 24, 18, true},
    {K::PushButton, kCtRefEditId, kStrCtEdit, 48, 255, 18, 18, true},
    {K::GroupBox, -1, kStrCtSizeGroup, 42, 315, 144, 30},
    {K::RadioButton, 1673, kStrCtSmall, 54, 327, 36, 12},
    {K::RadioButton, 1674, kStrCtMedium, 96, 327, 36, 12},
    {K::RadioButton, 1675, kStrCtLarge, 138, 327, 36, 12},
    {K::GroupBox, -1, kStrCtMenuGroup, 270, 6, 132, 120},
    {K::ListBox, kCtCategoryListId, 0, 288, 18, 90, 99},
    {K::GroupBox, -1, kStrCtButtonGroup, 246, 138, 204, 180},
    {K::Static, 1843, kStrCtHeadButton, 288, 150, 25, 8},
    {K::Static, 1705, kStrCtHeadName, 360, 150, 54, 8},
    {K::ListBox, kCtFunctionListId, 0, 288, 159, 156, 147},
    {K::PushButton, kCtAssignId, kStrCtAssign, 252, 195, 31, 36},
    {K::DefPushButton, 1, kStrCtOk, 306, 330, 50, 14},
    {K::PushButton, 2, kStrCtCancel, 357, 330, 50, 14},
};

// Reads a fixed-size character field up to its first zero byte, or to its full size if it has
// none.
std::string Field(const char* bytes, size_t size) { return std::string(bytes, strnlen(bytes, size)); }

}  // namespace

const DlgTemplate kCtMenuTemplate = {396, kDlgFontPGothic, 9, 450, 355, kStrCtCaption, kControls,
                                     static_cast<int>(std::size(kControls))};

// The names sit under consecutive string ids, so category 2 loads kStrCtCategoryFirst + 2. Numbers
// outside 0-14 give an empty string.
const char* CtCategoryName(int category) {
  return category >= 0 && category < kCtCategories ? ZevLoadString(kStrCtCategoryFirst + category) : "";
}

std::vector<PixelRect> CtArrangePreview(bool vertical, PixelRect g, int w, int h) {
  std::vector<PixelRect> out;
  auto cell = [&](int x, int y) { out.push_back({x, y, x + w, y + h}); };
  if (vertical) {
    // Two columns of nine: the page row, then buttons 1 and 2, 3 and 4, ...
    const int x0 = g.Width() / 2 + w, y0 = g.top + g.Height() / 8;
    cell(x0, y0);
    cell(x0 + w, y0);
    // k counts from 0 and row 0 is the page row. Button 5 (k = 4) gets column 4 % 2 = 0 and row 1
    // + 4 / 2 = 3; button 16 (k = 15) gets column 1 and row 8.
    for (int k = 0; k < kCtButtons; ++k) cell(x0 + (k % 2) * w, y0 + (1 + k / 2) * h);
  } else {
    // Two rows of nine: the page button, the placeholder and buttons 1-7,
    // then buttons 8-16.
    const int x0 = g.left + w / 3, y0 = g.top + g.Height() / 4;
    for (int i = 0; i < 9; ++i) cell(x0 + i * w, y0);
    for (int i = 0; i < 9; ++i) cell(x0 + i * w, y0 + h);
  }
  return out;
}

// The table must hold 5 x 17 = 85 entries and the records must end with category -1, since the
// loop has no other stop. With 3 functions, n is 3 and 4 records are copied.
CtMenuModel::CtMenuModel(const int32_t* table, int page, int shape, const CtMenuRec* records, int size)
    : table_(table, table + kCtPages * kCtSlots), page_(page), shape_(shape), size_(size) {
  int n = 0;
  while (records[n].category != -1) ++n;
  records_.assign(records, records + n + 1);
}

// Numbers all records by index, the terminator included, then shows category 0 with no button
// pushed. The page stays as the caller gave it.
void CtMenuModel::Init() {
  selectedButton_ = pushed_ = 0;
  selectedRow_ = -1;
  for (size_t i = 0; i < records_.size(); ++i) records_[i].position = static_cast<int32_t>(i);
  SelectCategory(0);
  Relabel();
}

// The + 1 keeps the terminator out of reach: with 3 functions and the terminator, positions 0-2
// give a record, while 3 and -1 give null.
const CtMenuRec* CtMenuModel::RecordAt(int32_t position) const {
  // A slot read from the panel file may name no record: an empty button.
  if (position < 0 || position + 1 >= static_cast<int32_t>(records_.size())) return nullptr;
  return &records_[position];
}

// Rebuilds all 16 labels from the table, as needed whenever the page changes. A page outside 0-3
// gives empty labels.
void CtMenuModel::Relabel() {
  for (int k = 0; k < kCtButtons; ++k) {
    const CtMenuRec* r = page_ >= 0 && page_ < kCtShownPages ? RecordAt(Slot(page_, k)) : nullptr;
    labels_[k] = r ? Field(r->button, sizeof r->button) : std::string();
  }
}

// Collects at most 100 records of the category, leaving out the terminator. Each row keeps its
// record's index, because row numbers restart at 0 in every category. The old selection is
// dropped, as it would point into the previous rows.
void CtMenuModel::SelectCategory(int category) {
  category_ = category;
  rows_.clear();
  for (size_t i = 0; i + 1 < records_.size() && rows_.size() < kCtMaxRows; ++i) {
    const CtMenuRec& r = records_[i];
    if (r.category != category) continue;
    rows_.push_back({Field(r.button, sizeof r.button), Field(r.name, sizeof r.name), r.category, r.command,
                     static_cast<int32_t>(i)});
  }
  selectedRow_ = -1;
  topRow_ = 0;
}

// Selects the row first, so it stays selected even if the renaming is refused. A new name is asked
// for only when no button is pushed, the click is in the first 60 pixels and ask is set.
void CtMenuModel::ClickRow(int row, int x, const AskName& ask) {
  if (row < 0 || row >= static_cast<int>(rows_.size())) return;
  selectedRow_ = row;
  if (pushed_ != 0 || x >= kCtNameColumn || !ask) return;
  std::string name;
  if (!ask(&name)) return;
  // Four bytes at most leave the fifth byte of button as the terminator; clearing the field first
  // removes the rest of a longer old label.
  if (name.size() > 4) name.resize(4);
  CtRow& r = rows_[row];
  CtMenuRec& rec = records_[r.position];
  std::memset(rec.button, 0, sizeof rec.button);
  std::memcpy(rec.button, name.data(), name.size());
  r.button = name;
  // Only the first button of the page holding it shows the new name now;
  // the others follow when their page is shown again.
  for (int k = 0; k < kCtButtons; ++k)
    if (page_ >= 0 && page_ < kCtShownPages && Slot(page_, k) == r.position) {
      labels_[k] = name;
      break;
    }
}

std::string CtMenuModel::PageCaption() const { return std::to_string(page_ + 1) + "/4"; }

// Steps 0, 1, 2, 3 and back to 0; a page outside that range also goes to 0. The pushed button is
// released, since its number would now mean a slot of another page.
void CtMenuModel::NextPage() {
  page_ = page_ >= 0 && page_ < kCtShownPages - 1 ? page_ + 1 : 0;
  selectedButton_ = pushed_ = 0;
  Relabel();
}

void CtMenuModel::ToggleButton(int k, bool down) {
  if (k < 1 || k > kCtButtons) return;
  if (!down) {
    selectedButton_ = pushed_ = 0;
    return;
  }
  selectedButton_ = pushed_ = k;
  ShowFunction(k);
}

// Shows the function behind button k in the list. An empty slot leaves the list as it is.
void CtMenuModel::ShowFunction(int k) {
  const int32_t position = page_ >= 0 && page_ < kCtShownPages ? Slot(page_, k - 1) : -1;
  const CtMenuRec* r = RecordAt(position);
  if (!r) return;
  SelectCategory(r->category);
  // Runs after SelectCategory, which resets the selection. The match is by position, as names
  // could repeat; a record beyond the 100-row limit is not found and leaves no row selected.
  for (size_t i = 0; i < rows_.size(); ++i)
    if (rows_[i].position == position) {
      selectedRow_ = topRow_ = static_cast<int>(i);
      break;
    }
}

// Needs a selected button, a selected row and a page from 0 to 3. Button 3 on page 2 writes entry
// 2 * 17 + 3 - 1 = 36. The button is then released but the row stays selected.
void CtMenuModel::Assign() {
  if (selectedButton_ == 0 || selectedRow_ < 0 || page_ < 0 || page_ >= kCtShownPages) return;
  const CtRow& row = rows_[selectedRow_];
  table_[page_ * kCtSlots + selectedButton_ - 1] = row.position;
  labels_[selectedButton_ - 1] = row.button;
  selectedButton_ = pushed_ = 0;
}

// -1 is a position RecordAt rejects, so the slot reads as empty from now on. The button stays
// pushed, and a function can be assigned to it straight away.
void CtMenuModel::Clear() {
  if (pushed_ == 0 || page_ < 0 || page_ >= kCtShownPages) return;
  table_[page_ * kCtSlots + pushed_ - 1] = -1;
  labels_[pushed_ - 1].clear();
}

// The records never grow or shrink during a run, so they fit the array they came from. New button
// names and the position numbers go back too, as do the fifth page and each page's 17th slot,
// which the dialog does not edit.
void CtMenuModel::WriteBack(int32_t* table, int* page, int* shape, CtMenuRec* records, int* size) const {
  std::copy(table_.begin(), table_.end(), table);
  *page = page_;
  *shape = shape_;
  *size = size_;
  std::copy(records_.begin(), records_.end(), records);
}

}  // namespace zev
