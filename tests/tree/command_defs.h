// The editor's command definitions (editor/<area>/<area>_command_defs.h), read as
// text for the readers of the command table, its mode lists and its dialog
// commands.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tree {

struct DefLine {
  int place = 0;
  std::string file;     // relative to the root
  std::string idToken;  // the menu id as written
  int menuId = 0;
  std::string name;     // UTF-8
  std::string handler;  // "nullptr" for rows the UI thread runs
  char route = 0;
  std::string modes;  // the concurrent-design flags as written ("0", "CMD_NORMAL_ONLY | CMD_BEEP_ONLY")
  std::string ui;     // the dialog command of the UI entry as written, or empty
};

// The definitions of every area in table order (by place).
std::vector<DefLine> ReadCommandDefs(const std::filesystem::path& root);

}  // namespace tree
