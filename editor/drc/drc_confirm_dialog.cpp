// Dialog 399 over Qt: a frame holding a text button that paints the option's
// text itself (red when the option is on), "OK" and "ｷｬﾝｾﾙ"; centred on the
// drawing view.
#include "editor/drc/drc_confirm_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/db/pages/drc_param.h"
#include "editor/drc/drc_log.h"
#include "editor/shell/editor_strings.h"
#include "platform/ui_thread.h"

namespace {

QString Text(int id) { return QString::fromUtf8(EDT_LoadString(id)); }

// The owner-drawn button: the window background, then the text from the
// top left on several lines.
class TextButton : public QAbstractButton {
 public:
  TextButton(const QString& text, bool red, bool plain, QWidget* parent)
      : QAbstractButton(parent), red_(red), plain_(plain) {
    setText(text);
    // Keyboard focus stays with the two push buttons; the text is only there to be read.
    setFocusPolicy(Qt::NoFocus);
    // QAbstractButton gives no size hint of its own, so without this minimum the layout could
    // squeeze the text away. The text is measured with its line breaks inside a 2000 by 2000 box,
    // then widened by 16 and heightened by 8: text of 200 by 30 needs at least 216 by 38.
    setMinimumSize(QFontMetrics(font()).boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft | Qt::AlignTop, text).size() +
                   QSize(16, 8));
  }
  bool Red() const { return red_; }

 protected:
  void paintEvent(QPaintEvent*) override {
    // The button keeps its minimum size, so the plain dialog shows an empty space where the text
    // would be.
    if (plain_) return;  // the plain form draws nothing
    QPainter p(this);
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(red_ ? QColor(255, 0, 0) : QColor(0, 0, 0));
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, text());
  }

 private:
  bool red_;
  bool plain_;
};

}  // namespace

const char* DrcConfirm_Text(uint32_t flags, bool* red) {
  const bool on = (flags & kDrcNoUnroutedPins) != 0;
  // red may be null when only the text is wanted.
  if (red) *red = on;
  return EDT_LoadString(on ? EDS_DRCC_ON : EDS_DRCC_OFF);
}

namespace {

int Run(plat::Hwnd view, const DRCParam* param, bool plain) {
  // Widgets need a QApplication. Without one, or with only a QCoreApplication, the answer is 1, as
  // for a cancel, so the run does not start unconfirmed.
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return 1;
  int result = 1;
  // The lambda writes result by reference and it is read straight afterwards, so the call has to
  // finish before it returns.
  plat::CallOnUiThread([&] {
    auto* owner = static_cast<QWidget*>(view);
    // The dialog lives on the stack and owns the widgets created below through their parents, so
    // none of them is deleted by hand.
    QDialog dlg(owner);
    dlg.setObjectName(QString::number(kDrcConfirmTemplate));
    dlg.setWindowTitle(Text(EDS_DRCC_CAPTION));
    auto* layout = new QVBoxLayout(&dlg);
    auto* frame = new QGroupBox(&dlg);
    auto* inFrame = new QVBoxLayout(frame);
    bool red = false;
    // A null param counts as no flags set, which gives the text for the option being off.
    const char* text = DrcConfirm_Text(param ? param->flags : 0, &red);
    auto* button = new TextButton(QString::fromUtf8(text), red, plain, frame);
    button->setObjectName("text");
    inFrame->addWidget(button);
    layout->addWidget(frame);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* ok = new QPushButton(Text(EDS_DRCC_OK), &dlg);
    ok->setObjectName(QString::number(plat::IDOK));
    // Enter accepts the dialog.
    ok->setDefault(true);
    auto* cancel = new QPushButton(Text(EDS_DRCC_CANCEL), &dlg);
    cancel->setObjectName(QString::number(plat::IDCANCEL));
    row->addWidget(ok);
    row->addWidget(cancel);
    layout->addLayout(row);
    QObject::connect(ok, &QPushButton::clicked, &dlg, &QDialog::accept);
    // Escape and the window's close button also end in reject, so they give 1 like this button.
    QObject::connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);
    // Must come before the centring, which uses the dialog's width and height; until then they are
    // not fitted to the contents.
    dlg.adjustSize();
    if (owner) {
      const QPoint o = owner->mapToGlobal(QPoint(0, 0));
      // The view's rectangle in screen coordinates: a view of 800 by 600 with its corner at (100,
      // 50) gives 100, 50, 900, 650. Without an owner this step is skipped and the position is
      // left to Qt.
      const LtrbRect v{o.x(), o.y(), o.x() + owner->width(), o.y() + owner->height()};
      const LtrbRect at = DrcDlg_CentreOnView(v, {0, 0, dlg.width(), dlg.height()});
      dlg.move(at.left, at.top);
    }
    result = dlg.exec() == QDialog::Accepted ? 0 : 1;
  });
  return result;
}

}  // namespace

int DrcConfirmDlg_Run(plat::Hwnd view, const DRCParam* param) { return Run(view, param, false); }
int DrcConfirmPlainDlg_Run(plat::Hwnd view, const DRCParam* param) { return Run(view, param, true); }
