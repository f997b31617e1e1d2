// Source files read as text by the tree tests.
#pragma once
#include <filesystem>
#include <string>

namespace tree {

// The whole file, empty when it cannot be read.
std::string ReadText(const std::filesystem::path& p);

// What happens to string and character literals when comments are dropped.
enum class Literals {
  kKeep,   // kept as written
  kEmpty,  // emptied to their quotes: braces and names inside count for nothing
};

// The text without its comments (a line comment leaves its line end, a block
// comment a blank).
std::string WithoutComments(const std::string& text, Literals literals);

// A name whose line reads 'before' up to it stands as a definition or
// declaration, not a call: a type name, or a pointer or reference mark,
// before it, and no keyword that leads a call ("return", "else", "do") nor
// an operator ("&&").
bool StandsDeclared(const std::string& before);

}  // namespace tree
