// The design information dialog over Qt; its record and rules are
// pcb_info_model.
//
// Value fields are never typed in place: a click on one opens the keyboard
// box with the field's limits, and only an accepted value is kept. Every
// control carries its id as its object name; after each change the whole
// dialog shows the record again, so no control keeps state of its own.
#include "editor/shell/pcb_info_dialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

#include "editor/shell/editor_strings.h"
#include "editor/shell/hint_button.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/notice_dialog.h"
#include "editor/shell/notice_model.h"
#include "editor/shell/pcb_info_model.h"
#include "editor/shell/view_centre_widget.h"
#include "keyin/quillet.h"
#include "platform/cursor.h"
#include "platform/sjis.h"

namespace {

QString Text(int id) { return QString::fromUtf8(EDT_LoadString(id)); }

// The press is not passed on to QLineEdit, so a click places no caret and starts no selection; it
// only runs the ask function. Reaching the field with Tab opens nothing.
class ValueField : public QLineEdit {
 public:
  ValueField(QWidget* parent, std::function<void()> ask) : QLineEdit(parent), ask_(std::move(ask)) {
    setReadOnly(true);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override {
    if (isEnabled()) ask_();
  }

 private:
  std::function<void()> ask_;
};

// A group box with a two-column grid: labels left, controls right.
struct Section {
  QGroupBox* box;
  QGridLayout* grid;
  // The next free grid row. The helpers take the section by reference because they advance it, and
  // Hint counts back from it.
  int row = 0;
};

// The dialog edits a private copy of the design's values. The constructor loads the copy and
// builds the controls; each helper ties a control to its value twice, with a handler that changes
// the record and an entry in shows_ that displays it. Each change made through a field, check box
// or radio ends in Refresh, which runs all entries. OK writes the record back, while Cancel just
// drops it.
class PcbInfoDialog : public QDialog {
 public:
  PcbInfoDialog(QWidget* owner, DDMContext* ctx, bool limited) : QDialog(owner), ctx_(ctx), limited_(limited) {
    setObjectName("157");
    setWindowTitle(QString::fromStdString(PcbInfo_Caption(EDT_LoadString(EDS_PCBINFO_CAPTION), limited)));
    const bool shapable = PcbInfo_ThermalShapable(ctx);
    // Must come before the controls are built: the template name, the default via box and the
    // level list read the record at once, not through a later Refresh.
    PcbInfo_Load(ctx, &rec_);
    auto* top = new QGridLayout(this);

    Section ident = NewSection(EDS_PCBINFO_IDENTITY);
    TextField(ident, 1099, EDS_PCBINFO_BOARD_NAME, rec_.boardName);
    TextField(ident, 1039, EDS_PCBINFO_DRAWING_NO, rec_.drawingNo);
    TextField(ident, 1100, EDS_PCBINFO_CREATE_DATE, rec_.createDate);
    TextField(ident, 1101, EDS_PCBINFO_DESIGNER, rec_.designer);
    TextField(ident, 1102, EDS_PCBINFO_COMMENT, rec_.comment);
    // Texts in the record are Shift-JIS and are converted only for display. This one is shown once
    // and never refreshed, as the dialog offers no way to change it.
    ReadOnly(ident, PCBINFO_TEMPLATE, EDS_PCBINFO_TEMPLATE, QString::fromStdString(plat::FromSjis(rec_.templateName)));

    Section design = NewSection(EDS_PCBINFO_DESIGN);
    Int(design, 1103, EDS_PCBINFO_LAYERS, &rec_.layerCount, 0, 127);
    Hint(design, PCBINFO_HINT_LAYERS, NOTICE_LAYERS_HELP);
    Int(design, 1104, EDS_PCBINFO_PIN_PIN_LINES, &rec_.pinPinLines, 0, 5);
    Real(design, 1105, EDS_PCBINFO_MIN_LINE, &rec_.minLineLen, 0.001, 0.1, "%8.3lf");
    Fixed(design, PCBINFO_DEF_VIA, EDS_PCBINFO_DEF_VIA, rec_.defViaUse);
    Fixed(design, PCBINFO_EXT_PINS, EDS_PCBINFO_EXT_PINS, PcbInfo_HasExternalPins(ctx), EDS_PCBINFO_PRESENT);
    Check(design, PCBINFO_PLANE_OFFSET, EDS_PCBINFO_PLANE_OFFSET, [this] { return rec_.planeOffset; });

    Section tables = NewSection(EDS_PCBINFO_TABLES);
    const std::vector<int32_t> maxima = PcbInfo_TableMaxima(ctx);
    // Control ids and label strings both run in step with the list: entry 2 takes the third id and
    // the third label. The strings therefore have to stay consecutive and in the order of the
    // maxima.
    for (size_t i = 0; i < maxima.size(); ++i)
      ReadOnly(tables, PCBINFO_TABLE_MAX_FIRST + static_cast<int>(i), EDS_PCBINFO_TABLE_FIRST + static_cast<int>(i),
               QString::number(maxima[i]));

    Section display = NewSection(EDS_PCBINFO_DISPLAY);
    // The display groups give no test of their own, so RadioOn looks their ids up in the model's
    // table. An id missing from that table would never show as chosen.
    Radios(display, EDS_PCBINFO_PLANE_DISP, {{1579, EDS_PCBINFO_SOLID}, {1580, EDS_PCBINFO_DASHED}});
    Radios(display, EDS_PCBINFO_LINE_DISP,
           {{1571, EDS_PCBINFO_OUTLINE}, {1572, EDS_PCBINFO_FILLED}, {1573, EDS_PCBINFO_NONE}});
    Radios(display, EDS_PCBINFO_VIA_DISP,
           {{1574, EDS_PCBINFO_OUTLINE}, {1575, EDS_PCBINFO_FILLED}, {1576, EDS_PCBINFO_NONE}});
    Radios(display, EDS_PCBINFO_HOLE_DISP, {{1585, EDS_PCBINFO_OUTLINE}, {1586, EDS_PCBINFO_FILLED}});
    Radios(display, EDS_PCBINFO_PIN_NAME_DISP, {{1587, EDS_PCBINFO_BY_PART}, {1588, EDS_PCBINFO_ALL_AT_ONCE}});
    Radios(display, EDS_PCBINFO_THERMAL_DISP,
           {{PCBINFO_THERMAL_SHAPE, EDS_PCBINFO_SHAPE}, {1583, EDS_PCBINFO_CROSS_MARK}});
    // Find is used without a null check here, so this has to stay after the group that makes the
    // button.
    if (!shapable) Find<QWidget>(PCBINFO_THERMAL_SHAPE)->setEnabled(false);
    Check(display, PCBINFO_THERMAL_ALWAYS, EDS_PCBINFO_THERMAL_ALWAYS, [this] { return rec_.thermalAlways; });
    Real(display, 1577, EDS_PCBINFO_ASSIGN_HEIGHT, &rec_.assignNameHeight, 0.01, 10, "%6.2lf");
    Real(display, 1578, EDS_PCBINFO_PIN_NAME_HEIGHT, &rec_.pinNameHeight, 0.01, 10, "%6.2lf");
    Radios(display, EDS_PCBINFO_VIEW_MODE,
           {{1763, EDS_PCBINFO_NOT_MIRRORED}, {1764, EDS_PCBINFO_LEFT_RIGHT}, {1765, EDS_PCBINFO_UP_DOWN}});
    Check(display, PCBINFO_LEVEL_COLOURS, EDS_PCBINFO_LEVEL_COLOURS, [this] { return rec_.levelColourKeep; });
    Check(display, PCBINFO_NET_NAMES, EDS_PCBINFO_NET_NAMES, [this] { return rec_.netNames; });
    // One bit of a flag word stands behind this box, so the test masks it and ignores the other
    // bits.
    Check(display, PCBINFO_NET_COLOUR_VIAS, EDS_PCBINFO_NET_COLOUR_VIAS,
          [this] { return (rec_.netColourFlags & 0x10u) != 0; });
    Check(display, PCBINFO_PLACEMENT_LIST, EDS_PCBINFO_PLACEMENT_LIST, [this] { return rec_.haichiIchiran; });

    Section checks = NewSection(EDS_PCBINFO_CHECKS);
    Check(checks, PCBINFO_PLANE_CHECK, EDS_PCBINFO_PLANE_CHECK, [this] { return rec_.planeCheck; });
    Check(checks, PCBINFO_PLANE_SHORT, EDS_PCBINFO_PLANE_SHORT, [this] { return rec_.planeShortCheck; });
    Check(checks, PCBINFO_DRC_CONFIRM, EDS_PCBINFO_DRC_CONFIRM, [this] { return rec_.drcConfirm; },
          EDS_PCBINFO_DO);

    Section ops = NewSection(EDS_PCBINFO_OPERATION);
    Real(ops, 1762, EDS_PCBINFO_POPUP_TIME, &rec_.popUpTime, 0.1, 5.01, "%8.2lf");
    Check(ops, PCBINFO_CURSOR_JUMP, EDS_PCBINFO_CURSOR_JUMP, [this] { return rec_.cursorJump; });
    Check(ops, PCBINFO_LOCK_COPY, EDS_PCBINFO_LOCK_COPY, [this] { return rec_.lockCopy; });
    Check(ops, PCBINFO_SIG_TO_FIG, EDS_PCBINFO_SIG_TO_FIG, [this] { return rec_.sigToFig; }, EDS_PCBINFO_ALLOW);
    Check(ops, PCBINFO_PLANE_END, EDS_PCBINFO_PLANE_END, [this] { return rec_.planeEndNoCatch; },
          EDS_PCBINFO_DO_NOT);
    // Both buttons are read from one field: zero shows the default, any other value shows the via
    // size. The same field decides whether the level list below can be used.
    Radios(ops, EDS_PCBINFO_VIA_AREA, {{PCBINFO_AREA_DEFAULT, EDS_PCBINFO_DEFAULT}, {PCBINFO_AREA_VIA, EDS_PCBINFO_VIA_SIZE}},
           [this](int id) { return id == PCBINFO_AREA_VIA ? rec_.viaSymFixed != 0 : rec_.viaSymFixed == 0; });
    LevelCombo(ops);

    // The capacity check is part of the record but not offered: its
    // values pass through unchanged.
    Section hd = NewSection(EDS_PCBINFO_HD_CHECK);
    // True when button and record agree: with hdManual 0 the automatic button gives false == false
    // and is on, while the manual one gives true == false and is off.
    Radios(hd, EDS_PCBINFO_HD_CHECK, {{PCBINFO_HD_AUTO, EDS_PCBINFO_HD_AUTO}, {PCBINFO_HD_MANUAL, EDS_PCBINFO_HD_MANUAL}},
           [this](int id) { return (id == PCBINFO_HD_MANUAL) == (rec_.hdManual != 0); });
    Int(hd, 1697, EDS_PCBINFO_HD_SIZE, &rec_.hdSize, 30, 128, [this] { rec_.hdChanged = 1; });
    Int(hd, 1698, EDS_PCBINFO_HD_TIME, &rec_.hdTime, 1, 120, [this] { rec_.hdChanged = 1; });
    hd.box->setEnabled(false);
    hd.box->hide();

    auto* work = new QLabel(QString::fromStdString(PcbInfo_WorkFileLine(ctx)), this);
    work->setObjectName(QString::number(PCBINFO_WORK_FILE));
    auto* ok = new QPushButton(Text(EDS_OK), this);
    // The value fields find this button by its name "1" to move the focus to it, so the name is
    // more than a label.
    ok->setObjectName("1");
    ok->setDefault(true);
    auto* cancel = new QPushButton(Text(EDS_CANCEL), this);
    cancel->setObjectName("2");
    connect(ok, &QPushButton::clicked, this, [this] { Ok(); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    auto* work_hint = new HintButton(this);
    work_hint->setObjectName(QString::number(PCBINFO_HINT_WORK_FILE));
    connect(work_hint, &QPushButton::clicked, this, [this] { NoticeDlg_Run(this, NOTICE_WORK_FILE_HELP); });

    top->addWidget(ident.box, 0, 0);
    top->addWidget(design.box, 1, 0);
    // The tables box takes rows 2 and 3 of the first column, and the display box rows 0 to 2 of
    // the second. The bottom line therefore goes to row 4, below all of them, across the three
    // columns.
    top->addWidget(tables.box, 2, 0, 2, 1);
    top->addWidget(display.box, 0, 1, 3, 1);
    top->addWidget(checks.box, 0, 2);
    top->addWidget(ops.box, 1, 2, 2, 1);
    top->addWidget(hd.box, 3, 2);
    // Rows keep their height; what a column has over stays below them.
    for (Section* sec : {&ident, &design, &tables, &display, &checks, &ops, &hd})
      sec->grid->setRowStretch(sec->grid->rowCount(), 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(work);
    bottom->addWidget(work_hint);
    bottom->addStretch();
    bottom->addWidget(ok);
    bottom->addWidget(cancel);
    top->addLayout(bottom, 4, 0, 1, 3);

    // Has to follow the building of all controls, since it finds them by id; an id with no control
    // is skipped. The level list is enabled or disabled by its own entry in shows_, which would
    // undo a change made here, so that entry tests limited_ itself.
    if (limited)
      for (int id : PcbInfo_LimitedControls())
        if (QWidget* w = Find<QWidget>(id)) w->setEnabled(false);
    // The values are filled in before the size is settled, and the size before the placing,
    // because both the centring and the pointer position depend on it.
    Refresh();
    adjustSize();
    PlaceOverView();
  }

 private:
  template <class W>
  W* Find(int id) {
    // Searches the whole tree below the dialog, so controls inside group boxes are found too. The
    // result is null when the id is absent or its control is of another class. An id used twice
    // would give only one of the two.
    return findChild<W*>(QString::number(id));
  }

  Section NewSection(int title) {
    auto* box = new QGroupBox(Text(title), this);
    return {box, new QGridLayout(box)};
  }
  void Row(Section& s, int label, QWidget* w) {
    s.grid->addWidget(new QLabel(Text(label), s.box), s.row, 0);
    s.grid->addWidget(w, s.row, 1);
    ++s.row;
  }
  // The field must be an array of at least 16 bytes: 15 for the text and one for the terminator.
  // The box works on a copy, so anything but an accepted entry leaves the record untouched.
  void TextField(Section& s, int id, int label, char* field) {
    Field(s, id, label, [this, field] {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%s", field);
      if (QuilletString(this, buf, 15, 1, 0) == 1) std::snprintf(field, 16, "%s", buf);
    });
    shows_.push_back([this, id, field] { Find<QLineEdit>(id)->setText(QString::fromStdString(plat::FromSjis(field))); });
  }
  // An integer field; accepted (when given) runs after an accepted value.
  template <class T>
  void Int(Section& s, int id, int label, T* field, int lo, int hi, std::function<void()> accepted = {}) {
    Field(s, id, label, [this, field, lo, hi, accepted] {
      // The box needs an int32_t, while the record's field may be narrower, so it gets a copy and
      // never a pointer to the field. The limits given by the caller have to fit the field's type,
      // or the cast back would change the value.
      int32_t v = *field;
      if (QuilletInteger(this, &v, lo, hi, 1, 1) != 1) return;
      *field = static_cast<T>(v);
      // Runs for each accepted entry, even when the number is the same as before.
      if (accepted) accepted();
    });
    shows_.push_back([this, id, field] { Find<QLineEdit>(id)->setText(QString::number(*field)); });
  }
  void Real(Section& s, int id, int label, double* field, double lo, double hi, const char* format) {
    Field(s, id, label, [this, field, lo, hi] {
      // The accepted number is stored as it comes; the format shortens only what is displayed.
      // With "%6.2lf" a stored 1.234 shows as 1.23 and remains 1.234 in the record.
      double v = *field;
      if (QuilletFloat(this, &v, lo, hi, 1, 1) == 1) *field = v;
    });
    // Only the pointer to the format is kept, and it is used at each Refresh, so callers must pass
    // a string that outlives the dialog, such as a literal.
    shows_.push_back([this, id, field, format] {
      char buf[32];
      std::snprintf(buf, sizeof buf, format, *field);
      Find<QLineEdit>(id)->setText(buf);
    });
  }
  void Field(Section& s, int id, int label, std::function<void()> ask) {
    auto* f = new ValueField(s.box, [this, ask = std::move(ask)] {
      if (QWidget* def = Find<QWidget>(1)) def->setFocus();  // the focus goes to OK while the box is open
      ask();
      // Runs after a refused entry as well, which simply shows the unchanged record again. After
      // an accepted one it also updates other controls that depend on the value.
      Refresh();
    });
    f->setObjectName(QString::number(id));
    Row(s, label, f);
  }
  void ReadOnly(Section& s, int id, int label, const QString& text) {
    // A plain QLineEdit and not a ValueField, so a click opens no box. It has no entry in shows_
    // and keeps the text it was built with.
    auto* f = new QLineEdit(text, s.box);
    f->setObjectName(QString::number(id));
    f->setReadOnly(true);
    Row(s, label, f);
  }
  // A check box the design shows but the dialog does not change.
  void Fixed(Section& s, int id, int label, int on, int text = 0) {
    auto* c = new QCheckBox(text ? Text(text) : QString(), s.box);
    c->setObjectName(QString::number(id));
    c->setChecked(on != 0);
    c->setEnabled(false);
    Row(s, label, c);
  }
  // A check box; text (when given) is its own caption beside the label.
  void Check(Section& s, int id, int label, std::function<bool()> shown, int text = 0) {
    auto* c = new QCheckBox(text ? Text(text) : Text(label), s.box);
    c->setObjectName(QString::number(id));
    // Connected to clicked and not toggled: the setChecked calls made by Refresh emit no clicked,
    // so showing the record cannot come back as an edit. Refresh then sets the box to what the
    // record holds, whatever PcbInfo_Click made of the click.
    connect(c, &QCheckBox::clicked, this, [this, id](bool on) {
      PcbInfo_Click(&rec_, id, on ? 1 : 0, limited_);
      Refresh();
    });
    // With its own caption the box sits in the right column beside the label. Without one the
    // label is the caption, and the box spans both columns.
    if (text) Row(s, label, c);
    else s.grid->addWidget(c, s.row++, 0, 1, 2);
    shows_.push_back([c, shown = std::move(shown)] { c->setChecked(shown()); });
  }
  // A radio group; checked defaults to the record's value table.
  void Radios(Section& s, int label, std::initializer_list<std::pair<int, int>> buttons,
              std::function<bool(int)> checked = {}) {
    // Each group gets its own holder, so its buttons fill a single grid cell and Row can treat
    // them like any other control.
    auto* holder = new QWidget(s.box);
    auto* row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(holder);
    for (const auto& button : buttons) {
      const int id = button.first;
      auto* b = new QRadioButton(Text(button.second), holder);
      b->setObjectName(QString::number(id));
      group->addButton(b);
      row->addWidget(b);
      connect(b, &QRadioButton::clicked, this, [this, id] {
        PcbInfo_Click(&rec_, id, 1, limited_);
        Refresh();
      });
      // An exclusive group refuses to uncheck its current button, so the change happens when the
      // matching one is checked and turns the other off. If the record matches no button, the
      // group starts with none chosen.
      shows_.push_back([this, b, id, checked] { b->setChecked(checked ? checked(id) : RadioOn(id)); });
    }
    Row(s, label, holder);
  }
  bool RadioOn(int id) const {
    // Each table entry names a button, a member of the record and the value that the button stands
    // for; the button is on when the member holds that value.
    for (const PcbInfoRadio& r : PcbInfo_Radios())
      if (r.id == id) return rec_.*r.field == r.value;
    return false;
  }
  void LevelCombo(Section& s) {
    auto* combo = new QComboBox(s.box);
    combo->setObjectName(QString::number(PCBINFO_AREA_LEVEL));
    for (const std::string& entry : PcbInfo_LevelEntries(ctx_))
      combo->addItem(QString::fromStdString(plat::FromSjis(entry)));
    // Levels count from 1 and list positions from 0, so level 3 selects position 2. A level
    // outside the list leaves the combo's own first selection, and the record keeps its value
    // until the user picks an entry.
    if (rec_.viaSymLevel >= 1 && rec_.viaSymLevel <= combo->count()) combo->setCurrentIndex(rec_.viaSymLevel - 1);
    // Only a pick by the user arrives here, not the setCurrentIndex above. No Refresh is needed,
    // as no other control shows the level.
    connect(combo, &QComboBox::activated, this, [this](int index) { rec_.viaSymLevel = static_cast<int16_t>(index + 1); });
    // The level is chosen only for a fixed area; a joined designer never chooses.
    shows_.push_back([this, combo] { combo->setEnabled(rec_.viaSymFixed != 0 && !limited_); });
    Row(s, EDS_PCBINFO_VIA_AREA_LEVEL, combo);
  }
  void Hint(Section& s, int id, int notice) {
    auto* h = new HintButton(s.box);
    h->setObjectName(QString::number(id));
    connect(h, &QPushButton::clicked, this, [this, notice] { NoticeDlg_Run(this, notice); });
    // Goes in the third column of the row added last, so Hint must be called directly after the
    // control it explains. After the layer count, row is 1 and the button lands in row 0.
    s.grid->addWidget(h, s.row - 1, 2);
  }
  void Refresh() {
    for (auto& show : shows_) show();
  }
  void Ok() {
    {
      // The inner block ends the wait cursor's life before accept closes the dialog. The save gets
      // the dialog's owner as its window, not the dialog itself.
      plat::WaitCursor wait;
      PcbInfo_Save(ctx_, rec_, parentWidget());
    }
    accept();
  }
  // Over the drawing view's centre, the pointer two thirds down the dialog.
  void PlaceOverView() {
    CentreOverView(this);
    // For a dialog 400 wide and 300 high the pointer goes 200 right of and 200 below its top left
    // corner. The position is read after centring, so the two steps cannot be swapped.
    QCursor::setPos(pos().x() + width() / 2, pos().y() + height() * 2 / 3);
  }

  DDMContext* ctx_;
  bool limited_;
  // The working copy. The handlers hold pointers to its members, so it has to stay in place for as
  // long as the controls exist.
  PcbInfoRecord rec_{};
  // One entry per control, or per radio button, whose display follows the record, run in the order
  // they were built. They capture the dialog and its child widgets as plain pointers, so they must
  // not be run after those are gone.
  std::vector<std::function<void()>> shows_;
};

}  // namespace

// Shows the dialog without waiting for it, so no result comes back and OK saves from within. It is
// made on the heap and nothing here deletes it; a Qt owner deletes it along with its other
// children.
plat::Hwnd PcbInfoDlg_Create(plat::Hwnd owner, DDMContext* ctx, bool limited) {
  auto* d = new PcbInfoDialog(static_cast<QWidget*>(owner), ctx, limited);
  d->show();
  // Window handles are cast back to QWidget* where they are used, so the QWidget address is the
  // one to hand out.
  return static_cast<QWidget*>(d);
}

// Waits until the dialog is closed. 1 means OK was pressed and the save has already been called;
// Cancel, Escape and the close box all give 0.
int PcbInfoDlg_Run(plat::Hwnd owner, DDMContext* ctx, bool limited) {
  PcbInfoDialog d(static_cast<QWidget*>(owner), ctx, limited);
  return d.exec() == QDialog::Accepted ? 1 : 0;
}
