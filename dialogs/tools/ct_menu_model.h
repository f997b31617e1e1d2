// The shortcut registration without its window: template 396 and one run's
// working copies of the caller's page table, page, shape, button size and
// function records, with every click of the dialog. The caller's data change
// only in WriteBack (the dialog's "登録").
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/dialog_template.h"

namespace zev {

// One registrable function, as the caller's array holds it (218 bytes); the
// array ends with a record of category -1, which belongs to it.
#pragma pack(push, 1)
struct CtMenuRec {
  int32_t category;   // 0-14; -1 ends the array
  int32_t command;    // passed through
  char button[5];     // the panel label, at most 4 bytes
  char name[201];     // the full function name
  int32_t position;   // written by the dialog: the record's index
};
#pragma pack(pop)
static_assert(sizeof(CtMenuRec) == 218);
static_assert(offsetof(CtMenuRec, button) == 8 && offsetof(CtMenuRec, name) == 13);
static_assert(offsetof(CtMenuRec, position) == 214);

inline constexpr int kCtPages = 5, kCtSlots = 17;       // the table's shape
inline constexpr int kCtShownPages = 4, kCtButtons = 16;  // what the dialog edits
inline constexpr int kCtCategories = 15;
inline constexpr int kCtMaxRows = 100;    // rows of one category
inline constexpr int kCtNameColumn = 60;  // pixels of the button-name column
inline constexpr int kCtRowHeight = 21;

// Control ids of template 396.
inline constexpr int kCtPanelGroupId = 1842;
inline constexpr int kCtClearId = 1813;
inline constexpr int kCtShapeId = 1841;
inline constexpr int kCtPageId = 1692;
inline constexpr int kCtEditId = 1693;
inline constexpr int kCtRefPageId = 1695;
inline constexpr int kCtRefEditId = 1694;
inline constexpr int kCtSizeIds[3] = {1673, 1674, 1675};
inline constexpr int kCtCategoryListId = 1839;
inline constexpr int kCtFunctionListId = 1646;
inline constexpr int kCtAssignId = 1831;
// Panel button k (1-16) is kCtButtonIds[k - 1].
inline constexpr int kCtButtonIds[kCtButtons] = {1676, 1727, 1677, 1678, 1728, 1729, 1679, 1730,
                                                 1680, 1731, 1681, 1732, 1682, 1733, 1683, 1734};
extern const DlgTemplate kCtMenuTemplate;

// The category names in category order (UTF-8).
const char* CtCategoryName(int category);

// One row of the function list.
struct CtRow {
  std::string button, name;  // CP932
  int32_t category = 0, command = 0, position = 0;
};

// Where the preview puts the page button, the edit placeholder and buttons
// 1-16 (in that order): cells of the reference button's size w x h, inside
// the "ショートカット" group g, all relative to the dialog's top-left corner.
std::vector<PixelRect> CtArrangePreview(bool vertical, PixelRect g, int w, int h);

class CtMenuModel {
 public:
  // Asks a button name: the current name in, true with the new one (at most
  // 4 bytes) when accepted.
  using AskName = std::function<bool(std::string* name)>;

  // Takes the copies: all 5 x 17 table entries and the records up to and
  // with the terminator.
  CtMenuModel(const int32_t* table, int page, int shape, const CtMenuRec* records, int size);

  // The dialog's opening: first category, positions written, labels.
  void Init();

  int Category() const { return category_; }
  void SelectCategory(int category);
  const std::vector<CtRow>& Rows() const { return rows_; }
  int SelectedRow() const { return selectedRow_; }
  int TopRow() const { return topRow_; }
  // A click on row at x pixels from the list's left edge.
  void ClickRow(int row, int x, const AskName& ask);

  int Page() const { return page_; }
  std::string PageCaption() const;  // "1/4" .. "4/4"
  void NextPage();
  bool Vertical() const { return shape_ != 0; }
  void ToggleShape() { shape_ = shape_ ? 0 : 1; }
  int Size() const { return size_; }
  void SetSize(int size) { size_ = size; }

  // Button k (1-16): its label (CP932) and whether it is pushed.
  const std::string& Label(int k) const { return labels_[k - 1]; }
  int Pushed() const { return pushed_; }
  int SelectedButton() const { return selectedButton_; }
  // Button k clicked into the state 'down'.
  void ToggleButton(int k, bool down);
  void Assign();  // "<<作成"
  void Clear();   // "クリア"

  int32_t Slot(int page, int slot) const { return table_[page * kCtSlots + slot]; }
  const std::vector<CtMenuRec>& Records() const { return records_; }

  // "登録": everything back into the caller's data.
  void WriteBack(int32_t* table, int* page, int* shape, CtMenuRec* records, int* size) const;

 private:
  const CtMenuRec* RecordAt(int32_t position) const;
  void Relabel();
  void ShowFunction(int k);

  std::vector<int32_t> table_;
  std::vector<CtMenuRec> records_;  // with the terminator
  int page_, shape_, size_;
  int category_ = 0;
  std::vector<CtRow> rows_;
  int selectedRow_ = -1, topRow_ = 0;
  int selectedButton_ = 0, pushed_ = 0;
  std::string labels_[kCtButtons];
};

}  // namespace zev
