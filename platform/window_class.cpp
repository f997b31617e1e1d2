// The window-class registry and the widget that stands for a class window.
//
// NOTES ON THE DESIGN
// (1) The registry is a table under a mutex; atoms count up from 0xC000 as
//     registered class atoms do. A class is never unregistered.
// (2) A class window is a plain widget whose paint clears it to the class
//     background and calls the class's procedure with a PainterDc on the
//     widget; it repaints whole on every resize (the class redraw styles).
// (3) Every call that touches a widget runs on the UI thread.
#include "platform/window_class.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

#include <mutex>
#include <vector>

#include "platform/dc_painter.h"
#include "platform/sjis.h"
#include "platform/ui_thread.h"

namespace plat {
namespace {

struct Registered {
  WindowClass cls;
  uint16_t atom;
};

std::mutex g_mutex;
std::vector<Registered>& Table() {
  static auto* table = new std::vector<Registered>;  // kept to the end: windows may paint late
  return *table;
}

bool SameClassName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && SjisCompareNoCaseN(a.data(), b.data(), a.size()) == 0;
}

// A copy of the registered class, or false.
bool Lookup(std::string_view name, WindowClass* out) {
  std::lock_guard<std::mutex> g(g_mutex);
  for (const Registered& r : Table())
    if (SameClassName(r.cls.name, name)) {
      *out = r.cls;
      return true;
    }
  return false;
}

class ClassWindow : public QWidget {
 public:
  ClassWindow(WindowClass cls, QWidget* parent) : QWidget(parent), cls_(std::move(cls)) {
    setCursor(Qt::ArrowCursor);
    setAttribute(Qt::WA_OpaquePaintEvent);
  }
  const std::string& ClassName() const { return cls_.name; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(cls_.background));
    if (!cls_.paint) return;
    PainterDc dc(&painter);
    cls_.paint(static_cast<Hwnd>(static_cast<QWidget*>(this)), dc);
  }

 private:
  WindowClass cls_;
};

QWidget* Widget(Hwnd window) { return static_cast<QWidget*>(window); }

}  // namespace

uint16_t RegisterWindowClass(const WindowClass& window_class) {
  if (window_class.name.empty()) return 0;
  std::lock_guard<std::mutex> g(g_mutex);
  for (const Registered& r : Table())
    if (SameClassName(r.cls.name, window_class.name)) return 0;
  uint16_t atom = static_cast<uint16_t>(0xC000 + Table().size());
  Table().push_back({window_class, atom});
  return atom;
}

uint16_t FindWindowClass(std::string_view name) {
  std::lock_guard<std::mutex> g(g_mutex);
  for (const Registered& r : Table())
    if (SameClassName(r.cls.name, name)) return r.atom;
  return 0;
}

Hwnd CreateClassWindow(std::string_view class_name, std::string_view text, int x, int y, int width, int height,
                       Hwnd parent, int id) {
  WindowClass cls;
  if (!Lookup(class_name, &cls) || !QCoreApplication::instance()) return nullptr;
  QWidget* made = nullptr;
  CallOnUiThread([&] {
    auto* w = new ClassWindow(std::move(cls), Widget(parent));
    w->setObjectName(QStringLiteral("id%1").arg(id));
    w->setWindowTitle(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    w->setGeometry(x, y, width, height);
    w->show();
    made = w;
  });
  return made;
}

void DestroyWindow(Hwnd window) {
  if (!window) return;
  CallOnUiThread([window] { delete Widget(window); });
}

std::string GetWindowText(Hwnd window) {
  if (!window) return {};
  std::string text;
  CallOnUiThread([&] { text = Widget(window)->windowTitle().toStdString(); });
  return text;
}

void SetWindowText(Hwnd window, std::string_view text) {
  if (!window) return;
  CallOnUiThread([&] {
    Widget(window)->setWindowTitle(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    Widget(window)->update();
  });
}

Rect GetClientRect(Hwnd window) {
  if (!window) return Rect{0, 0, 0, 0};
  Rect r{0, 0, 0, 0};
  CallOnUiThread([&] { r = Rect{0, 0, Widget(window)->width(), Widget(window)->height()}; });
  return r;
}

std::string GetClassName(Hwnd window) {
  if (!window) return {};
  std::string name;
  CallOnUiThread([&] {
    if (auto* w = dynamic_cast<ClassWindow*>(Widget(window))) name = w->ClassName();
  });
  return name;
}

}  // namespace plat
