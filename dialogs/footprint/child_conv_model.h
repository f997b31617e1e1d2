// The part via-number conversion wizard without its windows: page one lists
// the part files of a folder (filter, display mode, sort) and keeps the
// user's choice; page two holds one row per via number the chosen parts use,
// with the defined-via number assigned to it, its use count and the edit
// fields; the conversion-table file (.c2c) and the conversion of the chosen
// files in place.
//
// Paths are in the stored form (CP932, backslashes); folders end with a
// backslash. Texts handed to the windows are UTF-8.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialogs/dialog_template.h"
#include "platform/msgbox.h"

namespace zev {

// Templates: the host (175) and its two pages (172, 173).
extern const DlgTemplate kChildConvHostTemplate;
extern const DlgTemplate kChildConvPage1Template;
extern const DlgTemplate kChildConvPage2Template;

// Page one's controls.
inline constexpr int kCcFolder = 1650;
inline constexpr int kCcBrowse = 1641;
inline constexpr int kCcFilter = 1603;
inline constexpr int kCcApplyFilter = 1642;
inline constexpr int kCcSortName = 1639;
inline constexpr int kCcSortDate = 1640;
inline constexpr int kCcParts = 1173;
inline constexpr int kCcShowAll = 1647;
inline constexpr int kCcShowOld = 1648;
inline constexpr int kCcShowEdited = 1649;
// Page two's controls.
inline constexpr int kCcTablePath = 1652;
inline constexpr int kCcChooseTable = 1641;
inline constexpr int kCcLoadTable = 1046;
inline constexpr int kCcSaveTable = 1059;
inline constexpr int kCcNames = 1535;
inline constexpr int kCcRows = 1173;
inline constexpr int kCcRowUp = 1653;
inline constexpr int kCcRowDown = 1654;
inline constexpr int kCcViaNo = 1655;
inline constexpr int kCcDefVia = 1656;
inline constexpr int kCcApplyRow = 1659;
inline constexpr int kCcAddRow = 1658;
inline constexpr int kCcRowMinus1 = 1657;

// Sort modes of the part list.
enum ChildSort : int { kSortNameUp = 10, kSortNameDown = 11, kSortDateUp = 20, kSortDateDown = 21 };
// Display modes: every part file, old parts only (version 0 or 100), the rest.
enum ChildShow : int { kShowAll = 0, kShowOld = 1, kShowEdited = 2 };

// The most via numbers the chosen parts may bring.
inline constexpr int kChildConvMaxViaNumbers = 255;

struct ChildPartEntry {
  std::string name;  // up to the first '.' (CP932)
  std::string date;  // last write, local, "YYYY/MM/DD"
  std::string path;  // folder followed by the file name (CP932)
};

struct ChildConvRow {
  uint16_t viaNo = 0;
  std::optional<int16_t> defVia;  // none: not set yet
  int count = 0;                  // -1: a chosen file could not be read
};

// The part-file layout the wizard reads and writes.
inline constexpr size_t kChildHeaderBytes = 30;
inline constexpr size_t kChildViaBytes = 32;

// The .c2c text of the rows (CP932, 24-byte lines with CR LF), and the rows
// of such a text as {via number, defined-via number (0: none)}, the title line
// passed over and a short last line dropped.
std::string ChildTableText(const std::vector<ChildConvRow>& rows);
std::vector<std::pair<uint16_t, int16_t>> ChildTableParse(std::string_view text);

// A part file with its defined-via numbers filled from the map ({via number,
// defined-via number}, the first entry of a number serves; an absent one
// gives -1) and its version set to 200. False, content untouched, when it is
// no part file the conversion may rewrite: shorter than its header and via
// records, a negative via count, or a version other than 0, 100 and 200.
bool ChildConvertBytes(std::string* content, const std::vector<std::pair<int16_t, int16_t>>& map);

class ChildConvModel {
 public:
  // folder: the part-library folder the list starts from; viaRows and
  // defViaRows: the via and defined-via tables' row counts, the limits of the
  // two number fields. The list is filled at once.
  ChildConvModel(std::string folder, int viaRows, int defViaRows);

  // Page one.
  const std::string& Folder() const { return folder_; }
  const std::string& Filter() const { return filter_; }
  int Show() const { return show_; }
  int Sort() const { return sort_; }
  const std::vector<ChildPartEntry>& Parts() const { return parts_; }
  // The list line of an entry: "name\tdate\tpath" (UTF-8).
  static std::string PartLine(const ChildPartEntry& e);
  const std::vector<bool>& Chosen() const { return chosen_; }
  void SetChosen(std::vector<bool> chosen);
  void Choose(int i, bool on = true);

  void SetFolder(const std::string& folder);  // and refill
  void SetFilter(const std::string& filter) { filter_ = filter; }
  void SetShow(int mode);  // and refill
  void SortByName();
  void SortByDate();
  void FillList();
  // "参照": the folder picker on the folder; on OK the folder is kept as the
  // part-library folder of the environment table and the list refilled.
  bool Browse();
  // The filter field's keyboard box: up to 8 single-byte characters.
  bool AskFilter(plat::Hwnd owner);

  // Next: false (and the notice) with no part chosen; otherwise page two's
  // rows are brought up to the choice.
  bool Next();

  // Page two.
  const std::vector<ChildConvRow>& Rows() const { return rows_; }
  static std::string RowText(const ChildConvRow& row);  // "%7d%8s%9d", UTF-8
  const std::vector<std::string>& Names() const { return names_; }
  int Selected() const { return selected_; }
  void SelectRow(int i);  // -1: none
  void RowUp();
  void RowDown();
  // The two number fields as the user sees them (UTF-8); "　" in the
  // defined-via field: the row has none.
  const std::string& ViaText() const { return viaText_; }
  const std::string& DefViaText() const { return defViaText_; }
  void SetViaText(const std::string& t) { viaText_ = t; }
  void SetDefViaText(const std::string& t) { defViaText_ = t; }
  bool AskViaNo(plat::Hwnd owner);
  bool AskDefVia(plat::Hwnd owner);
  void ApplyRow();
  void AddRow();
  void RowToMinus1();

  const std::string& TablePath() const { return tablePath_; }
  void SetTablePath(const std::string& stored) { tablePath_ = stored; }
  bool ChooseTable();
  bool LoadTable();
  bool SaveTable();

  // Execute's check: false (and the notice) while a row has no defined via.
  bool CanExecute() const;
  // Converts every chosen file, each on its own; the count converted.
  int Execute();

  // The use count of a via number over the chosen files (-1 after a file
  // that cannot be opened, shown).
  int UseCount(uint16_t viaNo) const;

 private:
  void Resort();
  std::vector<std::string> ChosenPaths() const;
  int RowOf(uint16_t viaNo) const;
  void InsertRow(ChildConvRow row);
  std::optional<int16_t> DefViaFromText() const;
  void ShowRow();
  bool ConvertFile(const std::string& path, const std::vector<std::pair<int16_t, int16_t>>& map);

  std::string folder_;
  std::string filter_ = "*.chi";
  int show_ = kShowAll;
  int sort_ = kSortNameUp;
  int viaRows_;
  int defViaRows_;
  std::vector<ChildPartEntry> parts_;
  std::vector<bool> chosen_;
  std::vector<ChildConvRow> rows_;
  std::vector<std::string> names_;
  int selected_ = -1;
  std::string viaText_;
  std::string defViaText_;
  std::string tablePath_;
};

}  // namespace zev
