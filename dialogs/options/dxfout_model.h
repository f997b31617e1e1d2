// The DXF output dialog (327) without its window: the design's levels, the
// current row A-J, each row's level list (sorted level texts) from which the
// row's eight levels are rebuilt, the file-name and parameter-file boxes, the
// .dop file and the check of "処理開始". Every change goes into the caller's
// record at once.
#pragma once
#include <string>
#include <vector>

#include "dialogs/options/options_dialogs.h"
#include "platform/msgbox.h"

struct LevelRec;

namespace zev {

inline constexpr int kDxfOutDialogId = 327;
inline constexpr int kDxfOutRowLevels = 8;

enum DxfOutControlId : int {
  kDxfOutOk = 1,
  kDxfOutClose = 2,
  kDxfOutClear = 1011,
  kDxfOutHeadLayer = 1142,
  kDxfOutHeadName = 1144,
  kDxfOutHeadUse = 1145,
  kDxfOutHeadPn = 1146,
  kDxfOutHeadNumber = 1243,
  kDxfOutLevelList = 1507,
  kDxfOutParamLoad = 1513,
  kDxfOutParamSave = 1514,
  kDxfOutParamFile = 1568,
  kDxfOutParamBrowse = 1570,
  kDxfOutAdd = 1759,
};

// The controls of one row: its frame, file-name box, "...", level list and radio.
struct DxfOutRowIds {
  int group, edit, browse, list, radio;
};
// Rows A to J.
const DxfOutRowIds& DxfOutRow(int row);

// The text a level is listed by: "%4d%4d %.32s" of its number, layer and
// name (Shift-JIS).
std::string DxfLevelText(int number, int layer, const char* name);
// The five column texts of a level row (UTF-8): number, layer, name, use and
// polarity.
std::vector<std::string> DxfLevelColumns(const LevelRec& r);

class DxfOutModel {
 public:
  // 'levels': the design's level rows in level order (the level copy).
  DxfOutModel(DxfOutParam* p, const LevelRec* levels, int levelCount);

  DxfOutParam* Record() const { return p_; }
  int LevelCount() const { return levelCount_; }
  // Columns of list item 'index' (0-based).
  std::vector<std::string> Columns(int index) const;

  int CurrentRow() const { return row_; }
  void SelectRow(int row);

  // Double-click or "==>" on level item 'index' (-1: none selected): adds
  // the level to the current row. False when nothing was added (full row:
  // its notice; already listed).
  bool Add(int index);
  // "クリア": deletes the selected items of the current row's list.
  void Clear(std::vector<int> selected);
  // Row r's list items (Shift-JIS), sorted.
  const std::vector<std::string>& Items(int row) const { return items_[row]; }

  // Stored paths (Shift-JIS, Windows form). The keyboard boxes show and take
  // them in native form.
  std::string FileName(int row) const;
  void SetFileName(int row, const std::string& sjis);
  bool EnterFileName(int row, plat::Hwnd owner);
  std::string ParamPath() const;
  void SetParamPath(const std::string& sjis);
  bool EnterParamPath(plat::Hwnd owner);

  // "読込": the file's rows into the record, then every row list shown
  // again from its levels (also after a load that stopped with a message).
  void Load();
  void Save() const;
  // "処理開始": true when a row has a level; else its notice.
  bool Ok() const;

 private:
  std::string TextOf(int level) const;
  bool Listed(int row, const std::string& text) const;
  void Insert(int row, const std::string& text);
  void Rebuild(int row);

  DxfOutParam* p_;
  const LevelRec* levels_;
  int levelCount_;
  int row_ = 0;
  std::vector<std::string> items_[kDxfOutFiles];
};

}  // namespace zev
