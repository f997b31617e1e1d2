// The window map's window, its exports and its owner port.
#include "dialogs/tools/map_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "dialogs/tool_place_widget.h"
#include "dialogs/tools/map_init.h"
#include "dialogs/tools/map_mini_view.h"
#include "dialogs/tools/map_settings_dialog.h"
#include "dialogs/tools/tool_tip_window.h"
#include "dialogs/zevdlg_strings.h"
#include "platform/ui_thread.h"

namespace zev {
namespace {

// The caption of the slot deletion state (its text beside the map's strings).
constexpr int kStrMapDeleteSlot = 44110;

using K = DlgKind;

// Every control an owner-drawn button of 15 x 15 units; LayoutMap places them.
const std::vector<DlgControl>& Controls() {
  static const std::vector<DlgControl> controls = [] {
    std::vector<DlgControl> v;
    for (int id : MapButtonIds()) v.push_back({K::PushButton, id, 0, 0, 0, 15, 15});
    return v;
  }();
  return controls;
}

MapWindow* g_window = nullptr;
MapOwnerPort* g_port = nullptr;

}  // namespace

const DlgTemplate kMapTemplate = {kMapTemplateId, kDlgFontPGothic, 9, 580, 15, kStrMapCaption, Controls().data(),
                                  static_cast<int>(Controls().size())};

std::function<bool(MapWindow*)> MapWindow::runSettings = [](MapWindow* w) {
  MapSettingsModel model(w->Model().WorkFile());
  MapSettingsDialog dlg(model, w);
  return dlg.exec() == QDialog::Accepted;
};

MapWindow* MapOpenWindow() { return g_window; }

// The buttons keep no text of their own: they are drawn here, their texts
// fitted to the unit the layout gives them.
MapWindow::MapWindow(std::unique_ptr<MapModel> model, QWidget* owner)
    : TemplateDialog(kMapTemplate, owner,
                     Qt::Tool | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint,
                     [](const DlgControl&) { return std::string(); }),
      model_(std::move(model)) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  mini_ = new MapMiniView(*model_, this);
  mini_->onPress = [this] { setWindowTitle(QString::fromUtf8(ZevLoadString(kStrMapTitle))); };
  // Every mouse message of the map and its children reaches the tooltip, so
  // pointer moves without a button pressed are asked for too.
  tip_ = new ToolTipWindow(this);
  tip_->Activate(true);
  setMouseTracking(true);
  mini_->setMouseTracking(true);
  mini_->installEventFilter(this);
  for (int id : MapButtonIds()) {
    QPushButton* b = Button(id);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoDefault(false);
    b->setMouseTracking(true);
    b->installEventFilter(this);
    connect(b, &QPushButton::clicked, this, [this, id] { Press(id); });
  }
  RefreshLabels();
  g_window = this;
}

MapWindow::~MapWindow() {
  if (g_window == this) g_window = nullptr;
  // The mini view draws from the model, which goes before the children do.
  delete mini_;
}

QPushButton* MapWindow::Button(int id) const { return static_cast<QPushButton*>(Control(id)); }

void MapWindow::RefreshLabels() {
  setLabels_.assign(kMapDisplaySets, "");
  for (int s = 0; s < kMapDisplaySets; ++s) setLabels_[s] = model_->DisplaySetLabel(s);
}

std::string MapWindow::TextOf(int id) const {
  const int s = MapDisplaySetOfId(id);
  if (s >= 0 && !setLabels_[s].empty()) return setLabels_[s];
  return MapButtonText(id);
}

void MapWindow::Relayout() {
  const QRect unit = ToPixels(0, 0, 15, 15);
  MapLayoutIn in;
  in.unitW = unit.width(), in.unitH = unit.height();
  // Qt's sizes are the client area's: no frame or caption, and the two
  // pixels the frame overlapped given back.
  in.frameH = 1;
  in.a = model_->A(), in.b = model_->B();
  in.buttonsOnly = model_->ButtonsOnly();
  in.secondRow = model_->SecondRow();
  const MapLayout l = LayoutMap(in);
  setFixedSize(l.width, l.height);
  // The mini view's three extra pixels lay under the frame; here they would
  // lie outside the window.
  mini_->setGeometry(0, 0, std::min(l.mini.Width(), l.clientWidth), l.mini.Height());
  mini_->setVisible(l.mini.Height() > 0);
  for (int id : MapButtonIds()) Button(id)->hide();
  for (const auto& [id, r] : l.buttons) {
    QPushButton* b = Button(id);
    b->setGeometry(r.left, r.top, r.Width(), r.Height());
    b->show();
  }
  model_->StoreWindowRect({x(), y(), x() + width(), y() + height()});
}

void MapWindow::ViewResized(int width, int height) {
  model_->SetProportion(width, height);
  Relayout();
}

void MapWindow::Press(int id) {
  MapModel& m = *model_;
  if (id >= kMapSlotFirstId && id < kMapSlotFirstId + kMapSlots) {
    const bool wasRegistering = m.Registering();
    mini_->Apply(m.PressSlot(id - kMapSlotFirstId));
    if (wasRegistering) Button(kMapRegisterId)->update();
    ShowCaption();
    return;
  }
  if (const int s = MapDisplaySetOfId(id); s >= 0) {
    m.ApplyDisplaySet(s);
    return;
  }
  switch (id) {
    case kMapRegisterId:
      m.PressRegister();
      Button(kMapRegisterId)->update();
      ShowCaption();
      return;
    case kMapJumpId: {
      bool relayout = false;
      const MapDrawing d = m.Jump(&relayout);
      ShowCaption();
      mini_->Apply(d);
      // The jump drew the adjusted frame as the pending one.
      if (d.eraseFrame) mini_->XorFrame(m.Frame());
      if (relayout) {
        Relayout();
        mini_->Redraw();
      }
      return;
    }
    case kMapDropId:
      m.Drop();
      Relayout();
      mini_->Redraw();
      return;
    case kMapRowId:
      m.ToggleRow();
      Relayout();
      mini_->Redraw();
      return;
    case kMapBackId: m.Back(); return;
    case kMapForwardId: m.Forward(); return;
    case kMapSettingsId:
      if (runSettings && runSettings(this)) Relayout();
      if (m.Owner()) m.Owner()->FocusOwner();
      mini_->Redraw();
      return;
    default: return;
  }
}

void MapWindow::ShowCaption() {
  if (model_->Deleting()) {
    setWindowTitle(QString::fromUtf8(ZevLoadString(kStrMapDeleteSlot)));
    deleteCaption_ = true;
  } else if (deleteCaption_) {
    setWindowTitle(QString::fromUtf8(ZevLoadString(kStrMapTitle)));
    deleteCaption_ = false;
  }
}

bool MapWindow::event(QEvent* event) {
  // A release of the left button on the frame or caption, and any pointer
  // move there, give the keyboard back to the editor.
  const bool toOwner =
      event->type() == QEvent::NonClientAreaMouseMove ||
      (event->type() == QEvent::NonClientAreaMouseButtonRelease &&
       static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton);
  if (toOwner && model_->Owner()) model_->Owner()->FocusOwner();
  // A child's mouse message that the child left comes here too; the tooltip
  // has had it already.
  if (tip_ && IsMouseMessage(event) && !childAt(static_cast<QMouseEvent*>(event)->position().toPoint()))
    tip_->Relay(this, event);
  return TemplateDialog::event(event);
}

bool MapWindow::eventFilter(QObject* watched, QEvent* event) {
  if (tip_ && watched->isWidgetType()) tip_->Relay(static_cast<QWidget*>(watched), event);
  if (event->type() == QEvent::Paint)
    if (auto* b = qobject_cast<QPushButton*>(watched)) {
      bool ok = false;
      const int id = b->objectName().toInt(&ok);
      if (ok) {
        PaintButton(b, id);
        return true;
      }
    }
  return TemplateDialog::eventFilter(watched, event);
}

void MapWindow::PaintButton(QPushButton* b, int id) {
  QPainter p(b);
  const QRect r = b->rect();
  const bool down = b->isDown();
  p.fillRect(r, palette().button());
  // Grey outline, then the white and black edge (swapped while pressed).
  p.setPen(QColor(128, 128, 128));
  p.drawRect(r.adjusted(0, 0, -1, -1));
  const QRect in = r.adjusted(1, 1, -2, -2);
  p.setPen(down ? Qt::black : Qt::white);
  p.drawLine(in.topLeft(), in.topRight());
  p.drawLine(in.topLeft(), in.bottomLeft());
  p.setPen(down ? Qt::white : Qt::black);
  p.drawLine(in.bottomLeft(), in.bottomRight());
  p.drawLine(in.topRight(), in.bottomRight());
  QColor colour = Qt::black;
  if (id >= kMapSlotFirstId && id < kMapSlotFirstId + kMapSlots) {
    const uint32_t c = MapSlotColour(id - kMapSlotFirstId);
    colour = QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
  } else if (id == kMapRegisterId && model_->Registering()) {
    colour = Qt::red;
  }
  const QString text = QString::fromStdString(TextOf(id));
  QFont f = font();
  // Two full-width characters are wider than the unit at the template's
  // font: the text is made smaller until it fits.
  while (f.pixelSize() > 6 || f.pointSizeF() > 5) {
    if (QFontMetrics(f).horizontalAdvance(text) <= r.width() - 4) break;
    if (f.pixelSize() > 0)
      f.setPixelSize(f.pixelSize() - 1);
    else
      f.setPointSizeF(f.pointSizeF() - 0.5);
  }
  p.setFont(f);
  p.setPen(colour);
  const QRect t = down ? r.translated(1, 1) : r;
  p.drawText(t, Qt::AlignCenter | Qt::TextSingleLine, text);
  // A coloured text twice, one pixel apart, so it looks bold.
  if (colour != Qt::black) p.drawText(t.translated(1, 0), Qt::AlignCenter | Qt::TextSingleLine, text);
}

void MapWindow::closeEvent(QCloseEvent* event) {
  // The owner destroys the map; closing here would leave its record stale.
  event->ignore();
  if (model_->Owner()) model_->Owner()->PostClose();
}

void MapWindow::showEvent(QShowEvent* event) {
  TemplateDialog::showEvent(event);
  // The window manager tells the frame's size only once the window is shown.
  QTimer::singleShot(100, this, [this] { KeepCaptionOnScreen(); });
}

void MapWindow::moveEvent(QMoveEvent* event) {
  TemplateDialog::moveEvent(event);
  if (KeepCaptionOnScreen()) return;
  model_->StoreWindowRect({x(), y(), x() + width(), y() + height()});
}

bool MapWindow::KeepCaptionOnScreen() {
  // A map moved to the top screen edge goes one pixel lower.
  const QRect frame = frameGeometry();
  if (const PixelRect moved = MapMoved({frame.left(), frame.top(), frame.right() + 1, frame.bottom() + 1});
      moved.top != frame.top()) {
    move(x(), y() + moved.top - frame.top());
    return true;
  }
  return false;
}

void MapWindow::mouseReleaseEvent(QMouseEvent* event) {
  TemplateDialog::mouseReleaseEvent(event);
  if (model_->Owner()) model_->Owner()->FocusOwner();
}

}  // namespace zev

using zev::MapWindow;

void MAP_SetOwnerPort(zev::MapOwnerPort* port) { zev::g_port = port; }

plat::Hwnd MAP_ButtonClick(plat::Hwnd owner, DDMContext*, void* viewState, int width, int height, int secondRow) {
  if (MapWindow* open = zev::g_window) {
    if (open->Model().Owner()) open->Model().Owner()->PostClose();
    return nullptr;
  }
  auto model = std::make_unique<zev::MapModel>(MAP_GetWorkFile(), static_cast<ViewWndState*>(viewState), width,
                                               height, secondRow != 0, zev::g_port);
  model->ComputeArea();
  WindowMapPage* page = model->Page();
  QWidget* parent = QApplication::activeWindow() ? QApplication::activeWindow() : static_cast<QWidget*>(owner);
  auto* w = new MapWindow(std::move(model), parent);
  w->Relayout();
  zev::PlaceToolWindow(w, page ? page->rect[0] : 0, page ? page->rect[1] : 0);
  w->show();
  w->Mini()->Redraw();
  w->activateWindow();
  return w;
}

plat::Hwnd MAP_GetWindow() { return zev::g_window; }

void MAP_ViewSize(int width, int height) {
  plat::CallOnUiThread([&] {
    if (zev::g_window) zev::g_window->ViewResized(width, height);
  });
}
