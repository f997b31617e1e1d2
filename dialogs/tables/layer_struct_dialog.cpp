// The layer-structure view's window and its export.
//
// Lists run from x 160 to 740 (the outer list to 340), stacked downwards from
// y 30, 5 pixels apart (the outer list 20 below the bottom-side list), 19
// pixels an entry but at most 80 (the copper list 220); the controls below
// follow the last list, and the window's height follows them.
#include "dialogs/tables/layer_struct_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>

#include "dialogs/tables/level_env_dialog.h"
#include "dialogs/tables/level_table_dialog.h"
#include "dialogs/tables/table_frame.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/dc_painter.h"
#include "platform/ui_thread.h"

namespace zev {
namespace {

// Shows the board's layer stack in four owner-drawn lists and lets the user run two editors from
// there. The lists hold empty items: the model's stack gives their number, and the delegate reads
// that stack again whenever a row is painted. A change therefore goes model first, then Refill,
// which recounts the items and calls Place to fit the window around them. The exported function at
// the end runs the window on the UI thread and carries the two result flags between the caller and
// the model.
constexpr int kListLeft = 160, kListRight = 740, kOuterRight = 340, kListsTop = 30, kEntryHeight = 19;
// In the order of kLayerStackColumnTable: Place gives header i the width of column i, and the
// texts count up from kStrLstHeadFirst in step, so a change of column order has to be made in
// these places together.
constexpr int kHeaderIds[kLayerStackColumns] = {1742, 1743, 1744, 1745, 1244, 1746, 1747, 1748, 1749, 1750, 1751, 1752};
// Headers without a text stay hidden.
constexpr bool kHeaderHidden[kLayerStackColumns] = {false, false, false, true, false, false,
                                                    true,  false, false, true, false, false};

// Starting positions only for what Place moves later. The two labels with id -1 share one object
// name, and Place tells them apart by their order here: the picture's caption first, then the
// note.
constexpr DlgControl kControls[] = {
    {DlgKind::Static, kLstImage, 0, 4, 18, 82, 120},
    {DlgKind::Static, -1, kStrLstImage, 4, 140, 82, 10},
    {DlgKind::ListBox, kLstTop, 0, 92, 18, 330, 40},
    {DlgKind::ListBox, kLstCopper, 0, 92, 60, 330, 60},
    {DlgKind::ListBox, kLstBottom, 0, 92, 122, 330, 40},
    {DlgKind::ListBox, kLstOuter, 0, 92, 170, 103, 40},
    {DlgKind::Static, kHeaderIds[0], kStrLstHeadFirst + 0, 92, 2, 15, 10},
    {DlgKind::Static, kHeaderIds[1], kStrLstHeadFirst + 1, 110, 2, 12, 10},
    {DlgKind::Static, kHeaderIds[2], kStrLstHeadFirst + 2, 124, 2, 40, 10},
    {DlgKind::Static, kHeaderIds[3], kStrLstHeadFirst + 3, 166, 2, 10, 10, true},
    {DlgKind::Static, kHeaderIds[4], kStrLstHeadFirst + 4, 178, 2, 12, 10},
    {DlgKind::Static, kHeaderIds[5], kStrLstHeadFirst + 5, 192, 2, 40, 10},
    {DlgKind::Static, kHeaderIds[6], kStrLstHeadFirst + 6, 234, 2, 10, 10, true},
    {DlgKind::Static, kHeaderIds[7], kStrLstHeadFirst + 7, 246, 2, 12, 10},
    {DlgKind::Static, kHeaderIds[8], kStrLstHeadFirst + 8, 260, 2, 40, 10},
    {DlgKind::Static, kHeaderIds[9], kStrLstHeadFirst + 9, 302, 2, 10, 10, true},
    {DlgKind::Static, kHeaderIds[10], kStrLstHeadFirst + 10, 314, 2, 12, 10},
    {DlgKind::Static, kHeaderIds[11], kStrLstHeadFirst + 11, 328, 2, 40, 10},
    {DlgKind::Static, -1, kStrLstNote, 4, 214, 82, 28},
    {DlgKind::CheckBox, kLstGbLevels, kStrLstGbLevels, 200, 172, 60, 10},
    {DlgKind::Static, 1760, kStrLstGbNote, 264, 164, 160, 28},
    {DlgKind::PushButton, kLstLevelTable, kStrLstLevelTable, 200, 214, 60, 14},
    {DlgKind::PushButton, kLstLevelEnv, kStrLstLevelEnv, 264, 214, 70, 14},
    {DlgKind::DefPushButton, 1, kStrLstClose, 370, 214, 50, 14},
};

// One row of a list: its entry drawn by the model, an entry's height high.
class EntryDelegate : public QStyledItemDelegate {
 public:
  // The list is the delegate's parent and deletes it; Qt's setItemDelegate does not take
  // ownership. The model is held by reference and has to outlive the window.
  EntryDelegate(QListWidget* list, LayerStructModel& model, int id) : QStyledItemDelegate(list), model_(model), id_(id) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    painter->save();
    {
      // The inner block ends the device context's life before restore() is called on the painter
      // it draws with.
      plat::PainterDc dc(painter);
      const QRect q = option.rect;
      // QRect::right() is left + width - 1, while this rectangle's right and bottom lie one past
      // the last pixel. A row at 0 that is 580 wide has right() 579 but needs 580 here.
      const plat::Rect r{q.left(), q.top(), q.left() + q.width(), q.top() + q.height()};
      const LayerStack& s = model_.Stack();
      // Compared with the list's size before use, because the model is rebuilt before the items
      // are counted again; a row the stack no longer has draws nothing.
      const size_t i = size_t(index.row());
      if (id_ == kLstOuter) {
        if (i < s.outer.size()) DrawLayerOuterItem(&dc, s.outer[i], r, {});
      } else {
        const std::vector<LayerStackEntry>& list = id_ == kLstTop ? s.top : id_ == kLstCopper ? s.copper : s.bottom;
        if (i < list.size()) DrawLayerStackItem(&dc, list[i], id_ == kLstCopper, r, {});
      }
    }
    painter->restore();
  }
  // 580 is the width of the three wide lists (740 - 160). The outer list is narrower, but its
  // horizontal scroll bar is switched off.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(580, kEntryHeight); }

 private:
  LayerStructModel& model_;
  int id_;
};

// The six-layer board: copper layers between the cores, resist and silk outside.
QPixmap SixLayerPicture(QSize size) {
  QPixmap pm(size);
  pm.fill(QColor(192, 192, 192));
  QPainter p(&pm);
  const int w = size.width() - 16, x = 8;
  int y = 10;
  // Paints one band at y and moves y below it, so the calls run from the top of the board down.
  // The bands add up to 102 pixels: 16 for resist and silk, 24 for copper and 62 for the cores,
  // ending at y 112.
  auto band = [&](QColor c, int h) {
    p.fillRect(x, y, w, h, c);
    y += h;
  };
  band(QColor(255, 255, 255), 4);  // silk
  band(QColor(0, 128, 0), 4);      // resist
  for (int layer = 0; layer < 6; ++layer) {
    band(QColor(200, 120, 40), 4);  // copper
    // No core follows the sixth copper layer. The five cores alternate 14, 10, 14, 10, 14 pixels.
    if (layer < 5) band(QColor(230, 220, 170), layer % 2 ? 10 : 14);
  }
  band(QColor(0, 128, 0), 4);
  band(QColor(255, 255, 255), 4);
  return pm;
}

}  // namespace

// The height given here does not last: Place fixes the window's height from the controls it has
// laid out.
const DlgTemplate kLayerStructTemplate{kLayerStructDialogId, kDlgFontPGothic, 9, 430, 236, kStrLstCaption, kControls,
                                       static_cast<int>(std::size(kControls))};

LayerStructDialog::LayerStructDialog(LayerStructModel& model, QWidget* parent)
    : TemplateDialog(kLayerStructTemplate, parent, Qt::Dialog), model_(model) {
  for (int id : {kLstTop, kLstCopper, kLstBottom, kLstOuter}) {
    QListWidget* l = List(id);
    l->setItemDelegate(new EntryDelegate(l, model_, id));
    // The bottom and outer lists are for reading only. Selection changes nothing in the drawing,
    // since the delegate passes a default item state.
    l->setSelectionMode(id == kLstTop || id == kLstCopper ? QAbstractItemView::SingleSelection
                                                          : QAbstractItemView::NoSelection);
    l->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setFrameShape(QFrame::NoFrame);
  }
  // Carriage returns are taken out so that a line end written as CR LF leaves just the line feed,
  // at which a label breaks its text.
  for (int id : {-1, 1760})
    for (QLabel* l : findChildren<QLabel*>(QString::number(id), Qt::FindDirectChildrenOnly))
      l->setText(l->text().remove(QLatin1Char('\r')));
  // The model rebuilds its stack first, as Refill takes the item counts from it.
  connect(static_cast<QCheckBox*>(Control(kLstGbLevels)), &QCheckBox::toggled, this, [this](bool on) {
    model_.SetGbLevels(on);
    Refill();
  });
  connect(static_cast<QPushButton*>(Control(kLstLevelTable)), &QPushButton::clicked, this, [this] { RunLevelTable(); });
  connect(static_cast<QPushButton*>(Control(kLstLevelEnv)), &QPushButton::clicked, this, [this] { RunLevelEnv(); });
  connect(static_cast<QPushButton*>(Control(1)), &QPushButton::clicked, this, [this] { accept(); });
  Refill();
  auto* image = static_cast<QLabel*>(Control(kLstImage));
  image->setWordWrap(false);
  // Has to come after Refill: Place has by then given the label its 144 x 180 pixels, and the
  // picture is painted at exactly the label's size.
  image->setPixmap(SixLayerPicture(image->size()));
  Control(1)->setFocus();
}

QListWidget* LayerStructDialog::List(int id) const { return static_cast<QListWidget*>(Control(id)); }

// Call this after each change of the model's stack. It does not rebuild the stack itself.
void LayerStructDialog::Refill() {
  const LayerStack& s = model_.Stack();
  const std::pair<int, size_t> counts[] = {
      {kLstTop, s.top.size()}, {kLstCopper, s.copper.size()}, {kLstBottom, s.bottom.size()}, {kLstOuter, s.outer.size()}};
  for (auto [id, n] : counts) {
    QListWidget* l = List(id);
    l->clear();
    // The texts stay empty because the delegate draws the entry of the same row number from the
    // model.
    for (size_t i = 0; i < n; ++i) l->addItem(QString());
  }
  // Follows the filling, since the list heights are worked out from the item counts.
  Place();
  // The items look the same to Qt even when the entries behind them changed, so a repaint is asked
  // for.
  for (int id : {kLstTop, kLstCopper, kLstBottom, kLstOuter}) List(id)->viewport()->update();
}

void LayerStructDialog::Place() {
  int y = kListsTop;
  auto place = [&](int id, int right, int most) {
    QListWidget* l = List(id);
    // An empty list keeps the height of one entry. Three copper entries give 57 pixels; twelve
    // would need 228, so the list stops at 220 and scrolls.
    const int h = std::clamp(kEntryHeight * l->count(), kEntryHeight, most);
    l->setGeometry(kListLeft, y, right - kListLeft, h);
    y += h;
  };
  place(kLstTop, kListRight, 80);
  y += 5;
  place(kLstCopper, kListRight, 220);
  y += 5;
  place(kLstBottom, kListRight, 80);
  y += 20;
  place(kLstOuter, kOuterRight, 80);
  // The header strip over the top list, from y 2 to 26.
  int x = kListLeft;
  for (int i = 0; i < kLayerStackColumns; ++i) {
    QWidget* h = Control(kHeaderIds[i]);
    // Same width as the delegate's cells below, which keeps headers and columns in line.
    const int w = kLayerStackColumnTable[i].width * kLbCharWidth;
    h->setGeometry(x, 2, w, 24);
    // A header that would reach into the right margin is hidden as a whole, not cut off.
    h->setVisible(!kHeaderHidden[i] && x + w < width() - kLbRightMargin);
    x += w;
  }
  // Left of the lists the picture, its caption and the note; right of the
  // outer list the check box with its note; the buttons below everything.
  const QList<QLabel*> fixed = findChildren<QLabel*>(QString::number(-1), Qt::FindDirectChildrenOnly);
  Control(kLstImage)->setGeometry(8, kListsTop, 144, 180);
  // The order of the two labels is relied on, so they are placed only when exactly both were
  // found.
  if (fixed.size() == 2) {
    fixed[0]->setGeometry(8, kListsTop + 184, 144, 16);
    fixed[1]->setGeometry(8, kListsTop + 206, 144, 48);
  }
  const QRect outer = List(kLstOuter)->geometry();
  Control(kLstGbLevels)->setGeometry(outer.right() + 16, outer.top(), 110, 20);
  Control(1760)->setGeometry(outer.right() + 16, outer.top() + 22, kListRight - outer.right() - 16, 48);
  // The buttons go below whichever reaches lowest: the check box's note, the picture's caption or
  // the note under it. With short lists the left side decides, with long ones the right.
  int below = Control(1760)->geometry().bottom();
  for (QLabel* l : fixed) below = std::max(below, l->geometry().bottom());
  below += 12;
  const std::pair<int, int> buttons[] = {{kLstLevelTable, 380}, {kLstLevelEnv, 492}, {1, kListRight - 88}};
  for (auto [id, left] : buttons) Control(id)->move(left, below);
  setFixedHeight(Control(1)->geometry().bottom() + 10);
}

void LayerStructDialog::RunLevelTable() {
  // Stays at cancel when the table is not ready, so a run that never opened a window counts as not
  // confirmed.
  int result = kModalCancel;
  {
    // Lives in its own block: the editor's model is gone before the view reads its level copy
    // again.
    LevelTableModel table(model_.Context(), model_.LimitLevel());
    if (table.Ready()) {
      LevelTableDialog dlg(table);
      dlg.move(10, 20);
      dlg.SetTopRow(1);
      result = dlg.RunModal();
    }
  }
  // A cancelled run sets the level flag back to 0, even after an earlier run ended with OK.
  model_.LevelTableEnded(result == kModalOk);
  // Needed after a cancel too, because the view's copy does not survive an editor run. Refill must
  // wait for the new stack.
  model_.Reopen();
  Refill();
}

void LayerStructDialog::RunLevelEnv() {
  const int result = RunLevelEnvEditor(model_.Context(), model_.LimitLevel(), nullptr);
  // Unlike the level flag, this one is not cleared by a later cancelled run.
  model_.LevelEnvEnded(result == kModalOk);
  model_.Reopen();
  Refill();
}

}  // namespace zev

// Either flag pointer may be null; it is then read as 0 and not written.
int LevStructInfoDLG(WpsHeader* wps, int32_t* levelTableFlag, int32_t* envFlag) {
  zev::TableEditorSteps steps;
  steps.dialogId = zev::kLayerStructDialogId;
  steps.run = [&](DDMContext* ctx, int level) {
    // The inner function uses locals by reference and writes through the caller's pointers, so it
    // counts on the call returning after the window has closed.
    plat::CallOnUiThread([&] {
      zev::LayerStructModel model(ctx, level);
      // Seeded with the caller's values, so a flag comes back unchanged when its editor was not
      // run.
      model.SetFlags(levelTableFlag ? *levelTableFlag : 0, envFlag ? *envFlag : 0);
      zev::LayerStructDialog dlg(model);
      dlg.setWindowModality(Qt::ApplicationModal);
      dlg.exec();
      if (levelTableFlag) *levelTableFlag = model.LevelFlag();
      if (envFlag) *envFlag = model.EnvFlag();
    });
    // The view has no cancel result of its own: however the window was closed, the step reports
    // OK.
    return zev::kModalOk;
  };
  zev::RunTableEditor(wps, steps);
  return 1;
}
