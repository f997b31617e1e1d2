// Mutable state of static storage in a C++ source, read as text by the tree
// tests: variables defined at namespace scope (inside named or unnamed
// namespaces or outside any) and static locals of functions, that are not
// const. A pointer counts as const only when the pointer itself is.
//
// A reading, not a parser: macros are skipped, a declaration with a
// parenthesised initialiser ("Foo g(1);") reads as a function declaration
// and is missed, and a lambda stored in a variable counts as state.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace tree {

struct StaticState {
  std::string name;  // the variable's name (the last one of "Class::name")
  int line = 0;      // 1-based, of the declaration's first character
  bool local = false;  // a static local of a function
};

std::vector<StaticState> MutableStaticState(const std::string& source);

struct FileStaticState {
  std::string file;  // relative to the root, with forward slashes
  StaticState state;
};

// The mutable static state of the editor's sources under root: every
// editor/**/*.cpp, in path order.
std::vector<FileStaticState> EditorFileState(const std::filesystem::path& root);

}  // namespace tree
