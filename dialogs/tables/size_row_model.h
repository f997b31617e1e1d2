// The base-size row editor without its window: one row of the context's
// base-size copy at a time, edited in place. The line-family row editors and
// the via editors open it for the size they show.
//
// Every change of the user stores the value in the copy, sets the modified
// flag and tells the owner (row, 0); a move to another row tells (row, 1).
// Values come from the window's value boxes; this model gives their ranges.
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "dialogs/tables/size_table_model.h"

namespace zev {

// Sizes the row editor edits in millimetres.
enum class SizeField { OuterX, OuterY, InnerX, InnerY, Slit };
// D-code modes of the radio buttons.
enum class DCodeMode { Fixed, Automatic, Blank };

// What the row editor enables.
struct SizeRowEnables {
  bool useLine = true, useFlash = true;
  bool outerY = true, innerX = true, innerY = true;
  bool shape[9] = {true, true, true, true, true, true, true, true, false};  // 8 stays off
  bool cls[4] = {true, true, true, true};
  bool dCode = false;
};

// A value box's limits in millimetres.
struct MmRange {
  double min, max;
};

class SizeRowModel {
 public:
  using Notify = std::function<void(int row, int flag)>;
  SizeRowModel(DDMContext* ctx, int row, Notify notify);

  bool HasRow() const { return Rec() != nullptr; }
  int Row() const { return row_; }
  int Count() const { return rows_.Count(); }
  TszTblRec* Rec() const { return rows_.At(row_); }
  bool Modified() const { return modified_; }
  const std::string& Marks() const { return marks_; }
  DCodeMode Mode() const { return mode_; }
  // The number the D-code box shows (0: empty).
  int ShownDCode() const;
  const SizeRowEnables& Enables() const { return enables_; }

  // "show row": the usage marks, the use a referring table forces (stored,
  // not a change of the user) and the D-code mode from the code's sign.
  void ShowRow();
  // "set enables": the use's consequences for shape and class (stored, not a
  // change) and what is enabled.
  void SetEnables();

  void SetUse(uint32_t use);
  void SetShape(uint16_t shape);
  // The class; off thermal, a thermal shape becomes its plain form.
  void SetClass(uint32_t cls);
  void SetDCodeMode(DCodeMode mode);
  // A fixed D-code from its box (10..9999).
  void SetDCode(int code);
  void SetDbNumber(int number);
  void SetName(const std::string& name);

  // The value box's range for a size, or nothing when it may not be asked now
  // (the notice for inner X or Y without its outer size is shown here).
  std::optional<MmRange> AskRange(SizeField field);
  // A size typed in millimetres.
  void SetSize(SizeField field, double mm);
  int32_t Size(SizeField field) const;

  // "クリア": sizes, shape, use, class, D-code, DB number, name and slit.
  void Clear();

  // Validation of the current row: 'given' the fixed D-code's box is not
  // empty, 'shared' other rows of that code agree with it. Shows the first
  // fault; false when there is one.
  bool Validate(bool given, bool shared);
  // Another row (1..Count): validates first; false when it stays.
  bool MoveTo(int row);
  // "閉じる": validation, the thermal display check; true when it may close.
  bool Close();

 private:
  void Changed();

  DDMContext* ctx_;
  SizeRows rows_;
  int row_;
  Notify notify_;
  bool modified_ = false;
  std::string marks_;
  DCodeMode mode_ = DCodeMode::Blank;
  int fixedShown_ = 0;  // the D-code box in mode fixed
  SizeRowEnables enables_;
};

// Shows a literal notice in the library's message box style.
int SizeNotice(const std::string& text);

}  // namespace zev
