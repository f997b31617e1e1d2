// The mouse handling of the level table's list without its window: a press in
// the level-number column makes the pressed level the active one and shows it
// if it was hidden; a double click that follows undoes that press (the double
// click opens the row editor instead). The model keeps the click memory and
// works on the level table copy the dialog hands it.
#pragma once
#include <cstdint>

#include "core/tables/level_table.h"
#include "dialogs/tables/lb_columns.h"

namespace zev {

class LevelListModel {
 public:
  explicit LevelListModel(const LBColumn* columns) : columns_(columns) {}

  // The copy's head (rows follow it) and how many rows the list shows.
  void Attach(LevelCopyHead* copy, int rowCount);

  struct Effect {
    bool listDefault = true;      // the list handles the press itself (selection)
    int repaint[2] = {-1, -1};    // rows to repaint, -1 none
    int caret = -1;               // row to put the caret on, -1 leave it
  };
  // A button press at (x, y) in list coordinates with topRow the first shown row.
  Effect Press(int x, int y, int topRow);
  // A double click on row (0-based); the dialog opens the row editor afterwards.
  Effect DoubleClick(int row);

  int HitColumn() const { return hitColumn_; }
  int PreviousRow() const { return previousRow_; }

 private:
  LevelRec* Row(int row) const;

  const LBColumn* columns_;
  LevelCopyHead* copy_ = nullptr;
  int rowCount_ = 0;
  int hitColumn_ = -1;
  int previousRow_ = 0;
  uint16_t savedDisp_ = 0;
  bool activated_ = false;  // the last press made a row active
};

}  // namespace zev
