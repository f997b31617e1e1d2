// Which rows of the editor's command table the program tests run the way a
// user does, read from the sources: the table in editor/command_table.cpp,
// the menu's first row (its id) in editor/shell/main_menu.cpp, and the calls of the
// program harness in tests/program.
//
// A program test reaches a row through one of these forms (comments do not
// count):
//   MenuId(40054)  Button(117)  Menu("Ｃ追加")      the id or the caption as a
//                                                  literal; two rows of one
//                                                  caption: the first in the menu
//   FromMenu(editor, 40133, ...)  PressButton(117)  a helper whose name ends in
//                                                  MenuId, Menu or Button, with
//                                                  the id first or after the editor
//   constexpr int kMenuFillet = 40167; ... MenuId(kMenuFillet)
//   {.menu = 40054, ...} or {.menu = "Ｃ追加", ...} in a table whose rows the
//                                                  file runs as MenuId(row.menu),
//                                                  Button(row.menu), Menu(row.menu)
//                                                  or through such a helper
#pragma once
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace tree {

struct CommandRow {
  int index = 0;  // in the table
  int menuId = 0;
  std::string name;  // UTF-8
  bool handler = false;
  char route = 0;
  bool inMenu = false;  // the main menu carries it
};

// The rows of editor/command_table.cpp under root, with inMenu set from
// main_menu.cpp's first section; empty when either cannot be read.
std::vector<CommandRow> ReadCommandRows(const std::filesystem::path& root);

// What the sources of a folder drive: ids given as numbers and captions.
struct Driven {
  std::set<int> ids;
  std::set<std::string> captions;
};
Driven ReadDriven(const std::filesystem::path& folder);
// The same for one source text (comments are dropped first).
void ScanSource(const std::string& text, Driven* out);

// The indexes of the rows that driven reaches: an id reaches the first menu
// row with that id, a caption the first menu row of that caption.
std::set<int> ReachedRows(const std::vector<CommandRow>& rows, const Driven& driven);

}  // namespace tree
