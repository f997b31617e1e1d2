// The line, text and plane data lists without windows: the counts of one
// kind of element by its table number, of the design, of the placed parts'
// shapes or of both, on the levels the filter leaves in; the aperture
// columns; the cells the list shows and the CSV body.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum DataListKind : int { kDataLines = 0, kDataTexts = 1, kDataPlanes = 2 };
enum DataScope : int { kScopeOwn = 0, kScopeParts = 1, kScopeBoth = 2 };

struct DataCountRow {
  int16_t level = 0;    // planes only, not shown
  int32_t tableNo = 0;  // 0 in the total row
  int32_t width = 0;    // outer width X of the row's aperture (design units)
  int16_t dcode = 0;
  int32_t shape = 2;    // 0 round, 1 square, 2 none or other
  int32_t count = 0;
};
// Rows by table number, then the total row.
using DataCountTable = std::vector<DataCountRow>;

// A level filter: flag of level k at [k - 1], nonzero = left out. Levels past
// its end are included.
using LevelFilter = std::vector<int32_t>;
bool LevelFilter_LeftOut(const LevelFilter& filter, int level);

// Counts of the kind in the scope on the open design, sorted, with the total
// row and the aperture columns. Counting texts first deletes the texts
// without characters on the included levels; the count's edit batch tells
// each deletion when the count ends.
DataCountTable DataCount_Build(int listKind, int scope, const LevelFilter& filter);

// The list's cells (UTF-8): "No.", "ライン幅", "Dno", "形状", "数"; the total
// row shows "合計" and its count only. The D-code is made absolute in the row.
std::vector<std::string> DataCount_Cells(DataCountRow& row, bool total);

// The CSV body (UTF-8, lines ended "\n") after the head lines. levelNames:
// the names of levels 1..the level table's maximum (Shift-JIS, "" for none).
std::string DataCount_CsvBody(const DataCountTable& table, int scope, const LevelFilter& filter,
                              const std::vector<std::string>& levelNames);
// The scope's word: "単体", "部品", "合計".
const char* DataScope_Word(int scope);
// The names of levels 1..the level table's maximum row count, of the open design.
std::vector<std::string> DataCount_LevelNames();

// The list kind's default CSV file name and its caption.
const char* DataCount_CsvName(int listKind);
const char* DataCount_Caption(int listKind);

// One opening of the line, text or plane list: its kind and table; the scope
// and the level filter are shared by the three lists and kept for the run.
class DataListModel {
 public:
  explicit DataListModel(int listKind);
  int Kind() const { return kind_; }
  DataCountTable& Table() { return table_; }
  // How many times the table was collected (the opening's included).
  int Collections() const { return collections_; }
  // "単体", "部品", "合計": false (nothing collected) when already that scope.
  bool SetScope(int scope);
  // Collects anew for the current scope and filter ("層指定" accepted).
  void Recollect();
  std::string CsvBody() const;

  static int Scope();
  static void ResetScope();  // "合計", as at start
  // Level k at [k - 1]; as many entries as the level table can hold.
  static LevelFilter& Filter();

 private:
  int kind_;
  DataCountTable table_;
  int collections_ = 0;
};
