// The inner-layer conduction dialog's window.
//
// The window keeps no table state: every click, double click, key and button
// goes to the model, and Refresh() writes the model's texts back into the
// head buttons and repaints the list. Values are typed in the keyboard boxes
// the model opens, over this window.
//
// NOTES ON THE DESIGN
// (1) Geometry is in units of the dialog font: w its average character width
//     and h its line height. The list is 70 w plus a scroll bar wide (columns
//     of 6, 18, 6 and eight of 5 w); the headings above it are three lines
//     high, and the list is as high as the window less four lines, so it and
//     the buttons under it follow the window when it is resized.
// (2) The window's first size is its smallest.
// (3) While read-only, OK, "クリア" and the head buttons are off, so only
//     "ｷｬﾝｾﾙ" or closing ends the dialog and nothing is written.
#include "dialogs/tools/inner_layer_dialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>

#include "core/base/res/string_table.h"
#include "dialogs/tools/tools_dialogs.h"
#include "platform/ui_thread.h"
#include "platform/window_class.h"

namespace zev {
namespace {

// Shows the model's table in a painted list under a strip of headings, with buttons beside and
// below it. The constructor measures the font, Build makes the children from those measures, and
// Place lays them out again on each resize. Input changes the model first and then asks for a
// repaint, because the list reads cells, selection and cursor from the model while it paints. An
// edit in the list also runs the edited hook, through which the dialog renews its caption and head
// buttons.
constexpr int kMargin = 6;
constexpr int kFirstRows = 16;  // rows the list shows at first
// Both the list's column edges and the headings' positions are summed from these widths, which
// keeps each heading over its column.
constexpr int kColumnChars[inn::kListColumns] = {6, 18, 6, 5, 5, 5, 5, 5, 5, 5, 5};
constexpr int kHeaderClass = 10;  // string id of the header window class name

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }
QString Str(int id) { return QString::fromUtf8(QNT_LoadString(id)); }

}  // namespace

// ------------------------------------------------------------------ list

InnerLayerList::InnerLayerList(inn::InnerDialogModel& model, int char_width, int line_height, QWidget* parent)
    : QAbstractScrollArea(parent), model_(model), line_(line_height) {
  setObjectName("1000");
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::StrongFocus);
  // edges_ has one entry more than there are columns: column c runs from edges_[c] up to, but not
  // including, edges_[c + 1]. With a character width of 10 the edges are 0, 60, 240, 300, 350 and
  // so on to 700.
  int x = 0;
  for (int c = 0; c < inn::kListColumns; ++c) {
    edges_[c] = x;
    x += kColumnChars[c] * char_width;
  }
  edges_[inn::kListColumns] = x;
  // The bar counts rows, not pixels: its value is the number of rows scrolled off the top.
  verticalScrollBar()->setSingleStep(1);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { viewport()->update(); });
}

int InnerLayerList::ContentWidth() const { return edges_[inn::kListColumns]; }

// At least 1, so that the page keys still move when the viewport is lower than one line.
int InnerLayerList::VisibleRows() const { return std::max(1, viewport()->height() / line_); }

// Gives -1 left of the first column and right of the last one.
int InnerLayerList::ColumnAt(int x) const {
  for (int c = 0; c < inn::kListColumns; ++c)
    if (x >= edges_[c] && x < edges_[c + 1]) return c;
  return -1;
}

int InnerLayerList::RowAt(int y) const {
  // Division rounds toward zero, so without this test a y just above the list would count as the
  // first row.
  if (y < 0) return -1;
  int row = verticalScrollBar()->value() + y / line_ + 1;
  return row < inn::kInnerRows ? row : -1;
}

QRect InnerLayerList::CellRect(int row, int column) const {
  int top = (row - 1 - verticalScrollBar()->value()) * line_;
  if (column < 0 || column >= inn::kListColumns || top < 0 || top >= viewport()->height()) return {};
  return QRect(edges_[column], top, edges_[column + 1] - edges_[column], line_);
}

void InnerLayerList::Refresh() { viewport()->update(); }

void InnerLayerList::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  int visible = VisibleRows();
  verticalScrollBar()->setPageStep(visible);
  // There are kInnerRows - 1 rows to show, so the largest value puts the last row on the last full
  // line. When the window grows, setRange also pulls a value that is now too large back into the
  // range.
  verticalScrollBar()->setRange(0, std::max(0, inn::kInnerRows - 1 - visible));
}

void InnerLayerList::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  const QPalette& pal = palette();
  p.fillRect(viewport()->rect(), pal.color(QPalette::Base));
  int first = verticalScrollBar()->value() + 1;
  for (int row = first; row < inn::kInnerRows; ++row) {
    int top = (row - first) * line_;
    // The test is on the row's top, so a row cut off by the lower edge is still drawn.
    if (top >= viewport()->height()) break;
    for (int c = 0; c < inn::kListColumns; ++c) {
      QRect cell(edges_[c], top, edges_[c + 1] - edges_[c], line_);
      p.fillRect(cell, pal.color(QPalette::Base));
      p.setPen(pal.color(QPalette::Text));
      Qt::Alignment align = Qt::AlignVCenter | (model_.CellCentred(row, c) ? Qt::AlignHCenter : Qt::AlignLeft);
      p.drawText(cell.adjusted(2, 0, -1, 0), align, Text(model_.CellText(row, c)));
      // Each cell draws only its bottom and right lines; the neighbours above and to the left
      // supply the other two.
      p.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
      p.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
      if (row == model_.SelectedRow() && c == model_.ColumnCursor()) {
        QPen dots(pal.color(QPalette::Text), 1, Qt::DotLine);
        p.setPen(dots);
        // drawRect's outline reaches one pixel past the rectangle's right and bottom, so taking
        // off 2 there keeps the dots just inside the grid lines.
        p.drawRect(cell.adjusted(1, 1, -2, -2));
      }
    }
  }
}

void InnerLayerList::SelectRow(int row) {
  // Clamping lets the keys ask for rows beyond either end: a page up from row 3 lands on row 1.
  row = std::clamp(row, 1, inn::kInnerRows - 1);
  model_.ClickCell(row, model_.ColumnCursor());
  QScrollBar* bar = verticalScrollBar();
  if (row - 1 < bar->value()) bar->setValue(row - 1);
  // Scrolls just far enough. With 16 rows visible and the bar at 0, row 17 sets the bar to 1,
  // which shows rows 2 to 17.
  if (row - 1 >= bar->value() + VisibleRows()) bar->setValue(row - VisibleRows());
  viewport()->update();
}

void InnerLayerList::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  QPoint at = event->position().toPoint();
  int row = RowAt(at.y());
  if (row < 0) return;
  model_.ClickCell(row, ColumnAt(at.x()));
  viewport()->update();
}

void InnerLayerList::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  QPoint at = event->position().toPoint();
  int row = RowAt(at.y()), column = ColumnAt(at.x());
  // This turns away the first column, which a double click does not edit, as well as the -1 of a
  // point outside the columns.
  if (row < 0 || column < 1) return;
  model_.EditCell(row, column);
  if (edited) edited();
  viewport()->update();
}

void InnerLayerList::keyPressEvent(QKeyEvent* event) {
  int row = model_.SelectedRow();
  switch (event->key()) {
    case Qt::Key_Left: model_.MoveColumn(-1); break;
    case Qt::Key_Right: model_.MoveColumn(1); break;
    // SelectRow repaints by itself, so the row keys return at once; only the two column keys go on
    // to the update at the end.
    case Qt::Key_Up: return SelectRow(row - 1);
    case Qt::Key_Down: return SelectRow(row + 1);
    case Qt::Key_PageUp: return SelectRow(row - VisibleRows());
    case Qt::Key_PageDown: return SelectRow(row + VisibleRows());
    case Qt::Key_Home: return SelectRow(1);
    case Qt::Key_End: return SelectRow(inn::kInnerRows - 1);
    // Keys the list does not use go to the base, which leaves them unaccepted, so Enter and Escape
    // still reach the dialog.
    default: return QAbstractScrollArea::keyPressEvent(event);
  }
  viewport()->update();
}

// ---------------------------------------------------------------- dialog

InnerLayerDialog::InnerLayerDialog(inn::InnerDialogModel& model, QWidget* parent)
    : QDialog(parent), model_(model) {
  setObjectName("101");
  setWindowTitle(Text(model_.Caption()));
  QFont f;
  f.setFamilies({"IPAPGothic", "IPAGothic"});
  f.setPointSize(12);
  setFont(f);
  QFontMetrics fm(f);
  // Neither unit may be 0: the list divides by the line height to find rows.
  w_ = std::max(1, fm.averageCharWidth());
  h_ = std::max(1, fm.height() + fm.leading());
  // Build needs w_ and h_, and Refresh writes into the head buttons that Build makes, so this
  // order must stay.
  Build();
  Refresh();
  // Row 1 is picked at the start, so the arrow keys have a row to move from.
  model_.ClickCell(1, model_.ColumnCursor());
  list_->setFocus();
}

void InnerLayerDialog::Build() {
  list_ = new InnerLayerList(model_, w_, h_, this);
  list_->edited = [this] { Refresh(); };
  auto column_x = [this](int c) {
    int x = kMargin;
    for (int i = 0; i < c; ++i) x += kColumnChars[i] * w_;
    return x;
  };
  const std::string header_class = QNT_LoadString(kHeaderClass);
  // The first three headings take the full three lines. The other eight columns share one heading
  // of this height with their buttons below it. Giving the buttons 3 * h_ - half absorbs the
  // rounding: for h_ 17 that is 25 and 26, together 51.
  const int half = h_ * 3 / 2;
  for (int c = 0; c < 3; ++c)
    plat::CreateClassWindow(header_class, QNT_LoadString(inn::kStrInnHeadingNumber + c), column_x(c), kMargin,
                            kColumnChars[c] * w_, 3 * h_, this, 0);
  plat::CreateClassWindow(header_class, QNT_LoadString(inn::kStrInnHeadingNumber + 3), column_x(3), kMargin,
                          8 * kColumnChars[3] * w_, half, this, 0);
  for (int i = 0; i < 8; ++i) {
    QPushButton* b = new QPushButton(this);
    b->setObjectName(QString::number(1002 + i));
    b->setGeometry(column_x(3 + i), kMargin + half, kColumnChars[3] * w_, 3 * h_ - half);
    // Push buttons in a QDialog are auto-default unless told otherwise, and one with the focus
    // would then take Enter from OK.
    b->setAutoDefault(false);
    b->setEnabled(model_.EditsEnabled());
    connect(b, &QPushButton::clicked, this, [this, i] {
      model_.EditHead(i);
      Refresh();
    });
    heads_[i] = b;
  }
  auto button = [this](int id, int text_id) {
    QPushButton* b = new QPushButton(Str(text_id), this);
    b->setObjectName(QString::number(id));
    b->setAutoDefault(false);
    return b;
  };
  ok_ = button(1, inn::kStrInnOk);
  ok_->setDefault(true);
  cancel_ = button(2, inn::kStrInnCancel);
  clear_ = button(1001, inn::kStrInnClear);
  first_half_ = button(1010, inn::kStrInnFirstHalf);
  second_half_ = button(1011, inn::kStrInnSecondHalf);
  for (QPushButton* b : {ok_, clear_}) b->setEnabled(model_.EditsEnabled());
  connect(ok_, &QPushButton::clicked, this, [this] {
    // The button's enabled state was set once in Build; the model is asked again here, so its
    // answer at the time of the click decides.
    if (model_.EditsEnabled()) accept();
  });
  connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
  connect(clear_, &QPushButton::clicked, this, [this] {
    model_.Clear();
    Refresh();
  });
  connect(first_half_, &QPushButton::clicked, this, [this] {
    model_.ShowFirstHalf();
    Refresh();
  });
  connect(second_half_, &QPushButton::clicked, this, [this] {
    model_.ShowSecondHalf();
    Refresh();
  });

  // Place must compute the same list width. For the height, it takes two margins and four lines
  // off the window, three for the headings and one for the half buttons, and so gets back exactly
  // the list_height used here.
  const int list_width = list_->ContentWidth() + list_->verticalScrollBar()->sizeHint().width() + 2 * list_->frameWidth();
  const int list_height = kFirstRows * h_ + 2 * list_->frameWidth();
  resize(kMargin + list_width + w_ + 12 * w_ + kMargin, kMargin + 3 * h_ + list_height + h_ + kMargin);
  setMinimumSize(size());
  // A window not yet shown gets its resize event only when it is shown, so the children are laid
  // out here as well.
  Place();
}

void InnerLayerDialog::Place() {
  if (!list_) return;
  const int list_width = list_->ContentWidth() + list_->verticalScrollBar()->sizeHint().width() + 2 * list_->frameWidth();
  const int top = kMargin + 3 * h_;
  const int list_height = std::max(h_, height() - 2 * kMargin - 4 * h_);
  list_->setGeometry(kMargin, top, list_width, list_height);
  // The two half buttons sit under the last eight columns, which start 30 w in and are 40 w wide
  // together, so each button gets 20 w.
  const int via_x = kMargin + (kColumnChars[0] + kColumnChars[1] + kColumnChars[2]) * w_;
  const int half_width = 8 * kColumnChars[3] * w_ / 2;
  first_half_->setGeometry(via_x, top + list_height, half_width, h_);
  second_half_->setGeometry(via_x + half_width, top + list_height, half_width, h_);
  const int right_x = kMargin + list_width + w_;
  const int button_height = h_ * 3 / 2;
  // Tops at 0, 2 and 4 button heights leave a gap of one button height between the buttons.
  ok_->setGeometry(right_x, top, 12 * w_, button_height);
  cancel_->setGeometry(right_x, top + 2 * button_height, 12 * w_, button_height);
  clear_->setGeometry(right_x, top + 4 * button_height, 12 * w_, button_height);
}

void InnerLayerDialog::Refresh() {
  setWindowTitle(Text(model_.Caption()));
  for (int i = 0; i < 8; ++i) heads_[i]->setText(Text(model_.HeadText(i)));
  list_->Refresh();
}

void InnerLayerDialog::resizeEvent(QResizeEvent* event) {
  // The base handles the new size first; Place then reads the height from the window itself.
  QDialog::resizeEvent(event);
  Place();
}

void InnerLayerDialog::paintEvent(QPaintEvent* event) {
  QDialog::paintEvent(event);
  QPainter p(this);
  p.setPen(palette().color(QPalette::WindowText));
  // The lowest pixel row of the heading strip, directly above the list's top edge.
  const int y = kMargin + 3 * h_ - 1;
  p.drawLine(kMargin, y, kMargin + list_->width() - 1, y);
}

int RunInnerLayerDialog(inn::InnerDialogModel& model, plat::Hwnd owner) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;  // no widgets without one
  int result = 0;
  plat::CallOnUiThread([&] {
    InnerLayerDialog dlg(model, static_cast<QWidget*>(owner));
    // The boxes the model opens must lie over this window while it runs. The caller's window is
    // put back before dlg goes out of scope, or the model would keep a pointer to a destroyed
    // window.
    model.SetOwner(&dlg);
    // 1 only after OK; cancelling and closing both give 0.
    result = dlg.exec() == QDialog::Accepted ? 1 : 0;
    model.SetOwner(owner);
  });
  return result;
}

}  // namespace zev
