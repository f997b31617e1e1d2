// The parameter comparison without its window: the design tables of the open
// design against those of another design file (the master file), field by
// field, into one bounded difference list per table.
//
// The comparisons are pure functions over page data: the master's page as
// the reader hands it on, the open design's page as it lies in the store.
// Every read is bounded by the page's data; a row that lies outside its page
// or beyond its table's row count reads as all zero (an absent row).
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "dialogs/tools/tpw_read.h"
#include "dialogs/zevdlg_api.h"

namespace zev {

struct CompareReportInput;

// The tables in the order the lists and reports show them.
enum CompareTable : int {
  kCmpVia,
  kCmpApSize,
  kCmpLine,
  kCmpPlaneLine,
  kCmpTextLine,
  kCmpHole,
  kCmpDefVia,
  kCmpLevel,
  kCmpTables
};

// The table switches (check boxes left to right); "ﾗｲﾝ" covers the line,
// plane-line and text-line tables.
enum CompareSwitch : int { kSwVia, kSwApSize, kSwLine, kSwHole, kSwDefVia, kSwLevel, kCmpSwitches };
using CompareSwitches = std::array<bool, kCmpSwitches>;
bool TableSwitchedOn(const CompareSwitches& sw, CompareTable t);

// One difference. Which number each field holds depends on the table and
// kind (see the report formats).
struct ParamDiff {
  int32_t row = 0;
  int32_t kind = 0;
  int32_t master = 0;
  int32_t current = 0;
  int32_t extra1 = 0;
  int32_t extra2 = 0;
  bool operator==(const ParamDiff&) const = default;
};

// Kind 1 in every table: the row counts differ (master and current count).
inline constexpr int32_t kDiffRowCount = 1;

// A difference list of fixed capacity. Found counts every difference; a full
// list keeps counting but stores no more (Complete() then says so).
class DiffList {
 public:
  explicit DiffList(size_t capacity = 0) : capacity_(capacity) {}
  void Clear() {
    entries_.clear();
    found_ = 0;
  }
  size_t Capacity() const { return capacity_; }
  size_t Room() const { return capacity_ - entries_.size(); }
  void Add(const ParamDiff& d);
  int32_t Found() const { return found_; }
  bool Complete() const { return static_cast<size_t>(found_) == entries_.size(); }
  const std::vector<ParamDiff>& Entries() const { return entries_; }

 private:
  size_t capacity_;
  std::vector<ParamDiff> entries_;
  int32_t found_ = 0;
};

// A page's data.
struct TableBytes {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// The open design's eight table pages (empty where the design has none).
using CurrentTables = std::array<TableBytes, kCmpTables>;
CurrentTables CurrentTablesOf(DDMContext* ctx);
// The table a page code holds, or -1.
int CompareTableOfCode(uint32_t code);

// The comparisons of one reading: the eight lists and the master's
// aperture-size copy while the reading runs.
class ParamComparison {
 public:
  ParamComparison();

  // Empties every list and forgets the aperture-size copy.
  void Clear();
  void DropApCopy() { apCopy_.clear(); }
  bool HasApCopy() const { return !apCopy_.empty(); }

  // One per table, master page against current page; false when the
  // comparison fails (and with it the reading): the via and defined-via lists
  // have no room, or a page needs the master's aperture rows before the
  // aperture-size page came.
  bool CompareVia(const TableBytes& master, const TableBytes& current);
  bool CompareApSize(const TableBytes& master, const TableBytes& current);
  bool CompareHole(const TableBytes& master, const TableBytes& current);
  bool CompareDefVia(const TableBytes& master, const TableBytes& current);
  bool CompareLine(const TableBytes& master, const TableBytes& current);
  bool ComparePlaneLine(const TableBytes& master, const TableBytes& current);
  bool CompareTextLine(const TableBytes& master, const TableBytes& current);
  bool CompareLevel(const TableBytes& master, const TableBytes& current);
  // The comparison of the page's table; true for a page of no table.
  bool ComparePage(uint32_t code, const TableBytes& master, const CurrentTables& current);
  // The open design's aperture-size table that the via, defined-via and line
  // comparisons look rows up in (ComparePage sets it).
  void SetCurrentApSize(const TableBytes& t) { currentAp_ = t; }

  const DiffList& List(CompareTable t) const { return lists_[t]; }
  // Whether any of the eight tables, switched on or not, has a difference.
  bool AnyDifference() const;

 private:
  enum class LineKind { kLine, kPlane, kText };
  bool CompareLineFamily(LineKind kind, const TableBytes& master, const TableBytes& current);
  // The aperture rows of master number m (in the master's copy) and current
  // number c (in the open design's table), field by field under 'kinds'
  // (shape, outer X, outer Y, inner X, inner Y, class; 0 leaves one out).
  void CompareApRows(DiffList& list, uint32_t m, uint32_t c, const std::array<int32_t, 6>& kinds, int32_t row,
                     int32_t extra1, int32_t extra2);

  std::array<DiffList, kCmpTables> lists_;
  TableBytes currentAp_;  // the open design's aperture-size table the rows are looked up in
  std::vector<uint8_t> apCopy_;  // the master's aperture-size rows (all zero unless the counts agree)
};

// Reads the master file (stored form) through the reader, each table page
// to its comparison; the lists start empty and the aperture-size copy is
// dropped at the end, whatever the result.
TpwReadResult ReadMasterFile(ParamComparison& cmp, const std::string& masterStored, const CurrentTables& current,
                             plat::Hwnd owner);
TpwReadResult ReadMasterBytes(ParamComparison& cmp, const uint8_t* bytes, size_t size, const CurrentTables& current);

// The dialog's state: the two paths, the switches as the comparison took
// them, the results and which buttons work.
class ParamCompareModel {
 public:
  // path: the design folder and base name; owner: owns every box.
  ParamCompareModel(const EnvPathFile& path, DDMContext* ctx, plat::Hwnd owner);

  // The current design path (stored form): folder, base name and ".tpw".
  const std::string& CurrentPath() const { return currentPath_; }
  const std::string& Folder() const { return folder_; }

  // The check boxes as the window shows them; the comparison takes them.
  CompareSwitches boxes{true, true, true, false, false, false};
  // The master path as the edit box holds it (UTF-8, as shown or typed).
  std::string masterText;

  bool CompareEnabled() const { return compareEnabled_; }
  bool ResultsEnabled() const { return resultsEnabled_; }

  // The browse button chose a file (stored form): it goes into the edit box.
  void MasterChosen(const std::string& stored);
  // "All".
  void AllTables() { boxes.fill(true); }

  enum class CompareResult { kNothing, kFailed, kDone };
  // "比較開始": the reading, the summary, "cpparatemp.csv". kFailed after the
  // "ファイルオープンエラー" box; the summary lines stay as they were then.
  CompareResult Compare();
  // The list box's lines (UTF-8): after a comparison the summary, after
  // "エラー表示" the summary and every difference of the switched-on tables.
  const std::vector<std::string>& ListLines() const { return listLines_; }
  void ShowErrors();
  // "エラー保存" to a chosen file (stored form): the CSV report when the
  // path ends in a lower-case 'v', else the log; false after the box.
  bool SaveReport(const std::string& stored);
  // The file "EXCEL" opens (native): "cpparatemp.csv" in the program folder.
  static std::string TempCsvPath();

  const ParamComparison& Results() const { return cmp_; }
  const CompareSwitches& SwitchesTaken() const { return taken_; }

 private:
  struct CompareReportInput ReportInput() const;

  std::string folder_;
  std::string currentPath_;
  DDMContext* ctx_;
  plat::Hwnd owner_;
  ParamComparison cmp_;
  CompareSwitches taken_{};
  bool compared_ = false;
  bool compareEnabled_ = false;
  bool resultsEnabled_ = false;
  std::vector<std::string> listLines_;
};

}  // namespace zev

// Runs the parameter comparison dialog (no parent) modally over the open
// design; 1 whatever the user did.
ZEVDLG_API int APL_PARAMCP(EnvPathFile path, plat::Hwnd owner, DDMContext* ctx);
