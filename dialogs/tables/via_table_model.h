// The via table editor and its row editor without their windows: the
// context's via-layer, via, hole and base-size copies, the via layers' cells
// and clicks, the six via display lists and the flags they set, the active
// via and the display count, clearing, and OK (the via display slots filled
// from the flagged via layers and the levels linked to their via layers
// again). The row editor's model edits one via of the same copies: its kind,
// hole, pads, conversion number and priority display, with the hole and
// base-size copies kept around a nested row edit.
//
// Vias, via layers, holes and base sizes are looked up by their numbers
// (row n - 1 tried first); a via-layer row of number n is served by the
// via's aperture word n. A number no row holds names nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/tables/via_table.h"
#include "dialogs/tables/hole_table_model.h"
#include "dialogs/tables/line_table_model.h"
#include "dialogs/tables/size_table_model.h"
#include "dialogs/tables/table_frame.h"
#include "dialogs/zevdlg_api.h"

namespace zev {

inline constexpr int kViaDialogId = 147;
inline constexpr int kViaDisplayLists = 6;
inline constexpr int kViaLayerCount = 128;
inline constexpr int32_t kViaLastUser = kViaFirstGenerated - 1;

// The fields of a via row the via editors show under their names.
inline uint16_t& ViaColour(QNViaTblRec& r) { return r.reserved22; }
inline int32_t& ViaPriority(QNViaTblRec& r) { return r.reserved540[2]; }
inline int32_t& ViaDbConv(QNViaTblRec& r) { return r.convTarget; }
inline uint16_t ViaColour(const QNViaTblRec& r) { return r.reserved22; }
inline int32_t ViaPriority(const QNViaTblRec& r) { return r.reserved540[2]; }
inline int32_t ViaDbConv(const QNViaTblRec& r) { return r.convTarget; }
inline bool IsUserVia(const QNViaTblRec& r) { return r.viaNo >= 1 && r.viaNo <= kViaLastUser; }

// The rows of a via edit copy: i32 rows, i32 shown, i32 active, the rows.
struct ViaRows {
  int32_t* head = nullptr;
  QNViaTblRec* rows = nullptr;
  int Count() const { return head && head[0] > 0 ? head[0] : 0; }
  // The row holding via number n, or null.
  QNViaTblRec* Of(int32_t n) const;
};
ViaRows ViaRowsOf(void* copy);

// The rows of a via-layer edit copy: i32 rows, i32 rows, 128 rows.
struct ViaLayerRows {
  ViaLayerRec* rows = nullptr;
  int Count() const { return rows ? kViaLayerCount : 0; }
  ViaLayerRec* At(int index) const { return rows && index >= 0 && index < kViaLayerCount ? rows + index : nullptr; }
};
ViaLayerRows ViaLayerRowsOf(void* copy);

// The aperture word of via layer row vl on via v (0 for a word outside 1..128).
uint32_t ViaLayerWord(const QNViaTblRec& v, const ViaLayerRec& vl);

// Columns of the via-layer list (1260), the via list (1276) and the row
// editor's via-layer list (1276 of the row editor).
enum ViaLayerColumn : int {
  kVlColLayer, kVlColName, kVlColUsage, kVlColPolarity, kVlColColour, kVlColVia, kVlColHole, kVlColumnCount
};
extern const LBColumn kViaLayerColumns[kVlColumnCount + 1];
inline constexpr int kViaColumnCount = 19;
extern const LBColumn kViaColumns[kViaColumnCount + 1];
inline constexpr int kViaPadColumnCount = 11;
extern const LBColumn kViaPadColumns[kViaPadColumnCount + 1];

// What the level table says of a level number (looked up by number).
struct LevelFacts {
  bool found = false;
  int16_t layer = 0;
  uint32_t usage = 0;
  uint32_t polarity = 0;
};

class ViaTableModel {
 public:
  // Opens the via-layer, via, hole and base-size copies; clears every via
  // display flag and sets them again from the six via display slots.
  ViaTableModel(DDMContext* ctx, int limitLevel);

  TableEditorState& State() { return state_; }
  const TableEditorState& State() const { return state_; }
  bool HasCopies() const { return vias_.head && layers_.rows; }
  const ViaRows& Vias() const { return vias_; }
  const ViaLayerRows& Layers() const { return layers_; }
  const HoleRows& Holes() const { return holes_; }
  const SizeRows& Sizes() const { return sizes_; }

  // The via layers with a layer, in copy order: the display lists' items
  // after "設定なし" (item i + 1 is copy row DisplayRows()[i]).
  const std::vector<int>& DisplayRows() const { return displayRows_; }
  std::string DisplayItem(int item) const;
  int DisplayChoice(int list) const { return list >= 0 && list < kViaDisplayLists ? choice_[list] : 0; }
  // A display list chosen: true when a via display flag changed (marked).
  bool ChooseDisplay(int list, int item);
  // The copy row a display list shows (-1 none).
  int DisplayRow(int list) const;

  // Cells of the via-layer list (copy row) and the via list (list row r is
  // via number r + 1, up to the display count).
  std::string LayerCell(int row, int column) const;
  int32_t LayerColour(int row) const;
  std::string ViaCell(int row, int column) const;
  int32_t ViaRowColour(int row) const;

  // A click on a via-layer cell: the name (keyboard box, not under the
  // limit), the colour given (item of the colour list, not under the limit),
  // the hole display flag. True when the row changed (marked).
  bool SetLayerName(int row, const std::string& sjisName);
  bool SetLayerColour(int row, int32_t colour);
  bool ToggleLayerHole(int row);
  // Names with "[" or "]" are refused.
  static bool NameAccepted(const std::string& name);

  int Shown() const { return vias_.head ? vias_.head[1] : 0; }
  int Active() const { return vias_.head ? vias_.head[2] : 0; }
  // The highest user via number among the rows (the display count's bound).
  int MaxUserVia() const;
  bool SetShown(int n);
  bool SetActive(int n);
  // The active list: "1" to the display count, then every further via with
  // its priority display flag set.
  std::vector<int> ActiveList() const;
  // The item of the active list that shows the active via.
  int ActiveItem() const;

  // "クリア" of the selected vias (list rows); true when one changed.
  bool ClearVias(const std::vector<int>& rows);
  // The row editor changed something.
  void RowEdited() { state_.MarkModified(); }

  // OK: the via-layer and via copies written, the via display slots filled
  // from the flagged via layers, the levels linked to their via layers again.
  void Write();

 private:
  LevelFacts LevelOf(int16_t level) const;
  void ReadSlots();

  TableEditorState state_;
  ViaRows vias_;
  ViaLayerRows layers_;
  HoleRows holes_;
  SizeRows sizes_;
  std::vector<int> displayRows_;
  int choice_[kViaDisplayLists] = {};
};

// The via row editor's data. Every change that stores a different value sets
// the modified flag and tells the owner (via number, 0); a move to another
// via tells (via number, 1). Generated vias and the limit level edit nothing.
class ViaRowModel {
 public:
  using Notify = std::function<void(int viaNumber, int flag)>;
  ViaRowModel(DDMContext* ctx, int viaNumber, int limitLevel, Notify notify);

  DDMContext* Context() const { return ctx_; }
  const ViaRows& Vias() const { return vias_; }
  const ViaLayerRows& Layers() const { return layers_; }
  const HoleRows& Holes() const { return holes_; }
  const SizeRows& Sizes() const { return sizes_; }
  bool Limited() const { return limitLevel_ == kLimitLevelLimited; }
  // Tells the owner that what the via shows changed (a nested row edit).
  void TellShown() const;
  bool Modified() const { return modified_; }
  // The via shown: its position in the copy and its row.
  int Position() const { return position_; }
  QNViaTblRec* Rec() const { return position_ >= 0 && position_ < vias_.Count() ? vias_.rows + position_ : nullptr; }
  bool Editable() const;
  // Moves to the via at position p (0-based, held within the rows); true when it moved.
  bool MoveTo(int p);

  // "A%d" of a generated via's defined via, "" otherwise.
  std::string DefViaText() const;
  // 0 normal, 3 test terminal, 4 dummy (bits 8-11 of the set mode), and the
  // terminal or dummy number (1-15).
  uint32_t Kind() const;
  int KindNumber() const;
  bool SetKind(uint32_t kind);
  bool SetKindNumber(int n);

  bool CopyFrom(int viaNumber);
  bool ClearAll();
  // The pads of the given via-layer copy rows cleared.
  bool ClearLayers(const std::vector<int>& rows);
  // "<<": hole number (0: none selected; 2115 shown).
  bool AssignHole(int hole);
  bool ClearHole();
  // "<<": base size (0 none) into the given via-layer copy rows; 2115 when
  // either is missing.
  bool AssignPad(int size, const std::vector<int>& rows);
  bool SetDbConv(int32_t v);
  bool SetPriority(bool on);

  // Cells of the row editor's lists.
  std::string PadCell(int row, int column) const;
  std::string HoleCell(int index, int column) const;
  const std::vector<int>& SizeNumbers() const { return sizeNumbers_; }
  void RefillSizes();
  std::string SizeCell(int index, int column) const;

  // Around a nested hole or base-size row edit: the copy kept and, when the
  // user keeps the change, written into the design (the vias' hole sizes
  // follow in the via copy); else the kept copy goes back into the design
  // and the edit copy.
  std::vector<char> KeepHoles() const;
  void KeepHoleChange();
  void RestoreHoles(const std::vector<char>& kept);
  std::vector<char> KeepSizes() const;
  void KeepSizeChange();
  void RestoreSizes(const std::vector<char>& kept);

 private:
  void Changed();

  DDMContext* ctx_;
  int limitLevel_;
  Notify notify_;
  ViaRows vias_;
  ViaLayerRows layers_;
  HoleRows holes_;
  SizeRows sizes_;
  int position_ = 0;
  bool modified_ = false;
  std::vector<int> sizeNumbers_;
};

}  // namespace zev

struct WpsHeader;
// The via table editor (dialog 147) on the work file: 1 for OK, else 0.
extern "C" ZEVDLG_API int DLG_QNVia(WpsHeader* wps);
