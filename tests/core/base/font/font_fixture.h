// Small font files written by the tests into the program folder.
#pragma once
#include <fstream>
#include <string>

#include "platform/paths.h"
#include "platform/sjis.h"

namespace font_test {

// Writes "text.fnt" (UTF-8 lines converted to CP932, CR LF ends) into the
// program folder, replacing the installed font there, and returns its path.
inline std::string WriteFont(const std::string& utf8_lines) {
  std::string path = plat::ProgramFolder() + "text.fnt";
  std::string sjis = plat::ToSjis(utf8_lines);
  std::string crlf;
  for (char c : sjis) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  std::ofstream(path, std::ios::binary) << crlf;
  return path;
}

}  // namespace font_test
