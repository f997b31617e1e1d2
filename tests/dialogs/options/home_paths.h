// Native paths under the user's home folder, where stored "c:\..." paths
// live, for the option dialogs' path boxes.
#pragma once
#include <cstdlib>
#include <string>

namespace options_test {

// $HOME + rest ("pcb/board.hpp" -> "/home/u/pcb/board.hpp").
inline std::string HomePath(const std::string& rest) {
  const char* h = std::getenv("HOME");
  std::string home = h && *h ? h : "/";
  if (home.back() != '/') home += '/';
  return home + rest;
}

}  // namespace options_test
