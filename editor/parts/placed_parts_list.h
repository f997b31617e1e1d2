// The placed parts as rows: the rows of the placed-parts list (dialog 312)
// and of the parts list output, gathered from the design in page order.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/db/store/design_context.h"

struct PartListRow {
  int32_t rowNo;         // from 0 in page order; the output's sort permutes it
  char sortKey[176];     // empty when gathered for the list
  char assignName[18];
  char partName[66];     // trailing blanks cut
  char shapeName[66];    // trailing blanks cut; empty without a shape
  int32_t x, y;
  int32_t placement;     // angle and mirror word
  int32_t status;        // the part's head word
  int32_t elementNo;
  int32_t side;          // placement mark: 1536 normal, 1537 reversed, 1538 mark
};

inline constexpr int16_t kSideNormal = 1536, kSideReversed = 1537, kSideMark = 1538;
inline constexpr uint32_t kPartLocked = 0x2000000u;

// Every live placed part, in page order.
void PartList_GatherAll(std::vector<PartListRow>* rows);
// The row of a live part page.
struct DataPH;
PartListRow PartList_RowOf(DataPH* page, int32_t rowNo);
// The board side of a row: 1 component side, 2 solder side, 0 none (marked).
int PartList_Side(int32_t side, int32_t placement);

// The placed-parts list dialog's model: the full list, the rows shown
// (filtered and sorted copies), their lines, and the edits of lock and
// placement mark, written into the design at once.
// Filters: a letter button (950 + 'A'..'Z'), digits, signs, all (sort by
// assign), input order, locked rows.
inline constexpr int kPartsFilterDigits = 1041, kPartsFilterSigns = 1042, kPartsFilterAll = 1043,
                     kPartsFilterInputOrder = 1044, kPartsFilterLocked = 1889;
// Sort modes: input order, assign name (natural order), symbol name.
inline constexpr int kPartsSortInput = 0, kPartsSortAssign = 1, kPartsSortSymbol = 2;

// What the list keeps for the program's run: the last filter (0 all), the
// sort mode, the remembered line and whether it is remembered.
struct PlacedPartsMemory {
  int filter = 0;
  int sortMode = kPartsSortInput;
  int position = 0;
  bool remember = true;
};
PlacedPartsMemory& PlacedParts_Memory();

// The line of a row (Shift-JIS): "%-19s%-32s%-3d%6s%6s" of assign, symbol,
// mirror bit, placement and side texts, then '+' when locked, else '-'.
std::string PlacedParts_Line(const PartListRow& row);
// Stable sorts of rows: by assign name in natural order (empty names first;
// R2 before R10, 1 before 2A before 10), by symbol name (empty first).
void PlacedParts_SortByAssign(std::vector<PartListRow>& rows);
void PlacedParts_SortBySymbol(std::vector<PartListRow>& rows);

class PlacedPartsModel {
 public:
  // Over the full list, with the program's memory applied.
  explicit PlacedPartsModel(std::vector<PartListRow>* all);
  const std::vector<PartListRow>& view() const { return view_; }
  const std::vector<std::string>& lines() const { return lines_; }
  // The line to select after a refill (-1: none).
  int current() const { return current_; }
  void SetCurrent(int line);
  // A filter button; the line that was current stays current where shown.
  void Filter(int id);
  // The column headers: 1745 sort by assign, 1746 by symbol.
  void Header(int id);
  // Lock (on/off) or the placement mark (1536, 1537, 1538) of the selected
  // lines' parts, written into the design and reported.
  void Lock(const std::vector<int>& selected, bool on);
  void Mark(const std::vector<int>& selected, int16_t side);
  // The names of the current line: false without one.
  bool AssignOf(std::string* out) const;
  bool SymbolOf(std::string* out) const;
  // Zooms the view onto the current line's part (margin factor); false when
  // there is no current line or its part is gone.
  bool Pan(double margin) const;
  // "終了": the remembered line is forgotten when it is not kept.
  void Close();

 private:
  void Build(int filter);
  void Sort();
  void Refill(const std::string& reselect);
  template <typename Fn>
  void Edit(const std::vector<int>& selected, Fn change);

  std::vector<PartListRow>* all_;
  std::vector<PartListRow> view_;
  std::vector<std::string> lines_;
  int current_ = -1;
};
