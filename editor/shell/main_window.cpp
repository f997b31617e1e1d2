// The main window: a frame titled "ZU-Vorev" around the drawing view.
//
// Closing the main window ends the program, whatever other top-level windows
// are open.
#include "editor/shell/main_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QWidget>

#include <string>

#include "core/base/heap/heap.h"
#include "platform/paths.h"

namespace tolva {
namespace {

class MainWindow : public QMainWindow {
 public:
  MainWindow() {
    setObjectName("QNTolva_CLASS");
    setWindowTitle("ZU-Vorev");
    auto* view = new QWidget(this);
    view->setObjectName("PLUME_CLASS");
    view->setAutoFillBackground(true);
    QPalette pal = view->palette();
    pal.setColor(QPalette::Window, Qt::black);
    view->setPalette(pal);
    setCentralWidget(view);
    resize(1024, 768);
  }

 protected:
  void closeEvent(QCloseEvent* event) override {
    event->accept();
    QCoreApplication::quit();
  }
};

}  // namespace

int RunMainWindow() {
  int error = 0;
  const std::string folder = plat::ProgramFolder(&error);
  if (error) {
    ErrMsgFormat(nullptr, error, folder.c_str());
    return 1;
  }
  MainWindow window;
  window.show();
  return QApplication::exec();
}

}  // namespace tolva
