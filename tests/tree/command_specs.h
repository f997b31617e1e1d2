// The editor's command specs (editor/command_table.cpp), read as text for the
// readers of the command table, its mode lists and its dialog commands.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tree {

struct SpecLine {
  int menuId = 0;
  std::string name;     // UTF-8
  std::string handler;  // "nullptr" for rows the UI thread runs
  char route = 0;
  std::string modes;  // the concurrent-design flags as written ("0", "CMD_NORMAL_ONLY | CMD_BEEP_ONLY")
  std::string ui;     // the dialog command of the UI entry as written, or empty
};

// The specs in table order.
std::vector<SpecLine> ReadCommandSpecs(const std::filesystem::path& root);

}  // namespace tree
