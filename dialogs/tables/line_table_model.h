// The line, plane-line and text-line table editors without their windows: one
// implementation for the three tables, their differences in LineKindInfo.
// The list dialog's model (LineTableModel) and the row editor's
// (LineRowModel) share the context's edit copies in place.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/tables/lb_columns.h"
#include "dialogs/tables/size_table_model.h"
#include "dialogs/tables/table_frame.h"
#include "dialogs/zevdlg_api.h"

namespace zev {

enum class LineKind { Line, Plane, Text };

// What differs between the three editors.
struct LineKindInfo {
  int dialogId, rowDialogId;
  int captionId, rowCaptionId;
  int width, height, maxWidth;  // the list dialog's first size and widest
  int maxMode;                  // display modes 0..maxMode
  bool batchChange;             // "表示一括変更"
  bool batchUnderLimit;         // it stays enabled under the limit
  const LBColumn* columns;      // ends with a width-0 entry
  const char* updateName;       // the update function, for 2110
};
const LineKindInfo& LineKindOf(LineKind kind);

// The rows of a line-family copy: three counts (rows, shown, active), then the
// rows; row number k is position k - 1.
class LineRows {
 public:
  LineRows(LineKind kind, void* copy);
  LineKind Kind() const { return kind_; }
  bool HasCopy() const { return head_ != nullptr; }
  void* Copy() const { return head_; }
  int Count() const { return head_ && head_[0] > 0 ? head_[0] : 0; }
  int Shown() const { return head_ ? head_[1] : 0; }
  void SetShown(int n) { if (head_) head_[1] = n; }
  int Active() const { return head_ ? head_[2] : 0; }
  void SetActive(int n) { if (head_) head_[2] = n; }
  bool Valid(int k) const { return k >= 1 && k <= Count(); }

  int32_t Number(int k) const;
  int32_t Base(int k) const;
  void SetBase(int k, int32_t n);
  uint16_t Colour(int k) const;
  void SetColour(int k, uint16_t c);
  uint32_t Type(int k) const;
  void SetType(int k, uint32_t t);
  uint32_t Switches(int k) const;
  void SetSwitches(int k, uint32_t s);
  uint16_t Mode(int k) const;
  void SetMode(int k, uint16_t m);
  std::string Name(int k) const;
  void SetName(int k, const std::string& name);  // at most 15 bytes kept
  // Lines: dash length, dash gap, single length (i 0..2).
  int32_t Dash(int k, int i) const;
  void SetDash(int k, int i, int32_t v);
  // Text lines: height, width scale, character gap.
  int32_t TextHeight(int k) const;
  void SetTextHeight(int k, int32_t v);
  int32_t WidthScale(int k) const;
  void SetWidthScale(int k, int32_t v);
  int32_t Gap(int k) const;
  void SetGap(int k, int32_t v);

 private:
  char* Row(int k) const;
  char* NameField(int k, size_t* size) const;
  LineKind kind_;
  int32_t* head_ = nullptr;
  char* rows_ = nullptr;
};

inline uint32_t LineKindBits(uint32_t type) { return type & 3u; }
inline constexpr uint32_t kLineTypeDrc = 1u << 2;
inline constexpr uint32_t kLineTypePriority = 1u << 5;

// The base size of number n in a base-size copy, or null.
const TszTblRec* SizeOfNumber(const SizeRows& sizes, int32_t n);
// A base size's shape as the line lists name it ("○", "□", then as the
// base-size list).
std::string LineShapeName(unsigned shape);

// Repairs at opening (not changes): colours outside 4..99 become 0, display
// modes above the kind's maximum 0, kinds as the kind says; the display count
// is lowered to the row count and the active number to the display count.
void RepairLineRows(LineRows& rows);

class LineTableModel {
 public:
  LineTableModel(DDMContext* ctx, int limitLevel, LineKind kind);

  const LineKindInfo& Info() const { return LineKindOf(rows_.Kind()); }
  TableEditorState& State() { return state_; }
  const TableEditorState& State() const { return state_; }
  bool HasCopy() const { return rows_.HasCopy(); }
  const LineRows& Rows() const { return rows_; }
  const SizeRows& Sizes() const { return sizes_; }

  // Column texts of row k (LBColumn order) and the colour of its colour cell.
  std::vector<std::string> Cells(int k) const;
  uint16_t CellColour(int k) const { return rows_.Colour(k); }

  // A display count from the value box (1..row count): stored and marked when
  // it differs. True when it changed.
  bool SetShown(int n);
  // The active list's item: the active number is index + 1; marked when it
  // changed.
  bool ChooseActive(int index);
  // The list's selection: exactly one selected row becomes the active number
  // (marked when it changed). True when the active number changed.
  bool SelectionChanged(const std::vector<int>& selected);
  // "変更": the display mode for every selected row. Not a change that asks
  // on Cancel; the dialog refreshes as at opening.
  void BatchMode(const std::vector<int>& selected, uint16_t mode);
  // The hidden "クリア" and "初期化"; true (and marked) when a row changed.
  bool Clear(const std::vector<int>& selected);
  bool Initialise();

  // The row editor's notification; flag 0 marks the table.
  void RowChanged(int flag);
  // The row editor's modal result; 1 marks the table.
  void RowEditorClosed(int result);
  // OK: writes the copy; 2110 with the update function's name when it fails.
  void Write();

 private:
  TableEditorState state_;
  LineRows rows_;
  SizeRows sizes_;
};

class LineRowModel {
 public:
  // notify: the row-changed notification (row, flag); repaint: the request
  // to repaint the owner's list.
  using Notify = std::function<void(int row, int flag)>;
  using Repaint = std::function<void()>;
  LineRowModel(DDMContext* ctx, LineKind kind, int row, Notify notify, Repaint repaint);

  LineKind Kind() const { return rows_.Kind(); }
  const LineRows& Rows() const { return rows_; }
  const SizeRows& Sizes() const { return sizes_; }
  DDMContext* Context() const { return ctx_; }
  int Row() const { return row_; }
  bool Modified() const { return modified_; }
  // Lines: the current number is drawn by a signal line, so it cannot be dashed.
  bool InUse() const { return inUse_; }
  bool DashedAllowed() const { return !inUse_; }
  bool DashEditable() const;

  // The base sizes a line may use (IsLineSizeRow), their numbers in copy order.
  std::vector<int> SizeList() const;

  // Moves to row (clamped to 1..display count); nothing when it stays.
  bool MoveTo(int row);
  void SetKindBits(uint32_t kind);
  void SetDash(int i, double mm);
  void SetColourItem(int item);
  void SetName(const std::string& name);
  void SetMode(uint16_t mode);
  void SetPriority(bool on);
  void SetSwitches(bool drc, bool display, bool rewrite, bool search);
  // "<<": the selected size's number (0: none selected, notice 2115).
  bool Take(int sizeNumber);
  // The nested base-size editor's result: 1 writes the base-size copy at once
  // (2110 with "DDM_UpdateAPSizeTable" when that fails).
  void NestedSizeClosed(int result);
  // The nested editor's notification: flag 0 asks the owner to repaint.
  void SizeRowChanged(int flag);
  // Text lines: width scale (0.1..5), character gap (1..32), text height (mm;
  // notification with flag 1).
  void SetWidthScale(double scale);
  void SetGap(int gap);
  void SetTextHeight(double mm);
  // The hidden "クリア".
  bool Clear();

 private:
  void Store(bool notify = true);

  DDMContext* ctx_;
  LineRows rows_;
  SizeRows sizes_;
  int row_;
  Notify notify_;
  Repaint repaint_;
  bool modified_ = false;
  bool inUse_ = false;
};

}  // namespace zev

struct WpsHeader;
// The line (139), plane-line (143) and text-line (145) table editors on the
// work file: 1 for OK, else 0. The text-line editor re-measures every text
// after OK.
extern "C" ZEVDLG_API int DLG_LineLine(WpsHeader* wps);
extern "C" ZEVDLG_API int DLG_PlaneLine(WpsHeader* wps);
extern "C" ZEVDLG_API int DLG_TextLine(WpsHeader* wps);
