/*
 * Holds a working copy of the level flags in rows of two cells and maps between level numbers and
 * cells. A press sets the column and the anchor, the selection change after it toggles the range
 * and uses the anchor up, and WriteBack copies the result out. The current column is static and so
 * shared by every model.
 */
#include "editor/info/level_select_model.h"

#include <algorithm>
#include <cstring>

#include "core/db/store/design_context.h"
#include "core/tables/level_table.h"
#include "editor/info/elem_frame.h"
#include "editor/shell/engine_env.h"
#include "platform/sjis.h"

namespace {
constexpr size_t kLevelNameBytes = sizeof(LevelRec::name);
}  // namespace

std::string LevelSel_CellText(int level, const std::string& sjisName) {
  std::string text = ElemFormat(" %d  ", level) + sjisName;
  if (static_cast<int>(text.size()) <= kLevelSelTextBytes) return text;
  size_t keep = 0;
  while (keep < text.size()) {
    const size_t step = plat::SjisIsLeadByte(static_cast<unsigned char>(text[keep])) ? 2 : 1;
    // With 30 bytes kept, a double-byte character would end at 32, over the limit of 31, so the
    // text stops at 30.
    if (keep + step > static_cast<size_t>(kLevelSelTextBytes)) break;
    keep += step;
  }
  text.resize(keep);
  return text;
}

LevelSelModel::LevelSelModel(int32_t* flags, const std::vector<std::string>& names)
    : flags_(flags), count_(static_cast<int>(names.size())) {
  for (int level = 1; level <= count_; ++level) {
    if (level % 2 == 1) rows_.emplace_back();
    // Level 5 goes to row 2, column 0, and level 6 to the same row, column 1.
    LevelSelCell& c = rows_.back().cell[(level - 1) % 2];
    c.text = LevelSel_CellText(level, names[level - 1]);
    c.flag = flags_ ? flags_[level - 1] : 0;
    c.level = level;
  }
}

int LevelSelModel::ColumnAt(int x, int cw) {
  int right = 0;
  for (int col = 0; col < 2; ++col) {
    // With cw 6 the right edges are 156 and 312: x 155 is column 0, 156 is column 1 and 312 gives
    // -1.
    right += kLevelSelColumnChars * cw;
    if (right > x) return col;
  }
  return -1;
}

void LevelSelModel::Press(int row, int col, bool doubleClick) {
  if (col < 0) return;
  current_ = col;
  // A double-click follows a press that has already toggled the cell; clearing the anchor keeps it
  // from toggling back.
  anchor_ = doubleClick ? -1 : row;
}

std::pair<int, int> LevelSelModel::SelectionChanged(int row) {
  if (anchor_ < 0 || row < 0 || row >= static_cast<int>(rows_.size())) return {-1, -1};
  const int from = std::min(anchor_, row), to = std::max(anchor_, row);
  anchor_ = -1;
  for (int r = from; r <= to; ++r) {
    int32_t& f = rows_[r].cell[current_].flag;
    f = f ? 0 : 1;
  }
  return {from, to};
}

void LevelSelModel::ToggleColumn(int col) {
  // The empty B cell of an odd last level flips too, but WriteBack ends at count_ and leaves it
  // out.
  for (LevelSelRow& r : rows_) r.cell[col].flag = r.cell[col].flag ? 0 : 1;
}

void LevelSelModel::WriteBack() const {
  if (!flags_) return;
  for (int level = 1; level <= count_; ++level) flags_[level - 1] = rows_[(level - 1) / 2].cell[(level - 1) % 2].flag;
}

std::vector<std::string> LogLevel_Items(const std::vector<std::string>& names) {
  std::vector<std::string> items;
  for (size_t i = 0; i < names.size(); ++i)
    items.push_back(ElemFormat("  %3d  %-32s", static_cast<int>(i + 1), names[i].c_str()));
  return items;
}

int LogLevel_Result(bool ok, int selectedIndex) { return ok && selectedIndex >= 0 ? selectedIndex + 1 : 0; }

std::vector<std::string> LevelSel_DesignNames() {
  std::vector<std::string> names;
  WPSHandle store = ENGENV_WorkStore();
  DDMContext* ctx = store ? DDM_Open(store) : nullptr;
  if (!ctx) return names;
  if (DataPH* t = DDM_Open_LevelTable(ctx)) {
    const int n = TLV_Get_Level_UseNum(t);
    for (int k = 1; k <= n; ++k) {
      const char* name = TLV_Get_LevelName(t, static_cast<int16_t>(k));
      // A missing name still adds an empty entry, so that position k - 1 stays level k. strnlen
      // covers a name that fills its field without a terminator.
      names.emplace_back(name ? std::string(name, strnlen(name, kLevelNameBytes)) : std::string());
    }
  }
  DDM_Close(ctx);
  return names;
}
