// The hole table editor and its row editor without their windows: the rows of
// the context's hole copy (looked up by hole number), their repairs at
// opening, the list's cell texts, clearing and the kind menu, the row
// editor's fields with the span rule, and the drill sizes of the via rows
// brought up to date after OK.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/tables/hole_table.h"
#include "dialogs/tables/lb_columns.h"
#include "dialogs/tables/table_frame.h"
#include "dialogs/zevdlg_api.h"

namespace zev {

// The rows of a hole edit copy.
struct HoleRows {
  HoleCopyHead* head = nullptr;
  HoleTblRec* rows = nullptr;
  int Count() const { return head && head->useNum > 0 ? head->useNum : 0; }
  int Shown() const { return head ? head->dispNum : 0; }
  // The row holding hole number n (row n - 1 tried first), or null.
  HoleTblRec* Of(int n) const;
};
HoleRows HoleRowsOf(void* copy);

inline uint32_t HoleKind(const HoleTblRec& r) { return r.type & 0xFFu; }
inline uint32_t HoleShape(const HoleTblRec& r) { return (r.type >> 8) & 0xFu; }
inline void SetHoleKind(HoleTblRec& r, uint32_t kind) { r.type = (r.type & ~0xFFu) | (kind & 0xFFu); }
inline void SetHoleShape(HoleTblRec& r, uint32_t shape) { r.type = (r.type & ~0xF00u) | ((shape & 0xFu) << 8); }

// The repairs at opening (not changes of the user): the display count lowered
// to the row count, a shape above 2 and a kind above 5 become 0, a colour
// outside 4..99 becomes 0.
void RepairHoleRows(const HoleRows& rows);

// Names of shapes 0-2 ("円", "角", "異形") and kinds 0-5 as the lists show them
// ("" for kind 0 and for values outside).
std::string HoleShapeName(uint32_t shape);
std::string HoleKindName(uint32_t kind);

enum HoleColumn : int {
  kHoleColNumber, kHoleColSizeX, kHoleColSizeY, kHoleColShape, kHoleColKind, kHoleColFrom, kHoleColTo,
  kHoleColTool, kHoleColDb, kHoleColColour, kHoleColName, kHoleColumnCount
};
extern const LBColumn kHoleColumns[kHoleColumnCount + 1];
std::string HoleCell(const HoleTblRec& r, int column);

// Sets the drill size of every via row of the context's via copy whose drill
// names a hole of 'holes' to that hole's size X, and writes the via copy
// back. A drill number no hole row holds is left as it is.
void RefreshViaDrillSizes(DDMContext* ctx, const HoleRows& holes);

class HoleTableModel {
 public:
  // Takes the context's hole copy and repairs it.
  HoleTableModel(DDMContext* ctx, int limitLevel);

  TableEditorState& State() { return state_; }
  const TableEditorState& State() const { return state_; }
  bool HasCopy() const { return copy_ != nullptr; }
  const HoleRows& Rows() const { return rows_; }
  int Shown() const { return rows_.Shown(); }
  // A display count from the value box (1..row count); true when it changed.
  bool SetShown(int n);

  std::string Cell(int number, int column) const;
  int32_t Colour(int number) const;

  // "クリア": sizes, shape, shape code, kind, span, tool, DB number and name of
  // each given hole; the colour stays. True (and marked) when one changed.
  bool Clear(const std::vector<int>& numbers);
  // The kind menu: kind k (0..5) for each given hole; true when one changed.
  bool SetKind(const std::vector<int>& numbers, uint32_t kind);
  // The row editor's notification: flag 0 marks the table modified.
  void RowChanged(int flag);
  // OK: the hole copy written, then the via rows' drill sizes.
  void Write();

 private:
  TableEditorState state_;
  void* copy_ = nullptr;
  HoleRows rows_;
};

// What the row editor enables besides the always-enabled controls.
struct HoleRowEnables {
  bool through = true;  // "貫通"
  bool span = true;     // From and To
  bool tool = true;     // the tool number
};

// The hole row editor's data: one hole of the shared copy at a time. Every
// change that stores a different value sets the modified flag and tells the
// owner (number, 0); a move to another hole tells (number, 1).
class HoleRowModel {
 public:
  using Notify = std::function<void(int number, int flag)>;
  HoleRowModel(DDMContext* ctx, int number, Notify notify);

  bool HasRow() const { return Rec() != nullptr; }
  int Number() const { return number_; }
  int Shown() const { return rows_.Shown(); }
  HoleTblRec* Rec() const { return rows_.Of(number_); }
  bool Modified() const { return modified_; }
  bool ThroughTicked() const { return throughTicked_; }
  bool ToolGiven() const { return toolGiven_; }
  const HoleRowEnables& Enables() const { return enables_; }

  // "show": the check box and tool radio from the row.
  void ShowRow();
  // "enable": for a hole that is not through, the span becomes 0/0 (not a
  // change of the user) and the check box is ticked.
  void SetEnables();

  // The check before leaving a hole: false (a notice shown) when the span is
  // not ticked through and is missing, reversed or refused by the vias.
  bool SpanCheck();
  // Another hole (1..display count); false when the span check keeps it here.
  bool MoveTo(int number);

  void SetName(const std::string& name);
  void SetDbNumber(int32_t v);
  void SetColourItem(int item);
  // Size X (x) or Y in millimetres, truncated toward zero.
  void SetSize(bool x, double mm);
  void SetShape(uint32_t shape);
  void SetKind(uint32_t kind);
  void SetThrough(bool ticked);
  // From and To entered together; false (2111 shown) when the vias refuse them.
  bool SetSpan(int32_t from, int32_t to);
  bool SetTo(int32_t to);
  // Tool "空白" (false) or "設定" (true) with the number the box holds.
  void SetToolGiven(bool given, int32_t boxValue);
  void SetTool(int32_t v);
  // "クリア": every field of the hole 0 or empty.
  void Clear();
  // "閉じる": true when the span check passes.
  bool Close() { return SpanCheck(); }

 private:
  template <typename T>
  void Store(T& field, T value);
  void Changed();

  DDMContext* ctx_;
  HoleRows rows_;
  int number_;
  Notify notify_;
  bool modified_ = false;
  bool throughTicked_ = true;
  bool toolGiven_ = false;
  HoleRowEnables enables_;
};

}  // namespace zev

struct WpsHeader;
// The hole table editor (dialog 135) on the work file: 1 for OK, else 0.
extern "C" ZEVDLG_API int DLG_Hole(WpsHeader* wps);
