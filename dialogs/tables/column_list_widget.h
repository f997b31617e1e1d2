// The list of the table editors: one row per item, drawn by LBDrawColumns
// through a plat::Dc over the list's painter, 14 pixels an item. The dialog
// gives the column table and a function that formats a row; the list asks for
// rows as it paints them.
#pragma once
#include <QListWidget>

#include <functional>
#include <string>

#include "dialogs/tables/lb_columns.h"

namespace zev {

// What one row shows: its column texts (LbTexts) and the colour of its colour cells.
struct LbRow {
  std::string texts;
  int32_t colour = 0;
};

class ZevColumnList : public QListWidget {
 public:
  using RowSource = std::function<LbRow(int index)>;
  // columns must outlive the list (the dialogs keep static tables).
  ZevColumnList(QWidget* parent, const LBColumn* columns, RowSource rows);

  // Puts a column list in place of the template's list control listId of
  // dialog (same geometry, object name and visibility); the new list.
  static ZevColumnList* ReplaceControl(QWidget* dialog, int listId, const LBColumn* columns, RowSource rows);

  const LBColumn* Columns() const { return columns_; }
  // Refills the list with count items (selection cleared).
  void SetCount(int count);
  // Repaints the rows (after their data changed).
  void RefreshRows();
  // Moves the dialog's header controls over the columns; a header whose column
  // ends past the client width less 9 pixels is hidden.
  void LayoutHeaders();
  // Draws item index into dc at rect (the list's painting, and tests).
  void DrawItem(plat::Dc* dc, int index, const plat::Rect& rect, bool selected) const;
  LbSysColours SysColours() const;

 private:
  const LBColumn* columns_;
  RowSource rows_;
};

}  // namespace zev
