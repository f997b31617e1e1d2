#include "editor/shell/main_window.h"

#include <QApplication>
#include <QMainWindow>
#include <QWidget>

namespace tolva {

int RunMainWindow() {
  QMainWindow window;
  window.setObjectName("QNTolva_CLASS");
  window.setWindowTitle("ZU-Vorev");
  auto* view = new QWidget(&window);
  view->setObjectName("PLUME_CLASS");
  view->setAutoFillBackground(true);
  QPalette pal = view->palette();
  pal.setColor(QPalette::Window, Qt::black);
  view->setPalette(pal);
  window.setCentralWidget(view);
  window.resize(1024, 768);
  window.show();
  return QApplication::exec();
}

}  // namespace tolva
