// The design information dialog over Qt; its record and rules are
// pcb_info_model.
//
// Value fields are never typed in place: a click on one opens the keyboard
// box with the field's limits, and only an accepted value is kept. The
// controls carry their ids as object names and labels; the template's
// layout and texts are not drawn yet.
#include "editor/shell/pcb_info_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

#include <cstdio>
#include <functional>
#include <vector>

#include "editor/shell/editor_strings.h"
#include "editor/shell/pcb_info_model.h"
#include "keyin/quillet.h"
#include "platform/sjis.h"

namespace {

class ValueField : public QLineEdit {
 public:
  ValueField(QWidget* parent, std::function<void()> ask) : QLineEdit(parent), ask_(std::move(ask)) {
    setReadOnly(true);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override { ask_(); }

 private:
  std::function<void()> ask_;
};

class PcbInfoDialog : public QDialog {
 public:
  PcbInfoDialog(QWidget* owner, DDMContext* ctx, bool limited) : QDialog(owner), ctx_(ctx), limited_(limited) {
    setObjectName("157");
    setWindowTitle(QString::fromStdString(PcbInfo_Caption(EDT_LoadString(EDS_PCBINFO_CAPTION), limited)));
    PcbInfo_Load(ctx, &rec_);
    grid_ = new QGridLayout(this);
    Text(1099, rec_.boardName);
    Text(1039, rec_.drawingNo);
    Text(1100, rec_.createDate);
    Text(1101, rec_.designer);
    Text(1102, rec_.comment);
    Int16(1103, &rec_.layerCount, 0, 127);
    Int16(1104, &rec_.pinPinLines, 0, 5);
    Real(1105, &rec_.minLineLen, 0.001, 0.1, "%8.3lf");
    Real(1577, &rec_.assignNameHeight, 0.01, 10, "%6.2lf");
    Real(1578, &rec_.pinNameHeight, 0.01, 10, "%6.2lf");
    Real(1762, &rec_.popUpTime, 0.1, 5.01, "%8.2lf");
    for (int id : {PCBINFO_PLANE_SHORT, PCBINFO_PLANE_CHECK, PCBINFO_THERMAL_ALWAYS, PCBINFO_CURSOR_JUMP,
                   PCBINFO_PLACEMENT_LIST, PCBINFO_LOCK_COPY, PCBINFO_SIG_TO_FIG, PCBINFO_LEVEL_COLOURS,
                   PCBINFO_NET_NAMES, PCBINFO_DRC_CONFIRM})
      Check(id);
    auto* ok = new QPushButton(QString::fromUtf8(EDT_LoadString(EDS_OK)), this);
    ok->setObjectName("1");
    auto* cancel = new QPushButton(QString::fromUtf8(EDT_LoadString(EDS_CANCEL)), this);
    cancel->setObjectName("2");
    grid_->addWidget(ok, row_, 0);
    grid_->addWidget(cancel, row_, 1);
    connect(ok, &QPushButton::clicked, this, [this] {
      PcbInfo_Save(ctx_, rec_);
      accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
    if (limited)
      for (int id : {1099, 1039, 1100, 1101, 1102, 1103, 1104, 1105, 1762, 1584})
        if (QWidget* w = findChild<QWidget*>(QString::number(id))) w->setEnabled(false);
    Refresh();
  }

 private:
  void Add(int id, QWidget* w) {
    w->setObjectName(QString::number(id));
    grid_->addWidget(w, row_ / 2, row_ % 2);
    ++row_;
  }
  void Text(int id, char* field) {
    Add(id, new ValueField(this, [this, field] {
      char buf[16];
      std::snprintf(buf, sizeof buf, "%s", field);
      if (QuilletString(this, buf, 15, 1, 0) == 1) std::snprintf(field, 16, "%s", buf);
      Refresh();
    }));
    shows_.push_back([this, id, field] { Field(id)->setText(QString::fromStdString(plat::FromSjis(field))); });
  }
  void Int16(int id, int16_t* field, int lo, int hi) {
    Add(id, new ValueField(this, [this, field, lo, hi] {
      int32_t v = *field;
      if (QuilletInteger(this, &v, lo, hi, 1, 1) == 1) *field = static_cast<int16_t>(v);
      Refresh();
    }));
    shows_.push_back([this, id, field] { Field(id)->setText(QString::number(*field)); });
  }
  void Real(int id, double* field, double lo, double hi, const char* format) {
    Add(id, new ValueField(this, [this, field, lo, hi] {
      double v = *field;
      if (QuilletFloat(this, &v, lo, hi, 1, 1) == 1) *field = v;
      Refresh();
    }));
    shows_.push_back([this, id, field, format] {
      char buf[32];
      std::snprintf(buf, sizeof buf, format, *field);
      Field(id)->setText(buf);
    });
  }
  void Check(int id) {
    auto* c = new QCheckBox(QString::number(id), this);
    Add(id, c);
    connect(c, &QCheckBox::clicked, this, [this, id](bool on) {
      PcbInfo_Click(&rec_, id, on ? 1 : 0, limited_);
      Refresh();
    });
  }
  QLineEdit* Field(int id) { return findChild<QLineEdit*>(QString::number(id)); }
  void SetCheck(int id, int on) {
    if (auto* c = findChild<QCheckBox*>(QString::number(id))) c->setChecked(on != 0);
  }
  // Every control shows the record again.
  void Refresh() {
    for (auto& show : shows_) show();
    SetCheck(PCBINFO_PLANE_SHORT, rec_.planeShortCheck);
    SetCheck(PCBINFO_PLANE_CHECK, rec_.planeCheck);
    SetCheck(PCBINFO_THERMAL_ALWAYS, rec_.thermalAlways);
    SetCheck(PCBINFO_CURSOR_JUMP, rec_.cursorJump);
    SetCheck(PCBINFO_PLACEMENT_LIST, rec_.haichiIchiran);
    SetCheck(PCBINFO_LOCK_COPY, rec_.lockCopy);
    SetCheck(PCBINFO_SIG_TO_FIG, rec_.sigToFig);
    SetCheck(PCBINFO_LEVEL_COLOURS, rec_.levelColourKeep);
    SetCheck(PCBINFO_NET_NAMES, rec_.netNames);
    SetCheck(PCBINFO_DRC_CONFIRM, rec_.drcConfirm);
  }

  DDMContext* ctx_;
  bool limited_;
  PcbInfoRecord rec_{};
  QGridLayout* grid_ = nullptr;
  int row_ = 0;
  std::vector<std::function<void()>> shows_;
};

}  // namespace

plat::Hwnd PcbInfoDlg_Create(plat::Hwnd owner, DDMContext* ctx, bool limited) {
  auto* d = new PcbInfoDialog(static_cast<QWidget*>(owner), ctx, limited);
  d->show();
  return static_cast<QWidget*>(d);
}

int PcbInfoDlg_Run(plat::Hwnd owner, DDMContext* ctx, bool limited) {
  PcbInfoDialog d(static_cast<QWidget*>(owner), ctx, limited);
  return d.exec() == QDialog::Accepted ? 1 : 0;
}
