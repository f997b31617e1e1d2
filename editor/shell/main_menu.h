// The main menu (resources 102 and 415 hold the same items): the command
// table's sections as top-level items, the rows' names as entries.
#pragma once
#include <vector>

struct MainMenuItem {
  int id;
  const char* name;  // UTF-8, the row's name
};
struct MainMenuSection {
  const char* title;  // UTF-8
  std::vector<MainMenuItem> items;
};

// Fifteen sections in table order; the file commands' section is split into
// files, tables and information, and the hidden file information item sits
// under files.
std::vector<MainMenuSection> MAIN_MenuModel();

// The accelerator table 253: key and command id.
struct MainAccelerator {
  const char* key;  // in the form Qt's key sequences read ("L", "Alt+G")
  int id;
};
inline constexpr MainAccelerator kMainAccelerators[] = {{"L", 148}, {"E", 149}, {"Space", 1961}, {"Alt+G", 40136}};
