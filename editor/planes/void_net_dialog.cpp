// The non-target net dialog over Qt; its rules are in void_dialogs_model.
#include "editor/planes/void_net_dialog.h"

#include <QCheckBox>
#include <QDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/planes/plane_panels_model.h"
#include "editor/shell/editor_strings.h"
#include "editor/shell/main_ops.h"
#include "editor/shell/main_state.h"
#include "platform/sjis.h"

namespace {

QString Text(int id) { return QString::fromUtf8(EDT_LoadString(id)); }

// The position in this table is the bit number in the block's non-target data, so the order must
// not change: the VIA box, at index 1, stands for 1 << 1 = 2.
constexpr int kBoxes[5][2] = {{kVndLines, EDS_VOID_DATA_LINES},
                              {kVndVias, EDS_VOID_DATA_VIAS},
                              {kVndPins, EDS_VOID_DATA_PINS},
                              {kVndPlanes, EDS_VOID_DATA_PLANES},
                              {kVndHoles, EDS_VOID_DATA_HOLES}};

// The model copies the net names but keeps the pointer to the block, so the block must outlive the
// dialog. Nothing is written to it before OnOk.
class VoidNetDialog : public QDialog {
 public:
  VoidNetDialog(QWidget* owner, VoidPanelParam* block, const VoidNetList& nets)
      : QDialog(owner), model_(block, nets) {
    setObjectName(QString::number(kNonTargetNetDialog));
    setWindowTitle(Text(EDS_VOID_NET_TITLE));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(Text(EDS_VOID_NET_DATA), this);
    auto* boxes = new QGridLayout(group);
    for (int k = 0; k < 5; ++k) {
      box_[k] = new QCheckBox(Text(kBoxes[k][1]), group);
      box_[k]->setObjectName(QString::number(kBoxes[k][0]));
      box_[k]->setChecked((model_.Bits() >> k) & 1);
      boxes->addWidget(box_[k], k / 3, k % 3);
    }
    layout->addWidget(group);
    layout->addWidget(new QLabel(Text(EDS_VOID_NET_NAME), this));
    name_ = new QLineEdit(this);
    name_->setObjectName(QString::number(kVndName));
    name_->setReadOnly(true);
    layout->addWidget(name_);
    list_ = new QListWidget(this);
    list_->setObjectName(QString::number(kVndList));
    // The model's text is CP932 and is converted for Qt. Adding the rows in order keeps the list's
    // row number equal to the model's.
    for (const std::string& row : model_.Rows()) list_->addItem(QString::fromStdString(plat::FromSjis(row)));
    list_->setCurrentRow(model_.Selected());
    list_->setEnabled(model_.ListEnabled());
    name_->setText(QString::fromStdString(plat::FromSjis(model_.Name())));
    // Connected only after the start values are set, so the field opens with the model's name,
    // which may be just the beginning of the selected row's text.
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
      // Qt reports row -1 when no row is current, and there is then no item to read.
      if (row >= 0) name_->setText(list_->item(row)->text());
    });
    layout->addWidget(list_);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(Text(EDS_VOID_OK), this);
    ok->setObjectName("1");
    ok->setDefault(true);
    auto* cancel = new QPushButton(Text(EDS_VOID_CANCEL), this);
    cancel->setObjectName("2");
    cancel->setAutoDefault(false);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { OnOk(); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(0); });
  }

 private:
  void OnOk() {
    int32_t bits = 0;
    for (int k = 0; k < 5; ++k)
      if (box_[k]->isChecked()) bits |= 1 << k;
    // A disabled list counts as no row: Warns then stays quiet and Ok stores the boxes but keeps
    // the block's name.
    const int row = list_->isEnabled() ? list_->currentRow() : -1;
    if (model_.Warns(row, bits))
      plat::MessageBox(this, EDT_LoadString(EDS_VOID_NET_NONE_CHECKED), EDT_LoadString(EDS_VOID_CONFIRM),
                       plat::MB_OK | plat::MB_ICONINFORMATION);
    model_.Ok(row, bits);
    done(1);
  }

  VoidNetDlgModel model_;
  QCheckBox* box_[5] = {};
  QLineEdit* name_ = nullptr;
  QListWidget* list_ = nullptr;
};

}  // namespace

// The size is settled first because the position depends on the width: with the view's right edge
// at 1200 and a dialog 300 wide, x is 900. Without a view or the sets button the dialog is not
// moved.
void VoidDialogPlace(QWidget* dialog, QWidget* owner) {
  dialog->adjustSize();
  const MainWndState* st = MAIN_GetState();
  auto* view = st ? static_cast<QWidget*>(st->view) : nullptr;
  QWidget* button = owner ? owner->findChild<QWidget*>(QString::number(kVpSets)) : nullptr;
  if (!view || !button) return;
  const int right = view->mapToGlobal(QPoint(view->width(), 0)).x();
  const int top = button->mapToGlobal(QPoint(0, 0)).y();
  dialog->move(right - dialog->frameGeometry().width(), top);
}

int VoidNetDlg_Run(plat::Hwnd owner, VoidPanelParam* block, const VoidNetList& nets) {
  VoidNetDialog d(static_cast<QWidget*>(owner), block, nets);
  VoidDialogPlace(&d, static_cast<QWidget*>(owner));
  // Any result but 1, such as closing with Escape, answers 0 and leaves the block as it was.
  return d.exec() == 1 ? 1 : 0;
}
