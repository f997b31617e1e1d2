// Key and value of a settings-text line (see the header).
#include "editor/plot/ini_line.h"

std::string IniLineKey(const std::string& line) {
  std::string key;
  for (char c : line.substr(0, line.find(':')))
    if (c != '%') key += c;
  return key;
}

std::string IniLineValue(const std::string& line) {
  const size_t colon = line.find(':');
  if (colon == std::string::npos || colon + 1 >= line.size()) return {};
  return line.substr(colon + 1, line.size() - colon - 2);
}
