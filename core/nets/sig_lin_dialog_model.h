// What the signal-line settings table does, without its window: the working
// table, the filter keys, the shown rows with their selection and the current
// column, the cell texts, and every edit (rename, the value lists, multiple
// setting, rats move, OK and Cancel, the CSV exchange). Values are asked
// through the keyboard box and the value lists of the choice port; refusals
// and notices are message boxes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/db/store/design_context.h"
#include "core/nets/sig_lin_dlg_row.h"
#include "core/qnt_api.h"
#include "platform/msgbox.h"

namespace sln {

enum Column : int {
  kColNumber = 0, kColName, kColRatsLevel, kColRatsLine, kColRouteLine, kColRule, kColLock, kColColour,
  kColumns
};
// Column widths in average character widths (total 100).
inline constexpr int kColumnChars[kColumns] = {7, 32, 17, 11, 12, 11, 5, 5};
inline constexpr int kListChars = 100;

// Filter keys: the letters in keyboard order, then digits, symbols, show all
// and input order.
inline constexpr int kFilterKeys = 30;
inline constexpr char kKeyLetters[] = "QWERTYUIOPASDFGHJKLZXCVBNM";
inline constexpr int kKeyDigits = 26;
inline constexpr int kKeySymbols = 27;
inline constexpr int kKeyAll = 28;
inline constexpr int kKeyInputOrder = 29;

// Dialog ids: the table and its value lists.
inline constexpr int kDlgTable = 194;
inline constexpr int kDlgLevel = 103;
inline constexpr int kDlgLineNo = 104;
inline constexpr int kDlgLock = 115;
inline constexpr int kDlgColour = 116;
inline constexpr int kDlgRule = 195;

// Colours the colour list offers: item k (1-96) is colour k + 3.
inline constexpr int kColourItems = 96;
inline constexpr int kColourOffset = 3;

// The dialog's state kept for the whole process (UI thread only).
struct SigLinDlgState {
  int32_t keys[kFilterKeys];
  int32_t keysOn;
  int32_t topRow;
  std::vector<SigLinDlgRow*> shown;  // rebuilt by every refill
  SigLinDlgTable* table;
  int32_t modified;
  int32_t currentColumn;
};
// The process's one state; at first only "全表示" is on.
QNT_API SigLinDlgState& SLN_State();

// A value list shown by the window: the items (UTF-8), the one selected at
// first (-1 none), placed with its top-right corner at the cursor or where
// the dialog resource puts it, and for the colour list the colour of each
// item as 0xRRGGBB (kNoRgb for none).
struct Choice {
  int dialogId = 0;
  std::string caption;
  std::vector<std::string> items;
  int preselect = -1;
  bool atCursor = false;
  std::vector<uint32_t> colours;
};
inline constexpr uint32_t kNoRgb = 0xFFFFFFFFu;
// Shows a value list modally over owner; the chosen item, or -1 after
// Cancel or OK with nothing chosen.
using ChoicePort = int (*)(const Choice& choice, plat::Hwnd owner);
QNT_API ChoicePort SLN_SetChoicePort(ChoicePort port);

class QNT_API SigLinDialogModel {
 public:
  // The state's table is the working table; 'limited' is the dialog limit of
  // concurrent design.
  SigLinDialogModel(DDMContext* ctx, SigLinDlgState& state, bool limited, plat::Hwnd owner);

  void SetOwner(plat::Hwnd owner) { owner_ = owner; }
  bool Limited() const { return limited_; }
  std::string Caption() const;
  std::string RowCountText() const;  // "%6ld ネット"

  // Opening: clears the modified flag, fills the list, keeps the top row
  // when it is shown (else 0), makes column 1 current and selects that row.
  void Open();
  // Filtering and ordering of the shown rows (see the filter keys).
  void Refill();
  int32_t ShownCount() const { return static_cast<int32_t>(state_.shown.size()); }
  SigLinDlgRow* Shown(int32_t pos) const { return state_.shown[size_t(pos)]; }
  int32_t TopRow() const { return state_.topRow; }
  void SetTopRow(int32_t row) { state_.topRow = row; }

  // A click on filter key k: false when nothing changed.
  bool ToggleKey(int key);
  bool KeyOn(int key) const { return state_.keys[key] != 0; }

  // Selection of the shown rows and the caret row.
  bool Selected(int32_t pos) const { return pos >= 0 && size_t(pos) < selected_.size() && selected_[size_t(pos)]; }
  void SetSelected(int32_t pos, bool on);
  void DeselectAll();
  int32_t Caret() const { return caret_; }
  void SetCaret(int32_t pos) { caret_ = pos; }
  int CurrentColumn() const { return state_.currentColumn; }

  // The column under x (pixels) with the average character width w: 0 for
  // the number column, -1 beyond the last.
  static int ColumnAt(int x, int w);
  // A click or double-click about to reach the list: false when it is
  // swallowed (column 0 or none). Otherwise every row is deselected when the
  // column changes, and the column becomes current.
  bool BeginClick(int column);
  // A double-click on the caret row in the current column: edits it unless
  // limited.
  void DoubleClick();
  // A column header button (2-7): current column, then every shown row's
  // selection inverted.
  void HeaderClick(int column);
  // "複数設定": the current column's list for every selected row.
  void MultiSet();
  // "移動する": writes the rows back and moves the rats; true when done (the
  // window then disables Cancel).
  bool RatsMove();
  // OK: writes the rows back. Cancel: true when the dialog may end.
  void Ok();
  bool Cancel();
  // "CSV出力" / "CSV入力".
  int CsvOut();
  int CsvIn();

  // Cell texts (UTF-8) and how they are drawn.
  std::string CellText(int32_t pos, int column) const;
  bool CellRed(int32_t pos, int column) const;
  bool CellRightAligned(int column) const;
  int CellColour(int32_t pos) const;  // the colour cell's palette colour, 0 none
  // A palette colour of the design's palette as 0xRRGGBB, kNoRgb when none.
  uint32_t PaletteRgb(int colour) const;

  // The value lists, for tests and the window.
  Choice LevelChoice() const;
  Choice LineChoice() const;
  Choice RuleChoice() const;
  Choice LockChoice() const;
  Choice ColourChoice(const SigLinDlgRow* current) const;
  // Opens the list of 'column' (2-7) and writes the choice into the rows;
  // true when a value was chosen.
  bool EditRows(const std::vector<SigLinDlgRow*>& rows, int column);
  // The rename of the caret row's net.
  void Rename(int32_t pos);

 private:
  void Message(int textId, int captionId, unsigned type) const;
  bool DuplicateName(const SigLinDlgRow* self, const std::string& name) const;

  DDMContext* ctx_;
  SigLinDlgState& state_;
  bool limited_;
  plat::Hwnd owner_;
  std::vector<char> selected_;
  int32_t caret_ = 0;
};

}  // namespace sln
