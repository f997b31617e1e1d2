// The grid dialogs over Qt: every value field opens its keyboard box once
// it has handed its focus on (the box is opened from a posted action, never
// inside the focus event).
#include "editor/shell/grid_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

#include "core/base/geometry/geometry_types.h"
#include "core/base/grid/grid.h"
#include "core/concurrent/member_client.h"
#include "core/db/pages/environ_access.h"
#include "core/db/pages/environ_lookup.h"
#include "core/db/pages/environ_table.h"
#include "core/db/store/design_session.h"
#include "core/tables/system_table.h"
#include "editor/shell/column_list_widget.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/grid_dialog_model.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/view_centre_widget.h"
#include "keyin/quillet.h"
#include "platform/msgbox.h"
#include "platform/sjis.h"

namespace {

// Lets the user edit the design's grids through nested modal dialogs that share one working
// GrdObject. GridDlg_Run fills a GridSettings from the session's grid block and runs
// GridSettingsDialog on it, which opens the group, input-grid, display-grid and hide-limit dialogs
// on that same working data. The edit dialogs for a single item keep their own copy and hand it on
// through the model's Ok function, while the list dialogs refill their rows after an edit. The
// grid block and the display limits are written when the outermost dialog ends with 1.
QString S(int id) { return QString::fromUtf8(EDT_LoadString(id)); }
QString U(const std::string& utf8) { return QString::fromStdString(utf8); }
std::string T(int id) { return EDT_LoadString(id); }

// Binds the keyboard boxes to owner as their parent, so the model functions can ask for values
// without knowing Qt. The lambdas hold the bare pointer, so the result must not outlive that
// widget.
GridBoxes Boxes(QWidget* owner) {
  GridBoxes b;
  b.point = [owner](int32_t* x, int32_t* y, int32_t lo, int32_t hi) {
    // The box works on p, and x and y change only on result 1; any other result leaves the
    // caller's point as it was and is still passed back.
    QuilletPoint p{*x, *y};
    const int r = QuilletZahyou(owner, &p, lo, hi, 1, 1);
    if (r == 1) *x = p.x, *y = p.y;
    return r;
  };
  b.text = [owner](char* text, int max_bytes) { return QuilletString(owner, text, max_bytes, 1, 0); };
  b.real = [owner](double* v, double lo, double hi) { return QuilletFloat(owner, v, lo, hi, 1, 0); };
  return b;
}

// A read-only field that opens its box after passing its focus to next.
class ValueField : public QLineEdit {
 public:
  ValueField(QWidget* parent, int id, std::function<void()> ask) : QLineEdit(parent), ask_(std::move(ask)) {
    setObjectName(QString::number(id));
    setReadOnly(true);
  }
  // Takes the focus as soon as this field receives it; while it is null the field just drops the
  // focus. OK is often the target, so it is set once that button exists.
  QWidget* next = nullptr;

 protected:
  // The focus has to leave before the box opens: Qt gives the focus back to the dialog's focus
  // widget when the box closes, and a field that still held it would ask again, without end.
  void focusInEvent(QFocusEvent* e) override {
    QLineEdit::focusInEvent(e);
    if (next) next->setFocus();
    else clearFocus();
    // With this as the timer's context, Qt drops the pending call if the field is destroyed before
    // the event loop reaches it.
    QTimer::singleShot(0, this, [this] { ask_(); });
  }

 private:
  // Opens the box and refreshes the shown text; the field itself is read-only and never changes
  // its value.
  std::function<void()> ask_;
};

// A modal dialog with OK and Cancel at the bottom of a grid layout.
class GridBase : public QDialog {
 public:
  GridBase(QWidget* owner, int id, const QString& title) : QDialog(owner) {
    setObjectName(QString::number(id));
    setWindowTitle(title);
    grid_ = new QGridLayout(this);
  }

 protected:
  template <class W>
  W* Put(W* w, int id, int row, int col, int span = 1) {
    // Id 0 leaves the object name unset, as for the ColumnList wrappers, whose inner list is named
    // by the caller instead.
    if (id) w->setObjectName(QString::number(id));
    grid_->addWidget(w, row, col, 1, span);
    return w;
  }
  // Adds the two buttons and returns OK, so that value fields can pass their focus to it. The
  // value ok returns becomes the result of exec, whereas Cancel gives 0, the same as closing a
  // QDialog with Escape.
  QPushButton* OkCancel(int row, std::function<int()> ok) {
    auto* okb = Put(new QPushButton(S(EDS_OK), this), 1, row, 0);
    auto* cancel = Put(new QPushButton(S(EDS_CANCEL), this), 2, row, 1);
    // Captures ok by value because the click comes long after this call has returned. The dialog
    // closes whatever ok returns, so a check that must keep it open cannot be made there.
    connect(okb, &QPushButton::clicked, this, [this, ok] { done(ok()); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    okb->setDefault(true);
    return okb;
  }
  // Reports a choice the model refused; the caller then puts the control back to the value the
  // copy holds.
  void Refuse(int text_id) {
    plat::MessageBeep(plat::MB_ICONHAND);
    plat::MessageBox(this, EDT_LoadString(text_id), EDT_LoadString(EDS_GRID_GROUP_CAPTION), plat::MB_OK | plat::MB_ICONERROR);
  }
  QGridLayout* grid_;
};

// Edits one grid group in e_.copy: its origin, the group its origin refers to, its slots and the
// active slot. The choices go through the GROUPEDIT functions, and the controls are set again from
// the copy when one is refused.
class GroupEditDialog : public GridBase {
 public:
  GroupEditDialog(QWidget* owner, GrdObject* work, int group) : GridBase(owner, 133, QString()) {
    GROUPEDIT_Init(&e_, work, group);
    char title[128];
    // Letters are stored as offsets from 'A', so a letter of 2 gives C in the title.
    std::snprintf(title, sizeof title, EDT_LoadString(EDS_GRID_GROUP_EDIT_TITLE), 'A' + e_.copy.letter);
    setWindowTitle(QString::fromUtf8(title));
    origin_ = Put(new ValueField(this, 1049, [this] {
                    GROUPEDIT_EditOrigin(&e_, Boxes(this));
                    ShowOrigin();
                  }),
                  0, 0, 0, 2);
    auto* abs = Put(new QComboBox(this), 1048, 1, 0, 2);
    // Entries are added in group order, so a combo index is also a group index and can go to
    // GROUPEDIT_ChooseAbsGroup unchanged.
    for (int g = 0; g < kGrdGroups; ++g) {
      char row[64];
      std::snprintf(row, sizeof row, "%c(%.3lf,%.3lf)", 'A' + work->groups[g].letter,
                    work->groups[g].originX / kUnitsPerMm, work->groups[g].originY / kUnitsPerMm);
      abs->addItem(row);
    }
    abs->setCurrentIndex(e_.copy.absGroup);
    origin_->next = abs;
    connect(abs, &QComboBox::activated, this, [this](int g) { GROUPEDIT_ChooseAbsGroup(&e_, g); });
    for (int k = 0; k < kGrdSlots; ++k) {
      radios_[k] = Put(new QRadioButton(this), 1050 + k, 2 + k, 0);
      lists_[k] = Put(new QComboBox(this), 1056 + k, 2 + k, 1);
      // The "none" choice takes entry 0 and input grid n takes entry n + 1. A slot value of -1
      // therefore selects entry 0, and a value of 4 selects entry 5.
      lists_[k]->addItem(S(EDS_GRID_SLOT_NONE_CHOICE));
      for (int n = 0; n < kGrdInpGrids; ++n) lists_[k]->addItem(U(GRIDDLG_InpGridChoice(*work, n)));
      lists_[k]->setCurrentIndex(e_.copy.slots[k] + 1);
      connect(lists_[k], &QComboBox::activated, this, [this, k](int s) {
        // Here s is the combo index, with "none" at 0, not the grid number. A non-zero result is
        // the string id of the refusal.
        if (const int refusal = GROUPEDIT_ChooseSlot(&e_, k, s)) {
          Refuse(refusal);
          // The combo already shows the refused choice, so it is set back from the copy. Setting
          // the index in code does not emit activated, so this handler is not entered again.
          lists_[k]->setCurrentIndex(e_.copy.slots[k] + 1);
        }
      });
      connect(radios_[k], &QRadioButton::clicked, this, [this, k] {
        if (const int refusal = GROUPEDIT_ChooseActive(&e_, k)) Refuse(refusal);
        // The click has already moved the mark, so it is set from the copy after either outcome;
        // after a refusal this brings back the slot that is still active. setChecked does not emit
        // clicked.
        radios_[e_.copy.activeSlot]->setChecked(true);
      });
    }
    radios_[e_.copy.activeSlot]->setChecked(true);
    OkCancel(2 + kGrdSlots, [this] { return GROUPEDIT_Ok(&e_); });
    ShowOrigin();
  }

 private:
  void ShowOrigin() { origin_->setText(U(GRIDDLG_OriginText(e_.copy.originX, e_.copy.originY))); }
  GroupEdit e_;
  ValueField* origin_;
  QRadioButton* radios_[kGrdSlots];
  QComboBox* lists_[kGrdSlots];
};

// Edits one input grid in e_.copy: its pitch, the display grid it goes with and the automatic
// sub-grid flag. INPEDIT_Ok receives the result when OK is pressed.
class InpGridEditDialog : public GridBase {
 public:
  InpGridEditDialog(QWidget* owner, GrdObject* work, int index) : GridBase(owner, 134, S(EDS_GRID_INPUT_EDIT)) {
    INPEDIT_Init(&e_, work, index);
    pitch_ = Put(new ValueField(this, 1057, [this] {
                   INPEDIT_EditPitch(&e_, Boxes(this));
                   pitch_->setText(U(GRIDDLG_PitchText(e_.copy.pitchX, e_.copy.pitchY)));
                 }),
                 0, 0, 0, 2);
    pitch_->setText(U(GRIDDLG_PitchText(e_.copy.pitchX, e_.copy.pitchY)));
    auto* list = Put(new QListWidget(this), 1043, 1, 0, 2);
    // Names are Shift-JIS in a 16-byte field that may be full and lack a terminator, so strnlen
    // bounds the read before the conversion to UTF-8.
    for (int d = 0; d < kGrdDspGrids; ++d)
      list->addItem(" " + U(plat::FromSjis(std::string(work->dsp[d].name, strnlen(work->dsp[d].name, 16)))));
    // Selected before the signal is connected, so showing the initial row does not count as a
    // choice by the user.
    list->setCurrentRow(e_.copy.dspGrid);
    connect(list, &QListWidget::currentRowChanged, this, [this](int d) {
      // Qt reports row -1 when the list has no current item; that is not a display grid index.
      if (d >= 0) INPEDIT_ChooseDsp(&e_, d);
    });
    auto* autoSub = Put(new QCheckBox(S(EDS_GRID_AUTO), this), 1699, 2, 0, 2);
    autoSub->setChecked(e_.autoSub);
    connect(autoSub, &QCheckBox::toggled, this, [this](bool on) { e_.autoSub = on; });
    pitch_->next = OkCancel(3, [this] { return INPEDIT_Ok(&e_); });
  }

 private:
  InpGridEdit e_;
  ValueField* pitch_;
};

// Lists the input grids of the working object and opens the edit dialog on a double click.
// GridSettingsDialog ignores this dialog's result, so Cancel here does not undo edits already
// accepted in the nested dialog.
class InpGridListDialog : public GridBase {
 public:
  InpGridListDialog(QWidget* owner, GrdObject* work) : GridBase(owner, 368, S(EDS_GRID_INPUT_LIST)), work_(work) {
    columns_ = Put(new ColumnList(this, "", {{T(EDS_GRID_COL_NO), 4}, {T(EDS_GRID_COL_SIZE), 20},
                                             {T(EDS_GRID_COL_DSP_NAME), 21}, {T(EDS_GRID_COL_DSP_SUB), 9}},
                                  kGrdInpGrids),
                   0, 0, 0, 2);
    list_ = columns_->List();
    list_->setObjectName("1042");
    Fill();
    const GrdGroup& g = work->groups[work->currentGroup];
    // Starts on the input grid in the current group's active slot. An empty slot holds -1, which
    // max turns into row 0; a slot value of 4 selects the row numbered 5.
    list_->setCurrentRow(std::max(0, static_cast<int>(g.slots[g.activeSlot])));
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] {
      // Remembered because Fill clears the list and with it the current row, which is set again
      // afterwards.
      const int row = list_->currentRow();
      InpGridEditDialog(this, work_, row).exec();
      Fill();
      list_->setCurrentRow(row);
    });
    OkCancel(1, [] { return 1; });
  }

 private:
  void Fill() {
    list_->clear();
    for (int n = 0; n < kGrdInpGrids; ++n) {
      const GrdInpGrid& in = work_->inp[n];
      // An index outside the display grids falls back to grid 0, so a bad value cannot read past
      // the array.
      const GrdDspGrid& d = work_->dsp[in.dspGrid >= 0 && in.dspGrid < kGrdDspGrids ? in.dspGrid : 0];
      // The last column tests the tens digit of style: 25 gives 2 and shows the automatic mark,
      // while 105 gives 10 % 10 = 0 and shows dashes.
      columns_->AddRow({QString::number(n + 1), U(GRIDDLG_PitchText(in.pitchX, in.pitchY)),
                        U(plat::FromSjis(std::string(d.name, strnlen(d.name, 16)))),
                        QString::fromUtf8((d.style / 10) % 10 ? "自動" : "－－")});
    }
  }
  GrdObject* work_;
  ColumnList* columns_;
  QListWidget* list_;
};

// Edits the name and pitch of one display grid in e_.copy. The pitch box is bounded by the limit
// handed in, which the callback keeps by value because it runs after the constructor has returned.
class GridEditDialog : public GridBase {
 public:
  GridEditDialog(QWidget* owner, GrdObject* work, int index, EnvSizeLimit limit)
      : GridBase(owner, 135, S(EDS_GRID_EDIT)) {
    GRIDEDIT_Init(&e_, work, index);
    name_ = Put(new ValueField(this, 1059, [this] {
                  GRIDEDIT_EditName(&e_, Boxes(this));
                  Show();
                }),
                0, 0, 0, 2);
    pitch_ = Put(new ValueField(this, 1039, [this, limit] {
                   GRIDEDIT_EditPitch(&e_, limit.min, limit.max, Boxes(this));
                   Show();
                 }),
                 1, 0, 0, 2);
    QPushButton* ok = OkCancel(2, [this] { return GRIDEDIT_Ok(&e_); });
    name_->next = pitch_->next = ok;
    // Gives OK the focus before the dialog is shown; otherwise the name field, first in the tab
    // order, could receive it and open its box unasked.
    ok->setFocus();
    Show();
  }

 private:
  void Show() {
    name_->setText(U(plat::FromSjis(std::string(e_.copy.name, strnlen(e_.copy.name, 16)))));
    pitch_->setText(U(GRIDDLG_PitchText(e_.copy.pitchX, e_.copy.pitchY)));
  }
  GridEdit e_;
  ValueField *name_, *pitch_;
};

// Takes the pitch limits from the session's environment table, or from the built-in constants when
// there is no table. Callers ask again for each edit rather than keeping the result.
EnvSizeLimit GridSizeLimit() {
  EnvironTable* env = ENV_Of(DDM_SessionContext());
  return env ? ENV_GetSizeLimit(env, 9) : EnvSizeLimit{kGridPitchMax, kGridPitchMin};
}

// Shows the display grids on the left and the sub points of the selected one on the right. The
// right list follows the left one's current row, and both are refilled from the working object
// after an accepted edit.
class DspGridDialog : public GridBase {
 public:
  DspGridDialog(QWidget* owner, GrdObject* work) : GridBase(owner, 132, S(EDS_GRID_DISPLAY)), work_(work) {
    Put(new QLabel(S(EDS_GRID_MAIN_TITLE), this), 0, 0, 0);
    Put(new QLabel(S(EDS_GRID_SUB_TITLE), this), 0, 0, 1);
    mainColumns_ = Put(new ColumnList(this, "", {{T(EDS_GRID_COL_GRID_NAME), 16}, {T(EDS_GRID_COL_SIZE), 18}},
                                      kGrdDspGrids),
                       0, 1, 0);
    subColumns_ = Put(new ColumnList(this, "", {{T(EDS_GRID_COL_SIZE), 18}}, kGrdDspGrids), 0, 1, 1);
    main_ = mainColumns_->List();
    sub_ = subColumns_->List();
    main_->setObjectName("1043");
    sub_->setObjectName("1044");
    FillMain();
    main_->setCurrentRow(0);
    FillSub();
    connect(main_, &QListWidget::currentRowChanged, this, [this] { FillSub(); });
    connect(main_, &QListWidget::itemDoubleClicked, this, [this] {
      const int row = main_->currentRow();
      // The selection comes back after FillMain has returned and its signal blocker is gone, so
      // currentRowChanged fires and refills the sub list for the same row.
      if (GridEditDialog(this, work_, row, GridSizeLimit()).exec() == 1) FillMain(), main_->setCurrentRow(row);
    });
    connect(sub_, &QListWidget::itemDoubleClicked, this, [this] {
      const int point = sub_->currentRow();
      const EnvSizeLimit l = GridSizeLimit();
      // A result of 0 leaves the list as it is. Otherwise FillSub moves the selection to row 0, so
      // the edited point is selected again.
      if (DSPGRID_EditSubPoint(work_, main_->currentRow(), point, l.min, l.max, Boxes(this))) FillSub(), sub_->setCurrentRow(point);
    });
    OkCancel(2, [] { return 1; });
  }

 private:
  void FillMain() {
    // Clearing the list changes its current row; without the blocker FillSub would run in the
    // middle of the refill.
    const QSignalBlocker quiet(main_);
    main_->clear();
    for (const GrdDspGrid& d : work_->dsp)
      mainColumns_->AddRow({U(plat::FromSjis(std::string(d.name, strnlen(d.name, 16)))), U(GRIDDLG_PitchText(d.pitchX, d.pitchY))});
  }
  void FillSub() {
    sub_->clear();
    // With no current row the index is -1, and grid 0 is shown instead.
    const int row = std::max(0, main_->currentRow());
    for (const GrdSubPoint& p : work_->dsp[row].sub) subColumns_->AddRow({U(GRIDDLG_PitchText(p.x, p.y))});
    sub_->setCurrentRow(0);
  }
  GrdObject* work_;
  ColumnList *mainColumns_, *subColumns_;
  QListWidget *main_, *sub_;
};

// Edits the two limits below which grids are hidden, directly in the doubles handed in, which must
// outlive the dialog. There is no copy, so Cancel does not take an edit back here; the values stay
// pending until the settings dialog is accepted.
class GridHideDialog : public GridBase {
 public:
  GridHideDialog(QWidget* owner, double* main, double* sub) : GridBase(owner, 446, S(EDS_GRID_HIDE)) {
    ValueField* fields[2];
    double* values[2] = {main, sub};
    for (int i = 0; i < 2; ++i) {
      double* v = values[i];
      ValueField* f = Put(new ValueField(this, 1937 + i, [this, v, i] {
                            GRIDHIDE_Edit(v, Boxes(this));
                            Show(fields_[i], *v);
                          }),
                          0, i, 0);
      fields[i] = fields_[i] = f;
      Show(f, *v);
    }
    // OK and Cancel both end with 0, since the edits are already in place and the caller does not
    // look at the result.
    QPushButton* ok = OkCancel(1, [] { return 0; });
    fields[0]->next = fields[1]->next = ok;
  }

 private:
  static void Show(QLineEdit* f, double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3lf", v);
    f->setText(text);
  }
  ValueField* fields_[2];
};

// The outer dialog, working on s->work and the pending limits, so cancelling it drops what the
// nested dialogs changed. In limited mode the groups, input grids and display grids cannot be
// edited, while the current group and the hide limits still can.
class GridSettingsDialog : public GridBase {
 public:
  GridSettingsDialog(QWidget* owner, GridSettings* s) : GridBase(owner, 130, S(EDS_GRID_SETTINGS)), s_(s) {
    if (s->limited) setWindowTitle(windowTitle() + S(EDS_PCBINFO_LIMITED));
    groupColumns_ = Put(new ColumnList(this, T(EDS_GRID_GROUPS_TITLE),
                                       {{T(EDS_GRID_COL_NO), 4}, {T(EDS_GRID_COL_ORIGIN), 20},
                                        {T(EDS_GRID_COL_ABS_ORIGIN), 5}, {T(EDS_GRID_COL_SLOTS), 15},
                                        {"", 15}, {"", 15}, {"", 15}, {"", 15}},
                                       kGrdGroups),
                        0, 1, 0, 2);
    groups_ = groupColumns_->List();
    groups_->setObjectName("1041");
    FillGroups();
    groups_->setCurrentRow(s->work.currentGroup);
    connect(groups_, &QListWidget::itemDoubleClicked, this, [this] {
      // The group list stays enabled in limited mode so it can be read; this check is what stops
      // the editing.
      if (s_->limited) return;
      const int row = groups_->currentRow();
      if (GroupEditDialog(this, &s_->work, row).exec() == 1) FillGroups(), groups_->setCurrentRow(row);
    });
    auto* inputs = Put(new QPushButton(S(EDS_GRID_INPUT_LIST), this), 1798, 2, 0);
    auto* displays = Put(new QPushButton(S(EDS_GRID_DISPLAY), this), 1035, 2, 1);
    auto* hide = Put(new QPushButton(S(EDS_GRID_HIDE_BUTTON), this), 1936, 3, 0);
    auto* current = Put(new QComboBox(this), 1060, 3, 1);
    for (int g = 0; g < kGrdGroups; ++g) current->addItem(QString(QChar('A' + s->work.groups[g].letter)));
    current->setCurrentIndex(s->work.currentGroup);
    // The combo lists the groups in index order, so its index is stored as the current group
    // without conversion.
    connect(current, &QComboBox::activated, this, [this](int g) { s_->work.currentGroup = static_cast<int16_t>(g); });
    connect(inputs, &QPushButton::clicked, this, [this] {
      InpGridListDialog(this, &s_->work).exec();
      // The group rows contain slot texts built from the whole working object, so they are rebuilt
      // whatever way the nested dialog ended.
      FillGroups();
    });
    connect(displays, &QPushButton::clicked, this, [this] {
      DspGridDialog(this, &s_->work).exec();
      FillGroups();
    });
    connect(hide, &QPushButton::clicked, this, [this] { GridHideDialog(this, &s_->pendingMain, &s_->pendingSub).exec(); });
    inputs->setEnabled(!s->limited);
    displays->setEnabled(!s->limited);
    OkCancel(4, [] { return 1; });
  }

 private:
  void FillGroups() {
    groups_->clear();
    for (int g = 0; g < kGrdGroups; ++g) {
      const GrdGroup& gr = s_->work.groups[g];
      char origin[64];
      std::snprintf(origin, sizeof origin, "%8.3lf,%8.3lf", gr.originX / kUnitsPerMm, gr.originY / kUnitsPerMm);
      // An out-of-range reference shows the group's own letter, which also keeps the lookup below
      // inside the array.
      const int abs = gr.absGroup >= 0 && gr.absGroup < kGrdGroups ? gr.absGroup : g;
      QStringList cells{QString(QChar('A' + gr.letter)), QString::fromLatin1(origin),
                        QString(QChar('A' + s_->work.groups[abs].letter))};
      for (int k = 0; k < kGrdSlots; ++k) cells << U(GRIDDLG_SlotText(s_->work, g, k));
      groupColumns_->AddRow(cells);
    }
  }
  GridSettings* s_;
  ColumnList* groupColumns_;
  QListWidget* groups_;
};

}  // namespace

// Runs the grid settings on the session's grid block and returns 1 when they were accepted, or 0
// when there is no block or the dialog was cancelled.
int GridDlg_Run(plat::Hwnd owner) {
  GrdObject* grid = SYS_GetGridBlock(DDM_SessionContext());
  if (!grid) return 0;
  auto s = std::make_unique<GridSettings>();
  MainWndState* st = MAIN_GetState();
  // Without a main window state both hide limits start at 0. The last argument puts the dialog in
  // limited mode when the limit level is exactly 1.
  GRIDDLG_Init(s.get(), *grid, st ? st->panels.mainGridLimit : 0, st ? st->panels.subGridLimit : 0,
               TZMC_GetDlgLimitLevel() == 1);
  GridSettingsDialog d(static_cast<QWidget*>(owner), s.get());
  d.adjustSize();
  CentreOverView(&d);
  // Leaving here keeps the grid block and the limits as they were, because the dialogs have worked
  // only on s.
  if (d.exec() != 1) return 0;
  double main = 0, sub = 0;
  GRIDDLG_Ok(*s, grid, &main, &sub);
  if (st) {
    st->panels.mainGridLimit = main;
    st->panels.subGridLimit = sub;
  }
  // The display gets the limits even when there is no main window state to remember them in.
  SetDspMainGrdLimit(main);
  SetDspSubGrdLimit(sub);
  GRD_SetCurrentGridGroupNo(grid, s->work.currentGroup);
  return 1;
}
