// The group length list over Qt.
//
// The window hands every click to GroupLengthListModel and draws each row
// through plat::Dc (GroupLengthListModel::DrawRow). It opens a design context
// of its own for each piece of work, as the UI thread's commands do; a (0, 0)
// report reads every length under the concurrent-design data lock.
#include "editor/exchange/group_length_list_window.h"

#include <algorithm>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QMoveEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QWidget>
#include <functional>
#include <memory>

#include "core/db/pages/environ_table.h"
#include "core/db/store/design_context.h"
#include "editor/common/group_length_report.h"
#include "editor/exchange/group_length_list_model.h"
#include "editor/exchange/group_length_reg_dialog.h"
#include "editor/plot/out_design_read.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/engine_env.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "editor/shell/shell_settings.h"
#include "editor/shell/view_widget.h"
#include "platform/dc_painter.h"
#include "platform/resource_images.h"
#include "platform/ui_thread.h"

namespace {

// Shows the net group list as a tool window and passes user actions and incoming lengths to its
// model. After a model change the window rebuilds its empty list items or just repaints, and a
// delegate asks the model to paint by row index. Length reports are posted to the UI thread and
// reach the window through one global pointer, set after a successful opening and cleared in the
// destructor. Position is stored on closing and size on destruction, so the next opening finds
// both.
QString Q(int id) { return QString::fromUtf8(EDT_LoadString(id)); }

constexpr int kGlSaveBitmap = 403;  // the save button's picture

plat::ColorRef Ref(const QColor& c) { return plat::Rgb(c.red(), c.green(), c.blue()); }

// A design context for one piece of work on the UI thread.
struct Design {
  DDMContext* ctx = ENGENV_WorkStore() ? DDM_Open(ENGENV_WorkStore()) : nullptr;
  ~Design() {
    if (ctx) DDM_Close(ctx);
  }
};

// Passes a missing context on as a null table, which the place functions answer by doing nothing.
EnvironTable* Env(DDMContext* ctx) { return ctx ? DDM_Open_EnvironTable(ctx) : nullptr; }

void FocusView() {
  if (auto* v = static_cast<QWidget*>(VIEW_GetHwnd())) v->setFocus();
}

// Rows drawn by a function through plat::Dc; the items carry no text.
class RowDelegate : public QStyledItemDelegate {
 public:
  using Draw = std::function<void(plat::Dc&, int row, const plat::Rect&)>;
  RowDelegate(QObject* parent, Draw draw, int height) : QStyledItemDelegate(parent), draw_(std::move(draw)), h_(height) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    p->save();
    plat::PainterDc dc(p);
    const QRect r = option.rect;
    // QRect's right and bottom name the last pixel inside, while plat::Rect ends one past it,
    // hence the + 1. A 20 high row at top 0 has bottom 19 and is passed as 0 to 20.
    draw_(dc, index.row(), plat::Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1});
    p->restore();
  }
  // The height is what counts here; the list view stretches its rows to the viewport's width.
  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return QSize(10, h_); }

 private:
  Draw draw_;
  int h_;
};

class GroupLengthListWindow;
// The open list, or null. PostToList's closure tests it when it runs on the UI thread, so a report
// that arrives after the window is gone is dropped.
GroupLengthListWindow* g_list = nullptr;

class GroupLengthListWindow : public QWidget {
 public:
  explicit GroupLengthListWindow(QWidget* view) : QWidget(view, Qt::Tool) {
    setObjectName("397");
    setWindowTitle(Q(EDS_GLEN_LIST_CAPTION));
    // The cells are sized in characters and hold numbers: a digit is the unit
    // where the font's average character is narrower, so lengths are not cut.
    const QFontMetrics fm(font());
    avg_ = std::max({1, fm.averageCharWidth(), fm.horizontalAdvance(QLatin1Char('0'))});
    // Buttons count from 0, groups from 1. With a pitch of 22 the third button is at x = 48.
    for (int g = 0; g < kGroupCount; ++g) {
      groups_[g] = new QPushButton(QString::number(g + 1), this);
      groups_[g]->setObjectName(QString::number(kGlGroupIds[g]));
      groups_[g]->setCheckable(true);
      groups_[g]->setGeometry(4 + 22 * g, 3, 20, 20);
      connect(groups_[g], &QPushButton::clicked, this, [this, g] { SelectGroup(g + 1); });
    }
    register_ = new QPushButton(Q(EDS_GLEN_REG_CAPTION), this);
    register_->setObjectName(QString::number(kGlRegister));
    register_->resize(120, 20);
    connect(register_, &QPushButton::clicked, this, [this] { Registration(); });
    save_ = new QPushButton(this);
    save_->setObjectName(QString::number(kGlSave));
    save_->setDefault(true);
    save_->setGeometry(4, 26, 40, 18);
    plat::SetButtonBitmap(save_, kGlSaveBitmap);
    save_->setToolTip(Q(EDS_GLEN_TIP_SAVE));
    connect(save_, &QPushButton::clicked, this, [this] { Save(); });
    show_ = new QCheckBox(QStringLiteral("表示"), this);
    show_->setObjectName(QString::number(kGlShowLengths));
    show_->setGeometry(50, 26, 60, 18);
    // Fires on a programmatic setChecked as well as on a click, which is why Open blocks the box's
    // signals.
    connect(show_, &QCheckBox::toggled, this, [this](bool on) {
      Design d;
      model_.SetShowLengths(d.ctx, on);
      rows_->viewport()->update();
    });
    max_ = new QLabel(this);
    max_->setObjectName(QString::number(kGlMaxText));
    max_->setGeometry(120, 26, 140, 18);
    auto label = [this](int id, const char* text, int x) {
      auto* l = new QLabel(QString::fromUtf8(text), this);
      l->setObjectName(QString::number(id));
      l->setGeometry(x, 46, 60, 14);
      return l;
    };
    label(kGlHead1, "ネット名１", 4);
    label(kGlLen1, "(線長)", 64);
    label(kGlHead2, "ネット名２", 140);
    label(kGlLen2, "(線長)", 200);
    // The total's heading and the third net's heading start at the same x; Layout separates them
    // or hides the latter.
    total_ = label(kGlTotal, "合計mm", 270);
    head3_ = label(kGlHead3, "ネット名３", 270);
    len3_ = label(kGlLen3, "(線長)", 330);

    rows_ = new QListWidget(this);
    rows_->setObjectName(QString::number(kGlRows));
    rows_->setSelectionMode(QAbstractItemView::SingleSelection);
    rows_->setUniformItemSizes(true);
    // The delegate holds this and reads the palette at each paint, so the rows follow a change of
    // system colours.
    rows_->setItemDelegate(new RowDelegate(
        rows_,
        [this](plat::Dc& dc, int row, const plat::Rect& r) {
          model_.DrawRow(dc, row, r, avg_, {Ref(palette().color(QPalette::Base)), Ref(palette().color(QPalette::ButtonText))});
        },
        QFontMetrics(font()).height() + 4));
    rows_->setToolTip(Q(EDS_GLEN_TIP_ROWS));
    connect(rows_, &QListWidget::currentRowChanged, this, [this](int row) {
      // Clearing the list reports row -1, which has no tip; whoever refills the list decides about
      // the old one.
      if (row >= 0) rows_->setToolTip(QString::fromStdString(model_.RowTip(row)));
    });
  }

  bool Open() {
    Design d;
    // The model comes first, because the layout, the group buttons and the row count are all read
    // from it. Place in turn needs the width that Layout has set.
    if (!model_.Open(d.ctx)) return false;
    Layout();
    Place(d.ctx);
    // Without the block, showing the stored state would run the toggled handler and write the
    // setting back to the design.
    show_->blockSignals(true);
    show_->setChecked(model_.Settings().showLengths != 0);
    show_->blockSignals(false);
    CheckGroup();
    max_->setText(QString::fromStdString(model_.MaxText()));
    FillRows();
    return true;
  }

  ~GroupLengthListWindow() override {
    // The pointer tests keep a window from clearing an entry that already belongs to another one.
    if (g_list == this) g_list = nullptr;
    if (MainWndState* st = MAIN_GetState()) {
      st->panels.groupLengthListBusy = 0;
      if (st->panels.groupLengthList == this) st->panels.groupLengthList = nullptr;
    }
    Design d;
    // The size is stored here and not in KeepPosition, so it is also kept when the window is
    // destroyed without a close event.
    GroupListStoreSize(Env(d.ctx), width(), height());
  }

  void KeepPosition() {
    Design d;
    GroupListStorePosition(Env(d.ctx), pos().x(), pos().y());
  }

  // Runs on the UI thread. The lock covers just the model's reading of all lengths; a single
  // report carries its length with it and takes no lock.
  void Report(int32_t netNo, int32_t length) {
    Design d;
    int row;
    if (netNo == 0 && length == 0) {
      OutDataLock lock;
      row = model_.Report(d.ctx, netNo, length);
    } else {
      row = model_.Report(d.ctx, netNo, length);
    }
    if (row >= 0) {
      rows_->setCurrentRow(row);
      // Puts the row before the reported one at the top, so the reported net appears second with
      // some context above. Row 0 has none before it and is itself put at the top.
      rows_->scrollToItem(rows_->item(std::max(0, row - 1)), QAbstractItemView::PositionAtTop);
    }
    // The items carry no data, so Qt cannot notice that a length or the marked net has changed.
    rows_->viewport()->update();
    // Reports still arrive while the registration dialog runs its own event loop, and its grid
    // shows the same working copy.
    if (reg_) reg_->Rebuild();
  }

  GroupLengthListModel& Model() { return model_; }

 protected:
  void closeEvent(QCloseEvent* e) override {
    e->accept();
    KeepPosition();
    // The slot is emptied at once, since deleteLater leaves the object alive until control returns
    // to the event loop.
    if (MainWndState* st = MAIN_GetState())
      if (st->panels.groupLengthList == this) st->panels.groupLengthList = nullptr;
    FocusView();
    deleteLater();
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    const bool net3 = model_.Settings().showNet3 != 0;
    const GroupListSize s = GroupListSizeFor(net3, height(), height());
    // Corrects a size the rule does not allow and leaves the list to the resize event this causes.
    // The corrected size passes the test, so it ends there: 494 becomes 500, and 500 stays 500.
    if (s.width != width() || s.height != height()) {
      resize(s.width, s.height);
      return;
    }
    rows_->setGeometry(0, 60, GroupListLayoutFor(net3).listWidth, s.listHeight);
  }

 private:
  void Layout() {
    const GroupListLayout l = GroupListLayoutFor(model_.Settings().showNet3 != 0);
    total_->move(l.totalX, 46);
    head3_->move(l.head3X, 46);
    len3_->move(l.len3X, 46);
    head3_->setVisible(l.net3Shown);
    len3_->setVisible(l.net3Shown);
    register_->move(l.registerX, 3);
    // The width follows from the show-net-3 setting, 460 with the third net and 330 without; the
    // height is left alone.
    resize(l.windowWidth, height());
  }

  void Place(DDMContext* ctx) {
    EnvironTable* env = Env(ctx);
    int32_t x = 0, y = 0, w = 0, h = 0;
    const bool usable = GroupListPlaceGet(env, &x, &y, &w, &h);
    // A stored width of 0 marks a place never used. The outputs start at 0, so an unusable table
    // also counts as not placed.
    const bool placed = usable && w != 0;  // it was open on this design before
    if (usable && w == 0) {
      // Storing a width other than 0 makes the next opening treat the place as used.
      GroupListStoreSize(env, width(), 300);
      h = 300;
    }
    if (!usable || h <= 0) h = 300;
    int px = x, py = y;
    // Never placed: the view's top-left; a stored place is kept unless it
    // lies off the screen or over the menu and bars.
    if (!placed) {
      if (MAIN_ScreenOps()) MAIN_ScreenOps()->ViewScreenTopLeft(&px, &py);
    } else {
      ToolWindowPlace(&px, &py, width(), h);
    }
    // A stored height outside the allowed range passes here and is corrected by resizeEvent.
    resize(width(), h);
    move(px, py);
  }

  void CheckGroup() {
    // A click toggles a checkable button by itself, so clicking the current group would release
    // it. Setting every button from the model leaves just the current one pressed.
    for (int g = 0; g < kGroupCount; ++g) groups_[g]->setChecked(g + 1 == model_.CurrentGroup());
  }

  void FillRows() {
    // An item is a mere placeholder for one shown row. The count must match shownRows, or rows
    // would be missing or painted blank.
    rows_->clear();
    for (int32_t r = 0; r < model_.Work().shownRows; ++r) rows_->addItem(new QListWidgetItem());
  }

  void SelectGroup(int g) {
    Design d;
    model_.SelectGroup(d.ctx, g);
    CheckGroup();
    // The tip may still describe a row of the previous group, and the clearing in FillRows does
    // not reset it.
    rows_->setToolTip(Q(EDS_GLEN_TIP_ROWS));
    max_->setText(QString::fromStdString(model_.MaxText()));
    FillRows();
  }

  // One design context stays open for the whole dialog, which is handed it. Afterwards limits,
  // rows, group and layout are read again whether the user registered or cancelled; Layout is
  // needed because the third net may have been switched on or off.
  void Registration() {
    Design d;
    GroupRowsBuildSaved(&model_.Work(), model_.CurrentGroup());
    MainWndState* st = MAIN_GetState();
    if (st) st->panels.groupLengthListBusy = 1;
    {
      GroupLengthRegDialog dialog(this, &model_.Work(), d.ctx);
      // Points to a dialog on the stack, so it is set just for the time of exec. Report uses it to
      // update the dialog's grid.
      reg_ = &dialog;
      dialog.exec();
      reg_ = nullptr;
    }
    if (st) st->panels.groupLengthListBusy = 0;
    model_.AfterRegistration(d.ctx);
    max_->setText(QString::fromStdString(model_.MaxText()));
    FillRows();
    CheckGroup();
    Layout();
    rows_->viewport()->update();
    FocusView();
  }

  void Save() {
    Design d;
    // Settings and rows are read again when the save reports success; otherwise the list stays as
    // it is.
    if (GroupLengthCsvSave(this, d.ctx, &model_.Work())) {
      model_.Refresh(d.ctx);
      FillRows();
    }
  }

  GroupLengthListModel model_;
  int avg_ = 8;
  QPushButton* groups_[kGroupCount] = {};
  QPushButton* register_ = nullptr;
  QPushButton* save_ = nullptr;
  QCheckBox* show_ = nullptr;
  QLabel* max_ = nullptr;
  QLabel* total_ = nullptr;
  QLabel* head3_ = nullptr;
  QLabel* len3_ = nullptr;
  QListWidget* rows_ = nullptr;
  GroupLengthRegDialog* reg_ = nullptr;
};

void PostToList(int32_t netNo, int32_t length) {
  // Both values are captured by copy, since the caller has returned by the time the closure runs.
  plat::PostToUiThread([netNo, length] {
    if (g_list) g_list->Report(netNo, length);
  });
}

}  // namespace

void GroupLengthListOpen() {
  MainWndState* st = MAIN_GetState();
  auto* w = new GroupLengthListWindow(static_cast<QWidget*>(VIEW_GetHwnd()));
  // A window that could not build its working copy is deleted before g_list or the panel slot can
  // refer to it.
  if (!w->Open()) {
    delete w;
    return;
  }
  g_list = w;
  GroupLengthList_SetReporter(&PostToList);
  if (st) st->panels.groupLengthList = w;
  w->show();
}

void GroupLengthListKeepPosition(plat::Hwnd list) {
  // Acts only when the handle is the open list; a null or foreign handle is ignored.
  if (g_list && g_list == static_cast<QWidget*>(list)) g_list->KeepPosition();
}


GroupLengthListModel* GroupLengthList_Model() { return g_list ? &g_list->Model() : nullptr; }
