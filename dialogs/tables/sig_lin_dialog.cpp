// NOTES ON THE DESIGN
// (1) Geometry is in units of the dialog font: w its average character width
//     and h its line height. The headers sit at 7h - 6, the list at 8h and
//     100 w plus a scroll bar wide; the list follows the window's height.
// (2) The window's first size is its smallest and its only width.
// (3) The filter keys paint their captions red while on.
#include "dialogs/tables/sig_lin_dialog.h"

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

#include "dialogs/tables/tables_dialogs.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/ui_thread.h"

namespace zev {
namespace {

QString Text(const std::string& utf8) { return QString::fromStdString(utf8); }
QString Str(int id) { return QString::fromUtf8(ZevLoadString(id)); }
const QColor kGrid(192, 192, 192);

// The dialogs derive their cell width and line height from this font, so changing it rescales
// their layout.
QFont DialogFont() {
  QFont f;
  f.setFamilies({"IPAGothic", "IPAPGothic"});
  f.setPointSize(10);
  return f;
}

// Red is in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xFF8000 becomes 255, 128, 0.
QColor Rgb(uint32_t rgb) { return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF)); }

}  // namespace

// ------------------------------------------------------------------ list

SigLinList::SigLinList(sln::SigLinDialogModel& model, int char_width, int line_height, QWidget* parent)
    : QAbstractScrollArea(parent), model_(model), w_(char_width), h_(line_height) {
  setObjectName(QString::number(kSlnList));
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setFocusPolicy(Qt::StrongFocus);
  // The scroll bar counts rows, not pixels, so one step moves the list by one row and its value is
  // the first row painted.
  verticalScrollBar()->setSingleStep(1);
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { viewport()->update(); });
}

// Only whole rows count: a viewport of 100 pixels with 16-pixel rows gives 6. The minimum of 1
// keeps the page step and the range usable in a tiny window.
int SigLinList::VisibleRows() const { return std::max(1, viewport()->height() / h_); }

// With the list scrolled to row 10 and 16-pixel rows, y 40 is row 10 + 2 = 12. Negative y is
// tested first because integer division would round a small one up to 0 and hit the top row. Below
// the last row the result is -1.
int SigLinList::RowAt(int y) const {
  if (y < 0) return -1;
  const int row = verticalScrollBar()->value() + y / h_;
  return row < model_.ShownCount() ? row : -1;
}

int SigLinList::TopRow() const { return verticalScrollBar()->value(); }

// The range is set before the value because the scroll bar clamps the value to its range. A row
// near the end therefore may not become the top row.
void SigLinList::ScrollTo(int row) {
  verticalScrollBar()->setRange(0, std::max(0, model_.ShownCount() - VisibleRows()));
  verticalScrollBar()->setValue(row);
  viewport()->update();
}

// Called after anything that may change the number of shown rows or the window height. When the
// range shrinks, the scroll bar pulls its value back, so the view does not stay beyond the last
// row.
void SigLinList::Refresh() {
  verticalScrollBar()->setPageStep(VisibleRows());
  verticalScrollBar()->setRange(0, std::max(0, model_.ShownCount() - VisibleRows()));
  viewport()->update();
}

void SigLinList::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  Refresh();
}

// Rows are painted from the scroll position down, cell by cell, with all contents asked from the
// model. In a selected row only the cell in the current column is highlighted.
void SigLinList::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  const QPalette& pal = palette();
  p.fillRect(viewport()->rect(), pal.color(QPalette::Base));
  const int first = verticalScrollBar()->value();
  for (int row = first; row < model_.ShownCount(); ++row) {
    const int top = (row - first) * h_;
    // Painting stops at the first row that starts below the viewport, so a partly visible last row
    // is still drawn.
    if (top >= viewport()->height()) break;
    int x = 0;
    const bool selected = model_.Selected(row);
    for (int c = 0; c < sln::kColumns; ++c) {
      const QRect cell(x, top, sln::kColumnChars[c] * w_, h_);
      x += cell.width();
      const bool lit = selected && c == model_.CurrentColumn();
      QColor fill = pal.color(lit ? QPalette::Highlight : QPalette::Base);
      // The colour cell shows its palette colour unless it is highlighted, its number is 0 or the
      // model has no RGB for it.
      if (c == sln::kColColour && !lit && model_.CellColour(row) != 0) {
        const uint32_t rgb = model_.PaletteRgb(model_.CellColour(row));
        if (rgb != sln::kNoRgb) fill = Rgb(rgb);
      }
      p.fillRect(cell, fill);
      const bool red = model_.CellRed(row, c);
      // Red takes precedence over the highlight's text colour.
      p.setPen(red ? QColor(Qt::red) : pal.color(lit ? QPalette::HighlightedText : QPalette::Text));
      const Qt::Alignment align = Qt::AlignVCenter | (model_.CellRightAligned(c) ? Qt::AlignRight : Qt::AlignLeft);
      p.drawText(cell.adjusted(1, 0, -1, 0), align, Text(model_.CellText(row, c)));
      p.setPen(kGrid);
      // Each cell draws just its bottom and right edge, so neighbouring cells do not double the
      // grid lines.
      p.drawLine(cell.left(), cell.bottom(), cell.right(), cell.bottom());
      p.drawLine(cell.right(), cell.top(), cell.right(), cell.bottom());
      // The caret cell gets a double dotted frame, and the whole row gets a single one after its
      // cells. Both appear only while the list has the focus.
      if (row == model_.Caret() && c == model_.CurrentColumn() && hasFocus()) {
        p.setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        p.drawRect(cell.adjusted(1, 1, -2, -2));
      }
    }
    // x has by now grown to the sum of all column widths, so the frame spans the full row.
    if (row == model_.Caret() && hasFocus()) {
      p.setPen(QPen(pal.color(QPalette::Text), 1, Qt::DotLine));
      p.drawRect(QRect(0, top, x, h_).adjusted(0, 0, -1, -1));
    }
  }
}

// Shared by single and double clicks. The row is reported even when the model refuses the click
// and the result is false. A click below the last row returns true with row -1 and leaves
// selection, anchor and caret alone.
bool SigLinList::Click(QMouseEvent* event, int* row) {
  const QPoint at = event->position().toPoint();
  const int column = sln::SigLinDialogModel::ColumnAt(at.x(), w_);
  *row = RowAt(at.y());
  if (!model_.BeginClick(column)) return false;
  if (*row < 0) return true;
  const Qt::KeyboardModifiers mods = event->modifiers();
  // Shift selects from the anchor to the clicked row and keeps the anchor: with anchor 3, a click
  // on 6 selects 3 to 6, and a further one on 1 selects 1 to 3. With Ctrl held too, the range is
  // added to the existing selection.
  if (mods & Qt::ShiftModifier) {
    if (!(mods & Qt::ControlModifier)) model_.DeselectAll();
    for (int r = std::min(anchor_, *row); r <= std::max(anchor_, *row); ++r) model_.SetSelected(r, true);
  } else if (mods & Qt::ControlModifier) {
    model_.SetSelected(*row, !model_.Selected(*row));
    anchor_ = *row;
  } else {
    model_.DeselectAll();
    model_.SetSelected(*row, true);
    anchor_ = *row;
  }
  model_.SetCaret(*row);
  return true;
}

void SigLinList::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(event);
  int row = -1;
  Click(event, &row);
  viewport()->update();
}

void SigLinList::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  int row = -1;
  // The selection is updated as for a single click first, so the model's DoubleClick works on the
  // caret and column under the pointer. Without a row there is nothing to edit.
  if (!Click(event, &row) || row < 0) return;
  model_.DoubleClick();
  if (edited) edited();
  viewport()->update();
}

// ---------------------------------------------------------------- dialog

SigLinDialog::SigLinDialog(sln::SigLinDialogModel& model, QWidget* parent) : QDialog(parent), model_(model) {
  setObjectName(QString::number(sln::kDlgTable));
  setFont(DialogFont());
  QFontMetrics fm(font());
  w_ = std::max(1, fm.averageCharWidth());
  h_ = std::max(1, fm.height() + fm.leading());
  model_.SetOwner(this);
  model_.Open();
  Build();
  Refresh();
  list_->ScrollTo(model_.TopRow());
  list_->setFocus();
}

void SigLinDialog::Build() {
  setWindowTitle(Text(model_.Caption()));
  auto* group = new QGroupBox(Str(kStrSlnKeyGroup), this);
  group->setObjectName(QString::number(kSlnKeyGroup));
  group->setGeometry(0, 0, 62 * w_, 6 * h_ + h_ / 2);
  for (int k = 0; k < sln::kFilterKeys; ++k) {
    auto* b = new QPushButton(Str(kStrSlnKeyFirst + k), this);
    b->setObjectName(QString::number(kSlnKeyFirst + k));
    b->setAutoDefault(false);
    // Ten keys a row, 6w apart and 5.5w wide. Key 13 is in column 3 of the second row: x = w + 18w
    // = 19w, and with h 16 y = 16 + 4 + 28 = 48.
    b->setGeometry(w_ + (k % 10) * 6 * w_, h_ + h_ / 4 + (k / 10) * (h_ * 7 / 4), 11 * w_ / 2, h_ * 3 / 2);
    connect(b, &QPushButton::clicked, this, [this, k] {
      // The list returns to the top only when the model reports a change, but the keys are
      // recoloured either way.
      if (model_.ToggleKey(k)) list_->ScrollTo(0);
      Refresh();
    });
    keys_[size_t(k)] = b;
  }
  auto button = [this](int id, const QString& text, int x, int y, int width) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QString::number(id));
    // With auto-default off, a focused button does not take over Enter from the OK button, which
    // is made the default below.
    b->setAutoDefault(false);
    b->setGeometry(x, y, width, h_ * 3 / 2);
    return b;
  };
  auto* label = new QLabel(Str(kStrSlnNetCount), this);
  label->setObjectName(QString::number(kSlnNetCountLabel));
  label->setGeometry(64 * w_, h_, 12 * w_, h_);
  auto* count = new QLabel(Text(model_.RowCountText()), this);
  count->setObjectName(QString::number(kSlnRowCount));
  count->setGeometry(64 * w_, 2 * h_, 14 * w_, h_);
  QPushButton* multi = button(kSlnMulti, Str(kStrSlnMulti), 64 * w_, 3 * h_ + h_ / 2, 10 * w_);
  QPushButton* move = button(kSlnMove, Str(kStrSlnMove), 75 * w_, 3 * h_ + h_ / 2, 10 * w_);
  QPushButton* out = button(kSlnCsvOutButton, Str(kStrSlnCsvOut), 64 * w_, 5 * h_ + h_ / 4, 10 * w_);
  QPushButton* in = button(kSlnCsvInButton, Str(kStrSlnCsvIn), 75 * w_, 5 * h_ + h_ / 4, 10 * w_);
  QPushButton* ok = button(1, Str(kStrSlnOk), 88 * w_, h_, 12 * w_);
  cancel_ = button(2, Str(kStrSlnCancel), 88 * w_, 3 * h_, 12 * w_);
  ok->setDefault(true);
  // Under the limit, multi-set, move and OK are disabled, while Cancel, both CSV buttons and the
  // column headers stay enabled.
  for (QPushButton* b : {multi, move, ok}) b->setEnabled(!model_.Limited());

  int x = 0;
  for (int c = 0; c < sln::kColumns; ++c) {
    const QRect r(x, 7 * h_ - 6, sln::kColumnChars[c] * w_, h_ + 6);
    x += r.width();
    // Columns up to kColName have plain labels as headers. The later ones have buttons that pass
    // their column to the model.
    if (c <= sln::kColName) {
      auto* head = new QLabel(Str(kStrSlnHeadNumber + c), this);
      head->setAlignment(Qt::AlignCenter);
      head->setFrameShape(QFrame::Panel);
      head->setObjectName(QString::number(kSlnHeadFirst + c));
      head->setGeometry(r);
      continue;
    }
    QPushButton* head = button(kSlnHeadFirst + c, Str(kStrSlnHeadNumber + c), r.x(), r.y(), r.width());
    // The button helper makes buttons 1.5 lines high, so the height is set again to match the
    // label headers.
    head->setFixedHeight(r.height());
    connect(head, &QPushButton::clicked, this, [this, c] {
      model_.HeaderClick(c);
      Refresh();
    });
  }

  list_ = new SigLinList(model_, w_, h_, this);
  list_->edited = [this] {
    // Scrolls only when the model's top row differs from the one on screen after an edit.
    if (model_.TopRow() != list_->TopRow()) list_->ScrollTo(model_.TopRow());
    Refresh();
  };
  connect(multi, &QPushButton::clicked, this, [this] {
    model_.MultiSet();
    Refresh();
  });
  connect(move, &QPushButton::clicked, this, [this] {
    // The model learns the current scroll position before the move. Once RatsMove reports true,
    // Cancel is disabled and nothing here enables it again, which also blocks reject().
    model_.SetTopRow(list_->TopRow());
    if (model_.RatsMove()) cancel_->setEnabled(false);
    Refresh();
  });
  connect(out, &QPushButton::clicked, this, [this] { model_.CsvOut(); });
  connect(in, &QPushButton::clicked, this, [this] {
    model_.CsvIn();
    Refresh();
  });
  connect(ok, &QPushButton::clicked, this, [this] {
    if (model_.Limited()) return;
    // The top row is handed over before Ok, while the list still shows it.
    model_.SetTopRow(list_->TopRow());
    model_.Ok();
    accept();
  });
  connect(cancel_, &QPushButton::clicked, this, [this] { reject(); });

  const int width = sln::kListChars * w_ + list_->verticalScrollBar()->sizeHint().width() + 3;
  resize(width + 10, 8 * h_ + 16 * h_ + 10);
  // Minimum and maximum width are the same, so only the height can grow. With h 16 the smallest
  // height is 128 + 256 + 10 = 394, which is sixteen rows below the headers.
  setMinimumSize(size());
  setMaximumWidth(width + 10);
}

void SigLinDialog::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // A resize can arrive before Build has created the list.
  if (!list_) return;
  const int width = sln::kListChars * w_ + list_->verticalScrollBar()->sizeHint().width() + 3;
  list_->setGeometry(0, 8 * h_, width, std::max(h_, height() - 8 * h_));
}

void SigLinDialog::RefreshKeys() {
  for (int k = 0; k < sln::kFilterKeys; ++k) {
    QPalette pal = keys_[size_t(k)]->palette();
    // Starts from the button's own palette and changes only its text colour. A key that is off
    // takes the dialog's normal text colour, which removes an earlier red.
    pal.setColor(QPalette::ButtonText, model_.KeyOn(k) ? QColor(Qt::red) : palette().color(QPalette::WindowText));
    keys_[size_t(k)]->setPalette(pal);
  }
}

void SigLinDialog::Refresh() {
  RefreshKeys();
  list_->Refresh();
}

// Escape and closing the window also arrive here in Qt, so disabling the Cancel button is enough
// to block them as well. Otherwise the model decides, and false from Cancel keeps the dialog open.
void SigLinDialog::reject() {
  if (!cancel_->isEnabled()) return;  // the rats were moved: nothing to undo
  if (model_.Cancel()) QDialog::reject();
}

// ------------------------------------------------------------ value list

SigLinChoiceDialog::SigLinChoiceDialog(const sln::Choice& choice, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QString::number(choice.dialogId));
  setWindowTitle(Text(choice.caption));
  setFont(DialogFont());
  QFontMetrics fm(font());
  const int w = std::max(1, fm.averageCharWidth()), h = std::max(1, fm.height() + fm.leading());
  int bottom = 0;
  if (choice.dialogId == sln::kDlgColour) {
    auto* box = new QComboBox(this);
    for (size_t i = 0; i < choice.items.size(); ++i) {
      box->addItem(Text(choice.items[i]));
      // There may be fewer colours than items; the remaining entries keep the normal background.
      const uint32_t rgb = i < choice.colours.size() ? choice.colours[i] : sln::kNoRgb;
      if (rgb != sln::kNoRgb) box->setItemData(int(i), Rgb(rgb), Qt::BackgroundRole);
    }
    box->setCurrentIndex(choice.preselect);
    box->setGeometry(w, h, 24 * w, 14 + 6);
    list_ = box;
    bottom = 2 * h + 20;
  } else {
    auto* list = new QListWidget(this);
    for (const std::string& item : choice.items) list->addItem(Text(item));
    // A negative preselect means that no row is chosen beforehand.
    if (choice.preselect >= 0) list->setCurrentRow(choice.preselect);
    list->setGeometry(w, h, 28 * w, 10 * h);
    connect(list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    list_ = list;
    bottom = 12 * h;
  }
  list_->setObjectName(QString::number(kSlnList));
  auto* ok = new QPushButton(Str(kStrSlnOk), this);
  ok->setObjectName("1");
  ok->setGeometry(w, bottom, 12 * w, h * 3 / 2);
  ok->setDefault(true);
  auto* cancel = new QPushButton(Str(kStrSlnListCancel), this);
  cancel->setObjectName("2");
  cancel->setGeometry(17 * w, bottom, 12 * w, h * 3 / 2);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(31 * w, bottom + 2 * h + h / 2);
  // Must follow resize, since it uses the final width. The right edge goes to the pointer: at x
  // 900 a window 300 wide starts at 600.
  if (choice.atCursor) {
    const QPoint at = QCursor::pos();
    move(at.x() - width(), at.y());
  }
}

// Gives the index in the choice's item order, or -1 when nothing is selected.
int SigLinChoiceDialog::Chosen() const {
  if (auto* box = qobject_cast<QComboBox*>(list_)) return box->currentIndex();
  auto* list = qobject_cast<QListWidget*>(list_);
  return list && list->currentItem() ? list->currentRow() : -1;
}

int RunSigLinDialog(sln::SigLinDialogModel& model, plat::Hwnd owner) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 0;  // no widgets without one
  int result = 0;
  plat::CallOnUiThread([&] {
    SigLinDialog dlg(model, static_cast<QWidget*>(owner));
    result = dlg.exec() == QDialog::Accepted ? 1 : 0;
    // The dialog made itself the model's owner and is about to be destroyed, so the caller's
    // window is put back to avoid a dangling owner.
    model.SetOwner(owner);
  });
  return result;
}

// -1 stands for a cancelled dialog, for OK with nothing selected and for a process without a
// QApplication, so callers cannot tell these apart.
int RunSigLinChoice(const sln::Choice& choice, plat::Hwnd owner) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return -1;
  int result = -1;
  plat::CallOnUiThread([&] {
    SigLinChoiceDialog dlg(choice, static_cast<QWidget*>(owner));
    if (dlg.exec() == QDialog::Accepted) result = dlg.Chosen();
  });
  return result;
}

}  // namespace zev
