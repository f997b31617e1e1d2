/*
 * Shows the level selection and the logical level change as Qt dialogs built from fixed templates.
 * The list widget holds only empty items; a delegate paints both cells of a row straight from the
 * model, so a changed flag becomes visible with the next viewport update. The event filter turns
 * left presses and arrow keys into model calls, buttons go through Command, and the caller's flags
 * are written on OK alone. The Run functions ask a mutex-guarded test hook first and open a window
 * when none is set.
 */
#include "editor/info/level_select_dialog.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include <mutex>

#include "editor/parts/text_level_sel.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/dialog_script.h"
#include "platform/sjis.h"

namespace {

constexpr zev::DlgControl kSelControls[] = {
    {zev::DlgKind::PushButton, kLevelSelGroupA, EDS_ELST_GROUP_A, 0, 0, 104, 11},
    {zev::DlgKind::PushButton, kLevelSelGroupB, EDS_ELST_GROUP_B, 104, 0, 104, 11},
    {zev::DlgKind::ListBox, kLevelSelList, 0, 0, 11, 220, 140},
    {zev::DlgKind::DefPushButton, 1, EDS_ELST_OK, 50, 157, 50, 14},
    {zev::DlgKind::PushButton, 2, EDS_ELST_CANCEL, 120, 157, 50, 14},
};
// The 5 is the number of entries in kSelControls and has to change together with them.
constexpr zev::DlgTemplate kSelTemplate{kLevelSelDialogId, zev::kDlgFontPGothic, 9, 220, 177, EDS_ELST_LEVEL_SEL,
                                        kSelControls, 5};

constexpr zev::DlgControl kLogControls[] = {
    {zev::DlgKind::ComboBox, kLogLevelCombo, 0, 8, 8, 180, 14},
    {zev::DlgKind::DefPushButton, 1, EDS_ELST_OK, 36, 30, 50, 14},
    {zev::DlgKind::PushButton, 2, EDS_ELST_CANCEL, 110, 30, 50, 14},
};
constexpr zev::DlgTemplate kLogTemplate{kLogLevelDialogId, zev::kDlgFontPGothic, 9, 196, 52, EDS_ELST_LOG_LEVEL,
                                        kLogControls, 3};


// Takes Shift-JIS, unlike the UTF-8 literals elsewhere, and goes through UTF-8 to the QString.
QString Q(const std::string& sjis) { return QString::fromStdString(plat::FromSjis(sjis)); }

// Paints a row as its two cells: grey when left out, the focus around the
// current column's cell only.
class CellDelegate : public QStyledItemDelegate {
 public:
  // Holds the dialog's model by reference, so painting sees the current flags. cw must be the same
  // character width that Click gives ColumnAt, or the painted cell edges and the click areas drift
  // apart.
  CellDelegate(QObject* parent, LevelSelModel& model, int cw) : QStyledItemDelegate(parent), model_(model), cw_(cw) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const auto& rows = model_.Rows();
    if (index.row() < 0 || index.row() >= static_cast<int>(rows.size())) return;
    // With cw 6 a cell is 26 * 6 = 156 pixels wide, so column B starts 156 pixels from the row's
    // left edge.
    const int w = kLevelSelColumnChars * cw_;
    for (int col = 0; col < 2; ++col) {
      const LevelSelCell& c = rows[index.row()].cell[col];
      const QRect cell(option.rect.left() + col * w, option.rect.top(), w, option.rect.height());
      p->fillRect(cell, c.flag ? QColor(160, 160, 160) : option.palette.color(QPalette::Base));
      p->setPen(option.palette.color(QPalette::Text));
      p->drawText(cell, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, Q(c.text));
      if ((option.state & QStyle::State_HasFocus) && col == LevelSelModel::CurrentColumn()) {
        p->setPen(QPen(option.palette.color(QPalette::Text), 1, Qt::DotLine));
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's size, hence the
        // -1; the second, inset rectangle makes the focus frame two pixels thick.
        p->drawRect(cell.adjusted(0, 0, -1, -1));
        p->drawRect(cell.adjusted(1, 1, -2, -2));
      }
    }
  }

 private:
  LevelSelModel& model_;
  int cw_;
};

// One lock serves both hooks. The statics inside functions are built on first use, so a hook can
// be set at any point of start-up.
std::mutex& HookLock() {
  static std::mutex m;
  return m;
}
std::function<int(int32_t*)>& SelHook() {
  static std::function<int(int32_t*)> h;
  return h;
}
std::function<int(int)>& LogHook() {
  static std::function<int(int)> h;
  return h;
}

}  // namespace

LevelSelDialog::LevelSelDialog(QWidget* owner, int32_t* flags, const std::vector<std::string>& names)
    : zev::TemplateDialog(kSelTemplate, owner, Qt::Dialog, EditorControlText), model_(flags, names) {
  setWindowTitle(QString::fromUtf8(EDT_LoadString(EDS_ELST_LEVEL_SEL)));
  QListWidget* list = List();
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  // setItemDelegate does not take ownership; the list as parent deletes the delegate.
  list->setItemDelegate(new CellDelegate(list, model_, BaseUnits().cx));
  // Keys arrive at the list but mouse events at its viewport, so the filter has to sit on both.
  list->installEventFilter(this);
  list->viewport()->installEventFilter(this);
  // One empty item per model row, because the delegate uses the item's row as the index into
  // Rows().
  for (size_t i = 0; i < model_.Rows().size(); ++i) list->addItem(QString());
  // An arrow-key move gets here with no anchor set, so the model toggles nothing and the update
  // only moves the focus frame.
  connect(list, &QListWidget::currentRowChanged, this, [this](int row) {
    model_.SelectionChanged(row);
    List()->viewport()->update();
  });
  for (int id : {kLevelSelGroupA, kLevelSelGroupB, 1, 2})
    if (auto* b = qobject_cast<QPushButton*>(Control(id))) connect(b, &QPushButton::clicked, this, [this, id] { Command(id); });
  // Centred over the owner (the drawing view).
  if (owner) {
    const QRect view(owner->mapToGlobal(QPoint(0, 0)), owner->size());
    move(view.left() + (view.width() - width()) / 2, view.top() + (view.height() - height()) / 2);
  }
}

QListWidget* LevelSelDialog::List() const { return qobject_cast<QListWidget*>(Control(kLevelSelList)); }

void LevelSelDialog::Click(int row, int x, bool doubleClick) {
  QListWidget* list = List();
  if (row < 0 || row >= list->count()) return;
  // Press has to come first: it sets the column and the anchor that SelectionChanged works from.
  model_.Press(row, LevelSelModel::ColumnAt(x, BaseUnits().cx), doubleClick);
  {
    // The list signals only when the current row really changes, so a second click on the same row
    // would go unnoticed. The signal is held back and the direct call below does the toggling in
    // both cases.
    const QSignalBlocker quiet(list);
    list->setCurrentRow(row);
  }
  model_.SelectionChanged(row);
  list->viewport()->update();
}

void LevelSelDialog::Command(int id) {
  switch (id) {
    case kLevelSelGroupA: model_.ToggleColumn(0); break;
    case kLevelSelGroupB: model_.ToggleColumn(1); break;
    case 1:
      // The flags must be written before the dialog ends, since the model goes with it.
      model_.WriteBack();
      done(1);
      return;
    case 2: done(0); return;
    default: return;
  }
  List()->viewport()->update();
}

bool LevelSelDialog::eventFilter(QObject* watched, QEvent* event) {
  QListWidget* list = List();
  if (watched == list->viewport() &&
      (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)) {
    auto* m = static_cast<QMouseEvent*>(event);
    // Other buttons stay with the list's own handling.
    if (m->button() != Qt::LeftButton) return false;
    const QPoint at = m->position().toPoint();
    // indexAt gives row -1 below the last item, which Click ignores.
    Click(list->indexAt(at).row(), at.x(), event->type() == QEvent::MouseButtonDblClick);
    return true;
  }
  if (watched == list && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The arrows change the column only and are consumed here; up and down still reach the list.
    if (key == Qt::Key_Right || key == Qt::Key_Left) {
      key == Qt::Key_Right ? model_.KeyRight() : model_.KeyLeft();
      list->viewport()->update();
      return true;
    }
  }
  return zev::TemplateDialog::eventFilter(watched, event);
}

int LevelSelDlg_Run(plat::Hwnd owner, int32_t* flags) {
  std::function<int(int32_t*)> hook;
  {
    // The hook is copied under the lock and called after its release, so a hook that sets another
    // hook does not deadlock.
    std::lock_guard<std::mutex> g(HookLock());
    hook = SelHook();
  }
  if (hook) return flags ? hook(flags) : 0;
  LevelSelDialog d(static_cast<QWidget*>(owner), flags, LevelSel_DesignNames());
  // Any result but 1, such as 0 from Esc, counts as Cancel.
  return d.exec() == 1 ? 1 : 0;
}

// The text check's and text list's entry.
int LevelSelDlg_Proc(plat::Hwnd owner, int32_t* flagsOfLevel1) { return LevelSelDlg_Run(owner, flagsOfLevel1); }

void LevelSelDlg_SetTestHook(std::function<int(int32_t*)> hook) {
  std::lock_guard<std::mutex> g(HookLock());
  SelHook() = std::move(hook);
}

void LogLevelDlg_SetTestHook(std::function<int(int)> hook) {
  std::lock_guard<std::mutex> g(HookLock());
  LogHook() = std::move(hook);
}

int LogLevelDlg_Run(plat::Hwnd owner, int currentLevel) {
  std::function<int(int)> hook;
  {
    std::lock_guard<std::mutex> g(HookLock());
    hook = LogHook();
  }
  if (hook) return hook(currentLevel);
  std::unique_ptr<zev::TemplateDialog> d = LogLevelDlg_Create(static_cast<QWidget*>(owner), currentLevel);
  const int pressed = d->exec();
  // The combo is read after exec, while d still owns the window. Without levels its index is -1
  // and the result 0.
  return LogLevel_Result(pressed == 1, qobject_cast<QComboBox*>(d->Control(kLogLevelCombo))->currentIndex());
}

std::unique_ptr<zev::TemplateDialog> LogLevelDlg_Create(QWidget* owner, int currentLevel) {
  auto d = std::make_unique<zev::TemplateDialog>(kLogTemplate, owner, Qt::Dialog, EditorControlText);
  d->setWindowTitle(QString::fromUtf8(EDT_LoadString(EDS_ELST_LOG_LEVEL)));
  auto* combo = qobject_cast<QComboBox*>(d->Control(kLogLevelCombo));
  for (const std::string& item : LogLevel_Items(LevelSel_DesignNames())) combo->addItem(Q(item));
  // Levels count from 1 and the combo from 0: level 5 selects index 4, and level 0 gives -1,
  // nothing selected.
  combo->setCurrentIndex(currentLevel - 1);
  // The lambdas need the plain pointer because d is moved out to the caller; the dialog itself
  // stays where it is.
  zev::TemplateDialog* dlg = d.get();
  for (int id : {1, 2})
    if (auto* b = qobject_cast<QPushButton*>(d->Control(id)))
      QObject::connect(b, &QPushButton::clicked, dlg, [dlg, id] { dlg->done(id); });
  return d;
}
