// The part table dialogs without their windows: the editor form (add,
// delete, change, sort, search, choose another table, save as; OK writes the
// table back) and the pick form (one row copied into the caller's buffer),
// both over one table read from the current part table file; and the row
// dialog's field entry.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "editor/parts/plb_table.h"
#include "platform/msgbox.h"

// Controls of the table dialog.
inline constexpr int kPtList = 1116, kPtSortPart = 1039, kPtSortSymbol = 1117, kPtSortComment = 1118,
                     kPtAdd = 1035, kPtDelete = 1036, kPtChange = 1037, kPtSearch = 1038, kPtChoose = 1121,
                     kPtSaveAs = 1122, kPtOk = 1, kPtCancel = 2;
// Fields of the row dialog.
inline constexpr int kPlbRowPart = 1119, kPlbRowSymbol = 1039, kPlbRowComment = 1120;

enum class PartTableMode { Edit, Pick };
// What a command leaves the dialog to do.
enum class PartTableEnd { Stay, Ok, Cancel };

// The file dialogs of part tables (stored paths): the chosen path split
// into folder (ending in a backslash) and file; false when cancelled.
bool PlbOpenFileDialog(plat::Hwnd owner, const char* folder, std::string* outFolder, std::string* outFile);
bool PlbSaveFileDialog(plat::Hwnd owner, const char* folder, std::string* outFolder, std::string* outFile);

// Why a row field text is refused (UTF-8), or "" when it is accepted.
std::string PlbFieldCheck(int field, const char* text);
// The row dialog's entry of one field: the keyboard box with the field's
// text, again after a refusal; 1 when a text was taken into the row, 0 when
// the box was cancelled (the field unchanged).
int PlbRowEditField(plat::Hwnd owner, PlbRow* row, int field);

class PartTableModel {
 public:
  // rowBuffer: where the pick form copies the chosen row.
  PartTableModel(PartTableMode mode, PlbRow* rowBuffer, int (*rowDialog)(plat::Hwnd, PlbRow*));
  ~PartTableModel();
  PartTableModel(const PartTableModel&) = delete;
  PartTableModel& operator=(const PartTableModel&) = delete;

  void SetOwner(plat::Hwnd owner) { owner_ = owner; }
  // Reads the current table; false when there is none chosen or it cannot
  // be read: the table is empty and the window chooses a file at once.
  bool Start();
  // One command of a control (doubleClick for the list).
  PartTableEnd Command(int id, bool doubleClick = false);

  PartTableMode Mode() const { return mode_; }
  bool Loaded() const { return table_ && table_->loaded; }
  int32_t ItemCount() const { return int32_t(items_.size()); }
  const PlbRow& Item(int32_t i) const { return table_->rows[items_[size_t(i)]]; }
  int32_t Selected() const { return selected_; }
  void Select(int32_t item);
  // 0 none, else the 1-based item whose part the preview shows.
  int32_t PreviewRow() const { return previewRow_; }
  std::string Caption() const;  // UTF-8
  // The stored path of the current table file.
  static std::string TablePath();

 private:
  void Refill();
  PartTableEnd Choose();
  PartTableEnd Ok();
  void Search();
  void Add();
  void Change();
  void Delete();
  PlbTable* Empty();

  PartTableMode mode_;
  PlbRow* rowBuffer_;
  int (*rowDialog_)(plat::Hwnd, PlbRow*);
  plat::Hwnd owner_ = nullptr;
  PlbTable* table_ = nullptr;
  std::vector<int32_t> items_;  // live rows in table order
  int32_t selected_ = -1;
  int32_t previewRow_ = 0;
};
