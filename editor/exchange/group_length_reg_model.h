// The equal-length group registration dialog (396) without its window: the
// net list filter, copies into a column, emptied cells, limits and the
// settings boxes, "登録" and cancel, all on the list's working copy.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/exchange/group_length.h"
#include "platform/dc.h"

// Control ids of dialog 396.
inline constexpr int kGrOk = 1, kGrCancel = 2, kGrFilterA = 1015, kGrFilterZ = 1040, kGrDigits = 1041,
                     kGrSymbols = 1042, kGrAllSorted = 1043, kGrInputOrder = 1044, kGrNets = 1758, kGrRows = 1646,
                     kGrMin = 1852, kGrMax = 1853, kGrSort = 1754, kGrShortest = 1701, kGrKeyNet1 = 1755,
                     kGrKeyNet2 = 1756, kGrKeyNet3 = 1759, kGrKeyTotal = 1757, kGrShowNet3 = 1915;
inline constexpr int kGrGroupIds[kGroupCount] = {1839, 1840, 1841, 1842, 1843, 1844, 1751};
inline constexpr int kGrCopyIds[3] = {1845, 1846, 1849};
inline constexpr int kGrDelIds[3] = {1850, 1851, 1854};
inline constexpr int kGrRightIds[3] = {1847, 1848, 1855};

// What the dialog asks of its window: message boxes (the answer, IDYES etc.).
struct GroupRegUi {
  std::function<int(const std::string& text, const std::string& caption, unsigned style)> box;
  // Answers the command thread's waiting input request (kind, value).
  std::function<void(int kind, int value)> answer;
};

class GroupLengthRegModel {
 public:
  GroupLengthRegModel(GroupLengthWork* work, DDMContext* ctx, GroupRegUi ui);

  // Opening: the settings boxes from the design, the last filter, the limits.
  void Open();

  // The filter buttons (1015-1044).
  void Filter(int id);
  int32_t ShownCount() const { return work_->shownCount; }
  std::string ShownName(int32_t i) const;

  // Copies the selected entries (indexes of the net list, top to bottom) to
  // column c (1-3) from row 'row' (0-based, -1 none). False when refused.
  bool Copy(int c, const std::vector<int32_t>& selected, int row);
  // Empties cell (row, c); nothing without a row.
  void Delete(int c, int row);

  // A limit accepted from the keyboard box (millimetres); which: 0 MIN, 1 MAX.
  // The waiting command hears of it as a changed control (kind 7, the box).
  void SetLimit(int which, double mm);
  // The text of the MIN or MAX box.
  std::string LimitText(int which, const char* format = "%7.4lf") const;

  void SelectGroup(int g);
  int CurrentGroup() const;
  void SetRightAligned(int c, bool on);
  void SetShowNet3(bool on);
  void SetShortestFirst(bool on);
  void SetSorting(bool on);
  void SetKey(int id);
  // The key button checked by the sort flags (kGrKeyNet1 ...).
  int KeyButton() const;
  bool Sorting() const;
  bool ShortestFirst() const;
  bool RightAligned(int c) const;
  bool ShowNet3() const;

  // "登録": 1 when stored (the dialog closes), 0 when refused.
  int Register();
  // Cancel: 1 when confirmed (pending assignment dropped), 0 to stay.
  int Cancel();

  // The grid's text of row r (0-based): row number and three names.
  const GroupLengthRow& Row(int32_t r) const { return work_->full[r]; }
  int32_t RowCount() const { return work_->netCount; }

  // Owner drawing: selected items in the highlight colours, others in the
  // window colours; text inside the item narrowed by half a character.
  struct Colours {
    plat::ColorRef window, windowText, highlight, highlightText;
  };
  void DrawNet(plat::Dc& dc, int32_t i, const plat::Rect& r, int avgChar, bool selected, const Colours& c) const;
  void DrawRow(plat::Dc& dc, int32_t row, const plat::Rect& r, int avgChar, bool selected, const Colours& c) const;

 private:
  GroupLengthSettings* Settings() const;
  GroupLengthWork* work_;
  DDMContext* ctx_;
  GroupRegUi ui_;
};

// The filter and the button kept across openings within one run.
int GroupRegLastFilter();
void GroupRegResetFilter();
