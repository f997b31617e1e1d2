// The status bar over Qt: paints the shared line in a sunken frame.
#include "editor/shell/status_bar_widget.h"

#include <QFontMetrics>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "editor/shell/status_bar.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace {

// Draws the shared line in a child widget that is the registered repaint target while it lives. It
// stores no text of its own: each paint fetches a fresh copy, so several writes before one paint
// show only the last.
class StatusBarWidget : public QWidget, public StatusBarOps {
 public:
  explicit StatusBarWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("114");
    setCursor(Qt::ArrowCursor);
    SBAR_SetOps(this);
  }
  ~StatusBarWidget() override {
    // Another bar may have registered since, and its registration must survive this one's end.
    if (SBAR_GetOps() == this) SBAR_SetOps(nullptr);
  }
  void PostRepaint() override {
    // The queued call can run after the widget is gone; the guarded pointer is null by then.
    QPointer<QWidget> w(this);
    plat::PostToUiThread([w] {
      if (w) w->update();
    });
  }
  void RepaintNow() override { repaint(); }

 protected:
  void paintEvent(QPaintEvent* e) override {
    QPainter p(this);
    p.fillRect(e->rect(), palette().color(QPalette::Button));
    const QFontMetrics fm(font());
    const int cw = fm.averageCharWidth(), lh = fm.height() + fm.leading();
    // With a character width of 8 and a line height of 16 this leaves 4 pixels free on each side.
    const QRect r = rect().adjusted(cw / 2, lh / 4, -cw / 2, -lh / 4);
    p.setPen(QColor(96, 96, 96));
    p.drawLine(r.left() - 1, r.bottom(), r.left() - 1, r.top() - 3);
    p.drawLine(r.left() - 1, r.top() - 3, r.right(), r.top() - 3);
    p.setPen(Qt::white);
    p.drawLine(r.left() - 1, r.bottom(), r.right(), r.bottom());
    p.drawLine(r.right(), r.bottom(), r.right(), r.top() - 3);
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, QString::fromStdString(plat::FromSjis(SBAR_GetText())));
  }
};

}  // namespace

plat::Hwnd SBAR_CreateWindow(plat::Hwnd parent) { return new StatusBarWidget(static_cast<QWidget*>(parent)); }
