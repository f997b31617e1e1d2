// The level table list's click memory.
//
// A press right of the last column counts as a press in the number column
// (the hit test finds no column there, and the level list treats every press
// outside the data columns alike). A press below the last row touches no row:
// the list handles it as usual and a following double click undoes nothing.
#include "dialogs/tables/level_list_model.h"

namespace zev {

void LevelListModel::Attach(LevelCopyHead* copy, int rowCount) {
  copy_ = copy;
  rowCount_ = copy ? rowCount : 0;
  hitColumn_ = -1;
  previousRow_ = 0;
  activated_ = false;
}

LevelRec* LevelListModel::Row(int row) const {
  if (!copy_ || row < 0 || row >= rowCount_) return nullptr;
  return reinterpret_cast<LevelRec*>(reinterpret_cast<char*>(copy_) + sizeof(LevelCopyHead)) + row;
}

LevelListModel::Effect LevelListModel::Press(int x, int y, int topRow) {
  Effect e;
  activated_ = false;
  hitColumn_ = LBHitColumn(columns_, x);
  if (hitColumn_ >= 1) return e;
  const int clicked = (y < 0 ? -1 : y / kLbItemHeight) + topRow;
  LevelRec* row = Row(clicked);
  if (!row) return e;
  previousRow_ = copy_->activeLevel - 1;
  copy_->activeLevel = clicked + 1;
  savedDisp_ = row->dispSts;
  row->dispSts = static_cast<uint16_t>(row->dispSts & ~kLevDispHidden);
  activated_ = true;
  e.listDefault = false;
  e.repaint[0] = previousRow_;
  e.repaint[1] = clicked;
  e.caret = clicked;
  return e;
}

LevelListModel::Effect LevelListModel::DoubleClick(int row) {
  Effect e;
  if (!activated_) return e;
  activated_ = false;
  const int active = copy_->activeLevel - 1;
  if (LevelRec* r = Row(active)) r->dispSts = savedDisp_;
  copy_->activeLevel = previousRow_ + 1;
  e.repaint[0] = active;
  e.repaint[1] = previousRow_;
  e.caret = row;
  return e;
}

}  // namespace zev
