// The library's grid over a QTableWidget.
#include "dialogs/grid_widget.h"

#include <QHeaderView>
#include <QMouseEvent>

#include <algorithm>

#include "dialogs/dialog_template.h"

namespace zev {
namespace {

Qt::Alignment QtAlign(int align) {
  switch (align) {
    case kGridRight: return Qt::AlignRight | Qt::AlignVCenter;
    case kGridCentre: return Qt::AlignCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

}  // namespace

ZevGrid::ZevGrid(QWidget* parent, int rows, int cols, int fixedRows, int fixedCols)
    : QTableWidget(rows, cols, parent), fixedRows_(fixedRows), fixedCols_(fixedCols) {
  // Fixed rows and columns are cells of the grid itself, so the dialogs
  // address every cell the same way; Qt's own headers stay hidden.
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setSelectionBehavior(QAbstractItemView::SelectItems);
  // SetCols gives align_ and fixedAlign_ one entry per column. Style indexes both by column, so
  // they must have their size before any cell is styled.
  SetCols(cols);
  SetRows(rows);
}

ZevGrid* ZevGrid::ReplaceControl(QWidget* dialog, int controlId, int rows, int cols, int fixedRows, int fixedCols) {
  QWidget* old = dialog->findChild<QWidget*>(QString::number(controlId), Qt::FindDirectChildrenOnly);
  auto* grid = new ZevGrid(dialog, rows, cols, fixedRows, fixedCols);
  grid->setObjectName(QString::number(controlId));
  // The old control is deleted here, so a pointer a caller fetched earlier dangles afterwards; a
  // new lookup by the same object name finds the grid.
  if (old) {
    grid->setGeometry(old->geometry());
    // isHidden() reports only an explicit hide. isVisible() would be false for every child while
    // the dialog itself is not yet shown, and the grid would stay hidden for good.
    grid->setVisible(!old->isHidden());
    grid->stackUnder(old);
    delete old;
  }
  return grid;
}

// Only added rows are styled: growing from 3 to 5 rows styles rows 3 and 4. Shrinking leaves row_
// as it was; SetText then does nothing if that row is gone, because ItemAt checks the bounds.
void ZevGrid::SetRows(int rows) {
  const int before = rowCount();
  setRowCount(rows);
  for (int r = before; r < rows; ++r)
    for (int c = 0; c < columnCount(); ++c) Style(r, c);
}

void ZevGrid::SetCols(int cols) {
  const int before = columnCount();
  setColumnCount(cols);
  // New columns start left-aligned and existing ones keep their setting. The resize comes before
  // the loop because Style reads the new entries.
  align_.resize(cols, kGridLeft);
  fixedAlign_.resize(cols, kGridLeft);
  for (int c = before; c < cols; ++c)
    for (int r = 0; r < rowCount(); ++r) Style(r, c);
}

// Cells get their item on first use and the table owns it. Outside the grid the result is null,
// which the callers treat as nothing to do. CellText reads without creating an item.
QTableWidgetItem* ZevGrid::ItemAt(int row, int col) {
  if (row < 0 || col < 0 || row >= rowCount() || col >= columnCount()) return nullptr;
  QTableWidgetItem* it = item(row, col);
  if (!it) {
    it = new QTableWidgetItem;
    setItem(row, col, it);
  }
  return it;
}

void ZevGrid::Style(int row, int col) {
  QTableWidgetItem* it = ItemAt(row, col);
  if (!it) return;
  if (Fixed(row, col)) {
    // Enabled without selectable: a fixed cell draws normally but the mouse cannot select it.
    it->setFlags(Qt::ItemIsEnabled);
    it->setBackground(palette().button());
    it->setTextAlignment(QtAlign(fixedAlign_[size_t(col)]));
  } else {
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    it->setTextAlignment(QtAlign(align_[size_t(col)]));
  }
}

// The inner max keeps the upper bound from falling below 0, which std::clamp does not allow, so an
// empty grid gives cell 0,0. In a grid of 5 rows, row 9 becomes 4. Qt's own current cell does not
// move.
void ZevGrid::SetCurrent(int row, int col) {
  row_ = std::clamp(row, 0, std::max(0, rowCount() - 1));
  col_ = std::clamp(col, 0, std::max(0, columnCount() - 1));
}

void ZevGrid::SetText(const QString& text) { SetCellText(row_, col_, text); }

void ZevGrid::SetCellText(int row, int col, const QString& text) {
  if (QTableWidgetItem* it = ItemAt(row, col)) it->setText(text);
}

QString ZevGrid::CellText(int row, int col) const {
  const QTableWidgetItem* it = item(row, col);
  return it ? it->text() : QString();
}

void ZevGrid::SetColAlignment(int col, int align) {
  if (col < 0 || col >= columnCount()) return;
  align_[size_t(col)] = align;
  for (int r = 0; r < rowCount(); ++r) Style(r, col);
}

void ZevGrid::SetFixedAlignment(int col, int align) {
  if (col < 0 || col >= columnCount()) return;
  fixedAlign_[size_t(col)] = align;
  for (int r = 0; r < rowCount(); ++r) Style(r, col);
}

GridRange ZevGrid::Selection() const {
  const QList<QTableWidgetSelectionRange> ranges = selectedRanges();
  if (ranges.isEmpty()) {
    // The current cell may be a fixed one, so it is pushed into the scrolling area: cell 0,0 with
    // one fixed row and column gives 1,1.
    const int r = std::max(row_, fixedRows_), c = std::max(col_, fixedCols_);
    return {r, r, c, c};
  }
  const QTableWidgetSelectionRange& s = ranges.front();
  return {s.topRow(), s.bottomRow(), s.leftColumn(), s.rightColumn()};
}

// The range is cut to the scrolling cells. In a 10 by 4 grid with one fixed row and column, rows
// 0..20 and columns 0..2 become rows 1..9 and columns 1..2. A range wholly inside the fixed cells
// still clears the old selection.
void ZevGrid::Select(const GridRange& range) {
  clearSelection();
  const int r1 = std::max(range.row1, fixedRows_), c1 = std::max(range.col1, fixedCols_);
  if (range.row2 < r1 || range.col2 < c1) return;
  setRangeSelected(QTableWidgetSelectionRange(r1, c1, std::min(range.row2, rowCount() - 1),
                                              std::min(range.col2, columnCount() - 1)),
                   true);
}

void ZevGrid::SetCellAlignment(int row, int col, int align) {
  if (QTableWidgetItem* it = ItemAt(row, col)) it->setTextAlignment(QtAlign(align));
}

void ZevGrid::SetCellFontSize(int row, int col, double points) {
  QTableWidgetItem* it = ItemAt(row, col);
  if (!it || points <= 0) return;
  QFont f = font();
  f.setPointSizeF(points);
  it->setFont(f);
}

// At 96 dpi, 720 twips give 720 * 96 / 1440 = 48 pixels.
int ZevGrid::TwipsToPixels(int twips) const { return DlgMulDiv(twips, logicalDpiX(), 1440); }

void ZevGrid::SetColWidthTwips(int col, int twips) { setColumnWidth(col, TwipsToPixels(twips)); }

void ZevGrid::TrackMouse(const QMouseEvent* event) {
  const QPoint p = event->position().toPoint();
  mouseRow_ = rowAt(p.y());
  mouseCol_ = columnAt(p.x());
}

namespace {

int ButtonOf(Qt::MouseButton b) {
  switch (b) {
    case Qt::RightButton: return ZevGrid::kMouseRight;
    case Qt::MiddleButton: return ZevGrid::kMouseMiddle;
    default: return ZevGrid::kMouseLeft;
  }
}

int ShiftOf(Qt::KeyboardModifiers m) {
  return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) | (m & Qt::AltModifier ? 4 : 0);
}

}  // namespace

// onMouseDown runs before the base class handles the press, so it still sees the previous
// selection.
void ZevGrid::mousePressEvent(QMouseEvent* event) {
  TrackMouse(event);
  pressed_ = true;
  afterDouble_ = false;
  if (onMouseDown) {
    const QPoint p = event->position().toPoint();
    onMouseDown(ButtonOf(event->button()), ShiftOf(event->modifiers()), p.x(), p.y());
  }
  QTableWidget::mousePressEvent(event);
}

// Qt sends this event in place of the second press. The sequence is press, release, double-click,
// release: the first release calls onClick, the second does not.
void ZevGrid::mouseDoubleClickEvent(QMouseEvent* event) {
  TrackMouse(event);
  pressed_ = false;
  afterDouble_ = true;
  if (onMouseDown) {
    const QPoint p = event->position().toPoint();
    onMouseDown(ButtonOf(event->button()), ShiftOf(event->modifiers()), p.x(), p.y());
  }
  QTableWidget::mouseDoubleClickEvent(event);
  if (onDblClick) onDblClick();
}

void ZevGrid::mouseMoveEvent(QMouseEvent* event) {
  TrackMouse(event);
  QTableWidget::mouseMoveEvent(event);
}

void ZevGrid::mouseReleaseEvent(QMouseEvent* event) {
  TrackMouse(event);
  // The base class goes first, so the callbacks below see the finished selection.
  QTableWidget::mouseReleaseEvent(event);
  if (onMouseUp) onMouseUp();
  const bool click = pressed_ && !afterDouble_;
  // The flags are reset before onClick runs, so a handler that opens a dialog and processes
  // further mouse events starts from a clean state.
  pressed_ = afterDouble_ = false;
  if (click && onClick) onClick();
}

}  // namespace zev
