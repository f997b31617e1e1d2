// The shortcut registration's window and its export.
#include "dialogs/tools/ct_menu_dialog.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>

#include <cstring>

#include "dialogs/tools/tools_dialogs.h"
#include "dialogs/zevdlg_strings.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace zev {
namespace {

// Null by default. While a hook is set, DLG_CTMenu hands the model to it and opens no window; a
// return of 1 counts as "登録".
CtMenuHook g_hook = nullptr;

QString Q(const std::string& utf8) { return QString::fromStdString(utf8); }
QString FromSj(const std::string& cp932) { return Q(plat::FromSjis(cp932)); }

constexpr int kColumnRole = Qt::UserRole;  // the second column's text

// The owner-drawn rows: 21 pixels high, columns 6 pixels per character, the
// highlight on the selected row, a grey line along each cell's right and
// bottom edges. One column of 30 characters (categories) or 10 + 40
// (functions: button name centred, function name).
class RowDelegate : public QStyledItemDelegate {
 public:
  // two_ picks the layout once for the delegate's lifetime: false for the category list, true for
  // the function list.
  RowDelegate(bool twoColumns, QObject* parent) : QStyledItemDelegate(parent), two_(twoColumns) {}

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override {
    // The widths are the sums of the cells that paint draws: 60 + 240 = 300 for the functions, 180
    // for the single category column. Change them together.
    return QSize(two_ ? 300 : 180, kCtRowHeight);
  }
  void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& index) const override {
    const bool selected = o.state & QStyle::State_Selected;
    const QPalette& pal = o.palette;
    p->save();
    p->fillRect(o.rect, selected ? pal.highlight() : pal.base());
    p->setPen(selected ? pal.highlightedText().color() : pal.text().color());
    const QRect row = o.rect;
    // Draws one cell at an offset from the row's left edge. The inner save and restore keep the
    // grey line pen from leaking into the text of the next cell.
    auto cell = [&](int left, int width, const QString& text, Qt::Alignment align, const QMargins& inset) {
      const QRect c(row.left() + left, row.top(), width, row.height());
      p->drawText(c.marginsRemoved(inset), Qt::AlignVCenter | align | Qt::TextSingleLine, text);
      p->save();
      p->setPen(QColor(192, 192, 192));
      p->drawLine(c.topRight(), c.bottomRight());
      p->drawLine(c.bottomLeft(), c.bottomRight());
      p->restore();
    };
    if (two_) {
      const QMargins inset(0, 1, 1, 1);
      cell(0, kCtNameColumn, index.data(Qt::DisplayRole).toString(), Qt::AlignHCenter, inset);
      cell(kCtNameColumn, 240, "   " + index.data(kColumnRole).toString() + " ", Qt::AlignLeft, inset);
    } else {
      cell(0, 180, "  " + index.data(Qt::DisplayRole).toString() + " ", Qt::AlignLeft, QMargins(1, 1, 1, 1));
    }
    p->restore();
  }

 private:
  bool two_;
};

}  // namespace

CtMenuDialog::CtMenuDialog(CtMenuModel& model, QWidget* parent)
    : TemplateDialog(kCtMenuTemplate, parent, Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      model_(model) {
  // Must run before Refresh at the end of the constructor, which reads the rows, labels and
  // category that Init sets up.
  model_.Init();
  categories_ = static_cast<QListWidget*>(Control(kCtCategoryListId));
  functions_ = static_cast<QListWidget*>(Control(kCtFunctionListId));
  categories_->setItemDelegate(new RowDelegate(false, categories_));
  functions_->setItemDelegate(new RowDelegate(true, functions_));
  functions_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  for (QListWidget* l : {categories_, functions_}) {
    l->setSelectionMode(QAbstractItemView::SingleSelection);
    l->setUniformItemSizes(true);
  }
  for (int c = 0; c < kCtCategories; ++c) categories_->addItem(Q(CtCategoryName(c)));
  // Refresh sets the current row too, which raises this same signal. Without the showing_ check,
  // SelectCategory would run again and drop the row that ShowFunction had just selected for a
  // pushed button.
  connect(categories_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (showing_ || row < 0) return;
    model_.SelectCategory(row);
    Refresh();
  });
  // A mouse press goes through the filter (it knows the column); the keys
  // only move the selection.
  functions_->viewport()->installEventFilter(this);
  // Passing kCtNameColumn as x together with an empty AskName means ClickRow can only select here,
  // never ask for a new name.
  connect(functions_, &QListWidget::currentRowChanged, this, [this](int row) {
    if (showing_ || row < 0) return;
    model_.ClickRow(row, kCtNameColumn, {});
  });
  for (int k = 1; k <= kCtButtons; ++k) {
    auto* b = static_cast<QPushButton*>(Control(kCtButtonIds[k - 1]));
    b->setCheckable(true);
    buttons_[k - 1] = b;
    // The buttons are checkable, so down is the state after the click. Pressing button 3 while 5
    // is down makes 3 the pushed one, and Refresh then unchecks 5. setChecked does not emit
    // clicked, so this cannot loop.
    connect(b, &QPushButton::clicked, this, [this, k](bool down) {
      model_.ToggleButton(k, down);
      Refresh();
    });
  }
  auto button = [this](int id) { return static_cast<QPushButton*>(Control(id)); };
  connect(button(kCtAssignId), &QPushButton::clicked, this, [this] {
    model_.Assign();
    Refresh();
  });
  connect(button(kCtClearId), &QPushButton::clicked, this, [this] {
    model_.Clear();
    Refresh();
  });
  connect(button(kCtPageId), &QPushButton::clicked, this, [this] {
    model_.NextPage();
    Refresh();
  });
  // The shape changes only where the buttons stand, not their labels or the lists, so Arrange is
  // enough.
  connect(button(kCtShapeId), &QPushButton::clicked, this, [this] {
    model_.ToggleShape();
    Arrange();
  });
  for (int s = 0; s < 3; ++s)
    connect(static_cast<QRadioButton*>(Control(kCtSizeIds[s])), &QRadioButton::clicked, this,
            [this, s] { model_.SetSize(s); });
  // Accept is what makes DLG_CTMenu write the model back; after reject the model is dropped with
  // its changes.
  connect(button(1), &QPushButton::clicked, this, &QDialog::accept);
  connect(button(2), &QPushButton::clicked, this, &QDialog::reject);
  // The size radios are checked by the dialog, not as a group, so a size
  // outside 0-2 checks none.
  for (int s = 0; s < 3; ++s) {
    auto* r = static_cast<QRadioButton*>(Control(kCtSizeIds[s]));
    r->setAutoExclusive(false);
    r->setChecked(model_.Size() == s);
    // Connected after the SetSize slot, and Qt calls slots in connection order, so Size() is
    // already the new one here. With auto-exclusion off, this loop unchecks the other radios and
    // checks again a radio that was clicked while already on.
    connect(r, &QRadioButton::clicked, this, [this] {
      for (int t = 0; t < 3; ++t) static_cast<QRadioButton*>(Control(kCtSizeIds[t]))->setChecked(model_.Size() == t);
    });
  }
  Arrange();
  Refresh();
}

// Places the preview from the current geometry of the group and the reference page button.
// QRect::right() is left + width - 1, hence the + 1 for PixelRect's exclusive edges: left 10 and
// width 100 give right() 109 and edge 110. The result holds 18 cells: page button, edit
// placeholder, then the 16 panel buttons.
void CtMenuDialog::Arrange() {
  const QRect g = Control(kCtPanelGroupId)->geometry();
  const QSize cell = Control(kCtRefPageId)->geometry().size();
  const std::vector<PixelRect> at = CtArrangePreview(model_.Vertical(), {g.left(), g.top(), g.right() + 1, g.bottom() + 1},
                                                     cell.width(), cell.height());
  auto place = [](QWidget* w, const PixelRect& r) { w->setGeometry(r.left, r.top, r.Width(), r.Height()); };
  place(Control(kCtPageId), at[0]);
  place(Control(kCtEditId), at[1]);
  for (int k = 0; k < kCtButtons; ++k) place(buttons_[k], at[2 + k]);
  update();
}

// Adds the items in the order of Rows(), so a list row number is also the model's row number. The
// tooltip carries the full name, which the 240-pixel cell may cut off.
void CtMenuDialog::FillFunctions() {
  functions_->clear();
  for (const CtRow& r : model_.Rows()) {
    auto* item = new QListWidgetItem(FromSj(r.button), functions_);
    item->setData(kColumnRole, FromSj(r.name));
    item->setToolTip(FromSj(r.name));
  }
}

// Brings every control in line with the model after a change. showing_ stays true throughout,
// because clearing the list and setting current rows raise signals that would otherwise be taken
// for user input.
void CtMenuDialog::Refresh() {
  showing_ = true;
  categories_->setCurrentRow(model_.Category());
  FillFunctions();
  if (model_.SelectedRow() >= 0) {
    // Setting the current row can scroll the list by itself, so the scroll that puts TopRow at the
    // top comes second.
    functions_->setCurrentRow(model_.SelectedRow());
    functions_->scrollToItem(functions_->item(model_.TopRow()), QAbstractItemView::PositionAtTop);
  } else {
    functions_->setCurrentRow(-1);
  }
  for (int k = 1; k <= kCtButtons; ++k) {
    buttons_[k - 1]->setText(FromSj(model_.Label(k)));
    // Pushed() is 0 when no button is down, which matches no k and leaves all 16 unchecked.
    buttons_[k - 1]->setChecked(model_.Pushed() == k);
  }
  static_cast<QPushButton*>(Control(kCtPageId))->setText(Q(model_.PageCaption()));
  showing_ = false;
  update();
}

// Takes over mouse presses on the function list and consumes them, so the selection changes
// through ClickRow and Refresh instead of the list's own handling. A press below the last row
// gives row -1 and changes nothing.
bool CtMenuDialog::eventFilter(QObject* watched, QEvent* event) {
  if (watched == functions_->viewport() && event->type() == QEvent::MouseButtonPress) {
    const auto* m = static_cast<QMouseEvent*>(event);
    const int row = functions_->indexAt(m->position().toPoint()).row();
    if (row >= 0) {
      model_.ClickRow(row, m->position().toPoint().x(), [this](std::string* name) {
        // Five zeroed bytes leave room for a terminator after 4 bytes of input, and strnlen never
        // reads past the buffer. A result other than 1 returns false, and ClickRow then keeps the
        // old name.
        char buf[5] = {};
        if (QuilletString(this, buf, 4, 0, 0) != 1) return false;
        *name = std::string(buf, strnlen(buf, sizeof buf));
        return true;
      });
      Refresh();
    }
    return true;
  }
  return TemplateDialog::eventFilter(watched, event);
}

}  // namespace zev

void DLG_CTMenuSetTestHook(CtMenuHook hook) { zev::g_hook = hook; }

// Returns 1 when the registration was accepted, and 0 on cancel, on a null argument or when no
// window can be opened. pool must point to CtMenuRec records ended by category -1.
int DLG_CTMenu(int32_t* slots, int* page, int* arrangement, void* pool, int* size) {
  if (!slots || !page || !arrangement || !pool || !size) return 0;
  int ok = 0;
  // The lambda uses locals and arguments by reference and sets ok, which is returned right after,
  // so this relies on the call not returning before the lambda has finished.
  plat::CallOnUiThread([&] {
    auto* records = static_cast<zev::CtMenuRec*>(pool);
    zev::CtMenuModel model(slots, *page, *arrangement, records, *size);
    if (zev::g_hook) {
      // The dialog's constructor normally calls Init; with a hook there is no dialog, so it is
      // done here.
      model.Init();
      ok = zev::g_hook(model) == 1;
    } else if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
      zev::CtMenuDialog dlg(model, QApplication::activeWindow());
      ok = dlg.exec() == QDialog::Accepted;
    }
    // The only place where the caller's data change, so a cancelled run leaves them as they were.
    if (ok) model.WriteBack(slots, page, arrangement, records, size);
  });
  return ok;
}
