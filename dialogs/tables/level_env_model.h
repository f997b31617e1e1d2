// The level environment editor without its windows: the list of every level
// with its layer, usage, type, polarity, check switch, defined-via layer name,
// rule, conversion number and pair (dialog 165), the row editor that changes a
// level's layer, polarity, usage, type, defined-via layer name and pair
// (dialog 166), and OK, which writes the level table back and links every
// level to its via layer again.
//
// Both work on the edit copies the design context caches, so the row editor
// changes the list's copies in place. Rows are the level copy's rows in
// level-number order ("row" 0-based); level numbers found in rows (pairs,
// notices) are looked up by number.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/tables/level_table.h"
#include "core/tables/via_table.h"
#include "dialogs/tables/lb_columns.h"
#include "dialogs/tables/table_frame.h"
#include "dialogs/zevdlg_api.h"

struct WpsHeader;

namespace zev {

inline constexpr int kLevelEnvDialogId = 165;
inline constexpr int kLevelEnvRowDialogId = 166;
inline constexpr int kLevelEnvColumnCount = 12;

// The list's column table (ends with a width-0 entry).
extern const LBColumn kLevelEnvColumns[];

// Usages whose levels can carry pads, and those that keep the check switch.
bool LevelUsageCarriesPads(uint32_t usage);
bool LevelUsageKeepsCheck(uint32_t usage);

// Links every level of the level copy to the first via-layer row (in row
// order) of its usage and its layer, a layer of 0 linking none: the level's
// via-layer index becomes that row's number, else 0. True when at least one
// level was linked. Reads the via-layer copy only.
bool LinkLevelsToViaLayers(void* levelCopy, const void* viaLayerCopy);

// What the list and the row editor share: the three copies on one context.
class LevelEnvCopies {
 public:
  explicit LevelEnvCopies(DDMContext* ctx);
  bool Ready() const { return levels_ != nullptr; }
  DDMContext* Context() const { return ctx_; }
  int LevelCount() const;
  int ShownCount() const;
  LevelCopyHead* Head() { return levels_; }
  void* ViaLayers() { return viaLayers_; }
  LevelRec* Row(int row);
  const LevelRec* Row(int row) const;
  // The row of level k, -1 for none.
  int RowOfLevel(int k) const;
  // The via-layer row of a level row (by number), or null.
  ViaLayerRec* ViaLayerOf(const LevelRec& r);
  // The defined-via layer names in entry order.
  std::vector<std::string> DefViaNames() const;
  // The name of entry k (1-based), "" for none.
  std::string DefViaName(int k) const;
  // The board's layer count (of the design's level table).
  int LayerCount() const;
  // Forgets the level copy (after OK freed it).
  void DropLevels() { levels_ = nullptr; }

 protected:
  DDMContext* ctx_;
  LevelCopyHead* levels_;
  void* viaLayers_;
  void* defViaNames_;
};

// Dialog 165.
class LevelEnvModel : public LevelEnvCopies {
 public:
  LevelEnvModel(DDMContext* ctx, int limitLevel);
  // Drops the copies OK did not write: a cancelled run leaves nothing behind
  // in the context for the next editor opened on it.
  ~LevelEnvModel();
  LevelEnvModel(const LevelEnvModel&) = delete;
  LevelEnvModel& operator=(const LevelEnvModel&) = delete;

  TableEditorState& State() { return state_; }
  bool Limited() const { return state_.Limited(); }

  // The 12 cell texts of a row.
  std::vector<std::string> CellTexts(int row);

  // The row editor's notice about level k: flag 0 after a change.
  void RowEditorNotice(int level, int flag);
  // The row editor ended: its result (non-zero counts as a change) and
  // whether it assigned a defined-via layer name.
  void RowEditorEnded(int result, bool defViaNameSet);
  bool DefViaNameSet() const { return defViaNameSet_; }

  // OK: false (nothing written) when the defined-via layer name question is
  // not answered with OK; else the level table written (2110 when that fails,
  // the rest still done), the levels linked to their via layers, the via-layer
  // table and the level table written again, and the level copy freed.
  bool Ok(void* owner = nullptr);

  // Tests make the level write fail with this.
  std::function<int(DDMContext*, const void*)> levelWriter;

 private:
  TableEditorState state_;
  bool defViaNameSet_ = false;
};

// Dialog 166 on the copies of its opener's context, showing level row row.
class LevelEnvRowModel : public LevelEnvCopies {
 public:
  // (level number, flag): flag 1 when only the level shown changed, 0 when
  // that level's data changed.
  using Notice = std::function<void(int level, int flag)>;
  LevelEnvRowModel(DDMContext* ctx, int row, Notice notice = {});

  int CurrentRow() const { return row_; }
  const LevelRec* Current() const { return Row(row_); }
  bool Changed() const { return changed_; }
  bool DefViaNameSet() const { return defViaNameSet_; }

  // The lists' items and the items the shown level selects (-1 none).
  std::vector<std::string> LayerItems() const;
  int LayerItem() const;
  std::vector<std::string> PairItems() const;
  int PairItem() const;
  int DefViaItem() const;
  // The defined-via layer name may be given only once, on a level with a via layer.
  bool DefViaEditable();

  // Steps to another row (clamped to the rows); true when it moved.
  bool Step(int delta);
  bool MoveTo(int row);

  // Each returns true when the copy changed. Questions 2004 and 2005 are
  // asked here; No leaves everything as it was.
  bool ChooseLayer(int item);
  bool ChooseUsage(uint32_t usage);
  bool ChooseType(uint32_t type);
  bool ChooseDefVia(int item);
  bool SetNegative(bool negative);
  // Pair level p (0 clears): 2117 when another level already pairs with p,
  // 2116 when p is paired with a third level; nothing changes then.
  bool ChoosePair(int p);

 private:
  LevelRec* Mutable() { return Row(row_); }
  void Tell(int level, int flag) {
    if (notice_) notice_(level, flag);
  }
  void DataChanged() {
    changed_ = true;
    Tell(Current()->number, 0);
  }

  int row_;
  Notice notice_;
  bool changed_ = false;
  bool defViaNameSet_ = false;
};

}  // namespace zev

// The level environment editor on the work file: 1 after OK, else 0.
extern "C" ZEVDLG_API int DLG_Edtlevel(WpsHeader* wps);
