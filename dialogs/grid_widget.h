// The grid of the library's dialogs: rows and columns of text cells, the
// first rows and columns fixed (grey, never selected), column widths and the
// alignment of each column's cells and of its fixed cells, a current cell and
// a rectangular selection, and a mouse-up callback. The defined-via table and
// later the confirmation lists and the bulletin board use it.
#pragma once
#include <QTableWidget>

#include <functional>

#include "dialogs/zevdlg_api.h"

class QMouseEvent;

namespace zev {

// Alignments as the dialogs give them.
enum GridAlign : int { kGridLeft = 0, kGridRight = 1, kGridCentre = 2 };

// A selection: rows row1..row2 and columns col1..col2, inclusive.
struct GridRange {
  int row1 = 0, row2 = 0, col1 = 0, col2 = 0;
  bool operator==(const GridRange&) const = default;
};

class ZEVDLG_API ZevGrid : public QTableWidget {
 public:
  ZevGrid(QWidget* parent, int rows, int cols, int fixedRows, int fixedCols);
  // Puts a grid in place of the control controlId of dialog (same geometry,
  // object name and visibility); the new grid.
  static ZevGrid* ReplaceControl(QWidget* dialog, int controlId, int rows, int cols, int fixedRows, int fixedCols);

  int Rows() const { return rowCount(); }
  int Cols() const { return columnCount(); }
  void SetRows(int rows);
  void SetCols(int cols);
  int FixedRows() const { return fixedRows_; }
  int FixedCols() const { return fixedCols_; }

  // The current cell (fixed cells included, as the dialogs fill them).
  void SetCurrent(int row, int col);
  int Row() const { return row_; }
  int Col() const { return col_; }
  // The text of the current cell.
  void SetText(const QString& text);
  QString Text() const { return CellText(row_, col_); }
  void SetCellText(int row, int col, const QString& text);
  QString CellText(int row, int col) const;

  int ColWidth(int col) const { return columnWidth(col); }
  void SetColWidth(int col, int width) { setColumnWidth(col, width); }
  // Alignment of the column's scrolling cells and of its fixed cells.
  void SetColAlignment(int col, int align);
  void SetFixedAlignment(int col, int align);

  // The selection of scrolling cells; the current scrolling cell alone when
  // nothing is selected.
  GridRange Selection() const;
  void Select(const GridRange& range);

  // Called when a mouse button is released over the grid.
  std::function<void()> onMouseUp;

  // One cell's own alignment and font size (points); a later column
  // alignment applies to the cell again.
  void SetCellAlignment(int row, int col, int align);
  void SetCellFontSize(int row, int col, double points);
  // Column widths in twips (1/1440 inch) at the grid's resolution.
  void SetColWidthTwips(int col, int twips);
  int TwipsToPixels(int twips) const;

  // The cell under the mouse at its last press, move, release or double-click
  // over the grid (-1 where there is no cell).
  int MouseRow() const { return mouseRow_; }
  int MouseCol() const { return mouseCol_; }
  // Mouse buttons as the events give them.
  enum MouseButton : int { kMouseLeft = 1, kMouseRight = 2, kMouseMiddle = 4 };
  // A button went down (a double-click's second press too): button, shift
  // state (1 shift, 2 control, 4 alt) and position in pixels.
  std::function<void(int button, int shift, int x, int y)> onMouseDown;
  // A button went up over the grid after going down there (not the release
  // that ends a double-click).
  std::function<void()> onClick;
  // A double-click with any button.
  std::function<void()> onDblClick;

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  QTableWidgetItem* ItemAt(int row, int col);
  void Style(int row, int col);
  bool Fixed(int row, int col) const { return row < fixedRows_ || col < fixedCols_; }

  void TrackMouse(const QMouseEvent* event);

  int fixedRows_, fixedCols_;
  int row_ = 0, col_ = 0;
  int mouseRow_ = -1, mouseCol_ = -1;
  bool pressed_ = false;     // a press over the grid waits for its release
  bool afterDouble_ = false;  // the next release ends a double-click
  std::vector<int> align_, fixedAlign_;
};

}  // namespace zev
