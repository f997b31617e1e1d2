// The pin inner-layer connection dialog over Qt; the rows, the selection
// rules and the run are in pin_inner_connect.h.
#include "editor/nets/pin_inner_connect_dialog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

#include <vector>

#include "editor/nets/pin_inner_connect.h"
#include "editor/parts/text_report_dialog.h"

namespace {

using text_report_dialog::Add;
using text_report_dialog::Q;

// The via-layer list draws the column line between layer number and name,
// seven average character widths from its left edge.
class LayerList : public QListWidget {
 public:
  using QListWidget::QListWidget;

 protected:
  void paintEvent(QPaintEvent* e) override {
    // The rows are painted first so that the column line lies over them. An average character
    // width of 6 puts the line at x = 42.
    QListWidget::paintEvent(e);
    QPainter p(viewport());
    const int x = 7 * fontMetrics().averageCharWidth();
    p.drawLine(x, viewport()->height() - 1, x, 0);
  }
};

// Edits the caller's request in place: each selection or mode change is written to it at once, so
// OK hands it to the run without reading the controls again.
class PinInnConnDialog : public QDialog {
 public:
  PinInnConnDialog(QWidget* owner, DDMContext* ctx, PinInnConnParam* p) : QDialog(owner), ctx_(ctx), p_(p) {
    setObjectName("252");
    setWindowTitle(QStringLiteral("内層接続／解除"));
    auto* grid = new QGridLayout(this);
    Add<QLabel>(this, grid, -1, "ネット名", 0, 0);
    Add<QLabel>(this, grid, -1, "レイヤ", 0, 1);
    nets_ = new QListWidget(this);
    nets_->setObjectName(QString::number(kPinInnNets));
    nets_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->addWidget(nets_, 1, 0, 3, 1);
    layers_ = new LayerList(this);
    layers_->setObjectName(QString::number(kPinInnLayers));
    layers_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    grid->addWidget(layers_, 1, 1, 3, 1);
    auto* connectMode = Add<QRadioButton>(this, grid, kPinInnConnect, "接続（ｻｰﾏﾙ）", 4, 0);
    auto* clearMode = Add<QRadioButton>(this, grid, kPinInnClear, "解除（ｸﾘｱ）", 4, 1);
    auto* ok = Add<QPushButton>(this, grid, 1, "ＯＫ", 5, 0);
    auto* cancel = Add<QPushButton>(this, grid, 2, "ｷｬﾝｾﾙ", 5, 1);
    ok->setDefault(true);
    // With autoDefault off, Enter still presses OK while Cancel has the focus.
    cancel->setAutoDefault(false);
    (p_->mode == 1 ? connectMode : clearMode)->setChecked(true);
    // Row i shows entry i in both lists. The selection functions match rows to entries by index,
    // so the rows must not be sorted or filtered. A null list gives no rows.
    for (int32_t i = 0; p_->nets && i < p_->nets->count; ++i)
      nets_->addItem(Q(PinInnConn_NetRow(p_->nets->entries[i])));
    for (int32_t i = 0; p_->viaLayers && i < p_->viaLayers->count; ++i)
      layers_->addItem(Q(PinInnConn_LayerRow(p_->viaLayers->entries[i])));
    connect(connectMode, &QRadioButton::clicked, this, [this] { p_->mode = 1; });
    connect(clearMode, &QRadioButton::clicked, this, [this] { p_->mode = 0; });
    connect(nets_, &QListWidget::itemSelectionChanged, this, [this] { NetsChanged(); });
    connect(layers_, &QListWidget::itemSelectionChanged, this,
            [this] { PinInnConn_SelectLayers(p_, Selected(layers_)); });
    // The run finishes before the message box opens, since its text is the run's result. The
    // dialog stays open, so OK can be pressed again with another selection.
    connect(ok, &QPushButton::clicked, this, [this] {
      plat::MessageBox(this, PinInnConn_Ok(ctx_, p_), kPinInnCaption, plat::MB_OK);
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  }

 private:
  static std::vector<bool> Selected(QListWidget* list) {
    std::vector<bool> out(static_cast<size_t>(list->count()));
    for (int i = 0; i < list->count(); ++i) out[static_cast<size_t>(i)] = list->item(i)->isSelected();
    return out;
  }
  // PinInnConn_SelectNets clears the locked nets in rows, and the loop copies that back to the
  // list. If rows 0 to 2 are selected and net 1 is locked, two entries stay selected and row 1 is
  // deselected after one beep.
  void NetsChanged() {
    std::vector<bool> rows = Selected(nets_);
    if (!PinInnConn_SelectNets(ctx_, p_, rows)) return;
    plat::MessageBeep(plat::MB_OK);
    // Without the blocker, each setSelected(false) would emit itemSelectionChanged and enter this
    // method again.
    const QSignalBlocker quiet(nets_);
    for (int i = 0; i < nets_->count(); ++i)
      if (!rows[static_cast<size_t>(i)]) nets_->item(i)->setSelected(false);
  }

  DDMContext* ctx_;
  // Borrowed from the command, which frees the lists after the dialog returns.
  PinInnConnParam* p_;
  QListWidget* nets_;
  QListWidget* layers_;
};

}  // namespace

void PinInnConnDlg_Run(plat::Hwnd owner, DDMContext* ctx, PinInnConnParam* p) {
  if (!p) return;
  PinInnConnDialog d(static_cast<QWidget*>(owner), ctx, p);
  d.exec();
}
