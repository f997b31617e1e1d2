// Dialogs 255 and 314 of the design rule check's result list: widgets over
// the Qt-free model (drc_result_model), which reads and rewrites the report.
//
// NOTES ON THE DESIGN
// (1) The dialog's small size is the error area alone; "ログ表示" shows the
//     log area below it, Esc and the log area's "閉じる" hide it again (and
//     close the dialog when the report has no error section).
// (2) A double-click centres the view on the entry's place through
//     ViewCenterOnRect, which puts the area shown before on the history.
//     A list over the view's middle moves aside so that the place shows:
//     beside it to the right, else to the left, below or above, whichever
//     first fits wholly on the screen. When none fits (a large view on a
//     small screen) the list stays put, never pushed off the screen, and
//     the view is moved so that the place shows in the middle of the
//     largest part of the view that the list leaves free.
#include "editor/drc/drc_result_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

#include "editor/drc/drc_result_model.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/shell_port.h"
#include "editor/shell/view_area.h"
#include "editor/shell/view_jump.h"
#include "editor/shell/view_widget.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace {

QString Text(int id) { return QString::fromUtf8(EDT_LoadString(id)); }
QString Screen(const std::string& sjis) { return QString::fromStdString(plat::FromSjis(sjis)); }
QString Id(int id) { return QString::number(id); }

void Complain(QWidget* owner, int id) {
  plat::MessageBox(owner, EDT_LoadString(id), EDT_LoadString(EDS_DRCR_ERROR_CAPTION), plat::MB_OK);
}

void Fill(QListWidget* list, const std::vector<std::string>& lines) {
  list->clear();
  for (const std::string& l : lines) list->addItem(Screen(l));
}

// Room kept free about the place: its marks and what they name.
constexpr int kPlaceMargin = 48;

QRect Room(QPoint place) {
  return QRect(place - QPoint(kPlaceMargin, kPlaceMargin), QSize(2 * kPlaceMargin, 2 * kPlaceMargin));
}

// Moves the list beside the place (global pixels) where it then lies wholly
// on its screen; false when no side has the room.
bool MoveAside(QWidget* list, QPoint place) {
  const QRect frame = list->frameGeometry(), room = Room(place);
  const QScreen* screen = list->screen();
  const QRect fit = screen ? screen->availableGeometry() : QRect();
  const QPoint tries[] = {
      {room.right() + 1, frame.top()},
      {room.left() - frame.width(), frame.top()},
      {frame.left(), room.bottom() + 1},
      {frame.left(), room.top() - frame.height()},
  };
  for (const QPoint& at : tries)
    if (fit.isEmpty() || fit.contains(QRect(at, frame.size()))) {
      list->move(at);
      return true;
    }
  return false;
}

// The view pixel where the place is to show: the view's middle when the list
// leaves it free or can move aside; else the middle of the largest part of
// the view beside the list, which stays where it is on the screen.
QPoint PlaceInSight(QWidget* list, QWidget* view) {
  const QRect shown(view->mapToGlobal(QPoint(0, 0)), view->size());
  const QPoint middle = shown.topLeft() + QPoint(view->width() / 2, view->height() / 2);
  const QRect frame = list->frameGeometry();
  if (!frame.intersects(Room(middle)) || MoveAside(list, middle)) return middle - shown.topLeft();
  const QRect beside[] = {
      QRect(QPoint(shown.left(), shown.top()), QPoint(frame.left() - 1, shown.bottom())),
      QRect(QPoint(frame.right() + 1, shown.top()), QPoint(shown.right(), shown.bottom())),
      QRect(QPoint(shown.left(), shown.top()), QPoint(shown.right(), frame.top() - 1)),
      QRect(QPoint(shown.left(), frame.bottom() + 1), QPoint(shown.right(), shown.bottom())),
  };
  QRect best;
  for (const QRect& r : beside) {
    const QRect part = r & shown;
    if (part.width() >= 2 * kPlaceMargin && part.height() >= 2 * kPlaceMargin &&
        qint64(part.width()) * part.height() > qint64(best.width()) * best.height())
      best = part;
  }
  // A list over the whole view: the place goes to the middle all the same.
  return (best.isEmpty() ? middle : best.center()) - shown.topLeft();
}

// Centres the view on the place, or, with the list in the way, shows the
// place at the pixel PlaceInSight gives: the centre moves by what lies
// between that pixel and the middle.
void CentreOn(QWidget* list, const DrcResultEntry* e) {
  static const int32_t origin[4] = {0, 0, 0, 0};
  const int32_t* place = e ? e->place : origin;
  int32_t rect[4] = {place[0], place[1], place[2], place[3]};
  auto* view = static_cast<QWidget*>(SHELL_Port().ViewWindow());
  const ViewWndState* st = VIEW_GetState();
  if (view && list && st) {
    const QPoint at = PlaceInSight(list, view);
    int32_t mx = 0, my = 0, ax = 0, ay = 0;
    VIEW_PixelToDesign(st, st->clientWidth / 2, st->clientHeight / 2, &mx, &my);
    VIEW_PixelToDesign(st, at.x(), at.y(), &ax, &ay);
    for (int i = 0; i < 4; i += 2) rect[i] += mx - ax, rect[i + 1] += my - ay;
  }
  ViewCenterOnRect(rect);
}

class HatchDialog : public QDialog {
 public:
  HatchDialog(QWidget* owner, const std::string& path) : QDialog(owner) {
    setObjectName(Id(kDrcHatchTemplate));
    setWindowTitle(Text(EDS_DRCR_HATCH_CAPTION));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(Text(EDS_DRCR_ERROR_GROUP), this);
    group->setObjectName(Id(kDrcResultGroup));
    auto* inGroup = new QVBoxLayout(group);
    list_ = new QListWidget(group);
    list_->setObjectName(Id(kDrcResultList));
    list_->setMinimumWidth(560);
    inGroup->addWidget(list_);
    layout->addWidget(group);
    auto* close = new QPushButton(Text(EDS_DRCR_CLOSE), this);
    close->setObjectName(Id(kDrcResultClose));
    close->setDefault(true);
    layout->addWidget(close, 0, Qt::AlignRight);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
      const auto& entries = entries_.entries;
      const int row = list_->row(item);
      const DrcResultEntry* e = entries.empty() ? nullptr : &entries.back();
      for (const DrcResultEntry& x : entries)
        if (x.listPos == row + 1) e = &x;
      CentreOn(this, e);
    });
    std::vector<std::string> lines;
    ok_ = DrcResultModel::HatchList(path, &entries_, &lines) == DrcResultStatus::kOk;
    if (!ok_) Complain(this, EDS_DRCR_OPEN_FAILED);
    Fill(list_, lines);
  }
  bool Ok() const { return ok_; }

 private:
  QListWidget* list_;
  DrcResultList entries_;
  bool ok_ = false;
};

class ResultDialog : public QDialog {
 public:
  explicit ResultDialog(QWidget* owner) : QDialog(owner) {
    setObjectName(Id(kDrcResultTemplate));
    setWindowTitle(Text(EDS_DRCR_CAPTION));
    Build();
  }

  // Reads the report; false when it cannot be opened (the dialog then ends).
  bool Init() {
    uncheckedOnly_->setChecked(DrcResultModel::UncheckedOnly());
    hatch_->setEnabled(false);
    if (model_.Open(DrcResult_ReportPath()) != DrcResultStatus::kOk) {
      Complain(this, EDS_DRCR_OPEN_FAILED);
      return false;
    }
    ShowModel();
    logArea_->hide();
    adjustSize();
    return true;
  }

 protected:
  // Esc and the close box are command 2.
  void reject() override { Command2(); }

 private:
  void Build() {
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(Text(EDS_DRCR_ERROR_GROUP), this);
    group->setObjectName(Id(kDrcResultGroup));
    auto* g = new QVBoxLayout(group);
    list_ = new QListWidget(group);
    list_->setObjectName(Id(kDrcResultList));
    list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list_->setMinimumSize(620, 260);
    g->addWidget(list_);

    auto* row = new QHBoxLayout;
    check_ = new QPushButton(Text(EDS_DRCR_CHECK), group);
    check_->setObjectName(Id(kDrcResultCheck));
    row->addWidget(check_);
    row->addWidget(new QLabel(Text(EDS_DRCR_CHECKED), group));
    done_ = new QLineEdit(group);
    done_->setObjectName(Id(kDrcResultDoneCount));
    done_->setReadOnly(true);
    done_->setMaximumWidth(70);
    row->addWidget(done_);
    auto* errors = new QGroupBox(Text(EDS_DRCR_ERRORS), group);
    auto* e = new QHBoxLayout(errors);
    count_ = new QLineEdit(errors);
    count_->setObjectName(Id(kDrcResultCount));
    count_->setReadOnly(true);
    count_->setMaximumWidth(70);
    e->addWidget(count_);
    row->addWidget(errors);
    uncheckedOnly_ = new QCheckBox(Text(EDS_DRCR_UNCHECKED_ONLY), group);
    uncheckedOnly_->setObjectName(Id(kDrcResultUncheckedOnly));
    row->addWidget(uncheckedOnly_);
    row->addStretch();
    g->addLayout(row);

    auto* lists = new QHBoxLayout;
    info_ = new QListWidget(group);
    info_->setObjectName(Id(kDrcResultInfo));
    info_->setEnabled(false);
    info_->setMaximumHeight(70);
    lists->addWidget(info_);
    counts_ = new QListWidget(group);
    counts_->setObjectName(Id(kDrcResultCounts));
    counts_->setMaximumHeight(70);
    lists->addWidget(counts_);
    g->addLayout(lists);

    auto* buttons = new QHBoxLayout;
    hatch_ = new QPushButton(Text(EDS_DRCR_HATCH_BUTTON), group);
    hatch_->setObjectName(Id(kDrcResultHatchButton));
    hatch_->hide();
    hatch_->setEnabled(false);
    buttons->addWidget(hatch_);
    auto* logButton = new QPushButton(Text(EDS_DRCR_LOG_BUTTON), group);
    logButton->setObjectName(Id(kDrcResultLogButton));
    buttons->addWidget(logButton);
    buttons->addStretch();
    auto* close = new QPushButton(Text(EDS_DRCR_CLOSE), group);
    close->setObjectName(Id(kDrcResultClose));
    close->setDefault(true);
    buttons->addWidget(close);
    g->addLayout(buttons);
    layout->addWidget(group);

    logArea_ = new QGroupBox(Text(EDS_DRCR_LOG_GROUP), this);
    logArea_->setObjectName(Id(kDrcResultLogGroup));
    auto* l = new QVBoxLayout(logArea_);
    log_ = new QListWidget(logArea_);
    log_->setObjectName(Id(kDrcResultLog));
    log_->setMinimumHeight(200);
    l->addWidget(log_);
    auto* logClose = new QPushButton(Text(EDS_DRCR_CLOSE), logArea_);
    logClose->setObjectName(Id(kDrcResultLogClose));
    l->addWidget(logClose, 0, Qt::AlignRight);
    layout->addWidget(logArea_);

    connect(close, &QPushButton::clicked, this, [this] {
      Save();
      done(kDrcResultClose);
    });
    connect(logClose, &QPushButton::clicked, this, [this] { Command2(); });
    connect(check_, &QPushButton::clicked, this, [this] { ToggleSelected(); });
    connect(logButton, &QPushButton::clicked, this, [this] { ShowLog(); });
    connect(hatch_, &QPushButton::clicked, this, [this] { OpenHatchList(); });
    connect(uncheckedOnly_, &QCheckBox::clicked, this, [this](bool on) {
      if (model_.SetUncheckedOnly(on) != DrcResultStatus::kOk) Complain(this, EDS_DRCR_READ_FAILED);
      ShowModel();
    });
    connect(counts_, &QListWidget::currentRowChanged, this, [this](int row) { ChooseCountLine(row); });
    connect(list_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { CentreOn(this, model_.EntryAtRow(list_->row(item))); });
  }

  void ShowModel() {
    const DrcResultView& v = model_.View();
    Fill(list_, v.errorLines);
    {
      const QSignalBlocker quiet(counts_);
      Fill(counts_, v.countLines);
    }
    Fill(info_, v.infoLines);
    counts_->setEnabled(v.countsEnabled);
    info_->setEnabled(v.infoEnabled);
    // The button is shown only when there is a hatching list to open.
    hatch_->setEnabled(v.hatchButton);
    hatch_->setVisible(v.hatchButton);
    if (v.hasList) {
      done_->setText(QString::number(v.doneCount));
      count_->setText(QString::number(v.list.Count()));
    }
  }

  void Save() {
    if (!model_.SaveMarks()) Complain(this, EDS_DRCR_OPEN_FAILED);
  }

  void Command2() {
    if (model_.View().hasList && !model_.View().list.entries.empty()) {
      logArea_->hide();
      adjustSize();
    } else {
      done(kDrcResultLogClose);
    }
  }

  void ToggleSelected() {
    if (list_->currentRow() < 0) return;
    std::vector<int> rows;
    for (const QModelIndex& i : list_->selectionModel()->selectedRows()) rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    const std::vector<int> changed = model_.ToggleRows(rows);
    const DrcResultView& v = model_.View();
    for (int r : changed) list_->item(r)->setText(Screen(v.errorLines[r]));
    if (!changed.empty()) list_->setCurrentRow(changed.back(), QItemSelectionModel::NoUpdate);
    done_->setText(QString::number(v.doneCount));
  }

  void ChooseCountLine(int row) {
    if (row < 0) return;
    std::vector<int> off, on;
    model_.ChooseCountLine(row, &off, &on);
    for (int r : off)
      if (QListWidgetItem* item = list_->item(r)) item->setSelected(false);
    for (int r : on)
      if (QListWidgetItem* item = list_->item(r)) item->setSelected(true);
    if (!on.empty()) list_->scrollToItem(list_->item(on.front()), QAbstractItemView::PositionAtTop);
  }

  void ShowLog() {
    std::vector<std::string> lines;
    if (model_.LogLines(&lines) != DrcResultStatus::kOk) {
      Complain(this, EDS_DRCR_OPEN_FAILED);
      return;
    }
    for (const std::string& l : lines) log_->addItem(Screen(l));
    logArea_->show();
    adjustSize();
  }

  void OpenHatchList() {
    Save();
    const std::string path = model_.ReportPath();
    hide();
    HatchDialog hatch(parentWidget(), path);
    if (hatch.Ok()) hatch.exec();
    done(kDrcResultHatchButton);
  }

  DrcResultModel model_;
  QListWidget *list_ = nullptr, *info_ = nullptr, *counts_ = nullptr, *log_ = nullptr;
  QPushButton *check_ = nullptr, *hatch_ = nullptr;
  QLineEdit *done_ = nullptr, *count_ = nullptr;
  QCheckBox* uncheckedOnly_ = nullptr;
  QGroupBox* logArea_ = nullptr;
};

}  // namespace

int DrcResultDlg_Run(plat::Hwnd owner) {
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 1;
  plat::CallOnUiThread([&] {
    // The list opens from a command's step, whose paints wait until the
    // command waits again; the step waits on the list and changes nothing
    // meanwhile, so the view paints at once what a jump to a finding shows.
    const bool held = VIEW_PaintsHeld();
    VIEW_HoldPaints(false);
    ResultDialog dlg(static_cast<QWidget*>(owner));
    if (dlg.Init()) dlg.exec();
    VIEW_HoldPaints(held);
  });
  return 1;
}
