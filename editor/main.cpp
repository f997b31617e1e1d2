// Tolva: the board editor's entry point.
#include <QApplication>

#include <clocale>

#include <string>

#include "editor/shell/startup.h"
#include "platform/os_file.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  // Files keep a '.' decimal point and English names whatever the user's locale.
  std::setlocale(LC_NUMERIC, "C");
  std::setlocale(LC_TIME, "C");
  // Writing past the file-size limit or into a closed pipe fails the write
  // instead of ending the editor.
  plat::os::IgnoreWriteSignals();
  std::string command_line;
  for (int i = 1; i < argc; ++i) command_line += (i > 1 ? " " : "") + std::string(argv[i]);
  return EditorMain(command_line.c_str());
}
