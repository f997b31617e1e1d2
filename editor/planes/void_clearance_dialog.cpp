// The clearance-sets dialog over Qt; the page side is in void_dialogs_model.
#include "editor/planes/void_clearance_dialog.h"

#include <QDialog>
#include <QFocusEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cstdlib>

#include "editor/planes/plane_panels_model.h"
#include "editor/planes/void_net_dialog.h"
#include "editor/shell/editor_strings.h"
#include "keyin/quillet.h"

namespace {

// Rows are kinds and columns are sets, the same order as sets->mm and kKindTexts. The first row
// breaks the run of numbers, so the ids are listed and not computed.
constexpr int kFieldIds[5][5] = {{1813, 1814, 1815, 1816, 1014},
                                 {1035, 1036, 1037, 1038, 1039},
                                 {1040, 1041, 1042, 1043, 1044},
                                 {1045, 1046, 1047, 1048, 1049},
                                 {1050, 1051, 1052, 1053, 1054}};
constexpr int kSetIds[5] = {1754, 1755, 1756, 1757, 1759};
constexpr int kKindTexts[5] = {EDS_VOID_CLEAR_PINS, EDS_VOID_CLEAR_VIAS, EDS_VOID_CLEAR_LINES,
                               EDS_VOID_CLEAR_PLANES, EDS_VOID_CLEAR_HOLES};

QString Text(int id) { return QString::fromUtf8(EDT_LoadString(id)); }

// The fields hold the pending values as text. The caller's sets are written only in OnChange, so
// leaving by cancel keeps them as they were.
class VoidClearanceDialog : public QDialog {
 public:
  VoidClearanceDialog(QWidget* owner, VoidClearanceSets* sets) : QDialog(owner), sets_(sets) {
    setObjectName(QString::number(kVoidClearanceDialog));
    setWindowTitle(Text(EDS_VOID_SETS_TITLE));
    auto* grid = new QGridLayout(this);
    for (int s = 0; s < 5; ++s) {
      set_[s] = new QRadioButton(VoidSetLetter(s).c_str(), this);
      set_[s]->setObjectName(QString::number(kSetIds[s]));
      // Radio buttons under one parent exclude each other in Qt, so no button group is needed.
      set_[s]->setChecked(s == sets->active);
      grid->addWidget(set_[s], 0, s + 1);
    }
    for (int k = 0; k < 5; ++k) {
      grid->addWidget(new QLabel(Text(kKindTexts[k]), this), k + 1, 0);
      for (int s = 0; s < 5; ++s) {
        QLineEdit* f = field_[k][s] = new QLineEdit(QString::fromStdString(VoidClearanceText(sets->mm[k][s])), this);
        f->setObjectName(QString::number(kFieldIds[k][s]));
        // Typing is shut out; a value enters only through the box that the event filter opens.
        f->setReadOnly(true);
        f->installEventFilter(this);
        grid->addWidget(f, k + 1, s + 1);
      }
    }
    ok_ = new QPushButton(Text(EDS_VOID_SETS_CHANGE), this);
    ok_->setObjectName("1");
    ok_->setDefault(true);
    auto* cancel = new QPushButton(Text(EDS_VOID_CANCEL), this);
    cancel->setObjectName("2");
    // Otherwise the button would become the default one on getting the focus, and Enter would
    // cancel.
    cancel->setAutoDefault(false);
    grid->addWidget(ok_, 6, 1, 1, 2);
    grid->addWidget(cancel, 6, 3, 1, 2);
    connect(ok_, &QPushButton::clicked, this, [this] { OnChange(); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
  }

 protected:
  // A click on a field: the focus goes to the change button (so that it does
  // not come back to the field) and the value box opens.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress)
      if (auto* f = qobject_cast<QLineEdit*>(watched)) {
        ok_->setFocus(Qt::OtherFocusReason);
        // The box opens once the press has been dealt with, not inside the filter. Naming this as
        // context drops the call if the dialog goes first.
        QTimer::singleShot(0, this, [this, f] { Enter(f); });
        return true;
      }
    return QDialog::eventFilter(watched, event);
  }

 private:
  void Enter(QLineEdit* f) {
    double v = 0;
    // Any answer but 1 leaves the field as it was.
    if (QuilletFloat(this, &v, -1, 10, 1, 0) != 1) return;
    f->setText(QString::fromStdString(VoidClearanceText(VoidClearanceEntered(v))));
  }
  void OnChange() {
    // All 25 values are read back from their text, touched or not, so each one ends up with just
    // the digits its field shows.
    for (int k = 0; k < 5; ++k)
      for (int s = 0; s < 5; ++s) sets_->mm[k][s] = std::strtod(field_[k][s]->text().toStdString().c_str(), nullptr);
    for (int s = 0; s < 5; ++s)
      if (set_[s]->isChecked()) sets_->active = s;
    done(1);
  }

  VoidClearanceSets* sets_;
  QRadioButton* set_[5] = {};
  QLineEdit* field_[5][5] = {};
  QPushButton* ok_ = nullptr;
};

}  // namespace

// Neither index is checked; both must be 0 to 4.
int VoidClearanceFieldId(int kind, int set) { return kFieldIds[kind][set]; }
int VoidClearanceSetId(int set) { return kSetIds[set]; }

int VoidClearanceDlg_Run(plat::Hwnd owner, VoidClearanceSets* sets) {
  VoidClearanceDialog d(static_cast<QWidget*>(owner), sets);
  VoidDialogPlace(&d, static_cast<QWidget*>(owner));
  // 1 means the sets were rewritten; cancel, Escape and closing the window give 0.
  return d.exec() == 1 ? 1 : 0;
}
